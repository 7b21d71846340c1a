// registration-listen: runs the registration receiver on a port and prints every line it reads as one
// line of JSON; connections it drops are logged on standard error.
#include "cameras/core/RegistrationReceiver.h"
#include "platform/net/Net.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>

namespace net = platform::net;

namespace {

// %02u pads each value to at least two digits without cutting longer ones: 5, 3 and 24 with '.'
// give "05.03.24".
QString twoDigits(unsigned a, unsigned b, unsigned c, char separator)
{
    return QString::asprintf("%02u%c%02u%c%02u", a, separator, b, separator, c);
}

QByteArray toJson(const ReceivedRegistration& received)
{
    // result, peer and line appear in every record, also for lines that were not parsed.
    QJsonObject object{
        {QStringLiteral("result"), received.nResult},
        {QStringLiteral("peer"), received.peer.toString()},
        {QStringLiteral("line"), QString::fromLatin1(received.line)},
    };
    // The parsed fields are added only when nResult is 0.
    if (received.nResult == 0) {
        const C_Registration& r = received.registration;
        object.insert(QStringLiteral("terminal"), r.m_nTerminal);
        object.insert(QStringLiteral("flag"), r.m_bFlag);
        object.insert(QStringLiteral("card"), r.m_strCard);
        // Converted to qint64 for the JSON value.
        object.insert(QStringLiteral("cardNumber"), qint64(r.m_nCard));
        object.insert(QStringLiteral("date"), twoDigits(r.m_nDay, r.m_nMonth, r.m_nYear, '.'));
        object.insert(QStringLiteral("time"), twoDigits(r.m_nHour, r.m_nMinute, r.m_nSecond, ':'));
        object.insert(QStringLiteral("day"), r.m_nDay);
        object.insert(QStringLiteral("month"), r.m_nMonth);
        object.insert(QStringLiteral("year"), r.m_nYear);
        object.insert(QStringLiteral("hour"), r.m_nHour);
        object.insert(QStringLiteral("minute"), r.m_nMinute);
        object.insert(QStringLiteral("second"), r.m_nSecond);
        object.insert(QStringLiteral("code1"), r.m_nCode1);
        object.insert(QStringLiteral("code2"), r.m_nCode2);
    }
    // Compact output has no line breaks, so each record fits on one output line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Receives registration lines on PORT and prints each as JSON."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("The local port (0: any free one)."), QStringLiteral("P")},
        {QStringLiteral("peer"), QStringLiteral("Serve only the communication server at this address or name."),
         QStringLiteral("ADDRESS")},
        {QStringLiteral("backlog"), QStringLiteral("The listen queue (default 5)."), QStringLiteral("N")},
        {QStringLiteral("timeout-ms"), QStringLiteral("Milliseconds a sender has for its line (default 5000)."),
         QStringLiteral("MS")},
    });
    parser.process(app);

    bool ok = false;
    const int nPort = parser.value(QStringLiteral("port")).toInt(&ok);
    // The port must be given explicitly; 0 is accepted and lets the system pick one.
    if (!parser.isSet(QStringLiteral("port")) || !ok || nPort < 0 || nPort > 65535) {
        std::fprintf(stderr, "registration-listen: --port needs a port number\n");
        return 2;
    }

    RegistrationListenerRecord record;
    if (parser.isSet(QStringLiteral("timeout-ms"))) {
        const int nTimeout = parser.value(QStringLiteral("timeout-ms")).toInt(&ok);
        // Zero and negative values are rejected; without the option the record's default stays.
        if (!ok || nTimeout <= 0) {
            std::fprintf(stderr, "registration-listen: --timeout-ms needs a positive number\n");
            return 2;
        }
        record.m_receiveTimeout = std::chrono::milliseconds(nTimeout);
    }
    if (parser.isSet(QStringLiteral("backlog"))) {
        record.m_nBacklog = parser.value(QStringLiteral("backlog")).toInt(&ok);
        if (!ok || record.m_nBacklog < 0) {
            std::fprintf(stderr, "registration-listen: --backlog needs a number\n");
            return 2;
        }
    }
    if (parser.isSet(QStringLiteral("peer"))) {
        const QString peer = parser.value(QStringLiteral("peer"));
        // A dotted address is used as it is; only otherwise is the text looked up as a host name,
        // and its first address is taken.
        if (const auto nAddr = net::ParseDottedAddress(peer)) {
            record.m_nServerAddr = *nAddr;
        } else if (const auto host = net::LookupHostByName(peer)) {
            record.m_nServerAddr = host->addresses.front();
        } else {
            std::fprintf(stderr, "registration-listen: cannot find %s\n", qPrintable(peer));
            return 2;
        }
    }
    // Called for each line; flushing after the newline lets a reader on a pipe see each record at
    // once.
    record.m_onRegistration = [](const ReceivedRegistration& received) {
        const QByteArray json = toJson(received);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };

    // Requests socket API version 2.2; every return after this point calls WSACleanup.
    net::WSAStartup(2, 2);
    try {
        record.m_sListen.Create();
        record.m_sListen.Bind(static_cast<std::uint16_t>(nPort));
        // The bound port is read back, so with --port 0 the announced number is the one the system
        // chose.
        record.m_nPort = record.m_sListen.GetSockAddr().nPort;
        // Senders may connect as soon as the port is announced; the receiver's own listen then changes nothing.
        record.m_sListen.Listen(record.m_nBacklog);
    } catch (const net::CBlockingSocketException& e) {
        // A failure to create, bind or listen ends with code 1, while bad options end with 2.
        std::fprintf(stderr, "registration-listen: port %d: %s\n", nPort, qPrintable(e.Describe()));
        net::WSACleanup();
        return 1;
    }
    std::fprintf(stderr, "registration-listen: listening on port %u\n", unsigned(record.m_nPort));
    std::fflush(stderr);

    // Blocks on this thread in the receiver's loop.
    RegistrationListenerProc(&record);
    record.m_sListen.Close();
    net::WSACleanup();
    return 1; // the receiver ends only when its socket fails
}
