/*
 * Drives a SideBar from outside with mouse, keyboard, palette, font and enabled changes, then
 * reads back its queries, its actions' signals and the pixels of a grab. Rows are 70 pixels high
 * unless a test changes that, so a y coordinate names a row: 0 to 69 is the first, 70 to 139 the
 * second. On an enabled bar 0x64 is the resting colour, 0x23 a checked row and 0x96 a hovered one;
 * with the default palette a disabled bar uses 0xb4 and 0x69. Two icon engines count their work
 * through pointers into the test, which shows how often the bar renders an icon.
 */
#include "sidebar.h"

#include <QAccessible>
#include <QApplication>
#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIconEngine>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// An icon that fills whatever it is asked to paint with one colour and counts
// the sizes it was painted at, as a vector icon would be rendered.
class CountingEngine : public QIconEngine
{
public:
    // The list belongs to the test and is not owned here, so it has to outlive the icon's last
    // paint.
    CountingEngine(QColor colour, QList<QSize>* painted)
        : m_colour(colour)
        , m_painted(painted)
    {
    }
    // QIconEngine's own pixmap() paints through this method, so an icon asked for a pixmap and one
    // painted directly are both counted.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        m_painted->append(rect.size());
        painter->fillRect(rect, m_colour);
    }
    // Answers without painting, so measuring the icon adds nothing to the list.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // QIcon clones its engine when a shared copy is changed; the clone writes to the same list, so
    // its paints count as well.
    QIconEngine* clone() const override { return new CountingEngine(m_colour, m_painted); }

private:
    QColor m_colour;
    QList<QSize>* m_painted;
};

// An icon drawn from a file, as an SVG icon is: it knows its size once it has
// rendered its picture, a square fitted into the size asked for, and renders
// at each size it is asked for a picture (it counts its renderings).
class RenderingEngine : public QIconEngine
{
public:
    // The counter is borrowed from the test and shared by clones, so it gives a total for the icon
    // and its copies.
    RenderingEngine(QColor colour, int* renderings)
        : m_colour(colour)
        , m_renderings(renderings)
    {
    }
    // Renders once per size asked for and keeps the result; mode and state are ignored, so a
    // disabled icon gets the same picture. Asked for 60x30 it makes a 30x30 square and counts one;
    // asked again for 60x30 it counts nothing, but a request for 30x30 is a new size and counts a
    // second.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // qAsConst keeps the range loop from detaching the list, which would copy it if it were
        // shared.
        for (const auto& made : qAsConst(m_made)) {
            if (made.first == size)
                return made.second;
        }
        ++*m_renderings;
        const int side = qMin(size.width(), size.height());
        QPixmap picture(side, side);
        picture.fill(m_colour);
        // Filed under the size asked for, not the size of the square; otherwise a repeated request
        // for an oblong would miss it and render again.
        m_made.append({size, picture});
        return picture;
    }
    // Measuring costs a rendering unless that size was made before. A caller that measures at one
    // size and then draws at the size it got back is therefore counted twice.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Asks for device pixels: a 30x30 rect on a device of ratio 2 requests a 60x60 picture.
        // The square is then stretched to the rect, so an oblong rect would distort it.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
    }
    // The clone starts with no kept pictures and renders afresh, still adding to the same counter.
    QIconEngine* clone() const override { return new RenderingEngine(m_colour, m_renderings); }

private:
    QColor m_colour;
    int* m_renderings;
    // Pairs of the size asked for and the picture made for it; grows by one with each rendering.
    QList<QPair<QSize, QPixmap>> m_made;
};

