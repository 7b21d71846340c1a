// Second process of the single-instance tests.
//   lock [hold]   takes the lock; prints "locked" (and with hold waits to be killed) or "busy"
//   listen        takes the lock, listens on the channel, prints "listening", then "activated" per request
//   activate      sends an activation; exit code 0 when it was delivered
#include "platform/instance/ActivationChannel.h"
#include "platform/instance/InstanceLock.h"

#include <QCoreApplication>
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
        if (!lock.isLocked() || !channel.listen())
            return 2;
        QObject::connect(&channel, &ActivationChannel::activateRequested, [] { say("activated"); });
        say("listening");
        return app.exec();
    }
    if (mode == QLatin1String("activate"))
        return ActivationChannel::sendActivate(2000) ? 0 : 1;
    return 3;
}
