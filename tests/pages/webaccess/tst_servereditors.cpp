// The remote desktop server and RD Gateway server editors on their own: the
// address round trip (bare hosts, ports, the default port left out, IPv6
// literals bare and bracketed, an unedited address kept as loaded), the
// alternate address that follows the primary one, the checks that keep the
// dialog open, and the gateway options.

#include "gatewayservereditdialog.h"
#include "terminalservereditdialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "WindowTestSupport.h"
#include "statuscolours.h"
#include "webaccess/QServerData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::gui::rdwebaccess::GatewayServerEditDialog;
using veltrano::gui::rdwebaccess::TerminalServerEditDialog;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Looks a widget up by its object name anywhere below the dialog. findChild also gives null when
// the name fits but the type does not. qFatal then ends the whole test program, so callers use the
// result without a null check, and a widget renamed in a dialog stops the run with the missing
// name.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

QLineEdit* edit(QWidget* dialog, const char* name)
{
    return child<QLineEdit>(dialog, name);
}

// Tells whether the label's text has exactly the Error tone worked out from the application's
// current palette, not whether it looks reddish. A test that changes the application palette
// changes the colour compared against, too.
bool isRed(QWidget* dialog, const char* label)
{
    const QColor text = child<QLabel>(dialog, label)->palette().color(QPalette::Active, QPalette::WindowText);
    return text == veltrano::gui::statusColour(veltrano::gui::StatusTone::Error, QApplication::palette());
}

// Null stands for "leave the field as loaded".
void type(QLineEdit* field, const QString& text)
{
    // isNull, not isEmpty: the rows that clear a port pass "", which is empty but not null and has
    // to reach the field. With isEmpty the old port 3390 would stay and be saved again.
    if (!text.isNull())
        field->setText(text);
}

} // namespace

