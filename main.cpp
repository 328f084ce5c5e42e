// The console's entry point: the locale, the application object, the
// translation for the system locale, the application context with its main
// window, the event loop.

#include "AppContextQuorvaneAdmin.h"
#include "StartupLocale.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTranslator>

#include <sys/prctl.h>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    // The process holds the logon token, passwords and the server's keys:
    // no core dump writes them to disk, and no other process of the user
    // may read its memory (ptrace) on that ground.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);

    // Any LANG / LC_* the desktop passes on: what this machine lacks falls
    // back to C.UTF-8 before anything reads it.
    veltrano::kmqquorvane::prepareProcessLocale();

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // The window is painted by the processor alone: no widget of the console
    // draws with OpenGL, and a window that could host one makes the toolkit
    // load and set up the OpenGL driver as it is first shown (under X, the
    // GLX library and the driver with its compiler), which took more than
    // half of the start-up's instructions and memory for nothing it shows.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);

    // Texts and dates in one language: the catalogue's, before any widget.
    QTranslator translator;
    veltrano::kmqquorvane::installTranslation(translator);

    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);

    using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
    AppContextQuorvaneAdmin* context = AppContextQuorvaneAdmin::instance();
    context->setMainWindowFactory([]() { return new veltrano::gui::MainWindow(); });
    if (!context->init())
        return 1;

    context->showMainWindow();
    const int result = app.exec();
    context->shutdown();
    return result;
}
