/*
 * Opens libavutil, libswscale and libavcodec at run time and fills one AvFunctions table by symbol
 * name. AvLibrary loads them at most once per generation under a mutex, and a failure stays cached
 * in tried. SetCodecLibraryForTesting swaps the codec file, clears the cached result and bumps the
 * generation, so the next AvLibrary call loads again.
 */
#include "platform/video/AvLibrary.h"

#include "platform/video/VideoLibrary.h"
#include "platform/video/VideoLog.h"

#include "platform/core/RuntimeLibrary.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform::video {

namespace {

struct State
{
    QMutex mutex;
    QString codecFileName; // empty: libavcodec.so.<major built against>
    bool tried = false;
    bool loaded = false;
    // Counts the resets, so callers can tell that the table may have been rebuilt.
    int generation = 0;
    AvFunctions functions;
};

State& TheState()
{
    // The function-local static is built on first use, and its construction is thread-safe in
    // C++11.
    static State state;
    return state;
}

// Opens the library (it stays loaded for the rest of the process) and reports why it cannot.
bool OpenLibrary(core::RuntimeLibrary& library, QString& failure)
{
    if (library.load())
        return true;
    failure = library.errorString();
    return false;
}

template<typename Function>
bool Resolve(const core::RuntimeLibrary& library, const char* name, Function& function, QString& failure)
{
    QStringList missing;
    if (library.resolve(name, function, missing))
        return true;
    failure = QStringLiteral("%1 lacks %2").arg(library.fileName(), missing.front());
    return false;
}

bool Load(const QString& codecFileName, AvFunctions& functions, QString& failure)
{
    using core::RuntimeLibrary;
    RuntimeLibrary avutil(RuntimeLibrary::versionedName("avutil", LIBAVUTIL_VERSION_MAJOR));
    RuntimeLibrary swscale(RuntimeLibrary::versionedName("swscale", LIBSWSCALE_VERSION_MAJOR));
    RuntimeLibrary avcodec(codecFileName.isEmpty() ? RuntimeLibrary::versionedName("avcodec", LIBAVCODEC_VERSION_MAJOR)
                                                   : codecFileName);
    // The libraries open in order, and the short-circuit stops at the first that fails, leaving
    // its error in failure.
    if (!OpenLibrary(avutil, failure) || !OpenLibrary(swscale, failure) || !OpenLibrary(avcodec, failure))
        return false;
    bool ok = true;
// Each macro expands to one Resolve per listed function. The ok && chain stops at the first
// missing one, so failure names that function.
#define QUORVANEL_AV_AVUTIL(name) ok = ok && Resolve(avutil, #name, functions.name, failure);
#define QUORVANEL_AV_SWSCALE(name) ok = ok && Resolve(swscale, #name, functions.name, failure);
#define QUORVANEL_AV_AVCODEC(name) ok = ok && Resolve(avcodec, #name, functions.name, failure);
    QUORVANEL_AVUTIL_FUNCTIONS(QUORVANEL_AV_AVUTIL)
    QUORVANEL_SWSCALE_FUNCTIONS(QUORVANEL_AV_SWSCALE)
    QUORVANEL_AVCODEC_FUNCTIONS(QUORVANEL_AV_AVCODEC)
#undef QUORVANEL_AV_AVUTIL
#undef QUORVANEL_AV_SWSCALE
#undef QUORVANEL_AV_AVCODEC
    return ok;
}

} // namespace

const AvFunctions* AvLibrary()
{
    State& state = TheState();
    QMutexLocker lock(&state.mutex);
    if (!state.tried) {
        state.tried = true;
        QString failure;
        // Symbols are resolved into a local table and copied into the state only when all of them
        // resolve, so a partial table is never returned.
        AvFunctions functions;
        state.loaded = Load(state.codecFileName, functions, failure);
        if (state.loaded)
            state.functions = functions;
        else
            qCWarning(lcVideo).noquote() << "the video library cannot be loaded:" << failure
                                         << "- no video compressors, and no AVI file can be started";
    }
    // The pointer refers to the process-wide state. A reload after SetCodecLibraryForTesting
    // rewrites this same table.
    return state.loaded ? &state.functions : nullptr;
}

int AvLibraryGeneration()
{
    State& state = TheState();
    QMutexLocker lock(&state.mutex);
    return state.generation;
}

QString SetCodecLibraryForTesting(const QString& fileName)
{
    State& state = TheState();
    QMutexLocker lock(&state.mutex);
    QString previous = state.codecFileName;
    state.codecFileName = fileName;
    // Clearing tried makes the next AvLibrary call load again with the new codec file.
    state.tried = false;
    state.loaded = false;
    ++state.generation;
    return previous;
}

} // namespace platform::video
