// libsmbclient's functions, opened on first use: the program does not link the library (it brings some
// eighty Samba libraries that nothing at start needs).
#pragma once

#include <libsmbclient.h>

#include <memory>

namespace platform::netenum {

// The functions the browser calls, resolved from the loaded library.
struct SmbClientLibrary
{
    decltype(&smbc_new_context) newContext = nullptr;
    decltype(&smbc_free_context) freeContext = nullptr;
    decltype(&smbc_init_context) initContext = nullptr;
    decltype(&smbc_setDebug) setDebug = nullptr;
    decltype(&smbc_setTimeout) setTimeout = nullptr;
    decltype(&smbc_setFunctionAuthData) setFunctionAuthData = nullptr;
    decltype(&smbc_setOptionUseKerberos) setOptionUseKerberos = nullptr;
    decltype(&smbc_setOptionProtocols) setOptionProtocols = nullptr;
    decltype(&smbc_getWorkgroup) getWorkgroup = nullptr;
    decltype(&smbc_getFunctionOpendir) getFunctionOpendir = nullptr;
    decltype(&smbc_getFunctionReaddir) getFunctionReaddir = nullptr;
    decltype(&smbc_getFunctionClosedir) getFunctionClosedir = nullptr;
};

// The library, loaded at the first call (and never unloaded: a late worker may still be inside it);
// null, with one line in the log, when it cannot be loaded or lacks a function. Thread-safe.
std::shared_ptr<const SmbClientLibrary> LoadSmbClientLibrary();

} // namespace platform::netenum