// A pixmap icon, for tests that look at the drawn colour and not at the number of renderings.
QIcon solidIcon(const QColor& colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Delivers a move with no button down straight to the widget, in its own coordinates. The event is
// handled before this returns and the real pointer stays where it is, so the widget need not be
// shown.
void moveMouse(QWidget& widget, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// Renders the whole widget anew for each call, shown or not. The point is used as an image pixel,
// which matches widget coordinates at a device pixel ratio of 1.
QRgb pixelAt(QWidget& widget, const QPoint& point)
{
    return widget.grab().toImage().pixel(point);
}

// WCAG contrast of two colours.
double contrast(const QColor& a, const QColor& b)
{
    // Undoes the gamma of each channel before weighting them, since the ratio is defined on linear
    // light. The weights add up to 1, so white has luminance 1 and black 0.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter, and the 0.05
    // keeps black from dividing by zero. White on 0x64 grey gives 1.05 / 0.177, about 5.9; two
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Each test function builds its own bar, so none depends on the state another leaves. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class SideBarTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyBar();
    void hitTestSkipsHiddenRows();
    void clickSelectsAndEmitsToggled();
    void clickThatChangesNothing_data();
    void clickThatChangesNothing();
    void selectActionAt_data();
    void selectActionAt();
    void hover();
    void selectionRepaintsTheRowsThatChange();
    void disabledBarChecksFirstAction();
    void disabledBarBlendsWithADarkWindow();
    void namesReadable_data();
    void namesReadable();
    void actionHeight();
    void deletesActionsHandedIn();
    void iconsRenderedOncePerSizeAndState();
    void iconOfAFileRenderedOnce();
    void keptPicturesFollowChanges_data();
    void keptPicturesFollowChanges();
    void keyboard_data();
    void keyboard();
    void focusMarkPainted();
    void readByAssistiveTechnology();
};

// Without actions the bar keeps its width but asks for no height, and still fills its area with
// the resting colour.
void SideBarTest::emptyBar()
{
    SideBar bar;
    QCOMPARE(bar.minimumSizeHint(), QSize(70, 0));
    bar.resize(70, 100);
    QCOMPARE(QColor(pixelAt(bar, QPoint(35, 50))), QColor(0x64, 0x64, 0x64));
    // Without mouse tracking Qt sends moves only while a button is down, and hovering would not
    // work.
    QVERIFY(bar.hasMouseTracking());
}

// A hidden action takes no row: the third one moves up to y 70 to 139, and 140 is already below
// the last row.
void SideBarTest::hitTestSkipsHiddenRows()
{
    SideBar bar;
    bar.resize(70, 300);
    QAction* first = bar.addAction(QStringLiteral("One"), QIcon());
    QAction* hidden = bar.addAction(QStringLiteral("Two"), QIcon());
    QAction* third = bar.addAction(QStringLiteral("Three"), QIcon());
    hidden->setVisible(false);

    QCOMPARE(bar.actionAt(QPoint(0, 0)), first);
    QCOMPARE(bar.actionAt(QPoint(69, 69)), first);   // edges belong to the row
    QCOMPARE(bar.actionAt(QPoint(0, 70)), third);    // rows close up
    QCOMPARE(bar.actionAt(QPoint(69, 139)), third);
    QCOMPARE(bar.actionAt(QPoint(10, 140)), nullptr);
    // Two shown rows of 70; the hidden one adds nothing.
    QCOMPARE(bar.minimumSizeHint(), QSize(70, 140));

    // y 100 is in the second shown row. Dividing by the row height and indexing the full action
    // list would hit the hidden action instead.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(35, 100));
    QVERIFY(third->isChecked());
    QVERIFY(!hidden->isChecked());
}

void SideBarTest::clickSelectsAndEmitsToggled()
{
    SideBar bar;
    bar.resize(70, 300);
    QAction* first = bar.addAction(QStringLiteral("One"), QIcon());
    QAction* second = bar.addAction(QStringLiteral("Two"), QIcon());
    QVERIFY(first->isCheckable() && first->isEnabled());

    // Checks the first action before the signals are recorded, so that the list below holds just
    // the change from one action to the other.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(35, 10));
    QCOMPARE(bar.checkedAction(), first);

    QList<QPair<QString, bool>> toggles;
    for (QAction* a : {first, second})
        connect(a, &QAction::toggled, this, [&toggles, a](bool on) { toggles.append({a->text(), on}); });

    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(35, 80));
    QCOMPARE(bar.checkedAction(), second);
    // Comparing the list fixes the order too: the old action is unchecked before the new one is
    // checked, and each changes once.
    const QList<QPair<QString, bool>> expected{{QStringLiteral("One"), false}, {QStringLiteral("Two"), true}};
    QCOMPARE(toggles, expected);
    QVERIFY(!first->isChecked());
}

void SideBarTest::clickThatChangesNothing_data()
{
    QTest::addColumn<QPoint>("where");
    // Two rows end at y 140, so 200 hits no action; y 10 is in the first row and y 80 in the
    // second, which the test disables.
    QTest::newRow("below the last row") << QPoint(35, 200);
    QTest::newRow("on the checked action") << QPoint(35, 10);
    QTest::newRow("on a disabled action") << QPoint(35, 80);
}

void SideBarTest::clickThatChangesNothing()
{
    QFETCH(QPoint, where);
    SideBar bar;
    bar.resize(70, 300);
    QAction* first = bar.addAction(QStringLiteral("One"), QIcon());
    QAction* second = bar.addAction(QStringLiteral("Two"), QIcon());
    bar.selectAction(first);
    second->setEnabled(false);

    // The spies start after the setup, so a count of 0 speaks for the click alone. An action
    // unchecked and checked again would leave the same final state but show up here.
    QSignalSpy firstSpy(first, &QAction::toggled);
    QSignalSpy secondSpy(second, &QAction::toggled);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, where);
    QCOMPARE(bar.checkedAction(), first);
    QCOMPARE(firstSpy.count(), 0);
    QCOMPARE(secondSpy.count(), 0);
}

