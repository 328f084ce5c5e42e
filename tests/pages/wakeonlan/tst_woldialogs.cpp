// The Wake-on-LAN entry dialog (masked fields and their checks, the hidden
// SecureOn password) and the proxy list and proxy dialogs.

#include "WindowTestSupport.h"
#include "wolentrydialog.h"
#include "wolproxiesdialog.h"
#include "wolproxydialog.h"
#include "ViewClicks.h"

#include "statuscolours.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using veltrano::data::QWOLEntry;
using veltrano::data::QWOLProxy;
using veltrano::data::QWOLProxyPtr;
using veltrano::gui::WOLEntryDialog;
using veltrano::gui::WOLProxiesDialog;
using veltrano::gui::WOLProxyDialog;
using windowtest::doubleClickRow;

// Drives the Wake-on-LAN dialogs through their widgets, found by object name, and checks the
// entry, proxy or list behind them once OK or Cancel has been clicked. The dialogs work on objects
// the test owns, so a result is read from the local variable after the click. No test leaves
// anything to the next one, so they can run in any order. Checks with isVisible() need the dialog
// shown first, because a child of a hidden window counts as not visible. The two metatype
// declarations let whole entries and proxies be columns of the test tables.
Q_DECLARE_METATYPE(veltrano::data::QWOLEntry)
Q_DECLARE_METATYPE(veltrano::data::QWOLProxy)

namespace {

// Searches all descendants of the parent. A wrong name or a wrong class ends the whole test
// program through qFatal, so callers use the result without a null check.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Takes the object name of the button box, which differs from dialog to dialog. Only the box
// itself is checked: button() returns null for a box without a standard OK button.
QPushButton* okButton(QWidget* dialog, const char* box)
{
    return child<QDialogButtonBox>(dialog, box)->button(QDialogButtonBox::Ok);
}

// Types into a field from its start, as the administrator would.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // Nothing is cleared here. In a masked field the keys overwrite from the first position, but
    // in a plain one they go in front of the text already there, so a caller with a filled plain
    // field clears it first.
    field->setCursorPosition(0);
    QTest::keyClicks(field, text);
}

