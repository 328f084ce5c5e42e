// The rule for input a field holds but does not store: red label, reasons,
// and the three ways out (valid value, refill, disabled group).

#include "RejectedInput.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using veltrano::gui::RejectedInput;

// Drives RejectedInput on real widgets and reads the outcome from the label's style sheet, the
// reasons and the changed signal. Each test builds its own window and RejectedInput, so no state
// passes between tests. The window comes first in each, so it and its child fields outlive the
// RejectedInput that refers to them.
class RejectedInputTest : public QObject
{
    Q_OBJECT

private slots:
    void labelTurnsRedAndComesBack()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Port"), &window);
        // A sheet of the label's own lets the end of the test tell restoring it from merely
        // clearing the red.
        label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        auto* edit = new QLineEdit(&window);
        RejectedInput rejected;
        QSignalSpy changed(&rejected, &RejectedInput::changed);

        rejected.reject(edit, label, QStringLiteral("port out of range"));
        QVERIFY(!rejected.isEmpty());
        QVERIFY(rejected.isRejected(edit));
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        QCOMPARE(rejected.reasons(), QStringList{QStringLiteral("port out of range")});
        QCOMPARE(changed.count(), 1);

        // The same state again is no change; a new reason is.
        rejected.reject(edit, label, QStringLiteral("port out of range"));
        QCOMPARE(changed.count(), 1);
        rejected.reject(edit, label, QStringLiteral("not a number"));
        QCOMPARE(changed.count(), 2);
        // The new reason replaces the field's old one, so the list still has one entry.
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
        rejected.reject(to, label, QStringLiteral("b"));
        rejected.accept(from);
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        rejected.accept(to);
        // The sheet before the first reject was empty. Had the second reject remembered the sheet
        // it found, this would still be red.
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
        // A field can be rejected without a label; its reason counts all the same.
        rejected.reject(outside, nullptr, QStringLiteral("out"));
        rejected.acceptWithin(group);
        QCOMPARE(rejected.reasons(), QStringList{QStringLiteral("out")});
        QCOMPARE(label->styleSheet(), QString());

        // Switching the group off takes its fields out.
        rejected.reject(inGroup, label, QStringLiteral("in"));
        // Disabling the box disables its children, so inGroup leaves the set without a call on
        // rejected.
        group->setEnabled(false);
        QVERIFY(!rejected.isRejected(inGroup));
        // A disabled field is never rejected.
        rejected.reject(inGroup, label, QStringLiteral("in"));
        QVERIFY(!rejected.isRejected(inGroup));

        // Starts here so that the count covers the deletion alone; "out" is the one entry left.
        QSignalSpy changed(&rejected, &RejectedInput::changed);
        delete outside;
        QVERIFY(rejected.isEmpty());
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(RejectedInputTest)
#include "tst_rejectedinput.moc"