void SideBarTest::selectActionAt_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("result");
    // The action expected to be checked afterwards; a refused selection leaves 0 checked.
    QTest::addColumn<int>("checkedIndex");
    // Actions: 0 checked, 1 hidden (which Qt also disables), 2 disabled, 3 plain.
    QTest::newRow("negative") << -1 << false << 0;
    QTest::newRow("one past the end") << 4 << false << 0;
    QTest::newRow("already checked") << 0 << false << 0;
    QTest::newRow("disabled") << 2 << false << 0;
    QTest::newRow("hidden") << 1 << false << 0;
    // The index counts hidden actions too: 3 means the fourth action added, although it stands in
    // the third shown row.
    QTest::newRow("plain") << 3 << true << 3;
}

void SideBarTest::selectActionAt()
{
    QFETCH(int, index);
    QFETCH(bool, result);
    QFETCH(int, checkedIndex);
    SideBar bar;
    QList<QAction*> actions;
    for (int i = 0; i < 4; ++i)
        actions.append(bar.addAction(QString::number(i), QIcon()));
    // Selected while the actions are still enabled and visible; the hidden and disabled ones are
    // prepared afterwards.
    bar.selectAction(actions[0]);
    actions[1]->setVisible(false);
    actions[2]->setEnabled(false);

    QCOMPARE(bar.selectActionAt(index), result);
    QCOMPARE(bar.checkedAction(), actions[checkedIndex]);
    // Looks at each action, so a second one left checked would be noticed even if checkedAction()
    // names the right one.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(actions[i]->isChecked(), i == checkedIndex);
}

void SideBarTest::hover()
{
    SideBar bar;
    bar.resize(70, 300);
    QAction* first = bar.addAction(QStringLiteral("One"), QIcon());
    QAction* second = bar.addAction(QStringLiteral("Two"), QIcon());
    QAction* third = bar.addAction(QStringLiteral("Three"), QIcon());
    bar.selectAction(first);
    third->setEnabled(false);

    moveMouse(bar, QPoint(35, 80));
    QCOMPARE(bar.hoveredAction(), second);
    // Two pixels in from the row's left and top edges, clear of the icon and name, so this reads
    // the row's background.
    QCOMPARE(QColor(pixelAt(bar, QPoint(2, 72))), QColor(0x96, 0x96, 0x96));

    moveMouse(bar, QPoint(35, 10));   // onto the checked action
    // The checked row reports no hover and keeps its own colour, even with the pointer on it.
    QCOMPARE(bar.hoveredAction(), nullptr);
    QCOMPARE(QColor(pixelAt(bar, QPoint(2, 2))), QColor(0x23, 0x23, 0x23));

    moveMouse(bar, QPoint(35, 150));  // disabled: hovered, not painted so
    QCOMPARE(bar.hoveredAction(), third);
    QCOMPARE(QColor(pixelAt(bar, QPoint(2, 142))), QColor(0x64, 0x64, 0x64));

    // Selecting the hovered action clears the hover.
    moveMouse(bar, QPoint(35, 80));
    // The pointer is still over this row; the hover has to go because the row is now the checked
    // one.
    bar.selectAction(second);
    QCOMPARE(bar.hoveredAction(), nullptr);
}

// A selection paints again the rows whose look changes (the one checked
// before and the new one), not the whole bar.
void SideBarTest::selectionRepaintsTheRowsThatChange()
{
    // The window is really shown here because the test needs paint events with their regions,
    // which a grab would not limit to the changed rows.
    QWidget window;
    auto* bar = new SideBar(&window);
    bar->resize(70, 400);
    QList<QAction*> actions;
    for (const char* text : {"One", "Two", "Three", "Four"})
        actions.append(bar->addAction(QString::fromLatin1(text), QIcon()));
    bar->selectAction(actions[0]);
    window.resize(100, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the paints caused by showing the window run out before the filter is installed;
    // otherwise they would cover the whole bar and fail the last check.
    QApplication::processEvents();

    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Adds the regions up, since the two rows may be painted by one event or by several.
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            // Passes the event on, so the bar still paints itself while being watched.
            return false;
        }
    } painted;
    bar->installEventFilter(&painted);
    QVERIFY(bar->selectActionAt(2));
    // A widget's update is painted later from the event loop, so the test waits for the first
    // paint and then runs the events still pending.
    QTRY_VERIFY(!painted.region.isEmpty());
    QApplication::processEvents();
    bar->removeEventFilter(&painted);

    QVERIFY(painted.region.contains(bar->actionRect(actions[0])));
    QVERIFY(painted.region.contains(bar->actionRect(actions[2])));
    // The fourth row shows that the whole bar was not repainted. The second row is not checked, so
    // a paint reaching across it from the first to the third would pass.
    QVERIFY(!painted.region.intersects(bar->actionRect(actions[3])));
}

