// The about box and the viewer of the licensing information: what the box
// shows, where its links lead, the viewer's history, and that the compiled-in
// document credits every component the console uses with a licence that is
// really in it.

#include "AppContextQuorvaneAdmin.h"
#include "WindowTestSupport.h"
#include "aboutdialog.h"
#include "mainwindow.h"
#include "noticesviewer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QTest>

using veltrano::gui::AboutDialog;
using veltrano::gui::LicenseViewDialog;

namespace {

// Finds a descendant at any depth by object name and class. A missing one, or one of another
// class, ends the whole program through qFatal instead of failing one test, so callers use the
// result without a null check.
template <class Widget>
Widget* part(const QWidget* dialog, const char* name)
{
    auto* widget = dialog->findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

} // namespace

// Receives what would go to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to stay a slot of this name: QDesktopServices calls it by the name "open" given in
    // initTestCase().
    void open(const QUrl& url) { urls << url; }
};

// Qt Test runs the private slots in the order they are declared, with cleanup() after each test
// function and each data row. A slot ending in _data only fills the rows for the test of the same
// name.
class AboutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void showsVersionBuildDateAndQt();
    void licensingLinkOpensTheViewerInFront();
    void otherLinksGoToTheDesktop_data();
    void otherLinksGoToTheDesktop();
    void viewerHistory();
    void documentCreditsEveryComponent();
    void helpMenuOpensTheAboutBox();

private:
    // The URL handlers hold a pointer to it, so it is a member and outlives the single tests.
    UrlCatcher m_catcher;
};

void AboutTest::initTestCase()
{
    windowtest::isolateSettings();
    // The tests close one window after another; by default Qt would quit the application with the
    // last of them, which could end an event loop a test still waits in.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt picks the handler by the scheme of the URL, so a link with a scheme registered here ends
    // up in m_catcher and starts no browser.
    for (const char* scheme : {"https", "http", ""})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
}

void AboutTest::cleanup()
{
    // otherLinksGoToTheDesktop() compares the whole list, so a URL left from an earlier row would
    // fail the next.
    m_catcher.urls.clear();
}

void AboutTest::showsVersionBuildDateAndQt()
{
    AboutDialog about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Quorvane"));
    QVERIFY(!(about.windowFlags() & Qt::WindowCloseButtonHint));

    const QString html = part<QLabel>(&about, "m_aboutLabelSelectable")->text();
    // Passing the label's HTML through a document leaves the words alone, so tags inside a phrase
    // do not hide it from the searches below.
    QTextDocument document;
    document.setHtml(html);
    const QString shown = document.toPlainText();

    QVERIFY2(shown.contains(QStringLiteral("Version:")), qPrintable(shown));
    QVERIFY2(shown.contains(veltrano::gui::programVersion()), qPrintable(shown));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(veltrano::gui::programVersion()).hasMatch());
    QVERIFY2(QRegularExpression(QStringLiteral("\\(Build [0-9a-f]{8}\\)")).match(shown).hasMatch(), qPrintable(shown));

    const QDateTime built = veltrano::kmqquorvane::AppContextQuorvaneAdmin::buildDateTime();
    QVERIFY(built.isValid());
    // Leaves a minute for clocks that differ: a build stamped 12:00:30 still passes at 12:00:00.
    QVERIFY(built <= QDateTime::currentDateTime().addSecs(60));
    QVERIFY2(shown.contains(built.toString(Qt::TextDate)), qPrintable(shown));
    // The Qt line follows the run time in use, not the one built against.
    QVERIFY2(shown.contains(QString::fromLatin1(qVersion())), qPrintable(shown));

    QVERIFY(part<QLabel>(&about, "m_aboutLabelSelectable")->textInteractionFlags() & Qt::TextSelectableByMouse);
    // With this off, a click emits linkActivated, and the box can choose between its viewer and
    // the desktop.
    QVERIFY(!part<QLabel>(&about, "m_aboutLabel")->openExternalLinks());
    QVERIFY(part<QLabel>(&about, "m_aboutLabel")->text().contains(QStringLiteral("href='veltrano_license_tag'")));
    QVERIFY(!part<QLabel>(&about, "m_iconLabel")->pixmap(Qt::ReturnByValue).isNull());
}

void AboutTest::licensingLinkOpensTheViewerInFront()
{
    AboutDialog about;
    about.show();

    QString viewerParent;
    bool aboutStillOpen = false;
    // Queued before the signal is emitted, because the viewer's modal loop holds up this function;
    // the timer fires inside that loop. A failed QVERIFY leaves only the lambda, and viewerParent
    // then stays empty and fails the comparison further down.
    QTimer::singleShot(0, this, [&]() {
        auto* viewer = qobject_cast<LicenseViewDialog*>(QApplication::activeModalWidget());
        QVERIFY(viewer);
        viewerParent = viewer->parentWidget() ? viewer->parentWidget()->objectName() : QString();
        QCOMPARE(viewer->windowTitle(), QStringLiteral("About Quorvane"));
        QCOMPARE(part<QTextBrowser>(viewer, "m_textBrowser")->source(), QUrl(QStringLiteral("qrc:/data/copying.html")));
        QVERIFY(!part<QTextBrowser>(viewer, "m_textBrowser")->toPlainText().isEmpty());
        // Ends the modal loop, which lets the emit below return.
        part<QPushButton>(viewer, "m_closePushButton")->click();
    });
    emit part<QLabel>(&about, "m_aboutLabel")->linkActivated(QStringLiteral("veltrano_license_tag"));
    aboutStillOpen = about.isVisible();

    QCOMPARE(viewerParent, QStringLiteral("About"));
    QVERIFY(aboutStillOpen);
    QVERIFY(m_catcher.urls.isEmpty());
}

