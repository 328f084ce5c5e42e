// Tabs of a page that are classes of their own: each sets its form up the
// first time it is shown, joins the page's focus chain at its place then,
// fills itself from the cache when a session is loaded, and only built tabs
// hear a refill or the end of a session.

#include "Page.h"
#include "PageHost.h"
#include "PageTab.h"
#include "PaintPassesTestSupport.h"
#include "RejectedInput.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include "PaintPassesTestSupport.h"

#include <QTest>
#include <QVBoxLayout>
#include <QVector>

#include <cstdlib>

using veltrano::gui::MainWindowInterface;
using veltrano::gui::MainWindowRoute;
using veltrano::gui::Page;
using veltrano::gui::PageHost;
using veltrano::gui::PageTab;
using veltrano::gui::RejectedInput;

namespace {

class FakeHost : public PageHost
{
public:
    QWidget* dialogParent() override { return nullptr; }
    MainWindowInterface& fillers() override
    {
        qFatal("the tabs under test ask for no filler");
        std::abort();
    }
    bool sessionLoaded() const override { return loaded; }
    void updateSaveEnabled() override {}
    RejectedInput& rejectedInput() override { return rejected; }
    void flashCopied(QPushButton*) override {}
    bool switchToPage(MainWindowRoute) override { return false; }
    QString routeText(MainWindowRoute) const override { return QString(); }

    bool loaded = false;
    RejectedInput rejected;
};

// A tab whose form is a field and a button, named after the tab.
class ProbeTab : public PageTab
{
public:
    ProbeTab(PageHost& host, const QString& name)
        : PageTab(host)
    {
        setObjectName(name);
    }

    int refills = 0;
    int sessionEnds = 0;
    QString shown;
    QString* cache = nullptr;

    void sessionEnded() override
    {
        ++sessionEnds;
        findChild<QLineEdit*>()->clear();
    }

protected:
    void build() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* field = new QLineEdit(this);
        field->setObjectName(objectName() + QStringLiteral("Field"));
        auto* button = new QPushButton(QStringLiteral("Go"), this);
        button->setObjectName(objectName() + QStringLiteral("Button"));
        layout->addWidget(field);
        layout->addWidget(button);
        m_names[0] = (objectName() + QStringLiteral("Field")).toLatin1();
        m_names[1] = (objectName() + QStringLiteral("Button")).toLatin1();
        m_pointers[0] = m_names[0].constData();
        m_pointers[1] = m_names[1].constData();
        setFocusChainSegment(m_pointers, 2);
    }
    void refill() override
    {
        ++refills;
        if (cache)
            findChild<QLineEdit*>()->setText(*cache);
    }

private:
    QByteArray m_names[2];
    const char* m_pointers[2] = {};
};

// Counts the paint events each widget gets while it lives.
class PaintEvents : public QObject
{
public:
    PaintEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count(const QWidget* widget) const { return m_counts.value(widget); }
    // What `widget` painted, in its own coordinates.
    QRegion painted(const QWidget* widget) const { return m_painted.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++m_counts[static_cast<QWidget*>(watched)];
            m_painted[static_cast<QWidget*>(watched)] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QHash<const QWidget*, int> m_counts;
    QHash<const QWidget*, QRegion> m_painted;
};

// A wrapped text that counts the heights for a width asked of it.
class CountingLabel : public QLabel
{
public:
    CountingLabel(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        setWordWrap(true);
    }
    int heightForWidth(int width) const override
    {
        ++asked;
        if (page)
            pageSizes.append(page->size());
        return QLabel::heightForWidth(width);
    }
    mutable int asked = 0;
    // With a page set: the page's size at each height asked.
    const QWidget* page = nullptr;
    mutable QVector<QSize> pageSizes;
};

const char* const kPageTabStops[] = {"probeTabs"};

// A page of three such tabs; what follows it in the window is `after`.
class ProbePage : public Page
{
public:
    ProbePage(PageHost& host, QWidget* parent)
        : Page(host, parent)
    {
        setObjectName(QStringLiteral("probePage"));
    }

    QTabWidget* tabs = nullptr;
    ProbeTab* tab[3] = {};
    QString cache;

    using Page::callAfterPaint;
    using Page::refillBuiltTabs;
    using Page::showInStack;

protected:
    void build() override
    {
        auto* layout = new QVBoxLayout(this);
        tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("probeTabs"));
        layout->addWidget(tabs);
        const char* names[] = {"first", "second", "third"};
        for (int i = 0; i < 3; ++i) {
            tab[i] = new ProbeTab(host(), QLatin1String(names[i]));
            tab[i]->cache = &cache;
            tabs->addTab(tab[i], QLatin1String(names[i]));
        }
        setFocusChainSegment(kPageTabStops);
    }
    void refill() override { refillBuiltTabs(); }
};

} // namespace

