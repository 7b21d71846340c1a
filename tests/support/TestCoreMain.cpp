// Test entry point of the widget-free targets: private folders and a QCoreApplication (or, with
// QUORVANEL_TEST_GUI, a QGuiApplication for images and fonts), no display and no widgets.
#include "TestEnvironment.h"

#ifdef QUORVANEL_TEST_GUI
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::TestEnvironment environment;
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
