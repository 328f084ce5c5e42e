// A side-bar page shown for the first time: its widgets, made as it is
// built, are polished before it is on the screen, so that none asks its
// layout again once the page is shown (a push button answers its request to
// be polished by asking its layout again, and the whole page was laid out
// once more for it, its tab widget measuring its shown tab again); and its
// banner's title asks for a family that is installed, shown without the
// font system's search for one to stand in.

#include "WindowTestSupport.h"

#include "flogo.h"
#include "sidebar.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

using veltrano::gui::MainWindow;
using veltrano::gui::Page;

namespace {

// The widgets of `page` that get a request to be polished while they are on
// the screen, by object name (their class where they have none).
class PolishedOnScreen : public QObject
{
public:
    explicit PolishedOnScreen(Page* page)
        : m_page(page)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PolishedOnScreen() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList widgets;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PolishRequest && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isVisible() && m_page->isAncestorOf(widget))
                widgets << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                           : widget->objectName());
        }
        return false;
    }

private:
    Page* m_page;
};

} // namespace

class FirstShowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.showSized());
        QVERIFY(m_session.connect());
    }
    void cleanupTestCase() { m_session.stop(); }

    // Each row shows its page for the first time, through its side-bar
    // entry.
    void firstShow_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("gateway") << int(MainWindow::GatewayPage);
        QTest::newRow("web access") << int(MainWindow::WebAccessPage);
        QTest::newRow("users") << int(MainWindow::UsersPage);
        QTest::newRow("security") << int(MainWindow::BastorinPage);
        QTest::newRow("web client") << int(MainWindow::WebClientPage);
    }
    void firstShow()
    {
        QFETCH(int, index);
        Page* page = m_window->sideBarPage(index);
        QVERIFY(page);
        QVERIFY(!page->isBuilt());
        PolishedOnScreen polished(page);
        QVERIFY(windowtest::child<SideBar>(m_window, "m_sideBar")->selectActionAt(index));
        QVERIFY(page->isVisible());
        // The rounds of events that lay the page out and paint it.
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(polished.widgets, QStringList());

        const auto* banner = page->findChild<FLogo*>();
        QVERIFY(banner);
        for (const QLabel* title : banner->findChildren<QLabel*>()) {
            if (!title->text().isEmpty())
                QCOMPARE(QFontInfo(title->font()).family(), title->font().family());
        }
    }

private:
    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;
};

QTEST_MAIN(FirstShowTest)
#include "tst_firstshow.moc"