class PageTabTest : public QObject
{
    Q_OBJECT

private:
    // A window with the page and a button behind it, the page built and
    // shown.
    struct Window {
        QWidget top;
        ProbePage* page = nullptr;
        QPushButton* after = nullptr;
    };
    void setUp(Window& w, FakeHost& host)
    {
        auto* layout = new QVBoxLayout(&w.top);
        w.page = new ProbePage(host, &w.top);
        w.after = new QPushButton(QStringLiteral("After"), &w.top);
        w.after->setObjectName(QStringLiteral("after"));
        layout->addWidget(w.page);
        layout->addWidget(w.after);
        w.page->ensureBuilt();
        QWidget::setTabOrder(w.page->tabs, w.after);
        w.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    }

    // A stack of pages in a scroll area that fits it to its width, as the
    // window's pages stand, filling `top`.
    static QStackedWidget* addScrolledStack(QWidget& top)
    {
        auto* layout = new QVBoxLayout(&top);
        auto* area = new QScrollArea(&top);
        area->setWidgetResizable(true);
        layout->addWidget(area);
        auto* stack = new QStackedWidget;
        area->setWidget(stack);
        return stack;
    }

    static QStringList chainFrom(QWidget* start, int steps)
    {
        QStringList names;
        QWidget* w = start;
        for (int i = 0; i < steps; ++i) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || !w->isEnabled())
                w = w->nextInFocusChain();
            names.append(w->objectName());
        }
        return names;
    }

