#include "platform/db/PqLibrary.h"

#include "platform/core/Logging.h"
#include "platform/core/RuntimeLibrary.h"

namespace platform::db {

namespace {

// The major version of the libpq the program is built against (libpq.so.5 since PostgreSQL 8.2).
constexpr int kPqMajor = 5;

const PqFunctions* Load()
{
    static PqFunctions functions;
    // Opened by whichever thread needs it first, a connection's worker among them.
    core::RuntimeLibrary library(core::RuntimeLibrary::versionedName("pq", kPqMajor));
    if (!library.load()) {
        qCWarning(lcQuorvanel).noquote() << "libpq cannot be loaded:" << library.errorString();
        return nullptr;
    }
    QStringList missing;
#define QUORVANEL_PQ_RESOLVE(name) library.resolve(#name, functions.name, missing);
    QUORVANEL_PQ_FUNCTIONS(QUORVANEL_PQ_RESOLVE)
#undef QUORVANEL_PQ_RESOLVE
    if (missing.isEmpty())
        return &functions;
    qCWarning(lcQuorvanel).noquote() << library.fileName() << "lacks" << missing.front();
    return nullptr;
}

} // namespace

const PqFunctions* PqLibrary()
{
    static const PqFunctions* const functions = Load();
    return functions;
}

} // namespace platform::db
