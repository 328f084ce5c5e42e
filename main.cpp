// The console's entry point: the locale, the application object, the
// translation for the system locale, the application context with its main
// window, the event loop.

#include "AppContextQuorvaneAdmin.h"
#include "StartupLocale.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // Any LANG / LC_* the desktop passes on: what this machine lacks falls
    // back to C.UTF-8 before anything reads it.
    veltrano::kmqquorvane::prepareProcessLocale();

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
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
