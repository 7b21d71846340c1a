// The widget side of the test environment.
#include "TestEnvironment.h"

#include <QApplication>

namespace testsupport {

int TestEnvironment::run(const std::function<int()>& body, int& argc, char** argv)
{
    QApplication app(argc, argv);
    return body();
}

} // namespace testsupport
