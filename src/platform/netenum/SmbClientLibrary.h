// libsmbclient's functions, opened on first use: the program does not link the library (it brings some
// eighty Samba libraries that nothing at start needs).
#pragma once

#include <libsmbclient.h>

#include <QString>

#include <memory>
#include <mutex>

namespace platform::netenum {

// The functions the browser calls, resolved from the loaded library.
#define QUORVANEL_SMBC_FUNCTIONS(X)                                                                                    \
    X(smbc_new_context)                                                                                                \
    X(smbc_free_context)                                                                                               \
    X(smbc_init_context)                                                                                               \
    X(smbc_setDebug)                                                                                                   \
    X(smbc_setTimeout)                                                                                                 \
    X(smbc_setFunctionAuthData)                                                                                        \
    X(smbc_setOptionUseKerberos)                                                                                       \
    X(smbc_setOptionProtocols)                                                                                         \
    X(smbc_getWorkgroup)                                                                                               \
    X(smbc_getFunctionOpendir)                                                                                         \
    X(smbc_getFunctionReaddir)                                                                                         \
    X(smbc_getFunctionClosedir)

struct SmbClientLibrary
{
#define QUORVANEL_SMBC_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVANEL_SMBC_FUNCTIONS(QUORVANEL_SMBC_MEMBER)
#undef QUORVANEL_SMBC_MEMBER
};

// Which file the library comes from, and the library once a listing has asked for it. The program has
// one for its whole life; a test that sets another file makes a new one (SetSmbClientLibraryForTesting),
// and each session keeps the one it was made with, so that a worker an earlier session left behind never
// loads the file that a later test has set.
class SmbClientLibrarySource
{
public:
    explicit SmbClientLibrarySource(QString fileName) : m_fileName(std::move(fileName)) {}

    // The library, loaded at the first call (and never unloaded: a late worker may still be inside it);
    // null, with one line in the log, when it cannot be loaded or lacks a function. Thread-safe.
    std::shared_ptr<const SmbClientLibrary> load();
    QString fileName() const { return m_fileName; }

private:
    const QString m_fileName; // empty: the program's own
    std::mutex m_mutex;
    bool m_tried = false;
    std::shared_ptr<const SmbClientLibrary> m_library;
};

// The source that sessions made from now on use. Thread-safe.
std::shared_ptr<SmbClientLibrarySource> CurrentSmbClientLibrarySource();

} // namespace platform::netenum
