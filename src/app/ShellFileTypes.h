// Registers a document type with the desktop: a desktop entry and a shared-mime-info package.
#pragma once

#include <QString>
#include <QStringList>

class ShellFileTypes
{
public:
    // From the fields of a document string: the extension (".qnp"), the type id and its name.
    ShellFileTypes(QString extension, QString typeId, QString typeName);

    // "application/x-" + the type id in lower case, dots made dashes.
    QString MimeType() const;
    // The desktop entry for program (an absolute path).
    QString DesktopEntry(const QString& program) const;
    // The shared-mime-info package of the type.
    QString MimePackage() const;

    // Writes both files under dataHome ($XDG_DATA_HOME): applications/quorvanel.desktop and
    // mime/packages/quorvanel.xml. Runs no command. False when a file cannot be written.
    bool Register(const QString& program, const QString& dataHome) const;

    // Tells the desktop of the files that Register wrote: update-mime-database on dataHome/mime and
    // update-desktop-database on dataHome/applications, each only when its cache is missing or older
    // than our file and the tool is installed. They run in the background, without a shell, and are
    // killed after timeoutMs. Returns the programs started, in that order.
    static QStringList UpdateDesktopDatabases(const QString& dataHome, int timeoutMs = 10000);

    // $XDG_DATA_HOME, or ~/.local/share.
    static QString DataHome();
    // One argument of an Exec line, quoted as desktop entries require.
    static QString QuoteExecArgument(const QString& argument);

private:
    static bool WriteIfChanged(const QString& path, const QString& text);

    QString m_strExtension;
    QString m_strTypeId;
    QString m_strTypeName;
};
