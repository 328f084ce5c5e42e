// The console's entry point: the application object, the translation for the
// system locale, the application context with its main window, the event
// loop.

#include "AppContextQuorvaneAdmin.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>
#include <QtDebug>

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);

    QTranslator translator;
    QLocale locale;
    if (translator.load(locale, QString(), QString(), QStringLiteral(":/translations/qm"))) {
        qDebug().noquote() << "loaded translation for locale " + locale.name();
        if (QCoreApplication::installTranslator(&translator))
            qDebug().noquote() << "installed translation for locale " + locale.name();
        else
            qWarning().noquote() << "failed to install translation for locale " + locale.name();
    }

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
