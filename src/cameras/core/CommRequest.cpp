/*
 * Sends the communication server a start or stop command for one terminal and tracks whether a
 * start is in force in m_bStarted. Start and Resume check the values and store them through
 * SetTarget. Start and Stop then call Exchange, which opens a fresh socket, resolves the host,
 * connects, sends the one message built by Message and waits for one reply. A failed exchange
 * leaves m_bStarted as it was before the command, except in Start, where the earlier start has
 * already been stopped.
 */
#include "cameras/core/CommRequest.h"

namespace {

bool ValidValues(int nTerminal, int nLocalPort, int nPort)
{
    // The terminal travels as one byte, terminal plus 32; ports are 16-bit.
    return nTerminal >= 0 && nTerminal <= 223 && nLocalPort >= 0 && nLocalPort <= 65535 && nPort >= 0 && nPort <= 65535;
}

} // namespace

QByteArray C_CommRequest::Message(const char* command, int nTerminal, const QString& strAddress, int nLocalPort)
{
    // This fixed head is sent unchanged before every command.
    QByteArray message("Pexu 2 0000022 Quor ");
    // The terminal is sent as one byte offset by 32: terminal 1 is sent as '!' (33). This is why
    // ValidValues caps it at 223, so the byte stays at most 255.
    message += char(static_cast<unsigned char>(nTerminal + 32));
    message += ' ';
    message += command;
    message += ' ';
    message += strAddress.toLocal8Bit();
    message += ',';
    // The port is padded to five digits: 80 becomes "00080", and 65535 stays as it is.
    message += QByteArray::number(nLocalPort).rightJustified(5, '0');
    message += '.';
    return message;
}

bool C_CommRequest::Start(int nTerminal, const QString& strAddress, int nLocalPort, const QString& strHost, int nPort)
{
    if (!ValidValues(nTerminal, nLocalPort, nPort))
        return false;
    // The stop goes to the server of the running request.
    if (m_bStarted && !Stop())
        return false;
    // Reached only when no start is in force. It stays false if the new exchange fails.
    m_bStarted = false;
    // Cannot fail here, because the same values passed ValidValues above.
    SetTarget(nTerminal, strAddress, nLocalPort, strHost, nPort);
    if (!Exchange("rSTR"))
        return false;
    m_bStarted = true;
    return true;
}

bool C_CommRequest::Stop()
{
    if (!m_bStarted)
        return true;
    if (!Exchange("rSTO"))
        return false;
    m_bStarted = false;
    return true;
}

bool C_CommRequest::Resume(int nTerminal, const QString& strAddress, int nLocalPort, const QString& strHost, int nPort)
{
    if (!SetTarget(nTerminal, strAddress, nLocalPort, strHost, nPort))
        return false;
    // Nothing is sent, so a later Stop is sent to this host and port.
    m_bStarted = true;
    return true;
}

bool C_CommRequest::SetTarget(int nTerminal, const QString& strAddress, int nLocalPort, const QString& strHost,
                              int nPort)
{
    if (!ValidValues(nTerminal, nLocalPort, nPort))
        return false;
    m_nTerminal = nTerminal;
    m_strAddress = strAddress;
    m_nLocalPort = nLocalPort;
    m_strHost = strHost;
    m_nPort = nPort;
    return true;
}

bool C_CommRequest::Exchange(const char* command)
{
    namespace net = platform::net;
    bool bAnswered = false;
    try {
        // Every exchange uses its own connection, which is closed at the end whatever the outcome.
        m_hSocket.Create();
        // A dotted address serves as it is; a name is looked up.
        if (const auto nAddr = net::ParseDottedAddress(m_strHost)) {
            m_nAddr = *nAddr;
            m_pHost = net::HostEntry{m_strHost, {m_nAddr}};
        } else {
            m_pHost = net::LookupHostByName(m_strHost);
        }
        if (m_pHost) {
            // Only the first address of the host is tried.
            m_addr = net::SocketAddress{m_pHost->addresses.front(), static_cast<std::uint16_t>(m_nPort)};
            m_hSocket.Connect(m_addr, m_connectTimeout);
            const QByteArray message = Message(command, m_nTerminal, m_strAddress, m_nLocalPort);
            m_hSocket.SendAll(message.constData(), int(message.size()), m_replyTimeout);
            char reply[512];
            const int nReply = m_hSocket.Receive(reply, 511, m_replyTimeout);
            reply[nReply] = '\0'; // the reply is not examined
            // Any reply, even an empty one, counts as an answer. Only a socket exception or a
            // failed lookup gives false.
            bAnswered = true;
        }
    } catch (const net::CBlockingSocketException&) {
        bAnswered = false;
    }
    m_hSocket.Close();
    // The host is forgotten, so the next exchange resolves the name again.
    m_pHost.reset();
    return bAnswered;
}