// Two proxies with an id and a time stamp, as loaded ones have; the arguments are id, time stamp,
// host and port. Each call creates new objects, so marks set by one test do not reach another.
QList<QWOLProxyPtr> loadedProxies()
{
    return {QWOLProxyPtr::create(1, 1700000000, "relay-a", 1444), QWOLProxyPtr::create(2, 1700000000, "relay-b", 9)};
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data only fills the table for the slot
// of the same name, which then runs once per row with a dialog of its own.
class WolDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // ---- entry dialog ------------------------------------------------------

    void newEntryOpensInvalidWithHiddenPassword()
    {
        QWOLEntry entry;
        WOLEntryDialog dialog(&entry);
        dialog.show();
        // The focus check below needs an active window: without one, QApplication::focusWidget()
        // is null.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        QVERIFY(child<QLabel>(&dialog, "wolHostIPErrorLabel")->isVisible());
        QVERIFY(child<QLabel>(&dialog, "wolMACErrorLabel")->isVisible());
        // An empty SecureOn password is allowed, so of the three fields only the host and the MAC
        // address complain about being blank.
        QVERIFY(!child<QLabel>(&dialog, "wolSecureOnPasswordErrorLabel")->isVisible());
        QVERIFY(!okButton(&dialog, "wolEntryButtonBox")->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, "wolTestPushButton")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dialog, "wolHostIPLineEdit"));

        // Reasons come and go in room kept for them: no field moves under
        // the pointer.
        auto* host = child<QLineEdit>(&dialog, "wolHostIPLineEdit");
        // A field above, between and below the error labels would shift if a label took its room
        // only while shown, so the rectangles of three inputs and the OK button are compared.
        const QList<QWidget*> fields = {host, child<QLineEdit>(&dialog, "wolMACLineEdit"),
                                        child<QLineEdit>(&dialog, "wolSecureOnPasswordLineEdit"),
                                        okButton(&dialog, "wolEntryButtonBox")};
        const auto places = [&]() { return windowtest::placesIn(&dialog, fields); };
        const QList<QRect> before = places();
        // "pc1" is a valid host and hides the label; "pc new" further down has a blank inside and
        // brings it back. The rectangles must equal those taken before in both states.
        host->setText(QStringLiteral("pc1"));
        QVERIFY(!child<QLabel>(&dialog, "wolHostIPErrorLabel")->isVisible());
        QCOMPARE(places(), before);
        host->setText(QStringLiteral("pc new"));
        QVERIFY(child<QLabel>(&dialog, "wolHostIPErrorLabel")->isVisible());
        QCOMPARE(places(), before);

        auto* secureOn = child<QLineEdit>(&dialog, "wolSecureOnPasswordLineEdit");
        auto* show = child<QCheckBox>(&dialog, "wolSecureOnPasswordShowCheckBox");
        QCOMPARE(secureOn->echoMode(), QLineEdit::Password);
        show->setChecked(true);
        QCOMPARE(secureOn->echoMode(), QLineEdit::Normal);
        show->setChecked(false);
        QCOMPARE(secureOn->echoMode(), QLineEdit::Password);
    }

    void fieldChecks_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("secureOn");
        // The three flags tell what each field is worth after typing, not whether the raw string
        // is well formed; see the row with the non-hex character.
        QTest::addColumn<bool>("hostValid");
        QTest::addColumn<bool>("macValid");
        QTest::addColumn<bool>("secureOnValid");

        QTest::newRow("complete, no password") << "pc1" << "001122aabbcc" << "" << true << true << true;
        QTest::newRow("complete with password") << "pc1" << "001122AABBCC" << "0102030405ff" << true << true << true;
        QTest::newRow("five MAC octets") << "pc1" << "001122aabb" << "" << true << false << true;
        // Eleven digits fill five octets and half of the sixth. A half octet must count as
        // incomplete, just like a missing one.
        QTest::newRow("eleven MAC digits") << "pc1" << "001122aabbc" << "" << true << false << true;
        // The password is optional as a whole only: empty passes, but two octets of six are
        // refused.
        QTest::newRow("password partly typed") << "pc1" << "001122aabbcc" << "0102" << true << true << false;
        QTest::newRow("eleven password digits") << "pc1" << "001122aabbcc" << "0102030405f" << true << true << false;
        // The field drops the "x" while typing, so "00x1122aabbcc" arrives as the twelve digits
        // 001122aabbcc and the MAC address is valid.
        QTest::newRow("non-hex characters are refused") << "pc1" << "00x1122aabbcc" << "" << true << true << true;
        QTest::newRow("no host") << "" << "001122aabbcc" << "" << false << true << true;
        QTest::newRow("blanks only as host") << "   " << "001122aabbcc" << "" << false << true << true;
        QTest::newRow("blank inside the host") << "pc new" << "001122aabbcc" << "" << false << true << true;
        QTest::newRow("sign in the host") << "badhost!" << "001122aabbcc" << "" << false << true << true;
        QTest::newRow("ipv6 host") << "fe80::1" << "001122aabbcc" << "" << true << true << true;
    }

    void fieldChecks()
    {
        QFETCH(QString, host);
        QFETCH(QString, mac);
        QFETCH(QString, secureOn);
        QFETCH(bool, hostValid);
        QFETCH(bool, macValid);
        QFETCH(bool, secureOnValid);

        // Starting from a blank entry matters: values that came with a stored entry pass unchecked
        // while unedited, which would hide the refusals expected here.
        QWOLEntry entry;
        WOLEntryDialog dialog(&entry);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        type(child<QLineEdit>(&dialog, "wolHostIPLineEdit"), host);
        type(child<QLineEdit>(&dialog, "wolMACLineEdit"), mac);
        type(child<QLineEdit>(&dialog, "wolSecureOnPasswordLineEdit"), secureOn);

        QCOMPARE(child<QLabel>(&dialog, "wolHostIPErrorLabel")->isVisible(), !hostValid);
        QCOMPARE(child<QLabel>(&dialog, "wolMACErrorLabel")->isVisible(), !macValid);
        QCOMPARE(child<QLabel>(&dialog, "wolSecureOnPasswordErrorLabel")->isVisible(), !secureOnValid);
        const bool valid = hostValid && macValid && secureOnValid;
        QCOMPARE(okButton(&dialog, "wolEntryButtonBox")->isEnabled(), valid);
        QCOMPARE(child<QPushButton>(&dialog, "wolTestPushButton")->isEnabled(), valid);

        // OK writes nothing unless every field is valid.
        okButton(&dialog, "wolEntryButtonBox")->click();
        // A click on a disabled button does nothing, and the result of a dialog not yet finished
        // is 0, the value of QDialog::Rejected. The refused rows therefore compare equal without
        // the dialog having closed.
        QCOMPARE(dialog.result(), valid ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (!valid)
            QCOMPARE(entry, QWOLEntry());
    }

    void okStoresTrimmedUpperCaseValues()
    {
        // Id 7 and the time stamp have no field in this test and must come through OK unchanged,
        // while all three text values are replaced.
        QWOLEntry entry(7, 1700000000, "old", "00:00:00:00:00:01", "");
        WOLEntryDialog dialog(&entry);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* host = child<QLineEdit>(&dialog, "wolHostIPLineEdit");
        // Without this the typed host would land in front of the stored one and give "pc1.example
        // old" after trimming.
        host->clear();
        type(host, "  pc1.example  ");
        // Twelve digits without colons are enough: they overwrite the stored digits one by one and
        // the mask steps over its separators. On OK, 001122aabbcc becomes 00:11:22:AA:BB:CC.
        type(child<QLineEdit>(&dialog, "wolMACLineEdit"), "001122aabbcc");
        type(child<QLineEdit>(&dialog, "wolSecureOnPasswordLineEdit"), "0102030405ff");

        okButton(&dialog, "wolEntryButtonBox")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(entry, QWOLEntry(7, 1700000000, "pc1.example", "00:11:22:AA:BB:CC", "01:02:03:04:05:FF"));
    }

    void cancelLeavesTheEntry()
    {
        // The dialog holds a pointer to the entry, so the untouched copy is needed to prove that
        // edits stay in the fields until OK.
        const QWOLEntry before(3, 5, "pc1", "00:11:22:33:44:55", "");
        QWOLEntry entry = before;
        WOLEntryDialog dialog(&entry);
        child<QLineEdit>(&dialog, "wolHostIPLineEdit")->setText("other");
        child<QDialogButtonBox>(&dialog, "wolEntryButtonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(entry, before);
    }

    void storedValuesAreLaidIntoTheMask()
    {
        QWOLEntry entry(1, 0, "pc1", "001122aabbcc", "01:02:03:04:05:06");
        WOLEntryDialog dialog(&entry);
        // The colons exist in the field only. The stored text has none, and the last comparison of
        // this test expects it back without them, so OK must not simply write what an unedited
        // field shows.
        QCOMPARE(child<QLineEdit>(&dialog, "wolMACLineEdit")->text(), QStringLiteral("00:11:22:aa:bb:cc"));
        auto* secureOn = child<QLineEdit>(&dialog, "wolSecureOnPasswordLineEdit");
        // A password that is present gets its mask at once; an empty one starts without, as
        // passwordMaskComesAndGoes shows.
        QVERIFY(!secureOn->inputMask().isEmpty());
        QVERIFY(okButton(&dialog, "wolEntryButtonBox")->isEnabled());

        // Unchanged OK gives every field back as stored.
        okButton(&dialog, "wolEntryButtonBox")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(entry, QWOLEntry(1, 0, "pc1", "001122aabbcc", "01:02:03:04:05:06"));
    }

    // Stored values the checks would refuse pass while left as they came
    // and go back unchanged; a new, blank entry has nothing stored, its
    // blank fields are refused.
    void storedEntryComesBackUntouched_data()
    {
        QTest::addColumn<QWOLEntry>("stored");
        QTest::newRow("lower-case MAC") << QWOLEntry(3, 1700000000, "pc3", "00:11:22:aa:bb:cc", "0a:0b:0c:0d:0e:0f");
        QTest::newRow("empty host and MAC") << QWOLEntry(4, 1700000000, "", "", "");
        // "zz" holds no hexadecimal digit and "00:11" is two octets of six, so neither could be
        // typed as a valid value. Both must still come back character for character.
        QTest::newRow("blank host, short MAC") << QWOLEntry(5, 0, "  ", "00:11", "zz");
        // Imported from a file, not on the server yet (no id, no time
        // stamp): its values stay as the file gave them.
        QTest::newRow("imported, lower case") << QWOLEntry(0, 0, "pc6", "00:11:22:aa:bb:cc", "0a:0b:0c:0d:0e:0f");
    }

    void storedEntryComesBackUntouched()
    {
        QFETCH(QWOLEntry, stored);
        QWOLEntry entry = stored;
        WOLEntryDialog dialog(&entry);
        QPushButton* ok = okButton(&dialog, "wolEntryButtonBox");
        // Enabled right after construction, before any edit: the dialog has to judge the stored
        // values when it fills its fields, not only when a text changes.
        QVERIFY(ok->isEnabled());
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(entry, stored);

        // The counterpart to the row with empty host and MAC: the fields are just as empty, but
        // this entry has neither id nor time stamp nor any value, so OK stays off.
        QWOLEntry fresh;
        WOLEntryDialog newDialog(&fresh);
        QVERIFY(!okButton(&newDialog, "wolEntryButtonBox")->isEnabled());
    }

    // A stored host the host check refuses passes while it is left as it
    // came, also when another field changes; what is typed is checked.
    void storedHostPassesWhileOtherFieldsChange()
    {
        // The host holds a non-ASCII letter, which the host check refuses; OK is on only because
        // the text is still the stored one.
        QWOLEntry entry(1, 5, QStringLiteral("ws-mueller.b\u00fcro.example"), "00:11:22:33:44:55", "");
        WOLEntryDialog dialog(&entry);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QPushButton* ok = okButton(&dialog, "wolEntryButtonBox");
        QVERIFY(ok->isEnabled());
        type(child<QLineEdit>(&dialog, "wolMACLineEdit"), "aabbccddeeff");
        QVERIFY(ok->isEnabled());
        auto* host = child<QLineEdit>(&dialog, "wolHostIPLineEdit");
        host->setText(QStringLiteral("PC 02"));
        QVERIFY(!ok->isEnabled());
        // The entry still holds its first host, since nothing is written before OK. Putting that
        // text back makes it pass again, so the exemption depends on the text being equal to the
        // stored one, not on whether the field was ever edited.
        host->setText(entry.HostIP());
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Only the typed MAC address changes, and it is stored in capitals; id, time stamp and
        // host stay as they were.
        QCOMPARE(entry, QWOLEntry(1, 5, QStringLiteral("ws-mueller.b\u00fcro.example"), "AA:BB:CC:DD:EE:FF", ""));

        // The same rule in the proxy dialog: "PC 01" has a blank inside and passes as the stored
        // host, "PC 02" has one too and is refused because it was entered.
        QWOLProxy proxy(2, 5, QStringLiteral("PC 01"), 9);
        WOLProxyDialog proxyDialog(&proxy);
        QPushButton* proxyOk = okButton(&proxyDialog, "wolProxyButtonBox");
        QVERIFY(proxyOk->isEnabled());
        child<QLineEdit>(&proxyDialog, "wolProxyPortLineEdit")->setText(QStringLiteral("1444"));
        QVERIFY(proxyOk->isEnabled());
        auto* proxyHost = child<QLineEdit>(&proxyDialog, "wolProxyHostLineEdit");
        proxyHost->setText(QStringLiteral("PC 02"));
        QVERIFY(!proxyOk->isEnabled());
        proxyHost->setText(QStringLiteral("PC 01"));
        proxyOk->click();
        QCOMPARE(proxyDialog.result(), int(QDialog::Accepted));
        QCOMPARE(proxy, QWOLProxy(2, 5, QStringLiteral("PC 01"), 1444));
    }

    void passwordMaskComesAndGoes()
    {
        QWOLEntry entry(1, 0, "pc1", "00:11:22:33:44:55", "");
        WOLEntryDialog dialog(&entry);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* secureOn = child<QLineEdit>(&dialog, "wolSecureOnPasswordLineEdit");
        auto* hint = child<QLabel>(&dialog, "wolSecureOnPasswordErrorLabel");
        // An empty password has no mask, so the field is truly empty and counts as no password
        // given.
        QVERIFY(secureOn->inputMask().isEmpty());

        type(secureOn, "a");
        QVERIFY(!secureOn->inputMask().isEmpty());
        // Setting the mask during the first key press must leave the cursor behind that digit, or
        // the second digit would overwrite the first.
        QCOMPARE(secureOn->cursorPosition(), 1);
        QVERIFY(hint->isVisible());
        QVERIFY(!okButton(&dialog, "wolEntryButtonBox")->isEnabled());

        QTest::keyClick(secureOn, Qt::Key_Backspace);
        // Removing the only digit takes the mask away again. The field is back to no password,
        // which is valid, so the hint goes and OK comes on.
        QVERIFY(secureOn->inputMask().isEmpty());
        QVERIFY(secureOn->text().isEmpty());
        QVERIFY(!hint->isVisible());
        QVERIFY(okButton(&dialog, "wolEntryButtonBox")->isEnabled());
    }

    // ---- one proxy -----------------------------------------------------------

    void proxyFields_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        // One column serves as both the expected port and the verdict, which works because 0 is
        // not a port the dialog accepts when entered.
        QTest::addColumn<int>("stored"); // 0: refused

        QTest::newRow("default port") << "relay" << "1444" << 1444;
        QTest::newRow("lowest port") << "relay" << "1" << 1;
        QTest::newRow("highest port") << "relay" << "65535" << 65535;
        QTest::newRow("above the range") << "relay" << "65536" << 0;
        // Cut down to 16 bits, 99999 would become 34463, a port that looks valid. The range has to
        // be checked on the full number, before it is narrowed to quint16.
        QTest::newRow("five nines") << "relay" << "99999" << 0;
        QTest::newRow("zero") << "relay" << "0" << 0;
        QTest::newRow("empty port") << "relay" << "" << 0;
        QTest::newRow("empty host") << "" << "1444" << 0;
        QTest::newRow("host of blanks") << "  " << "1444" << 0;
    }

    void proxyFields()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(int, stored);

        // "before" and 7 differ from the host and port of every row, so no row can pass merely by
        // matching what is stored.
        QWOLProxy proxy(4, 1700000000, "before", 7);
        WOLProxyDialog dialog(&proxy);
        child<QLineEdit>(&dialog, "wolProxyHostLineEdit")->setText(host);
        auto* portField = child<QLineEdit>(&dialog, "wolProxyPortLineEdit");
        // The stored 7 has to go first: typing 1444 in front of it would give 14447.
        portField->clear();
        type(portField, port);

        QPushButton* ok = okButton(&dialog, "wolProxyButtonBox");
        QCOMPARE(ok->isEnabled(), stored != 0);
        // The label colour follows the port alone. In the rows without a usable host, port 1444 is
        // fine, so OK is off while the port label shows no error. The text is read back from the
        // field, as that is what the dialog judges.
        const bool portRefused = WOLProxyDialog::portFromText(portField->text()) == 0;
        QCOMPARE(veltrano::gui::showsErrorColour(child<QLabel>(&dialog, "wolProxyPortLabel")->styleSheet()), portRefused);

        okButton(&dialog, "wolProxyButtonBox")->click();
        if (stored != 0) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(proxy, QWOLProxy(4, 1700000000, host.trimmed(), quint16(stored)));
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(proxy, QWOLProxy(4, 1700000000, "before", 7));
        }
    }

    // A new proxy without a port starts with the default; a stored one
    // shows what is stored, and an empty host or port 0 left as it came
    // passes and goes back unchanged.
    void proxyWithoutPortOrHost_data()
    {
        QTest::addColumn<QWOLProxy>("proxy");
        QTest::addColumn<QString>("shownPort");
        QTest::addColumn<bool>("okOn");
        // What the proxy holds after the click on OK. Where OK is off this equals the input, since
        // nothing may be written.
        QTest::addColumn<QWOLProxy>("afterOk");
        // Id 0 together with time stamp 0 makes a proxy new, and only then is port 0 replaced by
        // 1444, both in the field and in the result.
        QTest::newRow("new, no port") << QWOLProxy(0, 0, "relay", 0) << "1444" << true
                                      << QWOLProxy(0, 0, "relay", 1444);
        QTest::newRow("new, no host") << QWOLProxy(0, 0, "", 1444) << "1444" << false
                                      << QWOLProxy(0, 0, "", 1444);
        // The id alone is enough to count as stored: the time stamp is 0, yet port 0 is shown and
        // kept instead of the default.
        QTest::newRow("stored port 0") << QWOLProxy(1, 0, "relay", 0) << "0" << true
                                       << QWOLProxy(1, 0, "relay", 0);
        // The time stamp alone is enough as well, here with id 0, so the empty host passes.
        QTest::newRow("stored empty host") << QWOLProxy(0, 1700000000, "", 9) << "9" << true
                                           << QWOLProxy(0, 1700000000, "", 9);
        QTest::newRow("stored blank host, port 0") << QWOLProxy(3, 1700000000, "  ", 0) << "0" << true
                                                   << QWOLProxy(3, 1700000000, "  ", 0);
    }

    void proxyWithoutPortOrHost()
    {
        QFETCH(QWOLProxy, proxy);
        QFETCH(QString, shownPort);
        QFETCH(bool, okOn);
        QFETCH(QWOLProxy, afterOk);
        WOLProxyDialog dialog(&proxy);
        QCOMPARE(child<QLineEdit>(&dialog, "wolProxyPortLineEdit")->text(), shownPort);
        QPushButton* ok = okButton(&dialog, "wolProxyButtonBox");
        QCOMPARE(ok->isEnabled(), okOn);
        okButton(&dialog, "wolProxyButtonBox")->click();
        QCOMPARE(dialog.result(), okOn ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(proxy, afterOk);
    }

    // What is typed is checked: a stored port 0 or empty host, once edited,
    // must be valid again.
    void proxyEditedAwayFromStoredIsChecked()
    {
        QWOLProxy proxy(3, 1700000000, "", 0);
        WOLProxyDialog dialog(&proxy);
        QPushButton* ok = okButton(&dialog, "wolProxyButtonBox");
        auto* port = child<QLineEdit>(&dialog, "wolProxyPortLineEdit");
        // "00" is the same number as the stored 0 but not the same text as the "0" shown, so it
        // counts as an edit and is refused.
        port->setText(QStringLiteral("00"));
        QVERIFY(!ok->isEnabled());
        port->setText(QStringLiteral("9"));
        QVERIFY(ok->isEnabled());
        auto* host = child<QLineEdit>(&dialog, "wolProxyHostLineEdit");
        host->setText(QStringLiteral("relay"));
        // A single blank is refused although trimming it would give the stored empty host: the
        // comparison takes the text as it stands. Only the really empty text set next passes
        // again.
        host->setText(QStringLiteral(" "));
        QVERIFY(!ok->isEnabled());
        host->setText(QString());
        QVERIFY(ok->isEnabled());
        okButton(&dialog, "wolProxyButtonBox")->click();
        // The new port is taken over while the empty host stays, so one edited field does not
        // force the other to become valid.
        QCOMPARE(proxy, QWOLProxy(3, 1700000000, "", 9));
    }

    // ---- the list --------------------------------------------------------------

    void listOkOnlyWhenModified()
    {
        // The dialog edits this very list and the proxies behind its pointers, which is why the
        // test can follow each step in the local variable while the dialog is still open.
        QList<QWOLProxyPtr> proxies = loadedProxies();
        WOLProxiesDialog dialog(proxies);
        QPushButton* ok = okButton(&dialog, "wolProxiesButtonBox");
        auto* table = child<QTableView>(&dialog, "rdgwWOLProxiesTableView");
        // Off with its reason in the red line and OK's tool tip.
        QVERIFY(!ok->isEnabled());
        auto* reason = child<QLabel>(&dialog, "refusalLabel");
        // The dialog is not shown in this test, so isVisible() would be false either way;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(!reason->isHidden());
        QVERIFY(reason->text().startsWith(QStringLiteral("Nothing to take over yet")));
        QCOMPARE(ok->toolTip(), reason->text());

        // Edit confirmed without a change: nothing is marked.
        windowtest::onNextDialog([](QDialog* d) { okButton(d, "wolProxyButtonBox")->click(); });
        doubleClickRow(table, 0);
        QVERIFY(!ok->isEnabled());
        // The time stamp doubles as the state of a proxy in the list: the loaded value means
        // unchanged, 0 new or edited, -1 deleted.
        QCOMPARE(proxies.at(0)->lastUpdated(), qint64(1700000000));

        // Add cancelled: dropped.
        windowtest::onNextDialog([](QDialog* d) { d->reject(); });
        child<QPushButton>(&dialog, "rdgwWOLProxiesFrameAddButton")->click();
        QCOMPARE(proxies.size(), 2);
        QVERIFY(!ok->isEnabled());

        // Add confirmed: appended as new with the default port.
        windowtest::onNextDialog([](QDialog* d) {
            child<QLineEdit>(d, "wolProxyHostLineEdit")->setText("relay-c");
            okButton(d, "wolProxyButtonBox")->click();
        });
        child<QPushButton>(&dialog, "rdgwWOLProxiesFrameAddButton")->click();
        QCOMPARE(proxies.size(), 3);
        // Id 0 and time stamp 0 mark the proxy as new. The callback filled in only the host, so
        // 1444 is the default the dialog put there.
        QCOMPARE(*proxies.at(2), QWOLProxy(0, 0, "relay-c", 1444));
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(table->model()->index(2, 0).data().toString(), QStringLiteral("relay-c"));
        QVERIFY(ok->isEnabled());
        QVERIFY(reason->isHidden() && ok->toolTip().isEmpty());

        // Deleting the new proxy hides it; the list stays modified.
        table->setCurrentIndex(table->model()->index(2, 0));
        QTest::keyClick(table, Qt::Key_Delete);
        // Deleting only marks: the list keeps three proxies, the last with time stamp -1, while
        // the table shows two. From then on a table row need not have the same index in the list.
        QCOMPARE(proxies.size(), 3);
        QCOMPARE(proxies.at(2)->lastUpdated(), qint64(-1));
        QCOMPARE(table->model()->rowCount(), 2);
        QVERIFY(ok->isEnabled());

        // Cancel reports it; the edits stay in the list that was handed in.
        child<QDialogButtonBox>(&dialog, "wolProxiesButtonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(proxies.size(), 3);
    }

    // Both rows selected, the second by Ctrl+click: Delete marks both, and
    // leaves nothing selected.
    void listDeleteTakesEverySelectedProxy()
    {
        QList<QWOLProxyPtr> proxies = loadedProxies();
        QCOMPARE(proxies.size(), 2);
        WOLProxiesDialog dialog(proxies);
        auto* table = child<QTableView>(&dialog, "rdgwWOLProxiesTableView");
        auto* deleteButton = child<QPushButton>(&dialog, "rdgwWOLProxiesFrameDeleteButton");
        QItemSelectionModel* selection = table->selectionModel();
        // ClearAndSelect and then Toggle repeat what a click and a Ctrl+click do. Using
        // ClearAndSelect for the second row too would drop the first from the selection.
        selection->setCurrentIndex(table->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->setCurrentIndex(table->model()->index(1, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        QVERIFY(deleteButton->isEnabled());
        deleteButton->click();
        QCOMPARE(proxies.at(0)->lastUpdated(), qint64(-1));
        // Once the first proxy is gone from the table, the second moves from row 1 to row 0. Both
        // marks show that deleting several rows does not lose one to that shift.
        QCOMPARE(proxies.at(1)->lastUpdated(), qint64(-1));
        QCOMPARE(table->model()->rowCount(), 0);
        QVERIFY(!table->selectionModel()->hasSelection());
        QVERIFY(!deleteButton->isEnabled());
        QVERIFY(okButton(&dialog, "wolProxiesButtonBox")->isEnabled());
    }

    void listEditMarksTheProxy()
    {
        QList<QWOLProxyPtr> proxies = loadedProxies();
        WOLProxiesDialog dialog(proxies);
        auto* table = child<QTableView>(&dialog, "rdgwWOLProxiesTableView");

        windowtest::onNextDialog([](QDialog* d) {
            auto* port = child<QLineEdit>(d, "wolProxyPortLineEdit");
            port->setText("9000");
            okButton(d, "wolProxyButtonBox")->click();
        });
        doubleClickRow(table, 1);
        // An edit keeps id 2 but sets the time stamp from 1700000000 to 0, which marks the proxy
        // as changed. The table shows the new port without being reloaded by the test.
        QCOMPARE(*proxies.at(1), QWOLProxy(2, 0, "relay-b", 9000));
        QCOMPARE(table->model()->index(1, 1).data().toInt(), 9000);
        QVERIFY(okButton(&dialog, "wolProxiesButtonBox")->isEnabled());

        // Nothing behind the current index: delete and edit do nothing.
        table->setCurrentIndex(QModelIndex());
        QVERIFY(!child<QPushButton>(&dialog, "rdgwWOLProxiesFrameDeleteButton")->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, "rdgwWOLProxiesFrameEditButton")->isEnabled());
        // Both keys reach the table directly, past the disabled buttons, so the key handling needs
        // its own check for a missing current row. No callback is waiting for a dialog at this
        // point.
        QTest::keyClick(table, Qt::Key_Delete);
        QTest::keyClick(table, Qt::Key_Return);
        // A delete that fell back to the first row would have set this to -1.
        QCOMPARE(proxies.at(0)->lastUpdated(), qint64(1700000000));

        okButton(&dialog, "wolProxiesButtonBox")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A stored proxy without an id (as a server may store it) edited once
    // has neither an id nor a time stamp: opened again and closed with OK
    // untouched, what it holds that the checks would refuse (an empty host,
    // port 0) passes and stays.
    void listProxyEditedTwiceKeepsWhatItHolds_data()
    {
        QTest::addColumn<QWOLProxy>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QWOLProxy>("edited");
        // The first edit turns (0, 1700000000) into (0, 0), the same id and time stamp as a new
        // proxy. The second opening must still let the empty host pass, where a new proxy would
        // have OK off.
        QTest::newRow("empty host, port typed")
            << QWOLProxy(0, 1700000000, "", 0) << "wolProxyPortLineEdit" << "9" << QWOLProxy(0, 0, "", 9);
        // Here the danger is the default port: treated as new, the proxy would come back from the
        // second opening with 1444 instead of 0.
        QTest::newRow("port 0, host typed") << QWOLProxy(0, 1700000000, "relay-a", 0) << "wolProxyHostLineEdit"
                                            << "relay-b" << QWOLProxy(0, 0, "relay-b", 0);
    }

    void listProxyEditedTwiceKeepsWhatItHolds()
    {
        QFETCH(QWOLProxy, stored);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QWOLProxy, edited);
        QList<QWOLProxyPtr> proxies{QWOLProxyPtr::create(stored)};
        WOLProxiesDialog dialog(proxies);
        auto* table = child<QTableView>(&dialog, "rdgwWOLProxiesTableView");
        windowtest::onNextDialog([field, typed](QDialog* d) {
            child<QLineEdit>(d, field.toLatin1().constData())->setText(typed);
            okButton(d, "wolProxyButtonBox")->click();
        });
        doubleClickRow(table, 0);
        QCOMPARE(*proxies.at(0), edited);

        // Starts as false, so the test also fails if the second double click opens no dialog at
        // all.
        bool okOn = false;
        // Closes the dialog in either case: were OK off, a click on it would do nothing and the
        // dialog would stay open, so it is rejected and the check after the double click reports
        // the failure.
        windowtest::onNextDialog([&okOn](QDialog* d) {
            okOn = okButton(d, "wolProxyButtonBox")->isEnabled();
            if (okOn)
                okButton(d, "wolProxyButtonBox")->click();
            else
                d->reject();
        });
        doubleClickRow(table, 0);
        QVERIFY(okOn);
        QCOMPARE(*proxies.at(0), edited);
    }
};

// Supplies main() with the QApplication the widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WolDialogsTest)
#include "tst_woldialogs.moc"