// Disabling the parent disables the bar with it. The check then moves from the second action to
// the first, with one signal from each.
void SideBarTest::disabledBarChecksFirstAction()
{
    QWidget parent;
    SideBar* bar = new SideBar(&parent);
    bar->resize(70, 300);
    QAction* first = bar->addAction(QStringLiteral("One"), solidIcon(Qt::red));
    QAction* second = bar->addAction(QStringLiteral("Two"), solidIcon(Qt::red));
    bar->selectAction(second);

    QSignalSpy firstSpy(first, &QAction::toggled);
    QSignalSpy secondSpy(second, &QAction::toggled);
    parent.setEnabled(false);
    const QImage image = bar->grab().toImage();

    QCOMPARE(bar->checkedAction(), first);
    QCOMPARE(firstSpy.count(), 1);
    QCOMPARE(secondSpy.count(), 1);
    QCOMPARE(secondSpy.at(0).at(0).toBool(), false);
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(0x69, 0x69, 0x69));
    // y 142 is below both rows and shows the bare bar, while the pixel at y 2 belongs to the
    // checked first row.
    QCOMPARE(QColor(image.pixel(2, 142)), QColor(0xb4, 0xb4, 0xb4));

    // A disabled action on the disabled bar shows only its grey icon: the
    // red picture turns into (11*255)/32 = 87 grey at a third of its alpha.
    second->setEnabled(false);
    const QImage grey = bar->grab().toImage();
    // 20 pixels into the second row, where its icon stands.
    const QColor iconPixel(grey.pixel(35, 70 + 20));
    QCOMPARE(iconPixel.red(), iconPixel.green());
    QCOMPARE(iconPixel.green(), iconPixel.blue());
    // Equal channels alone would also fit an empty row; differing from the bar's colour shows that
    // an icon was drawn.
    QVERIFY(iconPixel != QColor(0xb4, 0xb4, 0xb4));
    QCOMPARE(QColor(grey.pixel(2, 142)), QColor(0xb4, 0xb4, 0xb4));
}

// Beside a dark window the switched-off bar is a dark grey, not a light
// block, and its texts stay apart from it.
void SideBarTest::disabledBarBlendsWithADarkWindow()
{
    QWidget parent;
    QPalette dark;
    // Without a colour group this sets the active, inactive and disabled colours alike, so the
    // window stays dark after it is disabled.
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    parent.setPalette(dark);
    SideBar* bar = new SideBar(&parent);
    bar->resize(70, 300);
    bar->addAction(QStringLiteral("One"), QIcon());
    bar->addAction(QStringLiteral("Two"), QIcon());
    parent.setEnabled(false);
    const QImage image = bar->grab().toImage();

    const QColor background(image.pixel(2, 142));
    QVERIFY2(background.lightness() < 0x60, qPrintable(background.name()));
    // The first row is the checked one on a disabled bar and stays darker than the bar around it.
    QVERIFY(QColor(image.pixel(2, 2)).lightness() < background.lightness());
    // Some pixel of the second row's text is clearly lighter than the bar.
    int lightest = 0;
    // Searches the second row, y 70 to 139. Its icon is empty, so a pixel lighter than the
    // background comes from the text.
    for (int y = 70; y < 140; ++y)
        for (int x = 0; x < 70; ++x)
            lightest = qMax(lightest, QColor(image.pixel(x, y)).lightness());
    QVERIFY(lightest >= background.lightness() + 0x30);
}

// Every name on the bar reads on its row (a contrast of at least 4.5:1 to
// the row's colour), the bar on or off (no session), the area on or off,
// the row selected or not, beside a light and a dark window.
void SideBarTest::namesReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("barEnabled");
    QTest::addColumn<bool>("actionsEnabled");
    // Two values of three flags make eight rows, each named after its combination.
    for (const bool dark : {false, true}) {
        for (const bool barEnabled : {false, true}) {
            for (const bool actionsEnabled : {false, true}) {
                const QString name = QStringLiteral("%1, bar %2, areas %3")
                                         .arg(dark ? "dark" : "light", barEnabled ? "on" : "off",
                                              actionsEnabled ? "on" : "off");
                QTest::newRow(qPrintable(name)) << dark << barEnabled << actionsEnabled;
            }
        }
    }
}

