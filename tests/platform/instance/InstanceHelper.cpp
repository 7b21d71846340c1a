// Second process of the single-instance tests.
//   lock [hold]   takes the lock; prints "locked" (and with hold waits to be killed) or "busy"
//   listen [ms]   takes the lock, listens on the channel (closing connections after ms), prints
//                 "listening", then "activated" per request
//   activate      sends an activation; exit code 0 when it was delivered
//   flood MB      sends MB megabytes of random bytes on one connection, prints "flooded"
#include "platform/instance/ActivationChannel.h"
#include "platform/instance/InstanceLock.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace platform::instance;

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("lock")) {
        InstanceLock lock;
        if (!lock.isLocked()) {
            say("busy");
            return 1;
        }
        say("locked");
        if (args.value(1) == QLatin1String("hold")) {
            for (;;)
                QThread::sleep(1);
        }
        return 0;
    }
    if (mode == QLatin1String("listen")) {
        InstanceLock lock;
        ActivationChannel channel;
        if (args.size() > 1)
            channel.setConnectionTimeout(args.value(1).toInt());
        if (!lock.isLocked() || !channel.listen())
            return 2;
        QObject::connect(&channel, &ActivationChannel::activateRequested, [] { say("activated"); });
        say("listening");
        return app.exec();
    }
    if (mode == QLatin1String("activate"))
        return ActivationChannel::sendActivate(2000) ? 0 : 1;
    if (mode == QLatin1String("flood")) {
        QLocalSocket socket;
        socket.connectToServer(ActivationChannel::serverPath(QStringLiteral("95AD2878-14B5-43B5-BF14-173B00D2E398")));
        if (!socket.waitForConnected(2000))
            return 4;
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < args.value(1).toInt() && socket.state() == QLocalSocket::ConnectedState; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
            socket.write(chunk);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {}
        }
        say("flooded");
        return 0;
    }
    return 3;
}
