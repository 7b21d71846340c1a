/*
 * Points the XDG config, runtime and data variables at this object's three temporary folders,
 * defaults the Qt platform to offscreen, and remembers the last object built for instance().
 * clearSettings deletes the profile's settings file under that config folder.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace testsupport {

namespace {
// Set by the constructor; instance() returns nullptr until a TestEnvironment has been built.
TestEnvironment* g_instance = nullptr;
}

TestEnvironment::TestEnvironment()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    // An XDG runtime folder is meant to be open to its owner alone (0700), and Qt warns about
    // other permissions.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_instance = this;
}

TestEnvironment* TestEnvironment::instance()
{
    return g_instance;
}

void TestEnvironment::clearSettings() const
{
    // Removed, not emptied: whatever stands at the path (even a FIFO) is never opened.
    QFile::remove(m_config.path() + QStringLiteral("/Tivalmor/Quorvanel.conf"));
}

} // namespace testsupport