// Each test fills a data object, hands its address to an editor, works the editor's widgets by
// object name and reads the outcome back from the same data object. The dialogs are not run with
// exec(); result() and the stored values tell whether Save was taken. Two things are shared
// between the slots: the application palette and the AppContextQuorvaneAdmin instance, and a test
// that changes either one resets it before it ends.
class ServerEditorsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot ahead of the others, so the settings are isolated before the first
    // editor is built.
    void initTestCase() { windowtest::isolateSettings(); }

    // Qt Test calls this to get the rows for addressRoundTrip. The columns follow the path of an
    // address: as stored, as split into the host and port fields, as typed over, as saved. Values
    // are streamed in column order, and their types have to match the columns.
    void addressRoundTrip_data()
    {
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownHost");
        QTest::addColumn<QString>("shownPort");
        QTest::addColumn<QString>("typedHost");
        QTest::addColumn<QString>("typedPort");
        QTest::addColumn<QString>("saved");

        // Default-constructed and therefore null, which type() takes as "do not touch the field".
        const QString asLoaded;
        QTest::newRow("bare host") << false << "rdsh01" << "rdsh01" << "3389" << asLoaded << asLoaded << "rdsh01";
        QTest::newRow("host:port") << false << "rdsh01:3390" << "rdsh01" << "3390" << asLoaded << asLoaded
                                   << "rdsh01:3390";
        // A stored address without a port shows the default 3389; a port that differs from it is
        // appended on saving.
        QTest::newRow("new port") << false << "rdsh01" << "rdsh01" << "3389" << asLoaded << "4000" << "rdsh01:4000";
        QTest::newRow("3389 typed is dropped")
            << false << "rdsh01:3390" << "rdsh01" << "3390" << asLoaded << "3389" << "rdsh01";
        // The port is compared as a number, not as text: "03389" is 3389, hence the default, and
        // is left out.
        QTest::newRow("leading zeros of 3389") << false << "rdsh01:3390" << "rdsh01" << "3390" << asLoaded << "03389"
                                               << "rdsh01";
        // An emptied port field means the default port and is no error: "rdsh01:3390" becomes
        // "rdsh01".
        QTest::newRow("cleared port") << false << "rdsh01:3390" << "rdsh01" << "3390" << asLoaded << "" << "rdsh01";
        // Put together anew from its fields, this address would lose its ":3389". The row makes
        // sure that opening and saving alone does not rewrite what is stored.
        QTest::newRow("unedited text kept")
            << false << "rdsh01:3389" << "rdsh01" << "3389" << asLoaded << asLoaded << "rdsh01:3389";
        // Counterpart of the row above: once the host is edited the address is composed anew, and
        // the explicit default port goes.
        QTest::newRow("edited host of explicit default")
            << false << "rdsh01:3389" << "rdsh01" << "3389" << "rdsh02" << asLoaded << "rdsh02";
        QTest::newRow("ipv6 bare") << false << "fe80::10" << "fe80::10" << "3389" << asLoaded << asLoaded
                                   << "fe80::10";
        // Brackets are needed as soon as a port follows an IPv6 literal. Without them
        // "fe80::10:3390" would itself read as an IPv6 address, with 3390 as its last group.
        QTest::newRow("ipv6 bare with new port")
            << false << "fe80::10" << "fe80::10" << "3389" << asLoaded << "3390" << "[fe80::10]:3390";
        QTest::newRow("ipv6 bracketed with port")
            << false << "[fe80::10]:3390" << "fe80::10" << "3390" << asLoaded << asLoaded << "[fe80::10]:3390";
        // The brackets go together with the port, since a bare literal is unambiguous on its own.
        QTest::newRow("ipv6 bracketed to default port")
            << false << "[fe80::10]:3390" << "fe80::10" << "3390" << asLoaded << "3389" << "fe80::10";
        // The field shows the literal without brackets, yet the untouched address is saved with
        // them. Composed from the fields it would come out bare, as in the row above.
        QTest::newRow("ipv6 bracketed without port")
            << false << "[2001:db8::5]" << "2001:db8::5" << "3389" << asLoaded << asLoaded << "[2001:db8::5]";
        QTest::newRow("ipv6 typed with port")
            << false << "rdsh01" << "rdsh01" << "3389" << "2001:db8::7" << "40001" << "[2001:db8::7]:40001";

        // Blanks around the host are trimmed before the port is joined on; otherwise one would end
        // up between "rdsh05" and ":3390".
        QTest::newRow("blanks around a host")
            << false << "rdsh01" << "rdsh01" << "3389" << " rdsh05 " << "3390" << "rdsh05:3390";
        // Typed brackets and the blanks inside them are both taken off, and the brackets are added
        // again for the port. This gives "[fe80::1]:3390", not a doubled pair.
        QTest::newRow("ipv6 typed in brackets with blanks")
            << false << "rdsh01" << "rdsh01" << "3389" << "[ fe80::1 ]" << "3390" << "[fe80::1]:3390";
        // From here on the same rules for the gateway editor, whose default port is 443 in place
        // of 3389.
        QTest::newRow("gateway bare host") << true << "gw.example.org" << "gw.example.org" << "443" << asLoaded
                                           << asLoaded << "gw.example.org";
        QTest::newRow("gateway 8443") << true << "gw.example.org" << "gw.example.org" << "443" << asLoaded << "8443"
                                      << "gw.example.org:8443";
        // For a gateway 443 is the port left out. The terminal server editor treats 443 as an
        // ordinary port, see alternateAddress.
        QTest::newRow("gateway 443 typed is dropped")
            << true << "gw.example.org:8443" << "gw.example.org" << "8443" << asLoaded << "443" << "gw.example.org";
        QTest::newRow("gateway cleared port")
            << true << "gw.example.org:8443" << "gw.example.org" << "8443" << asLoaded << "" << "gw.example.org";
        QTest::newRow("gateway ipv6 bare") << true << "2001:db8::1" << "2001:db8::1" << "443" << asLoaded << asLoaded
                                           << "2001:db8::1";
        QTest::newRow("gateway ipv6 with port")
            << true << "[2001:db8::1]:8443" << "2001:db8::1" << "8443" << asLoaded << "9443" << "[2001:db8::1]:9443";
        QTest::newRow("gateway blanks around ipv6")
            << true << "gw.example.org" << "gw.example.org" << "443" << " fe80::1 " << "8443" << "[fe80::1]:8443";
    }

    // Three bad hosts for each of the two editors, six rows in all. The editor's name in the row
    // title keeps the titles distinct.
    void hostRefused_data()
    {
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("reason");

        for (const bool gateway : {false, true}) {
            const char* editor = gateway ? "gateway" : "terminal";
            // The host field does not split off a port: a text with a colon has to be an IPv6
            // address, and a port belongs in the port field. "host:1" is therefore refused, not
            // read as host and port 1.
            QTest::addRow("%s: colon in a name", editor) << gateway << "host:1" << "is not an IPv6 address";
            // The break sits inside the text, so trimming the ends does not remove it. What
            // follows it has the name:type:value form of a line in an .rdp file.
            QTest::addRow("%s: line break", editor) << gateway << "rdsh01\r\nusername:s:x" << "control characters";
            // Nothing is left after trimming, so the reason is the one for a missing address.
            QTest::addRow("%s: blanks only", editor) << gateway << "  " << "enter the server's name or address";
        }
    }

    // Enters a bad host, checks that the editor stays open with a reason and leaves the data
    // alone, then corrects the host in the same dialog and saves. Both data objects are filled for
    // each row, although the dialog gets just one of them, so the checks on the stored hosts hold
    // for either editor.
    void hostRefused()
    {
        QFETCH(bool, gateway);
        QFETCH(QString, host);
        QFETCH(QString, reason);

        QTerminalServerData terminal;
        terminal.setTitle(QStringLiteral("Server"));
        terminal.setHostname(QStringLiteral("rdsh01"));
        QGatewayServerData gatewayServer;
        gatewayServer.setTitle(QStringLiteral("Gateway"));
        gatewayServer.setHostname(QStringLiteral("gw.example.org"));
        // Declared after the data objects, so it is destroyed before them; the dialog is built on
        // a pointer to one of them.
        std::unique_ptr<QDialog> dialog;
        if (gateway)
            dialog = std::make_unique<GatewayServerEditDialog>(&gatewayServer);
        else
            dialog = std::make_unique<TerminalServerEditDialog>(&terminal);
        // isVisible() further down is true only if the dialog itself is on screen. The tests that
        // ask isHidden() do without show().
        dialog->show();

        edit(dialog.get(), "hostEdit")->setText(host);
        // A valid port that is neither editor's default, so the host alone can be the cause of the
        // refusal.
        edit(dialog.get(), "portEdit")->setText(QStringLiteral("3390"));
        child<QPushButton>(dialog.get(), "saveButton")->click();
        // Rejected is 0, the value result() has from the start. The check therefore means that
        // nothing has accepted the dialog so far, also if Save was disabled and click() did
        // nothing.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(isRed(dialog.get(), "hostLabel"));
        auto* refusal = child<QLabel>(dialog.get(), "refusalLabel");
        QVERIFY(refusal->isVisible());
        // Both editors open the reason with the same field name, "Server", even for a gateway.
        QVERIFY2(refusal->text().startsWith(QStringLiteral("Server: ")), qPrintable(refusal->text()));
        QVERIFY2(refusal->text().contains(reason), qPrintable(refusal->text()));
        // The typed text must not reach the data object before a save is accepted.
        QCOMPARE(terminal.hostname(), QStringLiteral("rdsh01"));
        QCOMPARE(gatewayServer.hostname(), QStringLiteral("gw.example.org"));

        // A valid address clears the reason and saves.
        edit(dialog.get(), "hostEdit")->setText(QStringLiteral("rdsh09"));
        child<QPushButton>(dialog.get(), "saveButton")->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // isHidden, not !isVisible: accepting closes the dialog, which makes each child invisible
        // anyway. isHidden asks whether the label itself was hidden.
        QVERIFY(refusal->isHidden());
    }

    // Opens the stored address, compares the two fields, types over them where the row says so,
    // saves and compares what was written back.
    void addressRoundTrip()
    {
        QFETCH(bool, gateway);
        QFETCH(QString, stored);
        QFETCH(QString, shownHost);
        QFETCH(QString, shownPort);
        QFETCH(QString, typedHost);
        QFETCH(QString, typedPort);
        QFETCH(QString, saved);

        QTerminalServerData terminal;
        terminal.setTitle(QStringLiteral("Server"));
        terminal.setHostname(stored);
        // The same text as the primary address, so there is no separate alternate one. An edit of
        // the primary fields then has to reach both stored values.
        terminal.setAlternateHostname(stored);
        QGatewayServerData gatewayServer;
        gatewayServer.setTitle(QStringLiteral("Gateway"));
        gatewayServer.setHostname(stored);

        std::unique_ptr<QDialog> dialog;
        if (gateway)
            dialog = std::make_unique<GatewayServerEditDialog>(&gatewayServer);
        else
            dialog = std::make_unique<TerminalServerEditDialog>(&terminal);

        // Compared before anything is typed, so this checks how the stored address was split.
        QCOMPARE(edit(dialog.get(), "hostEdit")->text(), shownHost);
        QCOMPARE(edit(dialog.get(), "portEdit")->text(), shownPort);
        type(edit(dialog.get(), "hostEdit"), typedHost);
        type(edit(dialog.get(), "portEdit"), typedPort);
        child<QPushButton>(dialog.get(), "saveButton")->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));

        if (gateway) {
            QCOMPARE(gatewayServer.hostname(), saved);
        } else {
            QCOMPARE(terminal.hostname(), saved);
            // Without a separate alternate address the primary one is stored twice.
            QCOMPARE(terminal.alternateHostname(), saved);
        }
    }

    void newTerminalServerNeedsNameAndHost()
    {
        // As the tab's Add gives it: no id and no server's marker yet.
        QTerminalServerData server;
        TerminalServerEditDialog dialog(&server);
        QCOMPARE(edit(&dialog, "portEdit")->text(), QStringLiteral("3389"));
        QVERIFY(!child<QCheckBox>(&dialog, "alternateAdvancedCheckBox")->isChecked());
        QVERIFY(child<QGroupBox>(&dialog, "alternateAddressGroupBox")->isHidden());
        // The reasons stand from the opening on, and Save waits for them.
        auto* save = child<QPushButton>(&dialog, "saveButton");
        // click() has no effect on a disabled button, so the reason has to be readable without
        // pressing Save, in its tool tip.
        QVERIFY(!save->isEnabled());
        QVERIFY2(save->toolTip().contains(QStringLiteral("Name: enter a name.")), qPrintable(save->toolTip()));
        QVERIFY(isRed(&dialog, "nameLabel"));

        // One above 65535, the highest port number.
        edit(&dialog, "portEdit")->setText(QStringLiteral("65536"));
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(isRed(&dialog, "hostLabel"));
        QVERIFY(isRed(&dialog, "nameLabel"));
        QVERIFY(isRed(&dialog, "portLabel"));
        // Compares equal to an empty host as well, since QString's comparison does not tell null
        // from empty.
        QCOMPARE(server.hostname(), QString());

        // Name and host are put right here, which leaves the port as the one field still refused.
        // The name's mark has to go even though the entry as a whole cannot be saved yet.
        edit(&dialog, "portEdit")->setText(QStringLiteral("12a"));
        edit(&dialog, "nameEdit")->setText(QStringLiteral(" RDSH 03 "));
        edit(&dialog, "hostEdit")->setText(QStringLiteral("rdsh03"));
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(isRed(&dialog, "portLabel"));
        QVERIFY(!isRed(&dialog, "nameLabel"));

        edit(&dialog, "portEdit")->setText(QStringLiteral("3390"));
        // Checked before the click: correcting the last bad field is enough to enable Save and to
        // empty its tool tip.
        QVERIFY(save->isEnabled() && save->toolTip().isEmpty());
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The blanks around a name are kept as typed, unlike those around a host.
        QCOMPARE(server.title(), QStringLiteral(" RDSH 03 "));
        QCOMPARE(server.hostname(), QStringLiteral("rdsh03:3390"));
        // The editor makes up neither an id nor a change marker: after saving, the entry still has
        // no id and a lastUpdated of 0.
        QCOMPARE(server.id(), QString());
        QCOMPARE(server.lastUpdated(), qint64(0));
    }

    void markedLabelsReadOnADarkWindow()
    {
        // A label marked and then cleared takes the window's text colour
        // again, never black on a dark window.
        const QPalette before = QApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        dark.setColor(QPalette::WindowText, Qt::white);
        // Set before the dialog is built, so its labels start out with the white text.
        QApplication::setPalette(dark);

        QTerminalServerData server;
        TerminalServerEditDialog dialog(&server);
        auto* name = child<QLabel>(&dialog, "nameLabel");
        child<QPushButton>(&dialog, "saveButton")->click();
        const QColor marked = name->palette().color(QPalette::Active, QPalette::WindowText);
        // Numbers in place of isRed(), which compares with the same colour function and would pass
        // for a shade too dark to read. Pure red (255, 0, 0) has a lightness of 127 and fails
        // here; a light red such as (255, 100, 100) has 177 and passes.
        QVERIFY(marked.red() > 200 && marked.lightness() > 150);
        edit(&dialog, "nameEdit")->setText(QStringLiteral("RDSH 03"));
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(name->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
        // The slots share one process, and isRed() in the later ones reads the application
        // palette.
        QApplication::setPalette(before);
    }

    // Takes one server through the stages of an alternate address of its own: loaded, refused,
    // given up for the primary one, taken up again and saved with another port.
    void alternateAddress()
    {
        QTerminalServerData server;
        server.setTitle(QStringLiteral("RDSH 02"));
        server.setHostname(QStringLiteral("rdsh02.example.org:3390"));
        server.setAlternateHostname(QStringLiteral("rdsh02.intern:443"));
        {
            // The stored alternate address differs from the primary one, which is why the box
            // opens checked and the group is shown. The inner block ends this dialog before a
            // second one is built on the same server.
            TerminalServerEditDialog dialog(&server);
            auto* box = child<QCheckBox>(&dialog, "alternateAdvancedCheckBox");
            QVERIFY(box->isChecked());
            QVERIFY(!child<QGroupBox>(&dialog, "alternateAddressGroupBox")->isHidden());
            QCOMPARE(edit(&dialog, "alternateHostEdit")->text(), QStringLiteral("rdsh02.intern"));
            QCOMPARE(edit(&dialog, "alternatePortEdit")->text(), QStringLiteral("443"));

            // A separate alternate address is checked like the primary one.
            edit(&dialog, "alternateHostEdit")->setText(QStringLiteral("  "));
            child<QPushButton>(&dialog, "saveButton")->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(isRed(&dialog, "alternateHostLabel"));

            // Unchecking follows the primary address again; checking anew
            // pre-fills from it.
            box->setChecked(false);
            QVERIFY(child<QGroupBox>(&dialog, "alternateAddressGroupBox")->isHidden());
            // Edited while the box is off, so the pre-fill below has to come from the primary
            // fields as they read now, 3391, not from the stored 3390 or the old alternate
            // address.
            edit(&dialog, "portEdit")->setText(QStringLiteral("3391"));
            box->setChecked(true);
            QCOMPARE(edit(&dialog, "alternateHostEdit")->text(), QStringLiteral("rdsh02.example.org"));
            QCOMPARE(edit(&dialog, "alternatePortEdit")->text(), QStringLiteral("3391"));
            // The default port is left out for each address by itself: the primary one is saved as
            // "rdsh02.example.org:3391", the alternate one without a port.
            edit(&dialog, "alternatePortEdit")->setText(QStringLiteral("3389"));
            child<QPushButton>(&dialog, "saveButton")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(server.hostname(), QStringLiteral("rdsh02.example.org:3391"));
        QCOMPARE(server.alternateHostname(), QStringLiteral("rdsh02.example.org"));

        // A separate address left as loaded comes back as it was.
        server.setAlternateHostname(QStringLiteral("[fe80::2]:3389"));
        TerminalServerEditDialog again(&server);
        child<QPushButton>(&again, "saveButton")->click();
        QCOMPARE(server.alternateHostname(), QStringLiteral("[fe80::2]:3389"));
    }

    void emptyAlternateAddress_data()
    {
        QTest::addColumn<QString>("typedPort");
        QTest::addColumn<QString>("alternate");
        // Saved unchanged, an entry without alternate address stays so; once
        // its address changes it carries the new one twice.
        QTest::newRow("unedited") << QString() << QString();
        QTest::newRow("port edited") << "3390" << "rdsh02:3390";
    }

    // The alternate address is left unset here, whereas addressRoundTrip stores it equal to the
    // primary one. Both mean that there is no separate address, but an unedited save must not turn
    // the first form into the second.
    void emptyAlternateAddress()
    {
        QFETCH(QString, typedPort);
        QFETCH(QString, alternate);
        QTerminalServerData server;
        server.setTitle(QStringLiteral("RDSH 02"));
        server.setHostname(QStringLiteral("rdsh02"));
        TerminalServerEditDialog dialog(&server);
        type(edit(&dialog, "portEdit"), typedPort);
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(server.alternateHostname(), alternate);
    }

    void cancelWritesNothing()
    {
        QTerminalServerData terminal;
        terminal.setHostname(QStringLiteral("rdsh01"));
        TerminalServerEditDialog dialog(&terminal);
        edit(&dialog, "nameEdit")->setText(QStringLiteral("changed"));
        edit(&dialog, "hostEdit")->setText(QStringLiteral("changed"));
        // result() would be Rejected without this click as well, so the weight lies on the stored
        // title and host below.
        child<QPushButton>(&dialog, "cancelButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(terminal.title(), QString());
        QCOMPARE(terminal.hostname(), QStringLiteral("rdsh01"));
    }

    // Each row gives the four stored numbers, what the editor shows for them, the id, a box to
    // click, and the four numbers expected after Save. The rule behind the rows: a stored entry
    // changes just where its box was clicked, a new one takes the values of its boxes.
    void gatewayOptions_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<int>("profileUsage");
        QTest::addColumn<int>("prompt");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("shownMethod");
        QTest::addColumn<bool>("bypassShown");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("toggle"); // a box to click before Save, or ""
        QTest::addColumn<int>("savedUsage");
        QTest::addColumn<int>("savedProfileUsage");
        QTest::addColumn<int>("savedPrompt");
        QTest::addColumn<int>("savedSource");

        // A new entry (no id yet) is written as its boxes read.
        QTest::newRow("new entry") << 0 << 0 << 0 << 4 << "Allow me to select later" << false << "" << ""
                                   << 1 << 1 << 0 << 4;
        // A stored entry saved untouched keeps every stored value, also those
        // the dialog has no control for.
        QTest::newRow("bypass, ask for password")
            << 2 << 1 << 1 << 0 << "Ask for password" << true << "g1" << "" << 2 << 1 << 1 << 0;
        QTest::newRow("smart card") << 1 << 1 << 0 << 1 << "Smart Card" << false << "g1" << "" << 1 << 1 << 0 << 1;
        // An unchecked bypass box stands for more than one stored value. Writing what it reads
        // would turn this 0 into 1, the value the "bypass unchecked" row expects after a click.
        QTest::newRow("no gateway kept") << 0 << 1 << 0 << 4 << "Allow me to select later" << false << "g1" << ""
                                         << 0 << 1 << 0 << 4;
        QTest::newRow("automatic detection kept") << 4 << 1 << 0 << 4 << "Allow me to select later" << false << "g1"
                                                  << "" << 4 << 1 << 0 << 4;
        // Usage 2 alone does not check the bypass box; the profile value has to be 1 as well. The
        // same usage with profile 1 shows the box checked in the first stored row.
        QTest::newRow("default profile kept") << 2 << 0 << 0 << 4 << "Allow me to select later" << false << "g1"
                                              << "" << 2 << 0 << 0 << 4;
        // Source 2 has no wording of its own in the list. The entry naming the number keeps the
        // stored value selected, so that saving does not replace it with another method.
        QTest::newRow("logged-on credentials kept")
            << 1 << 1 << 0 << 2 << "Keep the current setting (2)" << false << "g1" << "" << 1 << 1 << 0 << 2;
        QTest::newRow("prompt source kept")
            << 1 << 1 << 0 << 3 << "Keep the current setting (3)" << false << "g1" << "" << 1 << 1 << 0 << 3;
        // The box is checked for 1 and unchecked for anything else, so 2 looks like 0 and still
        // has to survive a save.
        QTest::newRow("unknown prompt kept") << 1 << 1 << 2 << 4 << "Allow me to select later" << false << "g1"
                                             << "" << 1 << 1 << 2 << 4;
        // A box the administrator clicks writes what it means.
        QTest::newRow("no gateway, bypass checked") << 0 << 0 << 0 << 4 << "Allow me to select later" << false
                                                    << "g1" << "bypassCheckBox" << 2 << 1 << 0 << 4;
        // Unchecking writes usage 1, not 0, and the profile value stays 1.
        QTest::newRow("bypass unchecked") << 2 << 1 << 0 << 4 << "Allow me to select later" << true << "g1"
                                          << "bypassCheckBox" << 1 << 1 << 0 << 4;
        // The stored 2 shows as unchecked, so one click checks the box and writes 1.
        QTest::newRow("unknown prompt checked") << 1 << 1 << 2 << 4 << "Allow me to select later" << false << "g1"
                                                << "promptcredentialonceCheckBox" << 1 << 1 << 1 << 4;
    }

    void gatewayOptions()
    {
        QFETCH(int, usage);
        QFETCH(int, profileUsage);
        QFETCH(int, prompt);
        QFETCH(int, source);
        QFETCH(QString, shownMethod);
        QFETCH(bool, bypassShown);
        QFETCH(QString, id);
        QFETCH(QString, toggle);
        QFETCH(int, savedUsage);
        QFETCH(int, savedProfileUsage);
        QFETCH(int, savedPrompt);
        QFETCH(int, savedSource);

        QGatewayServerData server;
        server.setId(id);
        server.setTitle(QStringLiteral("Gateway"));
        server.setHostname(QStringLiteral("gw.example.org"));
        // The rows carry int while the setters take qint16. The getters are turned back into int
        // below because QCOMPARE wants the same type on both sides.
        server.setGatewayusagemethod(static_cast<qint16>(usage));
        server.setGatewayprofileusagemethod(static_cast<qint16>(profileUsage));
        server.setPromptcredentialonce(static_cast<qint16>(prompt));
        server.setGatewaycredentialssource(static_cast<qint16>(source));

        GatewayServerEditDialog dialog(&server);
        QCOMPARE(child<QComboBox>(&dialog, "logonMethodeComboBox")->currentText(), shownMethod);
        QCOMPARE(child<QCheckBox>(&dialog, "bypassCheckBox")->isChecked(), bypassShown);
        QCOMPARE(child<QCheckBox>(&dialog, "promptcredentialonceCheckBox")->isChecked(), prompt == 1);
        // click() also emits clicked(), which setChecked() does not, so this is the closest to the
        // administrator's own click.
        if (!toggle.isEmpty())
            child<QCheckBox>(&dialog, qPrintable(toggle))->click();
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(server.gatewayusagemethod()), savedUsage);
        QCOMPARE(int(server.gatewayprofileusagemethod()), savedProfileUsage);
        QCOMPARE(int(server.promptcredentialonce()), savedPrompt);
        QCOMPARE(int(server.gatewaycredentialssource()), savedSource);
    }

    void storedGatewayWithoutIdKeepsItsOptions_data()
    {
        QTest::addColumn<bool>("editedBefore");
        QTest::newRow("with a server's marker") << false;
        // Marked changed (0) by a first edit, still listed in the feed.
        QTest::newRow("edited once before") << true;
    }

    // A server may store an entry without an id: with its name edited it
    // keeps every option the administrator left alone, also on a second
    // edit.
    void storedGatewayWithoutIdKeepsItsOptions()
    {
        QFETCH(bool, editedBefore);
        QGatewayServerData server;
        server.setTitle(QStringLiteral("Gateway"));
        server.setHostname(QStringLiteral("gw.example.org"));
        // With no id, a marker other than 0 is what sets a stored entry apart from a new one.
        server.setLastUpdated(1700000000);
        // Values that the boxes do not write. Were the entry taken for a new one, usage 4 and
        // profile 22864 would both be saved as 1.
        server.setGatewayusagemethod(4);
        server.setGatewayprofileusagemethod(22864);
        server.setPromptcredentialonce(2);
        server.setGatewaycredentialssource(2);
        AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
        if (editedBefore) {
            // Id and marker are cleared after the add, so the entry itself no longer shows that it
            // is stored. What is left to recognise it by is its place in the context's list.
            const auto listed = ctx->rdwaAddGatewayServer(server);
            listed->setId(QString());
            listed->setLastUpdated(0);
            // The editor works on a copy, so the listed entry stays as it was while the dialog is
            // open.
            server = *listed;
        }
        GatewayServerEditDialog dialog(&server);
        child<QLineEdit>(&dialog, "nameEdit")->setText(QStringLiteral("Renamed"));
        child<QPushButton>(&dialog, "saveButton")->click();
        // Stands before the checks because a failing QCOMPARE returns at once. Placed after them
        // it could be skipped, and the shared context would stay changed for the slots that
        // follow.
        ctx->setLoggedIn(false);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(server.title(), QStringLiteral("Renamed"));
        QCOMPARE(server.hostname(), QStringLiteral("gw.example.org"));
        QCOMPARE(int(server.gatewayusagemethod()), 4);
        QCOMPARE(int(server.gatewayprofileusagemethod()), 22864);
        QCOMPARE(int(server.promptcredentialonce()), 2);
        QCOMPARE(int(server.gatewaycredentialssource()), 2);
    }

    // The same for a remote desktop server stored without an id and a name:
    // on a second edit the stored empty name still passes.
    void editedTerminalServerWithoutIdKeepsItsName()
    {
        AppContextQuorvaneAdmin* ctx = AppContextQuorvaneAdmin::instance();
        QTerminalServerData terminal;
        // No title is set, so the entry is listed with an empty name.
        terminal.setHostname(QStringLiteral("rds01.lab.local"));
        const auto listed = ctx->rdwaAddTerminalServer(terminal);
        listed->setId(QString());
        listed->setLastUpdated(0);
        QTerminalServerData copy = *listed;
        TerminalServerEditDialog dialog(&copy);
        edit(&dialog, "hostEdit")->setText(QStringLiteral("rds02.lab.local"));
        // For a new entry an empty name keeps Save disabled, see
        // newTerminalServerNeedsNameAndHost. An enabled button here means the entry was recognised
        // as a stored one. The state is kept in a variable so that the context can be reset before
        // QVERIFY may return.
        const bool taken = child<QPushButton>(&dialog, "saveButton")->isEnabled();
        ctx->setLoggedIn(false);
        QVERIFY(taken);
    }

    void gatewayChecksAndHiddenWebClientGroup()
    {
        // Without a session the server reports no RD Web Client: the group is
        // hidden, and the stored value must survive a save.
        QGatewayServerData server;
        server.setIgnoredforrdwebclient(true);
        GatewayServerEditDialog dialog(&server);
        QVERIFY(child<QGroupBox>(&dialog, "rdWebClientConfigGroupBox")->isHidden());
        QCOMPARE(edit(&dialog, "portEdit")->text(), QStringLiteral("443"));

        // One below the lowest valid port, the other end of the range from the 65536 above. Name
        // and host are empty as well, and the three faults have to be marked together, not one at
        // a time.
        edit(&dialog, "portEdit")->setText(QStringLiteral("0"));
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(isRed(&dialog, "portLabel"));
        QVERIFY(isRed(&dialog, "hostLabel"));
        QVERIFY(isRed(&dialog, "nameLabel"));

        // Unlike 0, an empty port is accepted. After the save the field shows the default 443
        // again, while the stored host stays without a port.
        edit(&dialog, "portEdit")->setText(QString());
        edit(&dialog, "nameEdit")->setText(QStringLiteral("Gateway"));
        edit(&dialog, "hostEdit")->setText(QStringLiteral("gw.example.org"));
        child<QPushButton>(&dialog, "saveButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(edit(&dialog, "portEdit")->text(), QStringLiteral("443"));
        QCOMPARE(server.hostname(), QStringLiteral("gw.example.org"));
        QVERIFY(server.ignoredforrdwebclient());
    }
};

// Supplies main() with a QApplication and runs the slots. The class is declared in a .cpp file, so
// the moc output for its Q_OBJECT has to be included here.
QTEST_MAIN(ServerEditorsTest)
#include "tst_servereditors.moc"
