// Blocking IPv4 TCP sockets with deadlines, and the exception that their failures throw.
#pragma once

#include "platform/core/CException.h"
#include "platform/net/SocketAddress.h"

#include <QString>

#include <atomic>
#include <chrono>

namespace platform::net {

// Thrown by CBlockingSocket: the operation's text ("Listen", "Accept", "Receive timeout", "Receive" ...) and
// the system's error number (0 for a time-out).
class CBlockingSocketException : public platform::core::CException
{
public:
    CBlockingSocketException(QString strMessage, int nError);

    int GetErrorNumber() const { return m_nError; }
    // The text followed by the system's description of the error, for logs.
    QString Describe() const;

protected:
    QString Text() const override { return m_strMessage; }

private:
    QString m_strMessage;
    int m_nError = 0;
};

// One TCP socket. Every failure throws CBlockingSocketException. The socket closes on destruction if it is
// still open; moving hands the socket over.
class CBlockingSocket
{
public:
    CBlockingSocket() = default;
    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;
    CBlockingSocket(CBlockingSocket&& other) noexcept;
    CBlockingSocket& operator=(CBlockingSocket&& other) noexcept;
    ~CBlockingSocket();

    void Create(); // "Create"
    // Binds to the port on the address (network byte order), with address reuse.
    void Bind(std::uint16_t nPort, std::uint32_t nAddr = AnyAddress()); // "Bind"
    void Listen(int nBacklog = 5);                                      // "Listen"
    // Waits for a connection and accepts it into connection, the caller's address into peer. False,
    // without exception, when the wait was interrupted (a signal, or Interrupt()).
    bool Accept(CBlockingSocket& connection, SocketAddress& peer); // "Accept"
    // Connects within the time-out.
    void Connect(const SocketAddress& address, std::chrono::milliseconds timeout); // "Connect", "Connect timeout"
    // Sends every byte within the time-out.
    void SendAll(const char* pData, int nSize, std::chrono::milliseconds timeout); // "Send", "Send timeout"
    // Waits at most the time-out for data, then makes one receive of at most nSize bytes; returns the number
    // received, 0 when the peer closed.
    int Receive(char* pBuffer, int nSize, std::chrono::milliseconds timeout); // "Receive timeout", "Receive"
    // Receives until nSize bytes, the peer's close or the deadline; returns the number received. Throws
    // "Receive timeout" only when nothing arrived before the deadline.
    int ReceiveFull(char* pBuffer, int nSize, std::chrono::milliseconds timeout);
    SocketAddress GetSockAddr() const; // "GetSockName"

    // Ends a wait in Accept from another thread: that Accept, and every later one, returns false.
    void Interrupt();
    void Close();
    bool IsOpen() const { return m_hSocket.load() >= 0; }

private:
    std::atomic<int> m_hSocket{-1};
    std::atomic<bool> m_bInterrupted{false};
};

} // namespace platform::net
