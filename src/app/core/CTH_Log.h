// The log thread: appends stamped texts to the month's log file in the current directory.
//
// Threads and what they own:
// - The owner's thread (the application's main thread) creates the object through Start, posts to it,
//   stops it and destroys it; the object outlives its thread.
// - The log thread alone opens, writes and closes m_file: InitInstance, OnLogMessage, ExitInstance.
// - Any thread may post. A text travels by value inside the posted event; the poster keeps nothing
//   shared with the log thread. m_queue's state lock orders posts against WM_QUIT.
// - The exit watchdog's thread may call WriteEndLineNow. m_cs guards m_file and m_bOpen against it;
//   the log is reachable by it only from the moment the file is open and its START line written.
#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CTH_Log : public QThread
{
    Q_OBJECT

public:
    // Shows the text of a failed open; called on the log thread, must not block it.
    using ErrorReporter = std::function<void(const QString& text)>;

    static constexpr unsigned WM_QUIT = 0x0012;

    CTH_Log();
    ~CTH_Log() override;

    // Creates and starts the thread; null when it cannot run.
    static std::unique_ptr<CTH_Log> Start();

    // Installs the reporter of open failures for threads started from now on; an empty one restores
    // the default, which writes a warning.
    static void SetErrorReporter(ErrorReporter reporter);

    // WM_LOGMESSAGE with the text to write (none: the message is ignored), or WM_QUIT. False when the
    // thread takes no more messages.
    bool PostThreadMessage(unsigned msg, quintptr wParam, std::optional<QString> lParam = std::nullopt);

    // Posts WM_QUIT and waits for the thread's end.
    void Stop();

    // From any thread: writes the END line of the running log now, unless it is written already; the
    // log takes no more lines afterwards. For a process that ends without reaching ExitInstance. Waits
    // at most a second for a write in progress; false when no END line was written.
    static bool WriteEndLineNow();

    // Whether the file is open, and its name; read them after the thread has ended.
    bool IsOpen() const;
    QString FileName() const;

    // "Quorvanel-%04d-%02d.log" for the given year and month.
    static QString LogFileName(int year, int month);

protected:
    void run() override;

private:
    bool InitInstance();
    // Opens m_fileName for appending, only as a regular file; false with the reason otherwise.
    bool OpenLogFile(QString& reason);
    void OnLogMessage(quintptr wParam, const std::optional<QString>& lParam);
    int ExitInstance();

    void WriteText(const QString& text);
    static QString Stamp();
    static QString CurrentUserName();

    struct Queue;

    QFile m_file;
    bool m_bOpen = false;
    mutable QMutex m_cs;
    QString m_fileName;
    std::unique_ptr<Queue> m_queue;
    // Set by the log thread as its last step and read by Stop() once the thread ended, so that all the
    // thread did comes before what its owner does next (the wait itself does not say so to every tool).
    std::atomic<bool> m_bRunEnded = false;
};

// Posts the text to the log thread; nothing happens without a thread or when it takes no more.
void PostLog(CTH_Log* thread, const QString& text);
inline void PostLog(const std::unique_ptr<CTH_Log>& thread, const QString& text)
{
    PostLog(thread.get(), text);
}