void SideBarTest::namesReadable()
{
    QFETCH(bool, dark);
    QFETCH(bool, barEnabled);
    QFETCH(bool, actionsEnabled);
    QWidget parent;
    if (dark) {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        palette.setColor(QPalette::WindowText, Qt::white);
        parent.setPalette(palette);
    }
    SideBar* bar = new SideBar(&parent);
    bar->resize(120, 300);
    QList<QAction*> actions;
    for (const char* text : {"Server", "Gateway", "Users"})
        actions << bar->addAction(QString::fromLatin1(text), QIcon());
    // An action is selected here only while it can be; with the areas off, the bar is left to its
    // own choice.
    if (actionsEnabled)
        bar->selectAction(actions.at(1));
    for (QAction* action : actions)
        action->setEnabled(actionsEnabled);
    // Disabled last, after selection and actions are set up, so the bar meets the switch-off with
    // its rows in their final state.
    parent.setEnabled(barEnabled);
    const QImage image = bar->grab().toImage();

    const int lineHeight = QFontMetrics(bar->font()).height();
    for (QAction* action : actions) {
        const QRect row = bar->actionRect(action);
        // One pixel inside the row's corner gives the background this name is measured against, be
        // the row checked or not.
        const QColor background(image.pixel(row.left() + 1, row.top() + 1));
        // The strongest pixel of the name, which is drawn across the bottom
        // of its row.
        double strongest = 0;
        // The band holds the last text line with some room. With a line of 14 pixels, the first
        // row ends at y 69 and the band runs from 47 to 66.
        for (int y = row.bottom() - lineHeight - 8; y < row.bottom() - 2; ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                strongest = std::max(strongest, contrast(QColor(image.pixel(x, y)), background));
        // Smoothed glyph edges blend into the background, so the pixel of highest contrast stands
        // for the colour of the name.
        QVERIFY2(strongest >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                  .arg(action->text(), background.name())
                                                  .arg(strongest)));
    }
}

void SideBarTest::actionHeight()
{
    SideBar bar;
    bar.resize(80, 300);
    QAction* first = bar.addAction(QStringLiteral("One"), QIcon());
    QAction* second = bar.addAction(QStringLiteral("Two"), QIcon());
    bar.updateActionHeight(80);
    // Two rows of 80; the new height counts at once for the size hint and for the hit test below.
    QCOMPARE(bar.minimumSizeHint(), QSize(80, 160));
    QCOMPARE(bar.actionAt(QPoint(0, 79)), first);
    QCOMPARE(bar.actionAt(QPoint(0, 80)), second);

    // Made for the font: a large one makes the rows higher, so that the
    // icon above the two text lines stays at least a line high, and never
    // smaller than at the usual font (30 pixels in a row of 70).
    QFont font = bar.font();
    font.setPixelSize(12);
    bar.setFont(font);
    // Called after setFont() because the height is worked out from the font the bar has at that
    // moment. At 12 pixels the given 80 is enough and is kept.
    bar.updateActionHeightForFont(80);
    QCOMPARE(bar.actionHeight(), 80);
    for (const int pixels : {12, 16, 20}) {
        font.setPixelSize(pixels);
        bar.setFont(font);
        bar.updateActionHeightForFont(70);
        // 10 pixels of spacing and two text lines are taken off the row; the rest is the icon.
        // Lines of 15 leave 70 - 10 - 30 = 30 in a row of 70, while lines of 24 need a row of at
        // least 88.
        QVERIFY2(bar.actionHeight() - 10 - 2 * bar.fontMetrics().height() >= 30,
                 qPrintable(QStringLiteral("%1 px: row %2").arg(pixels).arg(bar.actionHeight())));
    }
    font.setPixelSize(40);
    bar.setFont(font);
    bar.updateActionHeightForFont(80);
    const int row = bar.actionHeight();
    // With very large letters the icon must be as high as a line, so a line of 47 pixels needs a
    // row of at least 10 + 3 * 47 = 151.
    QVERIFY2(row - 10 - 2 * bar.fontMetrics().height() >= bar.fontMetrics().height(), qPrintable(QString::number(row)));
    QCOMPARE(bar.minimumSizeHint().height(), 2 * row);
    // The last pixel of the first row and the first of the second show that hit testing uses the
    // grown height.
    QCOMPARE(bar.actionAt(QPoint(0, row - 1)), first);
    QCOMPARE(bar.actionAt(QPoint(0, row)), second);
}

void SideBarTest::deletesActionsHandedIn()
{
    QObject owner;
    // Given another parent on purpose: the QPointer turns null once the action is deleted, whoever
    // deletes it.
    QPointer<QAction> handedIn = new QAction(QStringLiteral("Mine"), &owner);
    QPointer<QAction> deletedEarly = new QAction(QStringLiteral("Gone"), &owner);
    {
        SideBar bar;
        bar.resize(70, 300);
        bar.addAction(handedIn);
        bar.addAction(deletedEarly);
        QVERIFY(handedIn->isCheckable() && handedIn->isEnabled());
        bar.selectAction(deletedEarly);
        // Deleted from outside while it is the checked action, the case in which a kept pointer
        // would dangle.
        delete deletedEarly;
        // The bar lets go of an action deleted under it.
        QCOMPARE(bar.checkedAction(), nullptr);
        // The remaining action fills y 0 to 69, so the deleted one's row is gone from the hit
        // test.
        QCOMPARE(bar.actionAt(QPoint(0, 80)), nullptr);
        // Painting walks the rows again and would touch the deleted action if the bar still held
        // it.
        bar.grab();
    }
    // The owner is still alive here, so it was the bar's destruction that deleted the action.
    QVERIFY(handedIn.isNull());
}

