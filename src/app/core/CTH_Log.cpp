#include "app/core/CTH_Log.h"

#include "ResourceIds.h"
#include "platform/core/Logging.h"
#include "platform/core/RegularFile.h"
#include "platform/core/UserName.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QEvent::Type LogEventType = static_cast<QEvent::Type>(QEvent::User + 0x196);
const QEvent::Type QuitEventType = static_cast<QEvent::Type>(QEvent::User + 0x12);

// Carries the text to the log thread; a dropped event drops its text with it.
class LogEvent : public QEvent
{
public:
    LogEvent(quintptr wParam, std::optional<QString> text)
        : QEvent(LogEventType)
        , m_wParam(wParam)
        , m_text(std::move(text))
    {
    }
    quintptr m_wParam;
    std::optional<QString> m_text;
};

QMutex s_reporterLock;
CTH_Log::ErrorReporter s_reporter;

// The log that WriteEndLineNow reaches: set by the log thread once its file is open and its START
// line written, cleared by its ExitInstance. Taken before a log's m_cs, never while holding it.
QMutex s_liveLock;
CTH_Log* s_live = nullptr;

void DefaultReporter(const QString& text)
{
    qCWarning(lcQuorvanel).noquote() << text;
}

} // namespace

// Receives the posted messages on the log thread.
struct CTH_Log::Queue : public QObject
{
    explicit Queue(CTH_Log* owner) : m_owner(owner) {}

    bool event(QEvent* e) override
    {
        if (e->type() == LogEventType) {
            auto* log = static_cast<LogEvent*>(e);
            m_owner->OnLogMessage(log->m_wParam, log->m_text);
            return true;
        }
        if (e->type() == QuitEventType) {
            m_owner->quit();
            return true;
        }
        return QObject::event(e);
    }

    CTH_Log* m_owner;
    QMutex m_stateLock;
    bool m_accepting = false;
};

namespace {

void Withdraw(const CTH_Log* log)
{
    QMutexLocker lock(&s_liveLock);
    if (s_live == log)
        s_live = nullptr;
}

} // namespace

CTH_Log::CTH_Log() : m_queue(std::make_unique<Queue>(this))
{
    m_queue->moveToThread(this);
}

CTH_Log::~CTH_Log()
{
    Withdraw(this);
    Stop();
}

std::unique_ptr<CTH_Log> CTH_Log::Start()
{
    auto thread = std::make_unique<CTH_Log>();
    {
        QMutexLocker lock(&thread->m_queue->m_stateLock);
        thread->m_queue->m_accepting = true;
    }
    thread->start(QThread::NormalPriority);
    if (!thread->isRunning()) {
        QMutexLocker lock(&thread->m_queue->m_stateLock);
        thread->m_queue->m_accepting = false;
        return nullptr;
    }
    return thread;
}

void CTH_Log::SetErrorReporter(ErrorReporter reporter)
{
    QMutexLocker lock(&s_reporterLock);
    s_reporter = std::move(reporter);
}

bool CTH_Log::PostThreadMessage(unsigned msg, quintptr wParam, std::optional<QString> lParam)
{
    QMutexLocker lock(&m_queue->m_stateLock);
    if (!m_queue->m_accepting)
        return false;
    if (msg == ids::WM_LOGMESSAGE) {
        QCoreApplication::postEvent(m_queue.get(), new LogEvent(wParam, std::move(lParam)));
    } else if (msg == WM_QUIT) {
        m_queue->m_accepting = false;
        QCoreApplication::postEvent(m_queue.get(), new QEvent(QuitEventType));
    }
    // Other messages have no handler; they are accepted and dropped.
    return true;
}

void CTH_Log::Stop()
{
    PostThreadMessage(WM_QUIT, 0);
    wait();
    (void)m_bRunEnded.load(std::memory_order_acquire);
}

bool CTH_Log::IsOpen() const
{
    QMutexLocker lock(&m_cs);
    return m_bOpen;
}

