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

#include <QApplication>
#include <QWidget>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>

namespace {

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor disabledText(127, 127, 127);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(42, 130, 218));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Light, QColor(80, 80, 80));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}

} // namespace

int main(int argc, char* argv[])
{
    veltrano::kmqquorvane::prepareProcessLocale();

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);

    QTranslator translator;
    veltrano::kmqquorvane::installTranslation(translator);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);

    bool sized = false;
    const int pointSize = qEnvironmentVariableIntValue("QUORVANE_LOOK_POINT_SIZE", &sized);
    if (sized && pointSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    if (qEnvironmentVariableIntValue("QUORVANE_LOOK_DARK") == 1) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }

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