void SideBarTest::iconsRenderedOncePerSizeAndState()
{
    QList<QSize> firstPainted;
    QList<QSize> secondPainted;
    SideBar bar;
    bar.resize(70, 300);
    QAction* first = bar.addAction(QStringLiteral("One"), QIcon(new CountingEngine(Qt::red, &firstPainted)));
    QAction* second = bar.addAction(QStringLiteral("Two"), QIcon(new CountingEngine(Qt::red, &secondPainted)));
    second->setEnabled(false);

    QImage image;
    for (int i = 0; i < 3; ++i)
        image = bar.grab().toImage();
    // Three grabs, one rendering for each icon: later paints reuse the picture.
    QCOMPARE(firstPainted.size(), 1);
    QCOMPARE(secondPainted.size(), 1);
    QCOMPARE(QColor(image.pixel(35, 20)), QColor(Qt::red));
    // The disabled action's icon is drawn grey, whatever the icon engine
    // would make of a picture added to it: (11*255)/32 = 87 at a third of its
    // opacity over the bar.
    const QColor grey(image.pixel(35, 70 + 20));
    QCOMPARE(grey.red(), grey.green());
    QCOMPARE(grey.green(), grey.blue());
    QVERIFY(grey != QColor(0x64, 0x64, 0x64));

    // A new state, a new size or a new icon is rendered once more.
    first->setEnabled(false);
    bar.grab();
    bar.grab();
    // One more for the disabled look, although the bar was painted twice since the change.
    QCOMPARE(firstPainted.size(), 2);
    bar.updateActionHeight(80);
    bar.grab();
    // A row 10 pixels higher makes the icon higher as well, so both icons are rendered again: the
    // first goes from 2 to 3, the second from 1 to 2.
    QCOMPARE(firstPainted.size(), 3);
    QCOMPARE(secondPainted.size(), 2);
    QVERIFY(firstPainted.last().height() > firstPainted.first().height());
    QList<QSize> replacementPainted;
    second->setIcon(QIcon(new CountingEngine(Qt::blue, &replacementPainted)));
    bar.grab();
    QCOMPARE(replacementPainted.size(), 1);
    // The replaced icon is not asked again; only the new one renders.
    QCOMPARE(secondPainted.size(), 2);
}


// An icon that learns its size by rendering is rendered once for the bar,
// not once to be measured and again to be drawn; its picture stands centred
// above the name.
void SideBarTest::iconOfAFileRenderedOnce()
{
    int renderings = 0;
    SideBar bar;
    bar.resize(70, 300);
    bar.addAction(QStringLiteral("One"), QIcon(new RenderingEngine(Qt::red, &renderings)));
    const QImage image = bar.grab().toImage();
    bar.grab();
    // Measuring at one size and drawing at another would count 2 with this engine, and so would a
    // second grab that kept nothing.
    QCOMPARE(renderings, 1);
    // What the row leaves for the icon, which starts 10 pixels down. With lines of 15 pixels that
    // is 30, centred at y 25.
    const int iconHeight = 70 - 10 - 2 * bar.fontMetrics().height();
    QCOMPARE(QColor(image.pixel(35, 10 + iconHeight / 2)), QColor(Qt::red));
    // Just outside the picture on either side. For a height of 30 the square covers x 20 to 49,
    // and the probes at 18 and 51 must show the bar.
    QCOMPARE(QColor(image.pixel(35 - iconHeight / 2 - 2, 10 + iconHeight / 2)), QColor(0x64, 0x64, 0x64));
    QCOMPARE(QColor(image.pixel(35 + iconHeight / 2 + 1, 10 + iconHeight / 2)), QColor(0x64, 0x64, 0x64));
}

// What the bar keeps of its first paint never outlives what it shows: a bar
// changed after its first paint paints as a bar made in its new state.
void SideBarTest::keptPicturesFollowChanges_data()
{
    QTest::addColumn<bool>("startsOff");
    // Picks the case in applyChange() of the test below, so the numbers in both places have to
    // agree.
    QTest::addColumn<int>("change");
    QTest::newRow("window turns dark, bar off") << true << 0;
    QTest::newRow("bar switched off") << false << 1;
    QTest::newRow("bar switched on") << true << 2;
    QTest::newRow("entry switched off") << false << 3;
    QTest::newRow("larger font") << false << 4;
    QTest::newRow("wider bar") << false << 5;
}

