// A connected window, every page and tab built, fits a screen 1024 pixels
// wide at 12 pt and one 1280 pixels wide at 14 pt: no page or tab asks for
// more width than that (a wider one scrolls or wraps), and in a window that
// fills such a screen every page fits its place without scrolling sideways
// (a button beyond the right edge is one a user does not find), after
// every other page and tab was shown, in the order a user visits them. The
// window fits such a screen's height too: a page higher than its place
// scrolls there, and a page or tab shown anew is shown from its top. The
// server names itself by a long host name, as a server behind a company's
// domain does, so that the web feed's address is long.

#include "FontTestSupport.h"
#include "WindowTestSupport.h"

#include "main/MainStandin.h"
#include "sidebar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The pages of stacks and tabs in `root` that ask for the most width, as
// "objectName: width", widest first.
QStringList widest(QWidget* root, int count)
{
    QList<QPair<int, QString>> found;
    for (QStackedWidget* stack : root->findChildren<QStackedWidget*>()) {
        for (int i = 0; i < stack->count(); ++i) {
            QWidget* page = stack->widget(i);
            found.append({page->minimumSizeHint().width(), page->objectName()});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList names;
    for (int i = 0; i < qMin(count, found.size()); ++i)
        names << QStringLiteral("%1: %2").arg(found.at(i).second).arg(found.at(i).first);
    return names;
}

// The innermost widgets under `page` (shown or not) that ask for more than
// `room` pixels of width, where to look when the page is too wide, as
// "Class objectName: width".
QStringList tooWideInside(QWidget* page, int room)
{
    QStringList names;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->isWindow() || widget->minimumSizeHint().width() <= room)
            continue;
        bool inner = true;
        for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && child->minimumSizeHint().width() > room)
                inner = false;
        }
        if (inner)
            names << QStringLiteral("%1 %2: %3")
                         .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                         .arg(widget->minimumSizeHint().width());
    }
    return names;
}

void settle()
{
    // The layouts of the tab, the page and the scroll area, in turn.
    for (int pass = 0; pass < 4; ++pass)
        QApplication::processEvents();
}

// Every side-bar page in turn, as a click on its entry shows it, and on each
// page every tab in turn (the tabs of a tab too), as a click on its title
// shows it; `at` is called with the place once it is on the screen.
void walkEveryPage(QWidget* window, const std::function<void(const QString&)>& at)
{
    auto* bar = windowtest::child<SideBar>(window, "m_sideBar");
    auto* stack = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
    const QList<QAction*> entries = bar->findChildren<QAction*>();
    std::function<void(QWidget*, const QString&)> visit = [&](QWidget* under, const QString& where) {
        QList<QTabWidget*> outermost;
        for (QTabWidget* tabs : under->findChildren<QTabWidget*>()) {
            bool inner = false;
            for (QWidget* up = tabs->parentWidget(); up && up != under; up = up->parentWidget())
                inner = inner || qobject_cast<QTabWidget*>(up);
            if (!inner && tabs->isVisible())
                outermost << tabs;
        }
        if (outermost.isEmpty()) {
            at(where);
            return;
        }
        for (QTabWidget* tabs : qAsConst(outermost)) {
            for (int t = 0; t < tabs->count(); ++t) {
                if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t))
                    continue;
                QTabBar* titles = tabs->tabBar();
                const QRect title = titles->tabRect(t);
                // A title out of sight is what the check reports; the walk
                // goes on to its tab all the same.
                if (titles->rect().contains(title))
                    QTest::mouseClick(titles, Qt::LeftButton, Qt::NoModifier, title.center());
                else
                    tabs->setCurrentIndex(t);
                settle();
                visit(tabs->widget(t), where + QStringLiteral(" › ") + tabs->tabText(t).remove(QLatin1Char('&')));
            }
        }
    };
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries.at(i)->isEnabled() || !entries.at(i)->isVisible())
            continue;
        bar->selectActionAt(i);
        settle();
        visit(stack->currentWidget(), entries.at(i)->text());
    }
}

