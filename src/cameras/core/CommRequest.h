// The request to the communication server to start, or to stop, sending registrations.
#pragma once

#include "platform/net/BlockingSocket.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

// Each request is one message over a fresh TCP connection, answered by one reply. One exchange at a time.
class C_CommRequest
{
public:
    C_CommRequest() = default;

    // Asks the server at host:port to send the terminal's registrations to address:nLocalPort, first
    // stopping a start in force. Refuses a terminal outside 0-223 or a port outside 0-65535.
    bool Start(int nTerminal, const QString& strAddress, int nLocalPort, const QString& strHost, int nPort);
    // Asks the server to stop the start in force; true at once when none is.
    bool Stop();
    // Takes a start made earlier (by an earlier run) as in force with these values; sends nothing.
    bool Resume(int nTerminal, const QString& strAddress, int nLocalPort, const QString& strHost, int nPort);

    // The message of the command ("rSTR" or "rSTO"), as 8-bit bytes.
    static QByteArray Message(const char* command, int nTerminal, const QString& strAddress, int nLocalPort);

    bool m_bStarted = false;
    platform::net::CBlockingSocket m_hSocket; // the exchange under way
    platform::net::SocketAddress m_addr;      // the server's first address and port
    std::optional<platform::net::HostEntry> m_pHost;
    std::uint32_t m_nAddr = 0; // the server's address when m_strHost is dotted
    QString m_strAddress;
    int m_nLocalPort = 0;
    QString m_strHost;
    int m_nPort = 0;
    int m_nTerminal = 0;

    // Limits of an exchange: the connect, and the send with the wait for the reply.
    std::chrono::milliseconds m_connectTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds m_replyTimeout = std::chrono::seconds(10);

private:
    // Keeps the values of the next exchanges; false, keeping nothing, when one is out of range.
    bool SetTarget(int nTerminal, const QString& strAddress, int nLocalPort, const QString& strHost, int nPort);
    bool Exchange(const char* command);
};
