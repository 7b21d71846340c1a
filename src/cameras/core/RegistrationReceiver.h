// The receiver of registration lines: one line per connection from the communication server.
//
// Threads and what they own:
// - The receiver runs on the thread that calls RegistrationListenerProc, and returns there. That
//   thread alone accepts, reads and closes the connections, and calls m_onRegistration.
// - The starter owns the record, sets it up before the call and leaves it alone while the receiver
//   runs, except for m_sListen.Interrupt(), which may come from any thread and ends the receiver.
#pragma once

#include "cameras/core/Registration.h"
#include "platform/net/BlockingSocket.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcRegistration)

// One line read by the receiver: the bytes that arrived (at most 60), the parse result and the record.
struct ReceivedRegistration
{
    platform::net::SocketAddress peer;
    QByteArray line;
    int nResult = 0;
    const C_Registration& registration;
};

// The receiver's argument, owned by whoever starts the receiver; it outlives the receiver.
struct RegistrationListenerRecord
{
    // Created and bound to m_nPort (any local address) by the starter; the receiver listens on it and
    // leaves it open. Interrupt() on it from another thread ends the receiver.
    platform::net::CBlockingSocket m_sListen;
    std::uint16_t m_nPort = 0;
    // The listen queue. Past it the kernel makes senders retry (a second or more each).
    int m_nBacklog = 5;
    // When set, only connections from this address (network byte order) are served: the server's.
    std::optional<std::uint32_t> m_nServerAddr;
    // How long one connection may take to deliver its line.
    std::chrono::milliseconds m_receiveTimeout = std::chrono::seconds(5);
    // Called on the receiver's thread for every line read, parsed or rejected.
    std::function<void(const ReceivedRegistration&)> m_onRegistration;
};

// Listens (backlog m_nBacklog, 5) and serves one connection at a time until the listening socket fails or
// is interrupted. A connection that fails or sends nothing in time, or comes from another address than the
// server's, is closed and logged; the receiver goes on.
void RegistrationListenerProc(RegistrationListenerRecord* pRecord);