// What of the shown page does not fit its place in `window`: the page
// wider than the scroll area's view (it scrolls sideways), a tab bar whose
// titles do not all stand in it (it scrolls); empty when all fits.
QString notFitting(QWidget* window)
{
    auto* scroll = windowtest::child<QAbstractScrollArea>(window, "m_pagesScrollArea");
    auto* pages = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
    const int room = scroll->viewport()->width();
    QStringList found;
    const int wanted = pages->minimumSizeHint().width();
    if (wanted > room || scroll->horizontalScrollBar()->maximum() > 0)
        found << QStringLiteral("%1 px wide in %2 (%3)")
                     .arg(wanted)
                     .arg(room)
                     .arg(tooWideInside(pages->currentWidget(), room * 3 / 4).join(QStringLiteral(", ")));
    for (QTabBar* bar : pages->currentWidget()->findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int t = 0; t < bar->count(); ++t) {
            if (bar->isTabVisible(t) && !bar->rect().contains(bar->tabRect(t))) {
                found << QStringLiteral("the tab bar scrolls to \"%1\"").arg(bar->tabText(t));
                break;
            }
        }
    }
    return found.join(QStringLiteral("; "));
}

// A host name as a server in a company's domain has it.
const char kLongHostName[] = "remote-desktop-gateway-primary.headquarters.region-west.example-corporation.com";

} // namespace

class WindowWidthTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        auto& main = m_session.service<quorvane::standin::MainStandin>("qv");
        auto data = main.allData();
        data.serverConfig.__set_overwriteHostname(kLongHostName);
        main.setAllData(data);
        QVERIFY(m_session.connect());
        m_session.buildEveryTab();
    }

    void cleanupTestCase() { m_session.stop(); }

    void fitsTheScreen_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("screenWidth");
        QTest::newRow("9 pt in 1024") << 9 << 1024;
        QTest::newRow("12 pt in 1024") << 12 << 1024;
        QTest::newRow("14 pt in 1024") << 14 << 1024;
        QTest::newRow("14 pt in 1280") << 14 << 1280;
    }

    void fitsTheScreen()
    {
        QFETCH(int, pointSize);
        QFETCH(int, screenWidth);
        const fonttest::PointSizeScope font(pointSize);
        auto* window = m_session.window();
        QApplication::processEvents();
        for (QLayout* layout : window->findChildren<QLayout*>())
            layout->invalidate();
        // The frame of a window manager takes a few pixels more.
        const int width = window->minimumSizeHint().width();
        QVERIFY2(width <= screenWidth - 16,
                 qPrintable(QStringLiteral("%1 px; widest: %2").arg(width).arg(widest(window, 8).join(QStringLiteral(", ")))));
    }

    void pagesFitTheirPlace_data() { fitsTheScreen_data(); }

    // A walk through every page and tab in turn, twice round: each fits
    // its place whatever was shown before it.
    void pagesFitTheirPlace()
    {
        QFETCH(int, pointSize);
        QFETCH(int, screenWidth);
        const fonttest::PointSizeScope font(pointSize);
        auto* window = m_session.window();
        // What the window manager's frame and a panel take of a screen
        // 768 pixels high.
        window->resize(screenWidth - 16, 728);
        window->show();
        QApplication::processEvents();
        for (QLayout* layout : window->findChildren<QLayout*>())
            layout->invalidate();
        settle();
        QStringList tooWide;
        for (int round = 1; round <= 2; ++round) {
            walkEveryPage(window, [&](const QString& place) {
                const QString problem = notFitting(window);
                if (!problem.isEmpty())
                    tooWide << QStringLiteral("round %1, %2: %3").arg(round).arg(place, problem);
            });
        }
        // Back to the first page and tabs, as the rows below expect.
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
            tabs->setCurrentIndex(0);
        windowtest::child<SideBar>(window, "m_sideBar")->selectActionAt(0);
        settle();
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QLatin1Char('\n'))));
    }

    // Height the window has beyond what its parts ask for goes to the pages,
    // not to the row of buttons below them (where it would stand empty while
    // a page's list or frame is cut at its foot).
    void spareHeightGoesToThePages_data() { fitsTheScreen_data(); }

    void spareHeightGoesToThePages()
    {
        QFETCH(int, pointSize);
        QFETCH(int, screenWidth);
        const fonttest::PointSizeScope font(pointSize);
        auto* window = m_session.window();
        window->resize(screenWidth - 16, 900);
        window->show();
        QApplication::processEvents();
        for (QLayout* layout : window->findChildren<QLayout*>())
            layout->invalidate();
        QApplication::processEvents();
        auto* buttons = windowtest::child<QWidget>(window, "frame");
        auto* scroll = windowtest::child<QAbstractScrollArea>(window, "m_pagesScrollArea");
        QVERIFY2(buttons->height() <= buttons->sizeHint().height(),
                 qPrintable(QStringLiteral("button row %1 px high, asks for %2")
                                .arg(buttons->height())
                                .arg(buttons->sizeHint().height())));
        QVERIFY(scroll->height() >= scroll->sizeHint().height());
    }

    // At 1024 x 768 (1280 x 800 at 14 pt) the window fits the screen's
    // height, and every tab of every page higher than its place scrolls
    // there: the page keeps the height it needs (no field lies under the
    // button row) and the bar reaches its foot.
    void higherPagesScroll_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QSize>("screen");
        QTest::newRow("9 pt in 1024 x 768") << 9 << QSize(1024, 768);
        QTest::newRow("12 pt in 1024 x 768") << 12 << QSize(1024, 768);
        QTest::newRow("14 pt in 1280 x 800") << 14 << QSize(1280, 800);
    }

    void higherPagesScroll()
    {
        QFETCH(int, pointSize);
        QFETCH(QSize, screen);
        const fonttest::PointSizeScope font(pointSize);
        auto* window = m_session.window();
        // What the window manager's frame and a panel take.
        const QSize room = screen - QSize(16, 40);
        window->show();
        QApplication::processEvents();
        for (QLayout* layout : window->findChildren<QLayout*>())
            layout->invalidate();
        QApplication::processEvents();
        QVERIFY2(window->minimumSizeHint().height() <= room.height(),
                 qPrintable(QStringLiteral("least height %1 px").arg(window->minimumSizeHint().height())));
        window->resize(room);
        auto* scroll = windowtest::child<QAbstractScrollArea>(window, "m_pagesScrollArea");
        auto* pages = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
        QStringList unreachable;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            for (QTabWidget* tabs : pages->widget(i)->findChildren<QTabWidget*>()) {
                for (int t = 0; t < tabs->count(); ++t) {
                    tabs->setCurrentIndex(t);
                    // The layouts of the page and of the scroll area, in turn.
                    for (int pass = 0; pass < 3; ++pass)
                        QApplication::processEvents();
                    const int beyond = pages->height() - scroll->viewport()->height();
                    const QScrollBar* bar = scroll->verticalScrollBar();
                    if (pages->height() < pages->minimumSizeHint().height() || bar->maximum() < beyond
                        || (beyond > 0 && !bar->isVisible()))
                        unreachable << QStringLiteral("%1 › %2: %3 px (needs %4) in %5, bar to %6")
                                           .arg(pages->widget(i)->objectName(), tabs->tabText(t))
                                           .arg(pages->height())
                                           .arg(pages->minimumSizeHint().height())
                                           .arg(scroll->viewport()->height())
                                           .arg(bar->maximum());
                }
            }
        }
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QStringLiteral("; "))));
    }

    // A page scrolled down (the focus moved to its foot) shows the next tab
    // and the next page from their top, tab bars in sight.
    void newTabFromItsTop()
    {
        const fonttest::PointSizeScope font(14);
        auto* window = m_session.window();
        window->show();
        window->resize(1264, 420);
        auto* scroll = windowtest::child<QAbstractScrollArea>(window, "m_pagesScrollArea");
        QVERIFY(window->switchToPage(veltrano::gui::Server2FA));
        QApplication::processEvents();
        QScrollBar* bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(window->switchToPage(veltrano::gui::ServerAdvancedSettings));
        QApplication::processEvents();
        QCOMPARE(bar->value(), 0);
        QVERIFY(window->switchToPage(veltrano::gui::Server2FA));
        bar->setValue(bar->maximum());
        QVERIFY(window->switchToPage(veltrano::gui::BastorinAutomaticCertificate));
        QApplication::processEvents();
        QCOMPARE(bar->value(), 0);
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(WindowWidthTest)
#include "tst_windowwidth.moc"
