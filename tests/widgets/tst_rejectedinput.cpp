// The rule for input a field holds but does not store: red label, reasons,
// and the three ways out (valid value, refill, disabled group).

#include "RejectedInput.h"

#include "statuscolours.h"
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QTest>

#include <algorithm>
#include <cmath>

using veltrano::gui::RejectedInput;

// Each test builds its own widgets and its own RejectedInput, so nothing carries over from one to
// the next. The RejectedInput is declared after the window or parent it works on and is therefore
// destroyed first, while the fields and labels it refers to still exist; a new test should keep
// that order.
class RejectedInputTest : public QObject
{
    Q_OBJECT

private slots:
    // The count of changed() is followed step by step: 1 after the first rejection, still 1 after
    // the same one again, 2 with the new reason and 3 after accept().
    void labelTurnsRedAndComesBack()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Port"), &window);
        // With a style sheet of its own on the label, the last check can tell a restored sheet
        // from one that was merely emptied.
        label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        auto* edit = new QLineEdit(&window);
        RejectedInput rejected;
        QSignalSpy changed(&rejected, &RejectedInput::changed);

        rejected.reject(edit, label, QStringLiteral("port out of range"));
        QVERIFY(!rejected.isEmpty());
        QVERIFY(rejected.isRejected(edit));
        QCOMPARE(label->styleSheet(), RejectedInput::labelStyleSheet(label->palette()));
        QVERIFY(veltrano::gui::showsErrorColour(label->styleSheet()));
        QCOMPARE(rejected.reasons(), QStringList{QStringLiteral("port out of range")});
        QCOMPARE(changed.count(), 1);

