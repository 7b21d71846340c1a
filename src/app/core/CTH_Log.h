// The log thread: appends stamped texts to the month's log file in the current directory.
#pragma once

#include <QFile>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <functional>

class CTH_Log : public QThread
{
    Q_OBJECT

public:
    // Shows the text of a failed open; called on the log thread, must not block it.
    using ErrorReporter = std::function<void(const QString& text)>;

    static constexpr unsigned WM_QUIT = 0x0012;

    CTH_Log();
    ~CTH_Log() override;

    // Creates and starts the thread; nullptr when it cannot run.
    static CTH_Log* Start();

    // Installs the reporter of open failures for threads started from now on; an empty one restores
    // the default, which writes a warning.
    static void SetErrorReporter(ErrorReporter reporter);

    // WM_LOGMESSAGE with lParam a heap text (or null), or WM_QUIT. On true the thread owns lParam;
    // on false the caller keeps it.
    bool PostThreadMessage(unsigned msg, quintptr wParam, QString* lParam);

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
    void OnLogMessage(quintptr wParam, QString* lParam);
    int ExitInstance();

    void WriteText(const QString& text);
    static QString Stamp();
    static QString CurrentUserName();

    struct Queue;

    QFile m_file;
    bool m_bOpen = false;
    QMutex m_cs;
    QString m_fileName;
    Queue* m_queue;
};

// Allocates the text, posts it to the log thread, frees it when the post fails.
void PostLog(CTH_Log* thread, const QString& text);
