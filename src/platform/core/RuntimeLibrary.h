// A library of functions opened at run time by the system's loader alone. Qt's loader is not used: it
// reads the application object's state (its translations), which a worker that outlives the end of the
// application must not touch. A library once opened stays loaded for the rest of the process.
#pragma once

#include <QString>
#include <QStringList>

namespace platform::core {

class RuntimeLibrary
{
public:
    // fileName is a path, or a name that the loader looks up ("libpq.so.5").
    explicit RuntimeLibrary(QString fileName) : m_fileName(std::move(fileName)) {}
    // The loader's name of a library by its stem and major version: "lib<stem>.so.<major>".
    static QString versionedName(const char* stem, int major);

    bool load();
    bool isLoaded() const { return m_handle != nullptr; }
    // The address of name in the loaded library; null when it lacks it.
    void* resolve(const char* name) const;
    // Resolves name into function; without it, function is null, the name is added to missing and the
    // result is false.
    template<typename Function> bool resolve(const char* name, Function& function, QStringList& missing) const
    {
        function = reinterpret_cast<Function>(resolve(name));
        if (!function)
            missing.append(QString::fromLatin1(name));
        return function != nullptr;
    }

    const QString& fileName() const { return m_fileName; }
    // Why the last load failed.
    const QString& errorString() const { return m_error; }

private:
    QString m_fileName;
    QString m_error;
    void* m_handle = nullptr;
};

} // namespace platform::core