QString CTH_Log::FileName() const
{
    QMutexLocker lock(&m_cs);
    return m_fileName;
}

QString CTH_Log::LogFileName(int year, int month)
{
    return QString::asprintf("Quorvanel-%04d-%02d.log", year, month);
}

void CTH_Log::run()
{
    InitInstance();
    exec();
    ExitInstance();
    // Anything left over goes back to the owner's thread and is freed with the queue.
    m_queue->moveToThread(thread());
    m_bRunEnded.store(true, std::memory_order_release);
}

bool CTH_Log::InitInstance()
{
    const QDate today = QDate::currentDate();
    QString reason;
    bool bOpen = false;
    {
        QMutexLocker lock(&m_cs);
        m_fileName = LogFileName(today.year(), today.month());
        bOpen = m_bOpen = OpenLogFile(reason);
        if (bOpen)
            WriteText(QStringLiteral("\n\n***\n") + Stamp() + QStringLiteral(" START USER=") + CurrentUserName()
                      + QLatin1Char('\n'));
    }
    if (!bOpen) {
        // Reported without m_cs: the box may stand for long.
        const QString text = QStringLiteral("Error creating/opening log:\n\n%1").arg(reason);
        ErrorReporter reporter;
        {
            QMutexLocker lock(&s_reporterLock);
            reporter = s_reporter;
        }
        if (reporter)
            reporter(text);
        else
            DefaultReporter(text);
        return true;
    }
    QMutexLocker live(&s_liveLock);
    s_live = this;
    return true;
}

bool CTH_Log::OpenLogFile(QString& reason)
{
    using platform::core::RegularFile;
    // Only a regular file is used: a link is not followed, a FIFO or device is not opened, so
    // nothing outside the log is written and the open never waits.
    RegularFile file = RegularFile::open(m_fileName, O_WRONLY | O_CREAT | O_APPEND, RegularFile::Links::Refuse);
    if (!file.isOpen()) {
        reason = file.reason();
        return false;
    }
    if (!m_file.open(file.fd(), QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        reason = QString::fromLocal8Bit(std::strerror(EIO));
        return false;
    }
    file.release();
    return true;
}

void CTH_Log::OnLogMessage(quintptr /*wParam*/, const std::optional<QString>& lParam)
{
    if (!lParam)
        return;
    QMutexLocker lock(&m_cs);
    if (m_bOpen)
        WriteText(Stamp() + QLatin1Char(' ') + *lParam + QLatin1Char('\n'));
}

int CTH_Log::ExitInstance()
{
    Withdraw(this);
    QMutexLocker lock(&m_cs);
    if (m_bOpen) {
        WriteText(Stamp() + QStringLiteral(" END\n"));
        m_bOpen = false;
    }
    // Also after an END line written by WriteEndLineNow.
    m_file.close();
    return 0;
}

bool CTH_Log::WriteEndLineNow()
{
    QMutexLocker live(&s_liveLock);
    if (!s_live || !s_live->m_cs.tryLock(1000))
        return false;
    const bool bWritten = s_live->m_bOpen;
    if (bWritten) {
        s_live->WriteText(Stamp() + QStringLiteral(" END\n"));
        s_live->m_bOpen = false;
    }
    s_live->m_cs.unlock();
    return bWritten;
}

void CTH_Log::WriteText(const QString& text)
{
    // The log is a text file with CR LF line ends.
    QByteArray bytes = text.toUtf8();
    bytes.replace("\n", "\r\n");
    m_file.write(bytes);
    m_file.flush();
}

QString CTH_Log::Stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy. HH:mm:ss"));
}

QString CTH_Log::CurrentUserName()
{
    return platform::core::CurrentUserName();
}

void PostLog(CTH_Log* thread, const QString& text)
{
    if (thread)
        thread->PostThreadMessage(ids::WM_LOGMESSAGE, 0, text);
}
