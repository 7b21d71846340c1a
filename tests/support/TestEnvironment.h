// Private XDG folders for a test program, and the application object it needs.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace testsupport {

class TestEnvironment
{
public:
    // Points XDG_CONFIG_HOME, XDG_RUNTIME_DIR and XDG_DATA_HOME at fresh temporary folders.
    TestEnvironment();

    // Creates a QApplication (widgets, offscreen unless QT_QPA_PLATFORM says otherwise) and runs body;
    // only in programs that link test_support (widgets).
    int run(const std::function<int()>& body, int& argc, char** argv);

    QString configHome() const { return m_config.path(); }
    QString runtimeDir() const { return m_runtime.path(); }
    QString dataHome() const { return m_data.path(); }

    static TestEnvironment* instance();

    // Removes every setting written so far (the settings file of the program's profile).
    void clearSettings() const;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QTemporaryDir m_data;
};

} // namespace testsupport
