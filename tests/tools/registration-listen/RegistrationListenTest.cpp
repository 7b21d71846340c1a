/*
 * Runs the registration-listen program as a child process and checks what it prints for lines sent
 * to it over loopback. Listener starts the program on port 0 and waits until the program reports
 * the port it got on standard error. From then on it reads standard output one line at a time,
 * each line parsed as a JSON object. The tests send lines with SendLine and compare the fields of
 * those objects. They also cover the peer filter and receive timeout, whose results appear only on
 * standard error, and argument errors, which must end the program with exit code 2.
 */
#include "LoopbackPeers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace testpeers;

// The command on a free port; its standard output read line by line.
class Listener
{
public:
    // Blocks until standard error carries "listening on port N", or until 5 seconds pass with no
    // new data. If that text never arrives, m_nPort stays 0, which each test asserts against
    // before it sends anything.
    explicit Listener(const QStringList& extra = {})
    {
        m_process.start(QStringLiteral(REGISTRATION_LISTEN_PROGRAM),
                        QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extra);
        // Standard error may arrive in several chunks, so the pattern is matched against
        // everything collected in m_error so far, not only the last chunk.
        static const QRegularExpression listening(QStringLiteral("listening on port (\\d+)"));
        // QProcess emits readyRead, and so ends waitForReadyRead, only for the current read
        // channel, so the channel must be standard error while the port message is awaited.
        m_process.setReadChannel(QProcess::StandardError);
        while (m_process.waitForReadyRead(5000)) {
            m_error += m_process.readAllStandardError();
            const auto match = listening.match(QString::fromLatin1(m_error));
            if (match.hasMatch()) {
                // The captured digits are converted and narrowed to 16 bits; for example
                // "listening on port 40123" gives 40123.
                m_nPort = std::uint16_t(match.captured(1).toInt());
                break;
            }
        }
        // From here on, canReadLine and readLine work on standard output, where the parsed lines
        // appear.
        m_process.setReadChannel(QProcess::StandardOutput);
    }
    ~Listener()
    {
        // The program would otherwise keep listening; waiting for it ensures the QProcess is not
        // destroyed while its child is still running.
        m_process.kill();
        m_process.waitForFinished();
    }

    std::uint16_t port() const { return m_nPort; }

    // Each wait may last up to msecs, so a line that arrives in pieces can take longer than msecs
    // in total. On a timeout, or on a line that is not a JSON object, the result is an empty
    // object: value() then gives undefined, which reads as 0 or an empty string.
    QJsonObject nextLine(int msecs = 5000)
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(msecs)) {}
        if (!m_process.canReadLine())
            return {};
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }
    // Waits briefly for late messages and returns all of standard error since start, the port
    // message included, because m_error keeps accumulating.
    QByteArray errors()
    {
        m_process.waitForReadyRead(200);
        return m_error += m_process.readAllStandardError();
    }

private:
    QProcess m_process;
    // Standard error accumulated by the constructor and by errors(); it is never cleared.
    QByteArray m_error;
    // Stays 0 when the constructor did not see the port message.
    std::uint16_t m_nPort = 0;
};

// The card arrives in hexadecimal and is also reported as a number: 0xA1F3 = 10*4096 + 1*256 +
// 15*16 + 3 = 41459.
TEST(RegistrationListenTool, PrintsParsedAndRejectedLines)
{
    Listener listener;
    ASSERT_NE(listener.port(), 0);
    SendLine(listener.port(), "Pexu 1 0000060 Tvx1 7 REG1 0000A1F3,15.03.24,08:05:09,01,02.", 3, 50ms);
    const QJsonObject parsed = listener.nextLine();
    EXPECT_EQ(parsed.value(QStringLiteral("result")).toInt(), 0);
    EXPECT_EQ(parsed.value(QStringLiteral("terminal")).toInt(), 7);
    EXPECT_EQ(parsed.value(QStringLiteral("flag")).toBool(), true);
    EXPECT_EQ(parsed.value(QStringLiteral("card")).toString(), QStringLiteral("0000A1F3"));
    EXPECT_EQ(parsed.value(QStringLiteral("cardNumber")).toInteger(), 41459);
    EXPECT_EQ(parsed.value(QStringLiteral("date")).toString(), QStringLiteral("15.03.24"));
    EXPECT_EQ(parsed.value(QStringLiteral("time")).toString(), QStringLiteral("08:05:09"));
    EXPECT_EQ(parsed.value(QStringLiteral("code1")).toInt(), 1);
    EXPECT_EQ(parsed.value(QStringLiteral("code2")).toInt(), 2);

    // The same line with "A" where the terminal number stood is expected to be reported with
    // result -4 and without any card fields.
    SendLine(listener.port(), "Pexu 1 0000060 Tvx1 A REG1 0000A1F3,15.03.24,08:05:09,01,02.");
    // An empty send is expected to produce a printed line of its own with result -1. The test
    // reads the two results in the order they were sent.
    SendLine(listener.port(), QByteArray());
    const QJsonObject rejected = listener.nextLine();
    EXPECT_EQ(rejected.value(QStringLiteral("result")).toInt(), -4);
    EXPECT_FALSE(rejected.contains(QStringLiteral("card")));
    EXPECT_EQ(listener.nextLine().value(QStringLiteral("result")).toInt(), -1);
}

TEST(RegistrationListenTool, SilentSendersAndStrangersAreDroppedAndLogged)
{
    Listener listener(
        {QStringLiteral("--peer"), QStringLiteral("127.0.0.1"), QStringLiteral("--timeout-ms"), QStringLiteral("300")});
    ASSERT_NE(listener.port(), 0);
    // The silent sender stays connected until the line after it is served: however late the tool comes
    // to it, it meets the limit, never the sender's close.
    net::CBlockingSocket silent;
    silent.Create();
    silent.Connect(net::SocketAddress{net::LoopbackAddress(), listener.port()}, 2s);
    SendLine(listener.port(), "Pexu 2 0000060 Tvx1 ! REG1 0000A1F3,15.03.24,08:05:09,01,02.", 1, 0ms, "127.0.0.2");
    SendLine(listener.port(), "Pexu 2 0000060 Tvx1 \" REG1 0000A1F3,15.03.24,08:05:09,01,02.");
    // The only line printed is expected to be the one that follows, from an accepted peer.
    const QJsonObject served = listener.nextLine();
    silent.Close();
    EXPECT_EQ(served.value(QStringLiteral("terminal")).toInt(), 2);
    EXPECT_EQ(served.value(QStringLiteral("peer")).toString(), QStringLiteral("127.0.0.1"));
    // The timeout of the silent connection and the refused peer show up only here, not among the
    // parsed lines.
    const QByteArray errors = listener.errors();
    EXPECT_TRUE(errors.contains("Receive timeout")) << errors.constData();
    EXPECT_TRUE(errors.contains("127.0.0.2")) << errors.constData();
}

TEST(RegistrationListenTool, UsageErrors)
{
    // Three argument lists: none at all, a port above 65535, and a peer name in the .invalid
    // domain, which does not resolve.
    for (const QStringList& list : {QStringList{}, QStringList{QStringLiteral("--port"), QStringLiteral("70000")},
                                    QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--peer"),
                                                QStringLiteral("nosuch.invalid")}}) {
        QProcess process;
        process.start(QStringLiteral(REGISTRATION_LISTEN_PROGRAM), list);
        // Each list must make the program exit within 10 seconds with code 2.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2);
    }
}

} // namespace
