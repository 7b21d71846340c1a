/*
 * Runs the listener thread that receives registrations. RegistrationListenerProc accepts
 * connections one at a time on the record's socket and closes those from peers other than the
 * configured server address. ServeConnection reads one 60-byte line from each remaining
 * connection, parses it and passes the raw bytes, the parse result and the registration to the
 * record's callback. Any parse result, including a failure, reaches the callback.
 */
#include "cameras/core/RegistrationReceiver.h"

#include <QString>

#include <cstring>

Q_LOGGING_CATEGORY(lcRegistration, "quorvanel.registration")

namespace net = platform::net;

namespace {

// Reads and parses the line of one accepted connection; a socket failure here ends only this connection.
void ServeConnection(RegistrationListenerRecord& record, net::CBlockingSocket& connection,
                     const net::SocketAddress& peer)
{
    C_Registration registration;
    char buffer[g_nRegistrationBufferSize];
    // Zeroing gives the parser a terminating zero and fills any bytes not received with zeros.
    std::memset(buffer, 0, sizeof buffer);
    int nReceived = 0;
    try {
        nReceived = connection.ReceiveFull(buffer, g_nRegistrationLineLength, record.m_receiveTimeout);
    } catch (const net::CBlockingSocketException& e) {
        qCWarning(lcRegistration).noquote() << "registration from" << peer.toString() << "dropped:" << e.Describe();
        return;
    }
    const int nResult = ParseRegistration(buffer, registration);
    // Only the bytes actually received are passed as raw data.
    if (record.m_onRegistration)
        record.m_onRegistration(ReceivedRegistration{peer, QByteArray(buffer, nReceived), nResult, registration});
}

} // namespace

void RegistrationListenerProc(RegistrationListenerRecord* pRecord)
{
    RegistrationListenerRecord& record = *pRecord;
    // The peer's port starts as the listening port with the any-address.
    net::SocketAddress peer{net::AnyAddress(), record.m_nPort};
    try {
        // A failure to listen ends the thread here, through the catch below.
        record.m_sListen.Listen(record.m_nBacklog);
        for (;;) {
            net::CBlockingSocket connection;
            // When Accept reports false the loop stops and the procedure returns without logging
            // anything.
            if (!record.m_sListen.Accept(connection, peer))
                break;
            // Without a configured server address, every peer is served.
            if (record.m_nServerAddr && peer.nAddr != *record.m_nServerAddr) {
                qCWarning(lcRegistration).noquote()
                    << "connection from" << peer.toString() << "closed: not the communication server";
                connection.Close();
                continue;
            }
            // Connections are served one after another, so a slow sender delays the next accept by
            // up to the receive timeout.
            ServeConnection(record, connection, peer);
            connection.Close();
        }
    } catch (const net::CBlockingSocketException& e) {
        qCWarning(lcRegistration).noquote() << "registration receiver ended:" << e.Describe();
    }
}