        // The same state again is no change; a new reason is.
        rejected.reject(edit, label, QStringLiteral("port out of range"));
        QCOMPARE(changed.count(), 1);
        rejected.reject(edit, label, QStringLiteral("not a number"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(rejected.reasons(), QStringList{QStringLiteral("not a number")});

        rejected.accept(edit);
        QVERIFY(rejected.isEmpty());
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { font-weight: bold; }"));
        QCOMPARE(changed.count(), 3);
    }

    void sharedLabelStaysRedWhileOneFieldIsRejected()
    {
        QWidget window;
        auto* label = new QLabel(&window);
        auto* from = new QLineEdit(&window);
        auto* to = new QLineEdit(&window);
        RejectedInput rejected;
        rejected.reject(from, label, QStringLiteral("a"));
        // The label is already red at this point. If this second rejection saved the current sheet
        // as the one to restore, the last accept() would leave the label red.
        rejected.reject(to, label, QStringLiteral("b"));
        rejected.accept(from);
        QCOMPARE(label->styleSheet(), RejectedInput::labelStyleSheet(label->palette()));
        QVERIFY(veltrano::gui::showsErrorColour(label->styleSheet()));
        rejected.accept(to);
        QCOMPARE(label->styleSheet(), QString());
    }

    void refillDisabledGroupAndDestroyedFieldClear()
    {
        QWidget window;
        auto* group = new QGroupBox(&window);
        auto* inGroup = new QLineEdit(group);
        auto* outside = new QLineEdit(&window);
        auto* label = new QLabel(&window);
        RejectedInput rejected;

        rejected.reject(inGroup, label, QStringLiteral("in"));
        // A field may come without a label; its reason is listed all the same.
        rejected.reject(outside, nullptr, QStringLiteral("out"));
        // Takes out the fields inside the group only, so the reason of the outside field stays.
        rejected.acceptWithin(group);
        QCOMPARE(rejected.reasons(), QStringList{QStringLiteral("out")});
        QCOMPARE(label->styleSheet(), QString());

        // Switching the group off takes its fields out.
        rejected.reject(inGroup, label, QStringLiteral("in"));
        // Qt disables the line edit along with its group and tells it so within this call, so the
        // check below needs no turn of the event loop.
        group->setEnabled(false);
        QVERIFY(!rejected.isRejected(inGroup));
        // A disabled field is never rejected.
        rejected.reject(inGroup, label, QStringLiteral("in"));
        QVERIFY(!rejected.isRejected(inGroup));

        // Created only now, so that it counts nothing but the deletion; the outside field is the
        // last one still rejected.
        QSignalSpy changed(&rejected, &RejectedInput::changed);
        // Deleting the field also removes it from its window's children, so the window does not
        // delete it again. The RejectedInput has to drop the entry by itself, with a single
        // changed().
        delete outside;
        QVERIFY(rejected.isEmpty());
        QCOMPARE(changed.count(), 1);
    }

    // A refused field and its label carry the reason as tool tip; a label
    // shared by two refused fields names both; accepted, both get their own
    // tool tips back.
    void reasonIsTheToolTipUntilAccepted()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Period"), &window);
        label->setToolTip(QStringLiteral("start and end of the message"));
        auto* from = new QLineEdit(&window);
        from->setToolTip(QStringLiteral("HH:mm"));
        // This field has no tool tip of its own, so an empty one is what it must get back.
        auto* to = new QLineEdit(&window);
        RejectedInput rejected;

        rejected.reject(from, label, QStringLiteral("the start is not a time"));
        QCOMPARE(from->toolTip(), QStringLiteral("the start is not a time"));
        QCOMPARE(label->toolTip(), QStringLiteral("the start is not a time"));
        rejected.reject(to, label, QStringLiteral("the end lies before the start"));
        QCOMPARE(to->toolTip(), QStringLiteral("the end lies before the start"));
        // Reasons on a shared label stand one to a line, in the order the fields were rejected.
        QCOMPARE(label->toolTip(), QStringLiteral("the start is not a time\nthe end lies before the start"));
        // Replaces a reason that is already shown. The saved tool tip must stay "HH:mm"; saving
        // again here would bring back "the start is not a time" after accept().
        rejected.reject(from, label, QStringLiteral("the start is empty"));
        QCOMPARE(from->toolTip(), QStringLiteral("the start is empty"));

        rejected.accept(from);
        QCOMPARE(from->toolTip(), QStringLiteral("HH:mm"));
        QCOMPARE(label->toolTip(), QStringLiteral("the end lies before the start"));
        // Does for all remaining fields what accept() does for one, and with the last of them gone
        // the label gets its first tool tip back too.
        rejected.clear();
        QCOMPARE(to->toolTip(), QString());
        QCOMPARE(label->toolTip(), QStringLiteral("start and end of the message"));
    }

    // A keyboard user reads the reason without a tool tip: in the window's
    // status line while the field has the focus, and a screen reader in the
    // field's accessible description; both go when the value is accepted.
    void reasonReachesTheKeyboard()
    {
        QMainWindow window;
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        auto* label = new QLabel(QStringLiteral("Port"), central);
        auto* port = new QLineEdit(central);
        port->setAccessibleDescription(QStringLiteral("the port the server listens on"));
        auto* other = new QLineEdit(central);
        layout->addWidget(label);
        layout->addWidget(port);
        layout->addWidget(other);
        window.setCentralWidget(central);
        QStatusBar* line = window.statusBar();
        window.show();
        QApplication::setActiveWindow(&window);
        // A widget has the keyboard focus only in an active window, so without this wait the focus
        // checks below could fail for reasons that have nothing to do with RejectedInput.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        port->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(port->hasFocus());

        RejectedInput rejected;
        const QString reason = QStringLiteral("the port must be a number from 1 to 65535");
        // The field already has the focus, so the message must appear at once and not wait for the
        // next time the focus comes in.
        rejected.reject(port, label, reason);
        QCOMPARE(line->currentMessage(), reason);
        QCOMPARE(port->accessibleDescription(), reason);

        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(line->currentMessage(), QString());
        port->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(port->hasFocus());
        QCOMPARE(line->currentMessage(), reason);

        // Accepted with the focus still in the field: the status line has to be emptied by
        // accept() itself, as no focus change will do it.
        rejected.accept(port);
        QCOMPARE(line->currentMessage(), QString());
        QCOMPARE(port->accessibleDescription(), QStringLiteral("the port the server listens on"));
    }