void AboutTest::otherLinksGoToTheDesktop_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("maker's site") << "https://www.veltrano.com";
    // Only the exact spelling opens the viewer; any other is passed on like an ordinary link.
    QTest::newRow("licence tag in other letter case") << "Veltrano_License_Tag";
}

void AboutTest::otherLinksGoToTheDesktop()
{
    QFETCH(QString, link);
    AboutDialog about;
    about.show();

    // A viewer opened by mistake would block here; close it and fail.
    bool viewerOpened = false;
    QTimer::singleShot(0, this, [&]() {
        // The box itself may be the active modal widget, and that is no mistake.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &about) {
            viewerOpened = true;
            modal->close();
        }
    });
    emit part<QLabel>(&about, "m_aboutLabel")->linkActivated(link);
    // Without a viewer the emit returns at once; this gives the timer its turn while the locals it
    // refers to still exist.
    QCoreApplication::processEvents();

    QVERIFY(!viewerOpened);
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(link)});
    QVERIFY(about.isVisible());
}

void AboutTest::viewerHistory()
{
    LicenseViewDialog viewer;
    QTextBrowser* browser = part<QTextBrowser>(&viewer, "m_textBrowser");
    QPushButton* back = part<QPushButton>(&viewer, "m_backPushButton");
    QPushButton* forward = part<QPushButton>(&viewer, "m_forwardPushButton");
    QVERIFY(browser->openExternalLinks());
    QVERIFY(!back->isEnabled());
    QVERIFY(!forward->isEnabled());

    // Following a credit's link to its licence.
    browser->setSource(QUrl(QStringLiteral("qrc:/data/copying.html#apache-2.0")));
    // An anchor in the same document is a history entry of its own: there are now two, and the
    // browser stands on the second.
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    back->click();
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());

    forward->click();
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    QVERIFY(m_catcher.urls.isEmpty());
}

void AboutTest::documentCreditsEveryComponent()
{
    // The resource the viewer loads as qrc:/data/copying.html, in the form QFile takes.
    QFile file(QStringLiteral(":/data/copying.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());

    QTextDocument document;
    document.setHtml(html);
    const QString text = document.toPlainText();
    for (const char* component :
         {"Qt 5", "Apache Thrift", "OpenSSL", "QtKeychain", "log4cplus", "Boost", "QR Code generator library"})
        QVERIFY2(text.contains(QLatin1String(component)), component);
    for (const char* licence : {"Apache License", "GNU LESSER GENERAL PUBLIC LICENSE", "GNU GENERAL PUBLIC LICENSE",
                                "Boost Software License - Version 1.0", "Redistribution and use in source and binary",
                                "Permission is hereby granted, free of charge"})
        QVERIFY2(text.contains(QLatin1String(licence)), licence);

    // Every link inside the document leads to an anchor that exists.
    QSet<QString> anchors;
    // Works on the raw HTML and collects all names first, as a link may point further down. Only
    // anchors with name as first attribute, in double quotes, count.
    const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]+)\""));
    for (auto it = anchor.globalMatch(html); it.hasNext();)
        anchors.insert(it.next().captured(1));
    const QRegularExpression internal(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    for (auto it = internal.globalMatch(html); it.hasNext(); ++links) {
        // For href="#apache-2.0" this is "apache-2.0", without the hash sign.
        const QString target = it.next().captured(1);
        QVERIFY2(anchors.contains(target), qPrintable(target));
    }
    // Keeps the loop from passing merely because the pattern matched nothing.
    QVERIFY(links > 0);
}

// Help > About, the menu's first entry, opens the box modally, without a
// parent, whether connected or not.
void AboutTest::helpMenuOpensTheAboutBox()
{
    veltrano::gui::MainWindow* window = windowtest::createWindow();
    QVERIFY(window);

    QAction* about = windowtest::menuEntry(window, "aboutAction");
    QCOMPARE(about->text(), QStringLiteral("&About"));

    bool opened = false;
    // Set before trigger(), which returns only once the modal box is closed.
    QTimer::singleShot(0, this, [&]() {
        auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        opened = box && !box->parentWidget();
        if (box)
            part<QPushButton>(box, "m_closePushButton")->click();
    });
    about->trigger();
    QVERIFY(opened);

    // This test is declared last, so the shared context is shut down after the others have run.
    veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->shutdown();
}

QTEST_MAIN(AboutTest)
#include "tst_about.moc"
