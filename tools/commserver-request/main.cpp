// commserver-request: one start or stop request to the communication server; prints TRUE or FALSE.
#include "cameras/core/CommRequest.h"
#include "platform/net/Net.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace {

// Reports a non-numeric value on standard error; the caller turns false into exit code 2.
bool intValue(const QCommandLineParser& parser, const QString& name, int& value)
{
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (!ok)
        std::fprintf(stderr, "commserver-request: --%s needs a number\n", qPrintable(name));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Asks the communication server to start or stop sending "
                                                    "registrations to ADDRESS:LOCAL-PORT; prints TRUE or FALSE."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("host"), QStringLiteral("The server: a dotted address or a host name."), QStringLiteral("H")},
        {QStringLiteral("port"), QStringLiteral("The server's TCP port."), QStringLiteral("P")},
        {QStringLiteral("terminal"), QStringLiteral("The terminal number, 0-223."), QStringLiteral("N")},
        {QStringLiteral("address"), QStringLiteral("The address the registrations go to."), QStringLiteral("A")},
        {QStringLiteral("local-port"), QStringLiteral("The port the registrations go to."), QStringLiteral("L")},
        {QStringLiteral("timeout"), QStringLiteral("Seconds for the connect and for the reply (default 10)."),
         QStringLiteral("S")},
    });
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("start or stop"));
    // Handles --help and unknown options itself, ending the program before the checks below run.
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    // Exactly one positional argument is allowed, and it must be start or stop.
    if (positional.size() != 1 || (command != QLatin1String("start") && command != QLatin1String("stop"))) {
        std::fprintf(stderr, "commserver-request: give start or stop\n");
        return 2;
    }
    // Every option except --timeout is required; the first one missing ends the program with code
    // 2.
    for (const char* name : {"host", "port", "terminal", "address", "local-port"}) {
        if (!parser.isSet(QString::fromLatin1(name))) {
            std::fprintf(stderr, "commserver-request: --%s is missing\n", name);
            return 2;
        }
    }
    int nPort = 0;
    int nTerminal = 0;
    int nLocalPort = 0;
    if (!intValue(parser, QStringLiteral("port"), nPort) || !intValue(parser, QStringLiteral("terminal"), nTerminal)
        || !intValue(parser, QStringLiteral("local-port"), nLocalPort))
        return 2;

    C_CommRequest request;
    if (parser.isSet(QStringLiteral("timeout"))) {
        int nSeconds = 0;
        if (!intValue(parser, QStringLiteral("timeout"), nSeconds) || nSeconds <= 0)
            return 2;
        // One value serves both the connect and the reply; zero and negative values are refused
        // above.
        request.m_connectTimeout = request.m_replyTimeout = std::chrono::seconds(nSeconds);
    }

    // Winsock version 2.2 is started before any request and cleaned up after it, whatever the
    // result.
    platform::net::WSAStartup(2, 2);
    const QString strHost = parser.value(QStringLiteral("host"));
    const QString strAddress = parser.value(QStringLiteral("address"));
    bool bResult = false;
    if (command == QLatin1String("start")) {
        bResult = request.Start(nTerminal, strAddress, nLocalPort, strHost, nPort);
    } else {
        // The start was made by an earlier run: take it as in force, then stop it.
        bResult = request.Resume(nTerminal, strAddress, nLocalPort, strHost, nPort) && request.Stop();
    }
    platform::net::WSACleanup();

    // The output is flushed so a reading process gets it before exit. Exit codes: 0 for TRUE, 1
    // for FALSE, 2 for argument errors.
    std::printf("%s\n", bResult ? "TRUE" : "FALSE");
    std::fflush(stdout);
    return bResult ? 0 : 1;
}
