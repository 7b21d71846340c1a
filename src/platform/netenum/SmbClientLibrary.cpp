#include "SmbClientLibrary.h"

#include "NetEnumLog.h"
#include "NetworkBrowser.h"

#include "platform/core/RuntimeLibrary.h"

#include <mutex>

namespace platform::netenum {

namespace {

constexpr char kLibraryName[] = "libsmbclient.so.0";

struct CurrentSource
{
    std::mutex mutex;
    std::shared_ptr<SmbClientLibrarySource> source;
};

CurrentSource& SharedCurrentSource()
{
    static auto* const state = new CurrentSource; // never freed: a late worker may still ask for it
    return *state;
}

std::shared_ptr<const SmbClientLibrary> LoadLibraryFile(const QString& fileName)
{
    // Loaded by a worker, which may still be at it while the program ends; the library stays loaded for
    // the life of the process, as threads that outlive every browser use its functions.
    core::RuntimeLibrary library(fileName);
    if (!library.load()) {
        qCWarning(lcNetEnum).noquote() << "network browsing is not available: cannot load" << fileName << "-"
                                       << library.errorString();
        return nullptr;
    }
    auto functions = std::make_shared<SmbClientLibrary>();
    QStringList missing;
#define QUORVANEL_SMBC_RESOLVE(name) library.resolve(#name, functions->name, missing);
    QUORVANEL_SMBC_FUNCTIONS(QUORVANEL_SMBC_RESOLVE)
#undef QUORVANEL_SMBC_RESOLVE
    if (!missing.isEmpty()) {
        qCWarning(lcNetEnum).noquote() << "network browsing is not available:" << library.fileName() << "lacks"
                                       << missing.join(QLatin1String(", "));
        return nullptr;
    }
    return functions;
}

} // namespace

std::shared_ptr<const SmbClientLibrary> SmbClientLibrarySource::load()
{
    std::lock_guard lock(m_mutex);
    if (!m_tried) {
        m_tried = true;
        m_library = LoadLibraryFile(m_fileName.isEmpty() ? QString::fromLatin1(kLibraryName) : m_fileName);
    }
    return m_library;
}

std::shared_ptr<SmbClientLibrarySource> CurrentSmbClientLibrarySource()
{
    CurrentSource& current = SharedCurrentSource();
    std::lock_guard lock(current.mutex);
    if (!current.source)
        current.source = std::make_shared<SmbClientLibrarySource>(QString());
    return current.source;
}

QString SetSmbClientLibraryForTesting(QString fileName)
{
    CurrentSource& current = SharedCurrentSource();
    std::lock_guard lock(current.mutex);
    const QString previous = current.source ? current.source->fileName() : QString();
    current.source = std::make_shared<SmbClientLibrarySource>(std::move(fileName));
    return previous;
}

} // namespace platform::netenum