private slots:
    void builtWhenFirstShown()
    {
        FakeHost host;
        Window w;
        setUp(w, host);
        // Only the current tab has its widgets.
        QVERIFY(w.page->tab[0]->isBuilt());
        QVERIFY(!w.page->tab[1]->isBuilt());
        QVERIFY(!w.page->tab[2]->isBuilt());
        QVERIFY(!w.page->findChild<QLineEdit*>(QStringLiteral("thirdField")));

        w.page->tabs->setCurrentIndex(2);
        QVERIFY(w.page->tab[2]->isBuilt());
        QVERIFY(!w.page->tab[1]->isBuilt());
        auto* field = w.page->findChild<QLineEdit*>(QStringLiteral("thirdField"));
        QVERIFY(field);
        QVERIFY(field->isVisible());
    }

    // A tab built later takes its place in the chain: Tab goes from the
    // tab bar through the current tab's widgets and on to what follows the
    // page, whichever tabs were built in between.
    void builtTabJoinsTheFocusChain()
    {
        FakeHost host;
        Window w;
        setUp(w, host);
        w.page->tabs->setCurrentIndex(2);
        QWidget* bar = focusTargetOf(w.page->tabs);
        QCOMPARE(chainFrom(bar, 3), (QStringList{"thirdField", "thirdButton", "after"}));
        w.page->tabs->setCurrentIndex(0);
        QCOMPARE(chainFrom(bar, 3), (QStringList{"firstField", "firstButton", "after"}));
        w.page->tabs->setCurrentIndex(1);
        QCOMPARE(chainFrom(bar, 3), (QStringList{"secondField", "secondButton", "after"}));
    }

    // Built while a session is loaded, a tab fills itself from the cache as
    // it stands then: a tab first shown after connecting to another server
    // shows that server's data only. A refill and the end of a session reach
    // built tabs only.
    void fillsFromTheCacheOfTheSessionWhenBuilt()
    {
        FakeHost host;
        Window w;
        setUp(w, host);
        host.loaded = true;
        w.page->cache = QStringLiteral("server A");
        w.page->refillBuiltTabs();
        QCOMPARE(w.page->tab[0]->refills, 1);
        QCOMPARE(w.page->tab[1]->refills, 0);

        w.page->sessionEnded();
        host.loaded = false;
        QCOMPARE(w.page->tab[0]->sessionEnds, 1);
        QCOMPARE(w.page->tab[1]->sessionEnds, 0);

        host.loaded = true;
        w.page->cache = QStringLiteral("server B");
        w.page->tabs->setCurrentIndex(1);
        QCOMPARE(w.page->tab[1]->refills, 1);
        QCOMPARE(w.page->findChild<QLineEdit*>(QStringLiteral("secondField"))->text(), QStringLiteral("server B"));
        QVERIFY(!w.page->tab[2]->isBuilt());
    }

    void ensureTabsBuiltBuildsEveryTab()
    {
        FakeHost host;
        Window w;
        setUp(w, host);
        w.page->ensureTabsBuilt();
        for (ProbeTab* tab : w.page->tab)
            QVERIFY(tab->isBuilt());
        // Hidden tabs keep their widgets hidden until shown.
        QVERIFY(!w.page->findChild<QLineEdit*>(QStringLiteral("thirdField"))->isVisible());
        w.page->tabs->setCurrentIndex(2);
        QVERIFY(w.page->findChild<QLineEdit*>(QStringLiteral("thirdField"))->isVisible());
    }

    // A page shown in the window's stack is laid out whole before the window
    // paints: what its show and the work after it in the same turn ask of
    // the layouts (here a text that widens its tab, and with it every widget
    // up to the window) is settled before that paint, and no layout is left
    // for after it, where it would bring a second paint.
    void shownPageIsLaidOutBeforeThePaint()
    {
        FakeHost host;
        QWidget top;
        auto* layout = new QVBoxLayout(&top);
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        auto* stack = new QStackedWidget(&top);
        layout->addWidget(stack);
        stack->addWidget(new QWidget(stack));
        auto* page = new ProbePage(host, stack);
        stack->addWidget(page);
        page->ensureTabsBuilt();
        auto* text = new QLabel(QStringLiteral("short"), page->tab[0]);
        page->tab[0]->layout()->addWidget(text);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();

        painttest::PaintPasses order(&top);
        page->showInStack();
        int paintsBeforeTheCall = -1;
        page->callAfterPaint([&] { paintsBeforeTheCall = order.paints(); });
        text->setText(QStringLiteral("a text much wider than the window was before, so that it grows"));
        QCOMPARE(paintsBeforeTheCall, -1);
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        order.stop();

        QCOMPARE(stack->currentWidget(), page);
        QVERIFY(order.paints() >= 1);
        QVERIFY2(order.layoutsAfterPaint().isEmpty(), qPrintable(order.layoutsAfterPaint().join(QLatin1Char(' '))));
        QVERIFY(top.width() >= text->sizeHint().width());
        // What the page asks the server once shown comes after that paint.
        QVERIFY(paintsBeforeTheCall >= 1);

        // A page not on the screen has nothing to wait for.
        stack->setCurrentIndex(0);
        bool called = false;
        page->callAfterPaint([&called] { called = true; });
        QVERIFY(called);
    }

    // A page shown in a stack that paints its background (a scroll area's
    // widget, as the window's stack is) is painted once: each of its widgets
    // gets one paint event, not one with the stack and one of its own. What
    // the old page covered and a smaller new one does not is painted again.
    void shownPageIsPaintedOnce_data()
    {
        QTest::addColumn<bool>("smaller");
        QTest::newRow("as large as the old page") << false;
        QTest::newRow("smaller than the old page") << true;
    }

    void shownPageIsPaintedOnce()
    {
        QFETCH(bool, smaller);
        FakeHost host;
        QWidget top;
        QStackedWidget* stack = addScrolledStack(top);
        QVERIFY(stack->autoFillBackground());
        auto* first = new QLabel(QStringLiteral("The page shown before"), stack);
        stack->addWidget(first);
        auto* page = new ProbePage(host, stack);
        stack->addWidget(page);
        page->ensureTabsBuilt();
        if (smaller)
            page->setMaximumSize(200, 120);
        top.resize(400, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        const QRect left = first->geometry();
        // Where the stack will put it, so that its show moves nothing.
        page->setGeometry(left);

        PaintEvents paints;
        page->showInStack();
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();

        QCOMPARE(stack->currentWidget(), page);
        QVERIFY(paints.count(page) >= 1);
        QStringList twice;
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (paints.count(widget) > 1)
                twice << QStringLiteral("%1 %2 (%3)")
                             .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                             .arg(paints.count(widget));
        }
        if (paints.count(page) > 1)
            twice << QStringLiteral("the page (%1)").arg(paints.count(page));
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral(", "))));
        // The old page is gone from the screen, the new one is whole on it.
        QVERIFY(!first->isVisible());
        QVERIFY(page->tab[0]->findChild<QLineEdit*>()->isVisible());
        QVERIFY(paints.count(page->tab[0]->findChild<QLineEdit*>()) == 1);
        const QRegion uncovered = QRegion(left) - page->geometry();
        QCOMPARE(uncovered.isEmpty(), !smaller);
        QCOMPARE(paints.painted(stack).intersected(uncovered), uncovered);
    }

    // A page the stack has never shown is laid out at the size the stack
    // shows it at: the wrapped text of its shown tab is asked for its height
    // only while the page has that size, not at the size a new widget starts
    // with, where the page's form was laid out once for nothing.
    void neverShownPageIsLaidOutAtItsPlace()
    {
        FakeHost host;
        QWidget top;
        QStackedWidget* stack = addScrolledStack(top);
        stack->addWidget(new QLabel(QStringLiteral("The page shown before"), stack));
        auto* page = new ProbePage(host, stack);
        stack->addWidget(page);
        page->ensureTabsBuilt();
        auto* text = new CountingLabel(QStringLiteral("Number of resources that users are connected to"), page->tab[0]);
        text->page = page;
        page->tab[0]->layout()->addWidget(text);
        top.resize(420, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        text->pageSizes.clear();

        page->showInStack();
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();

        QCOMPARE(stack->currentWidget(), page);
        QCOMPARE(page->size(), stack->size());
        QVERIFY(!text->pageSizes.isEmpty());
        QStringList elsewhere;
        for (const QSize& size : qAsConst(text->pageSizes)) {
            if (size != page->size())
                elsewhere << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        }
        QVERIFY2(elsewhere.isEmpty(), qPrintable(elsewhere.join(QLatin1Char(' '))));
    }

    // Laying the window out asks the page the window shows, and the tab it
    // shows of it, for the height of their wrapped texts at a width, and no
    // hidden page or tab: a window whose every page and tab has been shown
    // lays out no more than one that shows its first. Whatever is shown gets
    // the height its texts need, also after a switch to a page or a tab
    // whose texts need more.
    void hiddenPagesAndTabsAreNotMeasured()
    {
        FakeHost host;
        QWidget top;
        QStackedWidget* stack = addScrolledStack(top);
        const QString words = QStringLiteral("Number of resources that users are connected to ");
        ProbePage* pages[3] = {};
        QVector<CountingLabel*> labels;
        for (int p = 0; p < 3; ++p) {
            pages[p] = new ProbePage(host, stack);
            stack->addWidget(pages[p]);
            pages[p]->ensureTabsBuilt();
            for (int t = 0; t < 3; ++t) {
                auto* label = new CountingLabel(words.repeated(1 + 4 * p + t), pages[p]->tab[t]);
                label->setObjectName(QStringLiteral("text%1%2").arg(p).arg(t));
                pages[p]->tab[t]->layout()->addWidget(label);
                labels.append(label);
            }
        }
        top.resize(420, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        auto settle = [] {
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
        };
        // The texts asked for a height while the window is resized to
        // `width`.
        auto askedAt = [&](int width) {
            for (CountingLabel* label : qAsConst(labels))
                label->asked = 0;
            top.resize(width, 320);
            settle();
            QStringList names;
            for (CountingLabel* label : qAsConst(labels)) {
                if (label->asked > 0)
                    names << label->objectName();
            }
            return names;
        };
        auto fits = [](QLabel* label) {
            return label->isVisible() && label->height() >= label->heightForWidth(label->width());
        };
        // Every page and tab shown once, back to the first.
        for (ProbePage* page : pages) {
            page->showInStack();
            for (int t = 0; t < 3; ++t) {
                page->tabs->setCurrentIndex(t);
                settle();
            }
            page->tabs->setCurrentIndex(0);
        }
        pages[0]->showInStack();
        settle();

        QCOMPARE(askedAt(360), QStringList{QStringLiteral("text00")});
        QVERIFY(fits(labels[0]));

        // A page of longer texts, and the longest tab of it.
        pages[2]->showInStack();
        settle();
        QVERIFY(fits(labels[6]));
        pages[2]->tabs->setCurrentIndex(2);
        settle();
        QVERIFY(fits(labels[8]));
        QCOMPARE(askedAt(400), QStringList{QStringLiteral("text22")});
        QVERIFY(fits(labels[8]));
    }

    // A page and a tab ask for width only while they are shown: a page or
    // tab wider than its place scrolls sideways there, and the next one
    // shown, narrow, does not, however wide the one before it was.
    void hiddenPagesAndTabsTakeNoWidth()
    {
        FakeHost host;
        QWidget top;
        QStackedWidget* stack = addScrolledStack(top);
        auto* area = qobject_cast<QScrollArea*>(stack->parentWidget()->parentWidget());
        QVERIFY(area);
        ProbePage* pages[2] = {};
        for (ProbePage*& page : pages) {
            page = new ProbePage(host, stack);
            stack->addWidget(page);
            page->ensureTabsBuilt();
        }
        auto* wide = new QLabel(QStringLiteral("wide"), pages[0]->tab[1]);
        wide->setMinimumWidth(2000);
        pages[0]->tab[1]->layout()->addWidget(wide);
        top.resize(420, 300);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        auto sideways = [&] {
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            return area->horizontalScrollBar()->maximum() > 0;
        };
        pages[0]->showInStack();
        pages[0]->tabs->setCurrentIndex(1);
        QVERIFY(sideways());
        pages[0]->tabs->setCurrentIndex(2);
        QVERIFY(!sideways());
        pages[0]->tabs->setCurrentIndex(1);
        QVERIFY(sideways());
        pages[1]->showInStack();
        QVERIFY(!sideways());
        pages[0]->showInStack();
        QVERIFY(sideways());
    }

private:
    static QWidget* focusTargetOf(QTabWidget* tabs) { return veltrano::gui::focusTarget(tabs); }
};

QTEST_MAIN(PageTabTest)
#include "tst_pagetab.moc"
