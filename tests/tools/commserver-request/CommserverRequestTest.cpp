#include "LoopbackPeers.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

using namespace testpeers;
using Answer = StandInServer::Answer;

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
};

ToolRun request(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(COMMSERVER_REQUEST_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return ToolRun{process.exitCode(), process.readAllStandardOutput()};
}

QStringList arguments(const QString& host, int port, int terminal, const char* command, const char* extra = nullptr)
{
    QStringList list = {QStringLiteral("--host"),       host,
                        QStringLiteral("--port"),       QString::number(port),
                        QStringLiteral("--terminal"),   QString::number(terminal),
                        QStringLiteral("--address"),    QStringLiteral("192.168.100.200"),
                        QStringLiteral("--local-port"), QStringLiteral("4000")};
    // Extra options are split at spaces, so "--timeout 1" becomes two arguments placed before the
    // command.
    if (extra)
        list << QString::fromLatin1(extra).split(u' ');
    list << QString::fromLatin1(command);
    return list;
}

TEST(CommserverRequestTool, StartAndStopSendTheirMessages)
{
    StandInServer server;
    const ToolRun start = request(arguments(QStringLiteral("127.0.0.1"), server.port(), 200, "start"));
    EXPECT_EQ(start.out, QByteArray("TRUE\n"));
    EXPECT_EQ(start.exitCode, 0);
    // The stop request uses "localhost" instead of the address, so name lookup is exercised too.
    const ToolRun stop = request(arguments(QStringLiteral("localhost"), server.port(), 200, "stop"));
    EXPECT_EQ(stop.out, QByteArray("TRUE\n"));
    server.stop();
    const auto requests = server.requests();
    // Exactly one message per run, in the order sent.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], QByteArray("Pexu 2 0000022 Quor \xE8 rSTR 192.168.100.200,04000."));
    EXPECT_EQ(requests[1], QByteArray("Pexu 2 0000022 Quor \xE8 rSTO 192.168.100.200,04000."));
}

TEST(CommserverRequestTool, FailuresPrintFalse)
{
    // This server accepts but never answers, so that case relies on the one-second --timeout.
    StandInServer silent(Answer::Never);
    StandInServer server;
    struct Case
    {
        const char* name;
        QStringList arguments;
    };
    const Case cases[] = {
        {"unresolvable host", arguments(QStringLiteral("nosuch.invalid"), server.port(), 1, "start")},
        {"terminal 224", arguments(QStringLiteral("127.0.0.1"), server.port(), 224, "start")},
        {"port 65536", arguments(QStringLiteral("127.0.0.1"), 65536, 1, "stop")},
        {"refused", arguments(QStringLiteral("127.0.0.1"), 1, 1, "start")},
        {"never answers", arguments(QStringLiteral("127.0.0.1"), silent.port(), 1, "start", "--timeout 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = request(c.arguments);
        EXPECT_EQ(run.out, QByteArray("FALSE\n"));
        EXPECT_EQ(run.exitCode, 1);
    }
    // None of the failing cases reached the answering server, even those that were given its port.
    EXPECT_EQ(server.connections(), 0);
}

TEST(CommserverRequestTool, UsageErrors)
{
    // Usage errors: missing options, an unknown command, and a non-numeric terminal. In the last,
    // --terminal appears twice, first as 1 and then as x. Each must exit with 2 and print nothing.
    for (const QStringList& list :
         {QStringList{QStringLiteral("start")}, arguments(QStringLiteral("127.0.0.1"), 1, 1, "restart"),
          arguments(QStringLiteral("127.0.0.1"), 1, 1, "start", "--terminal x")}) {
        SCOPED_TRACE(list.join(u' ').toStdString());
        const ToolRun run = request(list);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
