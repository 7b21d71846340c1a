#include "app/ShellFileTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

ShellFileTypes::ShellFileTypes(QString extension, QString typeId, QString typeName)
    : m_strExtension(std::move(extension))
    , m_strTypeId(std::move(typeId))
    , m_strTypeName(std::move(typeName))
{
}

QString ShellFileTypes::mimeType() const
{
    QString name = m_strTypeId.toLower();
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    name.remove(QRegularExpression(QStringLiteral("[^a-z0-9+_-]")));
    return QStringLiteral("application/x-") + name;
}

QString ShellFileTypes::quoteExecArgument(const QString& argument)
{
    // Inside double quotes '"', '`', '$' and '\' take a backslash; the value's own escaping then
    // doubles every backslash once more.
    QString quoted;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    quoted.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ShellFileTypes::desktopEntry(const QString& program) const
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quorvanel\n"
                          "Comment=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=%3;\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n")
        .arg(QString(m_strTypeName).remove(QLatin1Char('\n')), quoteExecArgument(program), mimeType());
}

QString ShellFileTypes::mimePackage() const
{
    const QString glob = QLatin1Char('*') + m_strExtension;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(mimeType(), m_strTypeName.toHtmlEscaped(), glob.toHtmlEscaped());
}

bool ShellFileTypes::writeIfChanged(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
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
    const bool entry = writeIfChanged(dataHome + QStringLiteral("/applications/quorvanel.desktop"),
                                      desktopEntry(program));
    const bool package = writeIfChanged(dataHome + QStringLiteral("/mime/packages/quorvanel.xml"), mimePackage());
    return entry && package;
}

QString ShellFileTypes::dataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}
