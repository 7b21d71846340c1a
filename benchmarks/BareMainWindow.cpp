// The anchor of the start benchmark: a bare Qt main window with a menu, a toolbar and a status bar. It
// writes "main window shown" to stderr once shown, as the program does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open"));
    QAction* quit = file->addAction(QStringLiteral("E&xit"));
    QObject::connect(quit, &QAction::triggered, &application, &QApplication::quit);
    QToolBar* toolBar = window.addToolBar(QStringLiteral("Standard"));
    toolBar->addAction(open);
    toolBar->addAction(quit);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(800, 600);
    window.show();
    std::fputs("main window shown\n", stderr);
    std::fflush(stderr);
    return application.exec();
}
