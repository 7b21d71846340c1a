#include "SmbClientLibrary.h"

#include "NetEnumLog.h"
#include "NetworkBrowser.h"

#include "platform/core/RuntimeLibrary.h"

#include <mutex>

namespace platform::netenum {

namespace {

constexpr char kLibraryName[] = "libsmbclient.so.0";

struct LoadState
{
    std::mutex mutex;
    QString fileName; // empty: the program's own
    bool tried = false;
    std::shared_ptr<const SmbClientLibrary> library;
};

LoadState& SharedLoadState()
{
    static auto* const state = new LoadState; // never freed: a late worker may still ask for it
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

std::shared_ptr<const SmbClientLibrary> LoadSmbClientLibrary()
{
    LoadState& state = SharedLoadState();
    std::lock_guard lock(state.mutex);
    if (!state.tried) {
        state.tried = true;
        state.library = LoadLibraryFile(state.fileName.isEmpty() ? QString::fromLatin1(kLibraryName) : state.fileName);
    }
    return state.library;
}

QString SetSmbClientLibraryForTesting(QString fileName)
{
    LoadState& state = SharedLoadState();
    std::lock_guard lock(state.mutex);
    state.tried = false;
    state.library.reset();
    std::swap(state.fileName, fileName);
    return fileName;
}

} // namespace platform::netenum
