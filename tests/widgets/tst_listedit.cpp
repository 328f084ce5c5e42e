/*
 * Drives the list editing dialog and its three entry dialogs (e-mail, host name, origin) through
 * their widgets, and checks what reaches the caller's string list. The entry dialogs are tested
 * alone for what they accept, then through the Add button, which opens one modally. A modal dialog
 * blocks the code that opened it, so its answer is queued on a zero timer before the click or
 * exec() that starts it. The list dialog works directly on the list it is given, so most tests
 * compare that list with the rows on show after a step.
 */
#include "corsdialog.h"
#include "emaildialog.h"
#include "hostdialog.h"
#include "listeditdialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Searches all descendants by object name, so these names tie the tests to the form. An unknown
// name gives null, which callers use unchecked.
QPushButton* button(QWidget& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

QTableView* listView(QWidget& dialog)
{
    return dialog.findChild<QTableView*>(QStringLiteral("ListEditList"));
}

// Reads the first column through the view's own model, so a comparison with the caller's list
// shows whether both were updated.
QStringList shown(QWidget& dialog)
{
    QStringList rows;
    const QAbstractItemModel* model = listView(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// Answers the entry dialog that the next Add opens: types the text and
// presses OK (or Cancel). Records the dialog's class.
void answerNextEntryDialog(const QString& text, bool accept, QString* seenClass = nullptr)
{
    // Must be queued before the click on Add: that click does not return until the entry dialog
    // closes, and the timer fires inside its event loop. The captures are copies because this
    // function has returned by then.
    QTimer::singleShot(0, [=] {
        auto* entry = qobject_cast<EntryDialogBase*>(QApplication::activeModalWidget());
        // A failed check here leaves just the lambda; the test function goes on after it.
        QVERIFY2(entry, "no entry dialog open");
        if (seenClass)
            *seenClass = QString::fromLatin1(entry->metaObject()->className());
        entry->lineEdit()->setText(text);
        // A click on a disabled button does nothing, so with accept set the text has to be valid
        // for the mode, or the dialog stays open and the test hangs there.
        entry->buttonBox()->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

} // namespace

class ListEditTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row that slot adds.
    void entryPatterns_data();
    void entryPatterns();
    void entryResultAsTyped();
    void modes_data();
    void modes();
    void add();
    void remove();
    void removeTakesEveryHighlightedRow();
    void maxItems();
    void noEditingInPlace();
    void cancelAndOk();
};

// The modes are 1 for e-mail, 2 for host names and 3 for origins, as the switch in entryPatterns()
// reads them.
void ListEditTest::entryPatterns_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("host with dot") << 2 << "host.example" << true;
    QTest::newRow("host wildcard") << 2 << "*.example.com" << true;
    QTest::newRow("host single label") << 2 << "localhost" << false;
    // A dot at the end does not count as the dot a host needs: "host." fails, while
    // "host.example." has one inside and passes.
    QTest::newRow("host dot at end") << 2 << "host." << false;
    QTest::newRow("host fully qualified") << 2 << "host.example." << true;
    QTest::newRow("host with blank") << 2 << "pc new.example" << false;
    QTest::newRow("host with sign") << 2 << "bad!.example" << false;
    QTest::newRow("host blanks around") << 2 << " host.example " << true;
    QTest::newRow("email") << 1 << "admin@example.com" << true;
    // The address check is loose: a second at sign is accepted, but there must be something other
    // than blanks on both sides.
    QTest::newRow("email two at signs") << 1 << "a@@b" << true;
    QTest::newRow("email at first") << 1 << "@example.com" << false;
    QTest::newRow("email at last") << 1 << "admin@" << false;
    QTest::newRow("email blank before the at") << 1 << " @corp.example" << false;
    QTest::newRow("email blank after the at") << 1 << "admin@ " << false;
    QTest::newRow("email blanks around") << 1 << "  admin@corp.example  " << true;
    QTest::newRow("origin https") << 3 << "https://portal.example:8080" << true;
    // The scheme decides: http or https in any case is enough, even with nothing after it.
    QTest::newRow("origin scheme alone") << 3 << "https://" << true;
    QTest::newRow("origin capitals") << 3 << "HTTP://PORTAL.EXAMPLE" << true;
    QTest::newRow("origin other scheme") << 3 << "ftp://portal.example" << false;
    QTest::newRow("origin without scheme") << 3 << "portal.example" << false;
}

void ListEditTest::entryPatterns()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QString result;
    // Held by the base class, so the checks below are the same for all three dialogs.
    std::unique_ptr<EntryDialogBase> dialog;
    QString errorText;
    switch (mode) {
    case 1: dialog.reset(new EmailDialog(&result)); errorText = "Please enter a valid email address"; break;
    case 2: dialog.reset(new HostDialog(&result)); errorText = "Please enter a valid domain name"; break;
    default: dialog.reset(new CorsDialog(&result)); errorText = "Please enter a valid origin"; break;
    }
    QPushButton* ok = dialog->buttonBox()->button(QDialogButtonBox::Ok);
    // Empty at the opening: OK is off, saying why.
    QVERIFY(!ok->isEnabled());
    QVERIFY(!dialog->errorLabel()->text().isEmpty());

    dialog->lineEdit()->setText(text);
    QCOMPARE(ok->isEnabled(), valid);
    QCOMPARE(dialog->errorLabel()->text().isEmpty(), valid);
    // The dialog is never shown here, so isVisible() would be false in either case; isHidden()
    // tells whether the label itself was hidden.
    QCOMPARE(dialog->errorLabel()->isHidden(), valid);
    // The host check names the fault; the other dialogs say what they want.
    if (!valid && mode != 2)
        QCOMPARE(dialog->errorLabel()->text(), errorText);
}

void ListEditTest::entryResultAsTyped()
{
    // A marker value, so that a cancelled dialog writing anything, even an empty string, is
    // noticed.
    QString result = QStringLiteral("untouched");
    {
        HostDialog dialog(&result);
        dialog.lineEdit()->setText(QStringLiteral("host.example"));
        QTimer::singleShot(0, dialog.buttonBox()->button(QDialogButtonBox::Cancel), &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    QCOMPARE(result, QStringLiteral("untouched"));

    HostDialog dialog(&result);
    dialog.lineEdit()->setText(QStringLiteral("  host.example  "));
    QTimer::singleShot(0, dialog.buttonBox()->button(QDialogButtonBox::Ok), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // The blanks around the text pass the check but are handed on as typed; it is the list dialog
    // that drops them, as add() shows.
    QCOMPARE(result, QStringLiteral("  host.example  "));
}

void ListEditTest::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("entryClass");
    QTest::newRow("e-mail") << 1 << "Contact E-mail addresses" << "EmailDialog";
    QTest::newRow("host names") << 2 << "DNS Hostnames" << "HostDialog";
    QTest::newRow("origins") << 3 << "Origins" << "CorsDialog";
}

void ListEditTest::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, entryClass);
    QStringList list;
    // The last argument is the most entries allowed; 0 sets no limit, as maxItems() checks.
    ListEditDialog dialog(&list, quint8(mode), 0);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.findChild<QGroupBox*>()->title(), title);

    QString seen;
    // Cancelled, so the same text serves every mode whether or not it is valid there.
    answerNextEntryDialog(QStringLiteral("x@y.example"), false, &seen);
    button(dialog, "ListEditAdd")->click();
    QCOMPARE(seen, entryClass);
    QVERIFY(list.isEmpty());

    // Any other mode keeps the form's titles and Add opens nothing.
    QStringList other;
    ListEditDialog unknown(&other, 7, 0);
    QCOMPARE(unknown.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(unknown.findChild<QGroupBox*>()->title(), QStringLiteral("Text"));
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    button(unknown, "ListEditAdd")->click();
    // With no dialog opened, no event loop has run the timer yet. It has to fire here, before the
    // check and while the flag it refers to still exists.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
    QVERIFY(other.isEmpty());
}

void ListEditTest::add()
{
    QStringList list{"a.example", "dup.example", "dup.example"};
    ListEditDialog dialog(&list, ListEditDialog::HostMode, 0);
    QCOMPARE(shown(dialog), list);   // duplicates handed over stay until the first change

    // The blanks go and the first change also drops repeats: a, dup, dup plus "  b.example  "
    // becomes a, dup, b.
    answerNextEntryDialog(QStringLiteral("  b.example  "), true);
    button(dialog, "ListEditAdd")->click();
    const QStringList expected{"a.example", "dup.example", "b.example"};
    QCOMPARE(list, expected);
    QCOMPARE(shown(dialog), expected);

    // An entry already in the list is accepted by the entry dialog but changes neither the entries
    // nor their order.
    answerNextEntryDialog(QStringLiteral("a.example"), true);
    button(dialog, "ListEditAdd")->click();
    QCOMPARE(list, expected);

    answerNextEntryDialog(QStringLiteral("c.example"), false);
    button(dialog, "ListEditAdd")->click();
    QCOMPARE(list, expected);
}

void ListEditTest::remove()
{
    QStringList list{"a@x.example", "b@x.example", "a@x.example", "c@x.example"};
    ListEditDialog dialog(&list, ListEditDialog::EmailMode, 0);
    QPushButton* removeButton = button(dialog, "ListEditRemove");
    QTableView* view = listView(dialog);
    QVERIFY(!removeButton->isEnabled());

    view->selectRow(2);
    QVERIFY(removeButton->isEnabled());
    removeButton->click();
    const QStringList expected{"b@x.example", "c@x.example"};
    QCOMPARE(list, expected);              // every equal entry goes
    QCOMPARE(shown(dialog), expected);
    QVERIFY(!removeButton->isEnabled());

    // After an add, Remove may still be on from an earlier selection, but
    // there is no current row: it does nothing.
    view->selectRow(0);
    answerNextEntryDialog(QStringLiteral("d@x.example"), true);
    button(dialog, "ListEditAdd")->click();
    QVERIFY(!view->currentIndex().isValid());
    button(dialog, "ListEditRemove")->click();
    const QStringList afterAdd{"b@x.example", "c@x.example", "d@x.example"};
    QCOMPARE(list, afterAdd);
}

// Rows 0 and 2 highlighted, row 3 Ctrl+clicked twice (current, not
// selected): Remove stays on and takes rows 0 and 2, not row 3; afterwards
// nothing is selected, so a second Remove takes nothing.
void ListEditTest::removeTakesEveryHighlightedRow()
{
    QStringList list{"a.example", "b.example", "c.example", "d.example"};
    ListEditDialog dialog(&list, ListEditDialog::HostMode, 0);
    QPushButton* removeButton = button(dialog, "ListEditRemove");
    QTableView* view = listView(dialog);
    QItemSelectionModel* selection = view->selectionModel();
    const QAbstractItemModel* model = view->model();
    selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The selected rows go from 0 to 0 and 2, then 0, 2 and 3, and the second toggle of row 3
    // brings them back to 0 and 2.
    for (const int row : {2, 3, 3})
        selection->setCurrentIndex(model->index(row, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    QVERIFY(removeButton->isEnabled());

    removeButton->click();
    const QStringList expected{"b.example", "d.example"};
    QCOMPARE(list, expected);
    QCOMPARE(shown(dialog), expected);
    QVERIFY(!view->selectionModel()->hasSelection());
    QVERIFY(!removeButton->isEnabled());
    button(dialog, "ListEditRemove")->click();
    QCOMPARE(list, expected);
}

void ListEditTest::maxItems()
{
    QStringList list{"https://a", "https://b"};
    // With a limit of 3, Add is on at two entries, goes off when the third arrives and comes back
    // once a removal leaves two.
    ListEditDialog dialog(&list, ListEditDialog::OriginMode, 3);
    QPushButton* add = button(dialog, "ListEditAdd");
    QVERIFY(add->isEnabled());

    answerNextEntryDialog(QStringLiteral("https://c"), true);
    add->click();
    QCOMPARE(list.size(), 3);
    QVERIFY(!add->isEnabled());

    listView(dialog)->selectRow(0);
    button(dialog, "ListEditRemove")->click();
    QVERIFY(add->isEnabled());

    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("https://h%1").arg(i);
    ListEditDialog unlimited(&many, ListEditDialog::OriginMode, 0);
    QVERIFY(button(unlimited, "ListEditAdd")->isEnabled());
}

void ListEditTest::noEditingInPlace()
{
    QStringList list{"a.example"};
    ListEditDialog dialog(&list, ListEditDialog::HostMode, 0);
    QTableView* view = listView(dialog);
    // The dialog is never shown, so the view is given a size for the cell to lie inside the
    // viewport when it is clicked.
    view->resize(300, 200);
    const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::keyClick(view, Qt::Key_F2);
    // Double click and F2 are the usual ways to start editing in an item view, and the default
    // editor for text is a line edit inside the viewport.
    QVERIFY(!view->viewport()->findChild<QLineEdit*>());
}

void ListEditTest::cancelAndOk()
{
    QStringList scratch{"a.example"};
    ListEditDialog dialog(&scratch, ListEditDialog::HostMode, 0);
    answerNextEntryDialog(QStringLiteral("b.example"), true);
    button(dialog, "ListEditAdd")->click();
    // Queued before exec(), which blocks until the button has ended the dialog.
    QTimer::singleShot(0, button(dialog, "ButtonFrameCancelButton"), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(scratch.size(), 2);   // the dialog never restores its list: callers hand a copy

    // The same dialog is run again after its rejection and can still be accepted.
    QTimer::singleShot(0, button(dialog, "ButtonFrameSaveButton"), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(ListEditTest)
#include "tst_listedit.moc"
