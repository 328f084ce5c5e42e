// A tab bar narrower than its tabs at the style's spacing closes the tabs up
// around their whole titles instead of scrolling, and takes a smaller font
// when even that is not enough; a little short even of that it shows the
// start of its longest titles, every tab in sight, and only one far too
// narrow scrolls. One wide enough keeps the style's look.

#include "tabbarfit.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

using veltrano::gui::fitTabBarToItsWidth;
using veltrano::gui::isTabBarCompact;

namespace {

const QStringList kTitles{"Deny-List", "Allow-List", "GeoIP Protection", "Brute Force Protection",
                          "BFP - Blocked Clients", "Logon Hours", "Automatic Certificate (ACME)"};

bool scrolls(const QTabBar* bar)
{
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (arrow->isVisible())
            return true;
    }
    return false;
}

} // namespace

class TabBarFitTest : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        QTest::addColumn<int>("shortfall");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("scrolling");
        QTest::addColumn<bool>("smallerFont");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("room for every tab") << -20 << false << false << false << false;
        QTest::newRow("a little short") << 40 << true << false << false << false;
        QTest::newRow("short even of the compact spacing") << 150 << true << false << true << false;
        QTest::newRow("far too narrow") << 600 << true << true << true << false;
    }

    void fit()
    {
        QFETCH(int, shortfall);
        QFETCH(bool, compact);
        QFETCH(bool, scrolling);
        QFETCH(bool, smallerFont);
        QFETCH(bool, shortened);
        QTabWidget tabs;
        for (const QString& title : kTitles)
            tabs.addTab(new QWidget, title);
        QTabBar* bar = tabs.tabBar();
        fitTabBarToItsWidth(bar);
        fitTabBarToItsWidth(bar); // once is enough
        const int full = bar->sizeHint().width();
        tabs.resize(full - shortfall + 10, 200);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));

        QTRY_COMPARE(isTabBarCompact(bar), compact);
        QTRY_COMPARE(scrolls(bar), scrolling);
        QCOMPARE(bar->font().pointSizeF() < tabs.font().pointSizeF(), smallerFont);
        // Never below 70 % of the font the bar would inherit.
        QVERIFY(bar->font().pointSizeF() >= tabs.font().pointSizeF() * 0.7);
        // Every title whole, and, short of the scroll arrows, every tab
        // within the bar.
        int cut = 0;
        for (int i = 0; i < kTitles.size(); ++i) {
            QCOMPARE(bar->tabText(i), kTitles.at(i));
            const bool whole = bar->tabRect(i).width() > bar->fontMetrics().horizontalAdvance(kTitles.at(i));
            // A title shown cut names itself whole in its tool tip.
            if (!whole) {
                ++cut;
                QCOMPARE(bar->tabToolTip(i), kTitles.at(i));
            }
            if (!scrolling)
                QVERIFY(bar->tabRect(i).right() < bar->width());
        }
        QCOMPARE(cut > 0, shortened);

        // Room again: every title whole, the tips gone.
        tabs.resize(full + 20, 200);
        QTRY_VERIFY(!scrolls(bar));
        for (int i = 0; i < kTitles.size(); ++i) {
            QVERIFY(bar->tabRect(i).width() > bar->fontMetrics().horizontalAdvance(kTitles.at(i)));
            QCOMPARE(bar->tabToolTip(i), QString());
        }
    }

    // Narrowed step by step: the first width at which a title no longer
    // shows whole shows its start, every tab in sight and no arrows; the
    // bar scrolls only further on.
    void cutBeforeItScrolls()
    {
        QTabWidget tabs;
        for (const QString& title : kTitles)
            tabs.addTab(new QWidget, title);
        QTabBar* bar = tabs.tabBar();
        fitTabBarToItsWidth(bar);
        const int full = bar->sizeHint().width();
        tabs.resize(full + 10, 200);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        bool cutSeen = false;
        for (int width = full + 10; width > full / 4 && !scrolls(bar); width -= 10) {
            tabs.resize(width, 200);
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents();
            if (scrolls(bar))
                break;
            for (int i = 0; i < kTitles.size(); ++i) {
                QVERIFY2(bar->tabRect(i).right() < bar->width(), qPrintable(QString::number(width)));
                if (bar->tabRect(i).width() <= bar->fontMetrics().horizontalAdvance(kTitles.at(i))) {
                    cutSeen = true;
                    QCOMPARE(bar->tabToolTip(i), kTitles.at(i));
                }
            }
        }
        QVERIFY(cutSeen);
        QVERIFY(scrolls(bar));
    }
};

QTEST_MAIN(TabBarFitTest)
#include "tst_tabbarfit.moc"
