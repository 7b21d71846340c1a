#include "app/core/CTH_Log.h"

#include "platform/core/Logging.h"
#include "platform/core/RegularFile.h"
#include "platform/core/UserName.h"
#include "ResourceIds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>

namespace {

const QEvent::Type LogEventType = static_cast<QEvent::Type>(QEvent::User + 0x196);
const QEvent::Type QuitEventType = static_cast<QEvent::Type>(QEvent::User + 0x12);

// Owns the text until the log thread takes it; a dropped event frees it.
class LogEvent : public QEvent
{
public:
    LogEvent(quintptr wParam, QString* text) : QEvent(LogEventType), m_wParam(wParam), m_text(text) {}
    quintptr m_wParam;
    std::unique_ptr<QString> m_text;
};

QMutex s_reporterLock;
CTH_Log::ErrorReporter s_reporter;

// The started log that WriteEndLineNow reaches; cleared by its destructor.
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
            m_owner->OnLogMessage(log->m_wParam, log->m_text.release());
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

CTH_Log::CTH_Log() : m_queue(new Queue(this))
{
    m_queue->moveToThread(this);
}

CTH_Log::~CTH_Log()
{
    {
        QMutexLocker lock(&s_liveLock);
        if (s_live == this)
            s_live = nullptr;
    }
    Stop();
    delete m_queue;
}

CTH_Log* CTH_Log::Start()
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
    QMutexLocker live(&s_liveLock);
    s_live = thread.get();
    return thread.release();
}

void CTH_Log::SetErrorReporter(ErrorReporter reporter)
{
    QMutexLocker lock(&s_reporterLock);
    s_reporter = std::move(reporter);
}

bool CTH_Log::PostThreadMessage(unsigned msg, quintptr wParam, QString* lParam)
{
    QMutexLocker lock(&m_queue->m_stateLock);
    if (!m_queue->m_accepting)
        return false;
    if (msg == ids::WM_LOGMESSAGE) {
        QCoreApplication::postEvent(m_queue, new LogEvent(wParam, lParam));
    } else if (msg == WM_QUIT) {
        m_queue->m_accepting = false;
        QCoreApplication::postEvent(m_queue, new QEvent(QuitEventType));
    }
    // Other messages have no handler; they are accepted and dropped.
    return true;
}

void CTH_Log::Stop()
{
    PostThreadMessage(WM_QUIT, 0, nullptr);
    wait();
}

bool CTH_Log::IsOpen() const
{
    return m_bOpen;
}

QString CTH_Log::FileName() const
{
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
}

bool CTH_Log::InitInstance()
{
    const QDate today = QDate::currentDate();
    m_fileName = LogFileName(today.year(), today.month());

    QString reason;
    if (!OpenLogFile(reason)) {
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
        m_bOpen = false;
        return true;
    }

    m_bOpen = true;
    WriteText(QStringLiteral("\n\n***\n") + Stamp() + QStringLiteral(" START USER=") + CurrentUserName()
              + QLatin1Char('\n'));
    return true;
}

bool CTH_Log::OpenLogFile(QString& reason)
{
    using platform::core::RegularFile;
    // Only a regular file is used: a link is not followed, a FIFO or device is not opened, so
    // nothing outside the log is written and the open never waits.
    RegularFile file = RegularFile::Open(m_fileName, O_WRONLY | O_CREAT | O_APPEND, RegularFile::Links::Refuse);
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

void CTH_Log::OnLogMessage(quintptr /*wParam*/, QString* lParam)
{
    if (!lParam)
        return;
    const std::unique_ptr<QString> text(lParam);
    QMutexLocker lock(&m_cs);
    if (m_bOpen)
        WriteText(Stamp() + QLatin1Char(' ') + *text + QLatin1Char('\n'));
}

int CTH_Log::ExitInstance()
{
    QMutexLocker lock(&m_cs);
    if (m_bOpen) {
        WriteText(Stamp() + QStringLiteral(" END\n"));
        m_file.close();
        m_bOpen = false;
    }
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
    auto message = std::make_unique<QString>(text);
    if (thread && thread->PostThreadMessage(ids::WM_LOGMESSAGE, 0, message.get()))
        message.release();
}