void SideBarTest::keptPicturesFollowChanges()
{
    QFETCH(bool, startsOff);
    QFETCH(int, change);
    int renderings = 0;
    // Makes the bar in its starting state without painting it, so the caller decides whether
    // pictures are kept before the change.
    auto makeBar = [&](QWidget& parent) {
        auto* bar = new SideBar(&parent);
        bar->resize(70, 300);
        // The first area selected, as the bar off keeps it.
        bar->selectAction(bar->addAction(QStringLiteral("One"), QIcon(new RenderingEngine(Qt::red, &renderings))));
        bar->addAction(QStringLiteral("Two"), QIcon(new RenderingEngine(Qt::blue, &renderings)));
        // Runs after the first action is selected. A disabled bar checks its first action anyway,
        // so both starts have the same selection.
        parent.setEnabled(!startsOff);
        return bar;
    };
    // Applies the same change to either bar; window and enabled changes go through the parent and
    // have to reach the bar from there.
    auto applyChange = [&](QWidget& parent, SideBar* bar) {
        switch (change) {
        case 0: {
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
            dark.setColor(QPalette::WindowText, Qt::white);
            parent.setPalette(dark);
            break;
        }
        case 1:
            parent.setEnabled(false);
            break;
        case 2:
            parent.setEnabled(true);
            break;
        case 3:
            bar->shownActions().at(1)->setEnabled(false);
            break;
        case 4: {
            QFont font = bar->font();
            // QFontInfo gives the pixel size in use; QFont::pixelSize() is -1 when the font was
            // set in points.
            font.setPixelSize(QFontInfo(font).pixelSize() + 6);
            bar->setFont(font);
            break;
        }
        case 5:
            bar->resize(91, 300);
            break;
        }
    };

    QWidget changedParent;
    SideBar* changed = makeBar(changedParent);
    // This first paint fills whatever the bar keeps. Without it both bars would be painted for the
    // first time after the change and nothing stale could show.
    const QImage before = changed->grab().toImage();
    applyChange(changedParent, changed);
    const QImage after = changed->grab().toImage();
    // A change without a visible effect would make the comparison below pass without proving
    // anything.
    QVERIFY(after != before);

    QWidget freshParent;
    SideBar* fresh = makeBar(freshParent);
    // This bar has not been painted yet, so its picture cannot contain anything from before the
    // change.
    applyChange(freshParent, fresh);
    QCOMPARE(after, fresh->grab().toImage());
}

void SideBarTest::keyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    // The row marked by the keyboard and the row checked are separate: arrows move the first,
    // Enter and Space check the marked row.
    QTest::addColumn<int>("marked");
    QTest::addColumn<int>("checked");
    // Actions: 0 checked, 1 hidden, 2 disabled, 3 and 4 plain.
    QTest::newRow("arrows alone check nothing") << QList<int>{Qt::Key_Down} << 3 << 0;
    QTest::newRow("down skips hidden and disabled, Enter") << QList<int>{Qt::Key_Down, Qt::Key_Return} << 3 << 3;
    QTest::newRow("keypad Enter") << QList<int>{Qt::Key_Down, Qt::Key_Enter} << 3 << 3;
    // The first Down goes from 0 to 3, past the hidden and the disabled action, the second to 4.
    QTest::newRow("Space") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << 4 << 4;
    QTest::newRow("down stops at the last row") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 4 << 0;
    QTest::newRow("up stops at the first row") << QList<int>{Qt::Key_Up, Qt::Key_Return} << 0 << 0;
    // End marks 4 and Up goes back to 3, so both directions start from the marked row, not the
    // checked one.
    QTest::newRow("End, then Up") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Return} << 3 << 3;
    QTest::newRow("End, then Home") << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_Return} << 0 << 0;
}

void SideBarTest::keyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, marked);
    QFETCH(int, checked);
    SideBar bar;
    bar.resize(70, 400);
    QList<QAction*> actions;
    for (int i = 0; i < 5; ++i)
        actions.append(bar.addAction(QString::number(i), QIcon()));
    bar.selectAction(actions[0]);
    actions[1]->setVisible(false);
    actions[2]->setEnabled(false);
    QCOMPARE(bar.focusPolicy(), Qt::StrongFocus);

    // Counts from after the setup: checking another row unchecks action 0 once, and leaving it
    // checked gives no signal.
    QSignalSpy firstSpy(actions[0], &QAction::toggled);
    // The bar is not shown and cannot take the real focus, so the event is sent by hand; it puts
    // the mark on the checked row, where the keys start.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&bar, &focusIn);
    QCOMPARE(bar.focusedAction(), actions[0]);
    for (int key : keys)
        QTest::keyClick(&bar, Qt::Key(key));
    QCOMPARE(bar.focusedAction(), actions[marked]);
    QCOMPARE(bar.checkedAction(), actions[checked]);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(actions[i]->isChecked(), i == checked);
    // Enter on the checked row changes nothing.
    QCOMPARE(firstSpy.count(), checked == 0 ? 0 : 1);
}