    // A control greyed for a reason says it where it is seen, never only in
    // a tool tip: on the status line while the keyboard is on a neighbour
    // (the greyed control takes no focus), beside the control when asked;
    // the reason goes while the control is on, and comes back when it is
    // off again.
    void greyedControlSaysWhy_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("port: beside the field and on the status line") << true;
        QTest::newRow("delete: on the status line") << false;
    }

    // The list is the neighbour handed to explainDisabled(), while the field called elsewhere is
    // not, so moving the focus between the two switches the message on and off. The control itself
    // cannot take the focus while it is disabled.
    void greyedControlSaysWhy()
    {
        QFETCH(bool, beside);
        QMainWindow window;
        auto* central = new QWidget(&window);
        auto* layout = new QHBoxLayout(central);
        auto* list = new QLineEdit(central);
        auto* control = new QPushButton(QStringLiteral("Delete"), central);
        control->setToolTip(QStringLiteral("Deletes the selected group"));
        auto* elsewhere = new QLineEdit(central);
        layout->addWidget(list);
        layout->addWidget(control);
        layout->addWidget(elsewhere);
        window.setCentralWidget(central);
        QStatusBar* line = window.statusBar();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());

        RejectedInput rejected;
        const QString reason = QStringLiteral("Built-in groups (id below 1000) cannot be deleted.");
        control->setEnabled(false);
        // The list has the focus already, so the reason is due on the status line straight away.
        rejected.explainDisabled(control, reason, {list}, beside);
        QCOMPARE(line->currentMessage(), reason);
        QCOMPARE(rejected.disabledReason(control), reason);
        QCOMPARE(control->accessibleDescription(), reason);
        // Null when no note beside the control was asked for. The pointer is used again further
        // down, so the note has to be hidden and shown, not deleted, as the control goes on and
        // off.
        QLabel* note = rejected.disabledNote(control);
        QCOMPARE(note != nullptr, beside);
        if (note) {
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), reason);
        }

        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(line->currentMessage(), QString());
        list->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(line->currentMessage(), reason);

        // On, the control has nothing to explain; off again, it has.
        control->setEnabled(true);
        // The focus is still on the list, so it is the enabling alone that clears the line.
        QCOMPARE(line->currentMessage(), QString());
        QCOMPARE(control->toolTip(), QStringLiteral("Deletes the selected group"));
        QCOMPARE(rejected.disabledReason(control), QString());
        if (note)
            QVERIFY(!note->isVisible());
        // No second explainDisabled() is needed: the reason is kept while the control is on,
        // although disabledReason() returns an empty string during that time.
        control->setEnabled(false);
        QCOMPARE(line->currentMessage(), reason);

        // An empty reason withdraws the explanation even though the control stays disabled.
        rejected.explainDisabled(control, QString(), {list}, beside);
        QCOMPARE(line->currentMessage(), QString());
        QCOMPARE(control->accessibleDescription(), QString());
        if (note)
            QVERIFY(!note->isVisible());
    }

    // Each refused field is named by the page, the tabs around it
    // (outermost first) and its label, as the administrator reads them.
    void descriptionsNameThePlace()
    {
        QStackedWidget pages;
        auto* first = new QWidget;
        pages.addWidget(first);
        auto* server = new QWidget;
        pages.addWidget(server);
        auto* tabs = new QTabWidget(server);
        auto* advanced = new QWidget;
        tabs->addTab(new QWidget, QStringLiteral("Overview"));
        tabs->addTab(advanced, QStringLiteral("&Advanced Settings"));
        auto* inner = new QTabWidget(advanced);
        auto* backup = new QWidget;
        inner->addTab(new QWidget, QStringLiteral("SSL"));
        inner->addTab(backup, QStringLiteral("Backup"));
        auto* group = new QGroupBox(backup);
        auto* label = new QLabel(QStringLiteral("Backupinterval in &days:"), group);
        auto* interval = new QLineEdit(group);
        auto* loose = new QLineEdit(first);
        // Has no parent and lies on no page, so its description is the bare reason. It also has to
        // be deleted by hand at the end.
        auto* nowhere = new QLineEdit;

        RejectedInput rejected;
        // Titles go by page index: the first page, index 0, is "Start" and the server page, index
        // 1, is "Server".
        rejected.setPages(&pages, {QStringLiteral("Start"), QStringLiteral("Server")});
        rejected.reject(interval, label, QStringLiteral("whole days from 1"));
        rejected.reject(loose, nullptr, QStringLiteral("a number"));
        rejected.reject(nowhere, nullptr, QStringLiteral("empty"));
        // The entries come in the order of rejection. The first is put together from the page
        // title, the outer tab, the inner tab and the label; the "&" shortcut marks are dropped,
        // and the label's own colon does not appear twice. The group box has no title and adds
        // nothing. Without a label, the second goes straight from page to reason.
        QCOMPARE(rejected.descriptions(),
                 QStringList({QStringLiteral("Server \u203a Advanced Settings \u203a Backup \u203a Backupinterval in "
                                             "days: whole days from 1"),
                              QStringLiteral("Start: a number"), QStringLiteral("empty")}));
        delete nowhere;
    }

    // The red of a refused label reads on a light and on a dark window.
    void redReadsOnLightAndDark_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<double>("contrast");
        // Full red will not do for every row: its luminance is 0.2126, which gives (1 + 0.05) /
        // (0.2126 + 0.05), about 4.0:1, on white, but 0.2626 / 0.05, about 5.25:1, on black. Light
        // windows therefore need a darker red, and the dark grey one, at about 3.1:1, a lighter
        // one.
        QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << 4.5;
        QTest::newRow("white") << QColor(Qt::white) << 4.5;
        QTest::newRow("dark") << QColor(0x35, 0x35, 0x35) << 4.5;
        QTest::newRow("black") << QColor(Qt::black) << 4.5;
    }

    void redReadsOnLightAndDark()
    {
        QFETCH(QColor, window);
        QFETCH(double, contrast);
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        const QColor red = RejectedInput::labelColor(palette);
        // Red: as light as it must be to read on a dark window, never less
        // than full red.
        QVERIFY(red.red() == 255 || red.green() == 0);
        // Together with the check above, this allows two kinds of red: a full red channel with
        // green and blue raised equally, which is lighter, or green and blue at 0 with a lower red
        // channel, which is darker. Both keep hue 0 and full HSL saturation.
        QVERIFY(red.green() == red.blue());
        QCOMPARE(red.hslHue(), 0);
        QCOMPARE(red.hslSaturation(), 255);
        // Relative luminance as WCAG defines it: each channel is made linear first, then weighted.
        // It is worked out here, apart from the code under test, so that an error there cannot
        // hide itself.
        auto luminance = [](const QColor& c) {
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double a = luminance(red) + 0.05;
        const double b = luminance(window) + 0.05;
        // The lighter of the two goes on top, so the ratio holds whether the red is lighter or
        // darker than the window.
        QVERIFY2(std::max(a, b) / std::min(a, b) >= contrast, qPrintable(red.name()));

        QWidget parent;
        // The label inherits this palette from its parent, so the sheet it gets must equal the one
        // for the palette tested above.
        parent.setPalette(palette);
        auto* label = new QLabel(QStringLiteral("Server Port"), &parent);
        auto* edit = new QLineEdit(&parent);
        RejectedInput rejected;
        rejected.reject(edit, label, QStringLiteral("port"));
        QCOMPARE(label->styleSheet(), RejectedInput::labelStyleSheet(palette));
        // Plain full red is expected by its name, any other shade in the #rrggbb form that name()
        // returns.
        QVERIFY(label->styleSheet().contains(red == QColor(Qt::red) ? QStringLiteral("red") : red.name()));
    }
};

QTEST_MAIN(RejectedInputTest)
#include "tst_rejectedinput.moc"
