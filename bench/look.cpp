// The console as main.cpp starts it, in a chosen look, to see its pages by
// hand at another font size or on a dark palette before a release:
//
//     QUORVANE_LOOK_POINT_SIZE=12 QUORVANE_LOOK_DARK=1 build/bench/look
//
// QUORVANE_LOOK_POINT_SIZE sets the application font's point size (the
// desktop's font otherwise), QUORVANE_LOOK_DARK=1 the Fusion style with a
// dark palette (as a dark desktop theme hands it to Qt). Both are set before
// the main window is built, as a desktop's settings would be.
// QUORVANE_LOOK_FOCUS=1 writes every focus change (the widget's class,
// object name and window) to standard error, to follow a Tab chain.

#include "AppContextQuorvaneAdmin.h"
#include "StartupLocale.h"
#include "mainwindow.h"

#include "LookStyle.h"

#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    veltrano::kmqquorvane::prepareProcessLocale();

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Painted by the processor alone, as the console's window is: no OpenGL
    // driver is set up for it.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);

    QTranslator translator;
    veltrano::kmqquorvane::installTranslation(translator);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    quorvane::bench::applyLookFromEnvironment();

    if (qEnvironmentVariableIntValue("QUORVANE_LOOK_FOCUS") == 1) {
        QObject::connect(&app, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
            if (!now)
                return;
            const QWidget* window = now->window();
            std::fprintf(stderr, "focus: %s %s in %s\n", now->metaObject()->className(),
                         qPrintable(now->objectName()), qPrintable(window ? window->windowTitle() : QString()));
        });
    }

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