// The keyboard's mark is a frame inside the marked row, shown while the bar
// has the focus; a click moves it to the clicked row.
void SideBarTest::focusMarkPainted()
{
    QWidget window;
    auto* bar = new SideBar(&window);
    bar->resize(70, 300);
    QAction* first = bar->addAction(QStringLiteral("One"), QIcon());
    bar->addAction(QStringLiteral("Two"), QIcon());
    QAction* third = bar->addAction(QStringLiteral("Three"), QIcon());
    bar->selectAction(first);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has the focus only in the active window, so the checks below must wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const QColor white(Qt::white);
    // Half way down the row, where the left side of the frame runs; the second point is the same
    // place one row lower.
    const QPoint frameOnFirst(4, 35);
    const QPoint frameOnSecond(4, 70 + 35);
    bar->clearFocus(); // an activated window gives its only field the focus
    QVERIFY(QColor(pixelAt(*bar, frameOnFirst)) != white);
    bar->setFocus(Qt::TabFocusReason);
    QVERIFY(bar->hasFocus());
    QCOMPARE(QColor(pixelAt(*bar, frameOnFirst)), white);
    // Nearer to the edge the checked row's colour still shows, so the frame is set in from the
    // row's border.
    QCOMPARE(QColor(pixelAt(*bar, QPoint(1, 35))), QColor(0x23, 0x23, 0x23));

    QTest::keyClick(bar, Qt::Key_Down);
    // The mark has left the first row, which keeps its checked colour because an arrow key checks
    // nothing.
    QCOMPARE(QColor(pixelAt(*bar, frameOnFirst)), QColor(0x23, 0x23, 0x23));
    QCOMPARE(QColor(pixelAt(*bar, frameOnSecond)), white);

    // y 175 is in the third row, 140 to 209; the click both checks that row and marks it.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(35, 175));
    QCOMPARE(bar->checkedAction(), third);
    QCOMPARE(bar->focusedAction(), third);
    // Up leads to the second row, so the keyboard goes on from the clicked row.
    QTest::keyClick(bar, Qt::Key_Up);
    QCOMPARE(QColor(pixelAt(*bar, frameOnSecond)), white);

    bar->clearFocus();
    // Without focus the frame is gone and the row, marked but not checked, shows the plain bar
    // colour.
    QCOMPARE(QColor(pixelAt(*bar, frameOnSecond)), QColor(0x64, 0x64, 0x64));
}

// A screen reader finds a page tab list with one named page tab per shown
// row, the page shown selected, and can open a page through a row.
void SideBarTest::readByAssistiveTechnology()
{
    SideBar bar;
    QAction* server = bar.addAction(QStringLiteral("Server"), solidIcon(Qt::red));
    QAction* gateway = bar.addAction(QStringLiteral("Gateway"), solidIcon(Qt::green));
    // This property takes the place of the action's text for screen readers; the expected names
    // below show it.
    gateway->setProperty("accessibleName", QStringLiteral("RD Gateway"));
    QAction* hidden = bar.addAction(QStringLiteral("Hidden"), solidIcon(Qt::blue));
    hidden->setVisible(false);
    bar.addAction(QStringLiteral("Users"), solidIcon(Qt::yellow));
    bar.resize(70, 300);
    bar.selectAction(server);

    // Qt keeps the interface and deletes it with the widget, so the test does not delete it.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&bar);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QVERIFY(!list->text(QAccessible::Name).isEmpty());
    QCOMPARE(list->childCount(), 3);
    QStringList names;
    // Parent and index are checked as well as the child, since a screen reader walks the tree both
    // ways and the answers have to agree.
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* row = list->child(i);
        QVERIFY(row);
        QCOMPARE(row->role(), QAccessible::PageTab);
        QCOMPARE(row->parent(), list);
        QCOMPARE(list->indexOfChild(row), i);
        names << row->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{"Server", "RD Gateway", "Users"}));
    QVERIFY(list->child(0)->state().selected);
    QVERIFY(!list->child(1)->state().selected);
    // Only the size is compared: the rect is in screen coordinates, and its position depends on
    // where the widget stands.
    QCOMPARE(list->child(1)->rect().size(), QSize(70, bar.actionHeight()));

    // Its action opens the page, as a click does.
    QAccessibleActionInterface* press = list->child(1)->actionInterface();
    QVERIFY(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(bar.checkedAction(), gateway);
    // The children are asked for anew after the press, so this sees the state following the change
    // of page.
    QVERIFY(list->child(1)->state().selected);
    QVERIFY(!list->child(0)->state().selected);

    hidden->setVisible(true);
    // The interface fetched before the change follows it: the action shown again becomes child 2,
    // in the order of adding, ahead of Users.
    QCOMPARE(list->childCount(), 4);
    QCOMPARE(list->child(2)->text(QAccessible::Name), QStringLiteral("Hidden"));
}

// Supplies main() with the application object these widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SideBarTest)
#include "tst_sidebar.moc"
