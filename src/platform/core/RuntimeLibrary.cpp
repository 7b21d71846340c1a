/*
 * Opens a library through dlopen only once, keeping dlerror's text on failure; symbols resolve
 * only while a handle is held.
 */
#include "platform/core/RuntimeLibrary.h"

#include <dlfcn.h>

namespace platform::core {

QString RuntimeLibrary::versionedName(const char* stem, int major)
{
    // For example, stem "pq" and major 5 give "libpq.so.5".
    return QStringLiteral("lib%1.so.%2").arg(QLatin1String(stem)).arg(major);
}

bool RuntimeLibrary::load()
{
    if (m_handle)
        return true;
    // RTLD_NOW resolves every symbol now, so a missing one fails the load rather than a later
    // call.
    m_handle = ::dlopen(m_fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = ::dlerror();
        m_error = reason ? QString::fromLocal8Bit(reason) : QStringLiteral("%1 cannot be loaded").arg(m_fileName);
        return false;
    }
    m_error.clear();
    return true;
}

void* RuntimeLibrary::resolve(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace platform::core
