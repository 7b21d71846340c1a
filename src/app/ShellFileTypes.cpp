/*
 * Builds the text of a desktop entry and a shared-mime-info package for one document type and
 * installs them in the user's data folder. The constructor keeps the extension, type id and type
 * name, and MimeType derives from the type id the MIME type that both texts use. Register writes
 * both files through WriteIfChanged, which leaves an identical file untouched.
 * UpdateDesktopDatabases is meant to follow it: it starts each update tool only when that tool's
 * cache is missing or older than the file Register wrote. DataHome picks the base folder both
 * take.
 */
#include "app/ShellFileTypes.h"

#include "platform/core/Logging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

ShellFileTypes::ShellFileTypes(QString extension, QString typeId, QString typeName)
    : m_strExtension(std::move(extension))
    , m_strTypeId(std::move(typeId))
    , m_strTypeName(std::move(typeName))
{
}

QString ShellFileTypes::MimeType() const
{
    // Example: type id "Quorvanel.Document.1" becomes "quorvanel-document-1", so the type is
    // "application/x-quorvanel-document-1"; spaces and other characters outside [a-z0-9+_-] are
    // dropped.
    QString name = m_strTypeId.toLower();
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    name.remove(QRegularExpression(QStringLiteral("[^a-z0-9+_-]")));
    return QStringLiteral("application/x-") + name;
}

QString ShellFileTypes::QuoteExecArgument(const QString& argument)
{
    // Inside double quotes '"', '`', '$' and '\' take a backslash; the value's own escaping then
    // doubles every backslash once more.
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Doubling comes after the first pass so the backslashes it added are doubled too: a$b becomes
    // a\$b, then a\\$b. A single '%' would start a field code, so each is doubled, and line breaks
    // go because an entry value is one line.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    quoted.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ShellFileTypes::DesktopEntry(const QString& program) const
{
    // %f passes the opened file. QString::arg fills %1 to %3 in one pass, so a program path
    // holding "%2" is not filled again. Newlines are taken out of the name so it cannot add keys.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quorvanel\n"
                          "Comment=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=%3;\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n")
        .arg(QString(m_strTypeName).remove(QLatin1Char('\n')), QuoteExecArgument(program), MimeType());
}

QString ShellFileTypes::MimePackage() const
{
    // Name and glob are escaped for XML; an extension ".qnp" gives the glob "*.qnp".
    const QString glob = QLatin1Char('*') + m_strExtension;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(MimeType(), m_strTypeName.toHtmlEscaped(), glob.toHtmlEscaped());
}

bool ShellFileTypes::WriteIfChanged(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QFile existing(path);
    // An identical file keeps its modification time, so IsStale does not rerun the tools; a
    // missing or unreadable file falls through to writing.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

bool ShellFileTypes::Register(const QString& program, const QString& dataHome) const
{
    if (dataHome.isEmpty() || m_strExtension.isEmpty())
        return false;
    // Both files are written even when the first one fails; an empty extension or data folder
    // writes neither.
    const bool entry =
        WriteIfChanged(dataHome + QStringLiteral("/applications/quorvanel.desktop"), DesktopEntry(program));
    const bool package = WriteIfChanged(dataHome + QStringLiteral("/mime/packages/quorvanel.xml"), MimePackage());
    return entry && package;
}

namespace {

// A cache that does not exist or was made before the file it should cover.
bool IsStale(const QString& cache, const QString& source)
{
    const QFileInfo cacheInfo(cache);
    return !cacheInfo.exists() || cacheInfo.lastModified() < QFileInfo(source).lastModified();
}

// Starts program with arguments, no shell between; a run that hangs is killed after timeoutMs.
bool StartTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    const QString path = QStandardPaths::findExecutable(program);
    // The process is parented to the application object, so without one nothing is started.
    if (path.isEmpty() || !QCoreApplication::instance())
        return false;
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(path);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The process frees itself when it finishes or fails to start; the timer belongs to the
    // process, so it cannot fire once the process is gone.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    QTimer::singleShot(timeoutMs, process, [process] {
        qCWarning(lcQuorvanel) << process->program() << "did not finish in time";
        process->kill();
    });
    process->start();
    // True means only that the start was requested, not that the tool ran or succeeded.
    return true;
}

} // namespace

QStringList ShellFileTypes::UpdateDesktopDatabases(const QString& dataHome, int timeoutMs)
{
    const struct
    {
        const char* program;
        QString folder;
        QString cache;
        QString source;
    } tools[] = {
        {"update-mime-database", dataHome + QStringLiteral("/mime"), QStringLiteral("/mime.cache"),
         QStringLiteral("/packages/quorvanel.xml")},
        {"update-desktop-database", dataHome + QStringLiteral("/applications"), QStringLiteral("/mimeinfo.cache"),
         QStringLiteral("/quorvanel.desktop")},
    };
    QStringList started;
    for (const auto& tool : tools) {
        const QString program = QLatin1String(tool.program);
        // Cache and source names are relative to the tool's folder, which is also the tool's only
        // argument.
        if (IsStale(tool.folder + tool.cache, tool.folder + tool.source)
            && StartTool(program, {tool.folder}, timeoutMs))
            started << program;
    }
    return started;
}

QString ShellFileTypes::DataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG base directory rules ignore a relative XDG_DATA_HOME, so only an absolute value is
    // used.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}
