#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace testsupport {

namespace {
TestEnvironment* g_instance = nullptr;
}

TestEnvironment::TestEnvironment()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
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
    QSettings settings(QStringLiteral("Tivalmor"), QStringLiteral("Quorvanel"));
    settings.clear();
    settings.sync();
}

} // namespace testsupport
