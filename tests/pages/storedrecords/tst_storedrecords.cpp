// Every editor dialog a page opens on a stored record, fed records as a
// server may store them: values its widgets have no option for, unknown
// bits, addresses not in normal form, texts with tabs or blanks, hosts the
// host check refuses, empty and absent fields. Closed with OK untouched, each
// keeps OK on and gives back a record equal to the stored one, so that the
// caller marks nothing changed. The hand-picked rows name a case each; the
// property runs every dialog on generated records (RecordGenerators.h).

#include "AppContextQuorvaneAdmin.h"
#include "RecordGenerators.h"
#include "RecordProperty.h"
#include "resourcemultiedit.h"
#include "acmeproviderdialog.h"
#include "authenticatoruserdialog.h"
#include "clientpolicydialog.h"
#include "countryselectdialog.h"
#include "customintegrationtokendialog.h"
#include "gatewayservereditdialog.h"
#include "iconselectordialog.h"
#include "ipaddressdialog.h"
#include "iporrangedialog.h"
#include "listeditdialog.h"
#include "localdevicesdialog.h"
#include "logonhoursdialog.h"
#include "qvumdomain.h"
#include "qvumgroup.h"
#include "qvumuser.h"
#include "remoteaudiodialog.h"
#include "resourceeditstdvaluedialog.h"
#include "resourceeditdialog.h"
#include "serverpolicyaddress.h"
#include "serverpolicydialog.h"
#include "stdvalueeditdialog.h"
#include "terminalservereditdialog.h"
#include "wolentrydialog.h"
#include "wolproxydialog.h"

#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
#include "gateway/QPolicies.h"
#include "security/QACMEProvider.h"
#include "security/QIPorRangeEntry.h"
#include "security/QLogonHours.h"
#include "security_types.h"
#include "server/QWOL.h"
#include "usermanagement/QUserDatabase.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"
#include "webclient/QCustomIntegrationToken.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace veltrano::data;
using namespace veltrano::data::rdwebaccess;
using namespace veltrano::data::security;
using veltrano::data::rdauthenticator::QAuthenticatorTokenList;
using veltrano::data::rdauthenticator::QAuthenticatorUser;
using veltrano::data::rdwebclient::QCustomIntegrationToken;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::management::QQVDomain;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVUser;

namespace {

// What became of one dialog closed with OK untouched.
struct Outcome {
    // iconSelectorProperty fills an Outcome by position, so the order of these fields is part of
    // their meaning: a field added or moved here must be followed there. Stays false when okOf
    // finds no button; okEnabled and accepted then stay false too.
    bool okFound = false;
    // False for a missing button as well as for a disabled one, so okFound has to be looked at
    // first to tell the two apart.
    bool okEnabled = false;
    // Taken from the dialog's result code after the click. It stays false when the click was not
    // made at all.
    bool accepted = false;
    // pressOk does not set this. The caller compares the records afterwards, through keeps or by
    // hand, and a case that forgets to do so fails because the default is false.
    bool same = false;
    QString boxes; // texts of message boxes that came up on OK
    QString reason; // why OK was off or refused, as the dialog says it
};

// The reason a dialog gives for a refused OK: the OK button's tool tip or
// the refusal line's text.
QString refusalOf(QDialog& dialog, QAbstractButton* ok)
{
    // Both sources are collected and joined with " / ", since a dialog may use either. `ok` may be
    // null when no button was found; the labels are still read then. An empty result means that
    // the dialog gave no reason in a place looked at here.
    QStringList texts;
    if (ok && !ok->toolTip().isEmpty())
        texts << ok->toolTip();
    // findChildren goes down through nested widgets, so a label inside a group box or a tab page
    // is found too. A label counts by its name and text alone; whether it is visible is not asked.
    for (auto* label : dialog.findChildren<QLabel*>()) {
        const QString name = label->objectName();
        // "rror" without its first letter matches both "errorLabel" and "nameError", as the
        // comparison is case-sensitive. A dialog whose refusal line has some other name leaves
        // `reason` empty, and acmeProviderProperty asserts that it is not.
        if ((name == QLatin1String("refusalLabel") || name.contains(QLatin1String("rror"))) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QLatin1String(" / "));
}

using Case = std::function<Outcome()>;

// The dialog's OK: the named button, else the OK of its button box.
QAbstractButton* okOf(QDialog& dialog, const char* name)
{
    // With a name given there is no falling back to a button box: a renamed button gives null and
    // the case fails with "no OK button" instead of pressing some other button.
    if (name)
        return dialog.findChild<QAbstractButton*>(QLatin1String(name));
    // Boxes without a standard OK button are passed over, so a dialog with several button boxes
    // still yields the first OK among them.
    for (auto* box : dialog.findChildren<QDialogButtonBox*>()) {
        if (QAbstractButton* ok = box->button(QDialogButtonBox::Ok))
            return ok;
    }
    return nullptr;
}

// Presses OK as it stands. A message box that comes up is noted and
// answered with its escape button, so that nothing waits for a hand; with
// `goOn`, a question is answered Yes instead and not noted (the resource
// editor asks before it stores a resource nobody may use, as it was stored).
Outcome pressOk(QDialog& dialog, const char* name = nullptr, bool goOn = false)
{
    // The dialog is neither shown nor executed by this helper; the click alone runs its OK
    // handler. The steps are: find the button, give up with the dialog's reason if it is off,
    // start the watch for message boxes, click, then read the result. The caller compares the
    // record after this returns.
    Outcome outcome;
    QAbstractButton* ok = okOf(dialog, name);
    outcome.okFound = ok != nullptr;
    outcome.okEnabled = ok && ok->isEnabled();
    // A disabled QAbstractButton ignores click(), so clicking would tell nothing. Returning here
    // leaves accepted false and keeps the reason the dialog shows in its untouched state.
    if (!outcome.okEnabled) {
        outcome.reason = refusalOf(dialog, ok);
        return outcome;
    }
    // A message box run with exec() blocks inside click() in an event loop of its own. The timer
    // fires in that loop, which is the one way to reach the box from here. It is declared after
    // `outcome`, which its slot refers to, and ends with this function.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&outcome, goOn]() {
        // The active modal widget is the topmost one, so with boxes stacked on each other the last
        // opened is answered first. A modal window that is no message box is left alone.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // With `goOn`, a box that has no Yes button still falls through to be noted and
            // closed, so a plain warning counts as a fault in those runs too.
            if (goOn && box->button(QMessageBox::Yes)) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            // Texts are appended, one per line, because closing one box may let the handler open
            // the next. fault() and the hand-picked test both treat a non-empty text as a failure,
            // even if the dialog closed in the end.
            outcome.boxes += box->text() + QLatin1Char('\n');
            box->reject();
        }
    });
    // The timer repeats every 20 ms and is no single shot, so a second box is answered like the
    // first. It has to run before the click, since click() does not return while a box is open.
    watch.start(20);
    ok->click();
    // A QDialog's result is Rejected until accept() sets it, so a handler that refuses and leaves
    // the dialog open reads as not accepted. The reason is then collected a second time, as the
    // refusal may have appeared on the click.
    outcome.accepted = dialog.result() == QDialog::Accepted;
    if (!outcome.accepted)
        outcome.reason = refusalOf(dialog, ok);
    return outcome;
}

// Completes an Outcome with the comparison. `after` is a reference, so a caller that passes its
// own edited object has it compared as it stands in this body, once pressOk has run. Both records
// must have the same type, as one template parameter stands for the two.
template <typename Record>
Outcome keeps(Outcome outcome, const Record& after, const Record& stored)
{
    outcome.same = after == stored;
    return outcome;
}

// Ids that the cache gives to the two servers added in initTestCase; empty before that. The cases
// and generators read them when they run and not when their rows are built, so no row holds an id
// from too early.
QString g_terminalServerId;
QString g_gatewayServerId;

// ---- records as a server may store them ---------------------------------------

QClientPolicy clientPolicy()
{
    QClientPolicy p;
    p.setUid(7);
    p.setPolicyName(QStringLiteral(" Staff\tnight "));
    p.setPolicyOrder(3);
    p.setEnabled(true);
    p.setMethodes(5); // an unknown bit beside the password
    p.setUserGroupMemebership({QStringLiteral("EXAMPLE\\Domain Users"), QStringLiteral("EXAMPLE\\Domain Users")});
    p.setClientComputerGroupMembership({QStringLiteral("192.0.2.10"), QStringLiteral("10.1.2.3/8"),
                                        QStringLiteral("10.0.0.1-10.0.0.20"), QStringLiteral("fd00::5")});
    p.setRedirection(7);
    // 0x4005 is bits 0, 2 and 14, or 16389, which still fits the signed 16-bit type that
    // customDevicesCase uses. Adding up the ticked boxes alone would lose a bit that no box stands
    // for.
    p.setCustomDeviceOptions(0x4005);
    p.setLastUpdated(1700000000);
    return p;
}

QServerPolicy serverPolicy()
{
    // The same idea for the server policy: a name ending in a tab, a host name with a blank and
    // one with a letter beyond ASCII, and a port list whose blanks, range and star must come back
    // character for character.
    QServerPolicy p;
    p.setUid(4);
    p.setPolicyName(QStringLiteral("Servers\t"));
    p.setPolicyDescription(QStringLiteral("  all\trdsh  "));
    p.setEnabled(false);
    p.setUserGroups({QStringLiteral("EXAMPLE\\Domain Users")});
    p.setComputerIps({QStringLiteral("rdsh 01"), QStringLiteral("rdsh01.büro.example"), QStringLiteral("fd00::5")});
    p.setPortList(QStringLiteral(" 3389 ,3390-3391,*"));
    p.setLastUpdated(1700000000);
    return p;
}

QTerminalServerData terminalServer()
{
    // The host is a name with a blank followed by a port with a leading zero. A dialog that split
    // the text and put it together again from the number would write "PC 01:3389" instead of "PC
    // 01:03389".
    QTerminalServerData s;
    s.setId(QStringLiteral("ts-7"));
    s.setTitle(QStringLiteral(" RDSH\t01 "));
    s.setHostname(QStringLiteral("PC 01:03389"));
    s.setAlternateHostname(QStringLiteral("rdsh01.łódź.example"));
    s.setLastUpdated(1700000000);
    return s;
}

QGatewayServerData gatewayServer()
{
    // Besides the port "0443", this record carries numbers meant to match no choice of the dialog.
    // A widget has to show something for them, and an untouched OK must not store what it shows in
    // place of the stored 9, -1, 5 and 77.
    QGatewayServerData s;
    s.setId(QStringLiteral("gw-7"));
    s.setTitle(QStringLiteral("Gateway\t"));
    s.setHostname(QStringLiteral("gw.büro.example:0443"));
    s.setGatewayusagemethod(9);
    s.setGatewayprofileusagemethod(-1);
    s.setPromptcredentialonce(5);
    s.setGatewaycredentialssource(77);
    s.setIgnoredforrdwebclientIsSet(false);
    s.setIgnoredforrdwebclient(false);
    s.setLastUpdated(1700000000);
    return s;
}

QResourceData resource()
{
    // The base of the resource, remote audio and local devices rows. Both server ids name entries
    // of the cache, so rows that change nothing else test the fields and not a missing server; the
    // rows for servers no longer listed overwrite them. Needs initTestCase to have run.
    QResourceData r;
    r.setId(QStringLiteral("res-7"));
    r.setTitle(QStringLiteral("Office"));
    r.setServerID(g_terminalServerId);
    r.setGatewayID(g_gatewayServerId);
    r.setAccessControl({QStringLiteral("EXAMPLE\\alice"), QStringLiteral("EXAMPLE\\alice")});
    r.setRemoteApplicationProgram(QStringLiteral("C:\\Apps\\app.exe"));
    r.setKeyboardhook(9);
    r.setAuthenticationLevel(7);
    r.setConnectionType(8);
    r.setSessionBpp(12);
    r.setAudiomode(7);
    r.setAudiocapturemode(-3);
    r.setRedirect_printers(4);
    // The empty part between the two cameras is deliberate: splitting at the semicolon, dropping
    // empty parts and joining again would give "USB Camera;Dock Camera".
    r.setCamerasToRedirect(QStringLiteral("USB Camera;;Dock Camera"));
    r.setLastUpdated(1700000000);
    return r;
}

QStandardSettingsData stdValue(quint8 type, const QString& name, const QString& text, qint32 number)
{
    // Text and number are both filled whatever the type, so that a row can carry a value in the
    // field its kind does not use. The row with type 0, text "kept" and number -1 checks that the
    // unused text survives.
    QStandardSettingsData s;
    s.setType(type);
    s.setName(name);
    s.setStringdata(text);
    s.setIntdata(number);
    s.setLastUpdated(1700000000);
    return s;
}

QLogonHours logonHours()
{
    // Built in wire form and read through fromThrift, so the record has gone through the same
    // conversion as one from a server. Thrift's __set_ methods also mark an optional field as
    // present; the weekdays not named here reach the conversion without a value having been set.
    veltrano::thrift::security::LogonHours wire;
    wire.__set_lastUpdated(1700000000);
    wire.__set_name("EXAMPLE\\Night\tShift");
    wire.__set_isGroup(true);
    wire.__set_logonType(9); // no option for it
    wire.__set_mondayEnabled(true);
    wire.__set_mondayFromTime(-5);        // no time of day
    // 90000 seconds are 25 hours, one hour more than the 86400 of a day, and -5 lies before
    // midnight. A time widget can show neither, so reading the widgets back blindly would change
    // both.
    wire.__set_mondayToTime(90000);       // past midnight
    wire.__set_tuesdayFromTime(8 * 3600); // set, yet the day is off
    wire.__set_tuesdayToTime(7 * 3600);   // and ends before it starts
    return *QLogonHours::fromThrift(wire);
}

QList<QACMEProviderPtr> acmeProviders()
{
    // Makes a new object on each call. Two calls of acmeProviders() therefore share no provider,
    // and editing one list cannot reach the other.
    auto provider = [](quint32 id, const QString& description, const QString& directory, int renewDays) {
        QACMEProviderPtr p(new QACMEProvider);
        p->setId(id);
        p->setDescription(description);
        p->setDirecotryUrl(directory);
        p->setRenewDaysBeforeExpiry(renewDays);
        p->setLastUpdated(1700000000);
        return p;
    };
    // One provider with an empty directory and one with blanks and a tab in it, renewed 0 and -4
    // days before expiry. The ids 10 and 10000 are the ones the two ACME rows select.
    return {provider(10, QStringLiteral("Brightline CA"), QString(), 0),
            provider(10000, QStringLiteral("Custom ACME provider"), QStringLiteral(" acme.internal\texample "), -4)};
}

QList<QACMEProviderPtr> deepCopy(const QList<QACMEProviderPtr>& list)
{
    // Copying the QList alone would copy the shared pointers and leave both lists with the same
    // providers. An edit would then show in the stored list as well and the comparison could not
    // fail, so the providers themselves are copied.
    QList<QACMEProviderPtr> copy;
    for (const QACMEProviderPtr& p : list)
        copy << QACMEProviderPtr(new QACMEProvider(*p));
    return copy;
}

bool sameProviders(const QList<QACMEProviderPtr>& a, const QList<QACMEProviderPtr>& b)
{
    // Compares by value and in order. The == of QList would compare the shared pointers, that is
    // addresses, and call a deep copy different. The size check comes first, so that at(i) stays
    // within both lists.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!(*a.at(i) == *b.at(i)))
            return false;
    }
    return true;
}

QCustomIntegrationToken token()
{
    // Mixes a single address, a network with host bits set and a dash range in one list, so that
    // the entries have to come back in their stored forms and order, beside a description with a
    // tab and a blank at its ends.
    QCustomIntegrationToken t;
    t.setId(3);
    t.setTokenDescription(QStringLiteral("\tkiosk "));
    t.setEnabled(true);
    t.setAllowedIPs({QStringLiteral("198.51.100.17"), QStringLiteral("10.1.2.3/8"),
                     QStringLiteral("10.0.0.1-10.0.0.20")});
    t.setLastUpdated(1700000000);
    return t;
}

// ---- one row per dialog and record ----------------------------------------------

Case clientPolicyCase()
{
    // The pattern of the cases: the returned function builds the record and the dialog when the
    // row runs, not when the table is filled. `stored` stays const while the dialog works on a
    // copy, which create() makes from it.
    return [] {
        const QClientPolicy stored = clientPolicy();
        auto edited = QSharedPointer<QClientPolicy>::create(stored);
        veltrano::gui::ClientPolicyDialog dialog(edited, false);
        return keeps(pressOk(dialog), *edited, stored);
    };
}

// The custom device option with bits no box stands for.
Case customDevicesCase(qint16 options)
{
    // The redirection is set to RedirectCustom as well, since that is the choice the custom
    // options belong to. The rows pass 0x4005, 32 (bit 5 alone) and -1, which in a qint16 is all
    // 16 bits set.
    return [options] {
        QClientPolicy stored = clientPolicy();
        stored.setRedirection(QClientPolicy::RedirectCustom);
        stored.setCustomDeviceOptions(options);
        auto edited = QSharedPointer<QClientPolicy>::create(stored);
        veltrano::gui::ClientPolicyDialog dialog(edited, false);
        return keeps(pressOk(dialog), *edited, stored);
    };
}

// A client policy whose name is longer than the field takes when typed.
Case longClientPolicyNameCase()
{
    // A QLineEdit with a maximum length also cuts text that is set from code, not just typed text.
    // A dialog that writes back what its field holds would then store a shortened name, which 300
    // characters are meant to show.
    return [] {
        QClientPolicy stored = clientPolicy();
        stored.setPolicyName(QString(300, QLatin1Char('n')));
        auto edited = QSharedPointer<QClientPolicy>::create(stored);
        veltrano::gui::ClientPolicyDialog dialog(edited, false);
        return keeps(pressOk(dialog), *edited, stored);
    };
}

// Three long texts at once: name, description and port list. The dialog must keep OK on and give
// back the full texts, whatever part of them its fields can hold.
Case longServerPolicyCase()
{
    return [] {
        QServerPolicy stored = serverPolicy();
        stored.setPolicyName(QString(300, QLatin1Char('n')));
        stored.setPolicyDescription(QString(300, QLatin1Char('d')));
        QString ports;
        // Adds five characters a round, "1000;" first, and stops at exactly 300 after 60 rounds
        // with "1059;". The list thus consists of well-formed ports, and its length is the one odd
        // thing about it apart from the closing semicolon.
        for (int port = 1000; ports.size() < 300; ++port)
            ports += QString::number(port) + QLatin1Char(';');
        stored.setPortList(ports);
        auto edited = QSharedPointer<QServerPolicy>::create(stored);
        veltrano::gui::ServerPolicyDialog dialog(edited, false);
        return keeps(pressOk(dialog), *edited, stored);
    };
}

Case serverPolicyCase()
{
    // Unlike the long row, this one uses the base record as it is: disabled, with blanks in its
    // texts and computer names that a host check may refuse.
    return [] {
        const QServerPolicy stored = serverPolicy();
        auto edited = QSharedPointer<QServerPolicy>::create(stored);
        veltrano::gui::ServerPolicyDialog dialog(edited, false);
        return keeps(pressOk(dialog), *edited, stored);
    };
}

// For dialogs that are built from a pointer to the record alone. Record and Dialog are both
// spelled out at the calls, as Dialog cannot be deduced. `ok` is kept as a bare pointer, so it
// must be a string literal, or null for the OK of the button box.
template <typename Record, typename Dialog>
Case onCopy(Record stored, const char* ok)
{
    return [stored, ok] {
        // A copy is made inside the function and the captured record stays as it was, so running
        // the same row again starts from the same state.
        Record edited = stored;
        Dialog dialog(&edited);
        return keeps(pressOk(dialog, ok), edited, stored);
    };
}

Case resourceCase()
{
    // The first flag of ResourceEditDialog is true in one place of this test, multiEditProperty,
    // where a merge of several resources is edited. The cases on a single resource pass false.
    return [] {
        const QResourceData stored = resource();
        QResourceData edited = stored;
        veltrano::gui::rdwebaccess::ResourceEditDialog dialog(&edited, false, false);
        return keeps(pressOk(dialog, "okButton"), edited, stored);
    };
}

// The resource editor on a resource changed from the plain row by `change`.
Case resourceVariantCase(std::function<void(QResourceData&)> change)
{
    // `change` is applied before the copy is taken, so stored and edited both carry it and any
    // difference found later comes from the dialog.
    return [change] {
        QResourceData stored = resource();
        change(stored);
        QResourceData edited = stored;
        veltrano::gui::rdwebaccess::ResourceEditDialog dialog(&edited, false, false);
        return keeps(pressOk(dialog, "okButton"), edited, stored);
    };
}

Case audioCase()
{
    // Opened directly on the resource, without the resource editor in between. The values at stake
    // are the base record's audio mode 7 and capture mode -3.
    return [] {
        const QResourceData stored = resource();
        QResourceData edited = stored;
        veltrano::gui::rdwebaccess::RemoteAudioDialog dialog(&edited, false);
        return keeps(pressOk(dialog, "okButton"), edited, stored);
    };
}

Case localDevicesCase()
{
    return [] {
        QResourceData stored = resource();
        // A star beside further parts, a part of one blank, an empty part and a tab after a drive:
        // taking the lists apart into check boxes and joining them again would lose these. The
        // numbers 3, 7 and 5 below stand in fields that a check box would reduce to 0 or 1.
        stored.setDevicestoredirect(QStringLiteral("*;DynamicDevices; ;USB\\VID_1234"));
        stored.setDrivestoredirect(QStringLiteral("C:;;Z:\t"));
        stored.setRedirect_comports(3);
        stored.setRedirect_smartcards(7);
        // Marks the field as absent. An untouched OK must leave it absent and not turn the state
        // of its box into a stored value.
        stored.setRedirectWebAuthnIsSet(false);
        stored.setRedirectLocation(5);
        QResourceData edited = stored;
        veltrano::gui::rdwebaccess::LocalDevicesDialog dialog(&edited);
        return keeps(pressOk(dialog, "okButton"), edited, stored);
    };
}

// The custom settings of a resource: the list closed as it came.
Case customSettingsCase()
{
    return [] {
        // The stored settings are held by value, and the dialog gets newly created objects below,
        // so nothing the dialog changes can reach what it is compared with.
        const QList<QStandardSettingsData> stored{stdValue(1, QStringLiteral("username"), QStringLiteral("a\tb"), 0),
                                                  stdValue(2, QStringLiteral("audiomode"), QString(), 2),
                                                  stdValue(0, QString(), QStringLiteral("x"), -1)};
        QList<QStandardSettingsDataPtr> list;
        for (const QStandardSettingsData& setting : stored)
            list << QStandardSettingsDataPtr::create(setting);
        veltrano::gui::rdwebaccess::ResourceEditStdValueDialog dialog(QStringLiteral("Custom settings"), list);
        // The result is read from the dialog with stdValues() after OK, not from the list passed
        // in. The order of the statements matters here, which is why keeps is not used.
        Outcome outcome = pressOk(dialog, "saveButton");
        const QList<QStandardSettingsDataPtr> after = dialog.stdValues();
        outcome.same = after.size() == stored.size();
        // `same` is both the result and the loop condition: a different size stops the loop before
        // at(i) could leave the list, and the first unequal entry ends it.
        for (int i = 0; outcome.same && i < after.size(); ++i)
            outcome.same = *after.at(i) == stored.at(i);
        return outcome;
    };
}

Case stdValueCase(QStandardSettingsData stored)
{
    // The setting is captured by value and copied again inside, since the dialog writes through
    // the pointer it is given.
    return [stored] {
        QStandardSettingsData edited = stored;
        veltrano::gui::rdwebaccess::StdValueEditDialog dialog(&edited, true);
        return keeps(pressOk(dialog, "saveButton"), edited, stored);
    };
}

Case securityAddressCase(const QString& address, int options)
{
    // The options travel with the address because the dialog edits both in one entry. The rows use
    // 0 to 3 and 3 | 8, which is 11, so an untouched OK must keep the bit 8 along with the other
    // two.
    return [address, options] {
        const QIPorRangeEntry stored(address, options);
        QIPorRangeEntry edited = stored;
        veltrano::gui::security::IpOrRange dialog(&edited, true, true);
        return keeps(pressOk(dialog), edited, stored);
    };
}

// The address dialog of the administrator ranges, the policies' client
// addresses and the tokens' address ranges, on one stored entry.
Case ipAddressCase(const QString& address)
{
    // This dialog works on a text and not on a record: setAddress goes in before OK and address()
    // is what the caller would take over.
    return [address] {
        IpAddress dialog;
        dialog.setAddress(address);
        return keeps(pressOk(dialog), dialog.address(), address);
    };
}

// The server policy's address dialog on one stored computer entry.
Case serverAddressCase(const QString& address)
{
    // The same steps as for IpAddress, with ServerPolicyAddress, whose rows also include names of
    // computers.
    return [address] {
        ServerPolicyAddress dialog;
        dialog.setAddress(address);
        return keeps(pressOk(dialog), dialog.address(), address);
    };
}

Case countriesCase(const QString& codes)
{
    // The codes go in through the constructor as one comma-separated text and are compared as
    // text, so order, letter case, duplicates and blanks count.
    return [codes] {
        veltrano::gui::security::CountrySelect dialog(codes);
        return keeps(pressOk(dialog), dialog.selectedCountries(), codes);
    };
}

Case logonHoursCase()
{
    // logonHours() is read once and copied, so both records come from the same conversion and
    // start out equal.
    return [] {
        const QLogonHours stored = logonHours();
        QLogonHours edited = stored;
        veltrano::gui::security::LogonHoursDialog dialog(&edited);
        return keeps(pressOk(dialog), edited, stored);
    };
}

Case acmeProviderCase(int selectedId)
{
    // The dialog gets pointers to the list and to the selected id and may change either, so both
    // are compared. With id 10 selected the provider 10000 must stay unchanged too, and the other
    // way round.
    return [selectedId] {
        const QList<QACMEProviderPtr> stored = acmeProviders();
        QList<QACMEProviderPtr> edited = deepCopy(stored);
        int selected = selectedId;
        veltrano::gui::security::ACMEProviderDialog dialog(&edited, &selected);
        Outcome outcome = pressOk(dialog, "AcmeProviderSelectButtonFrameExitButton");
        outcome.same = sameProviders(edited, stored) && selected == selectedId;
        return outcome;
    };
}

Case stringListCase(quint8 mode, const QStringList& stored)
{
    // Entries are compared in order as a QStringList, so a duplicate that is dropped or a blank
    // that is trimmed fails the row. The mode picks the kind of text the dialog checks for.
    return [mode, stored] {
        QStringList edited = stored;
        ListEditDialog dialog(&edited, mode, 0);
        return keeps(pressOk(dialog, "ButtonFrameSaveButton"), edited, stored);
    };
}

Case wolEntryCase(QWOLEntry stored)
{
    // No button name is passed, so OK is the one of the dialog's button box. The same holds for
    // the proxy below.
    return onCopy<QWOLEntry, veltrano::gui::WOLEntryDialog>(stored, nullptr);
}

Case wolProxyCase(QWOLProxy stored)
{
    return onCopy<QWOLProxy, veltrano::gui::WOLProxyDialog>(stored, nullptr);
}

Case userCase(const QString& name, const QString& description, bool disabled)
{
    // The record is put together when the row runs. The uid and the time are set as well, as the
    // comparison is meant to cover a complete stored user and not just the fields with a widget.
    return [name, description, disabled] {
        QQVUser stored;
        stored.setUid(1004);
        stored.setName(name);
        stored.setDescription(description);
        stored.setDisabled(disabled);
        stored.setLastUpdated(1700000000);
        QQVUser edited = stored;
        veltrano::gui::qvusermanagement::qvumUser dialog(&edited, false);
        return keeps(pressOk(dialog), edited, stored);
    };
}

Case groupCase(const QString& name, const QString& description)
{
    // Built like the user row, with a gid in place of the uid.
    return [name, description] {
        QQVGroup stored;
        stored.setGid(2001);
        stored.setName(name);
        stored.setDescription(description);
        stored.setLastUpdated(1700000000);
        QQVGroup edited = stored;
        veltrano::gui::qvusermanagement::qvumGroup dialog(&edited, false);
        return keeps(pressOk(dialog), edited, stored);
    };
}

Case domainCase(const QString& netBios, const QString& dns)
{
    // Both names are given in the row. domainProperty expects OK to be off when one of them is
    // empty, so such a record does not belong here.
    return [netBios, dns] {
        QQVDomain stored;
        stored.setNetBiosName(netBios);
        stored.setDnsName(dns);
        stored.setLastUpdated(1700000000);
        QQVDomain edited = stored;
        veltrano::gui::qvusermanagement::qvumDomain dialog(&edited);
        return keeps(pressOk(dialog), edited, stored);
    };
}

Case twoFactorUserCase()
{
    return [] {
        const QAuthenticatorUser stored(
            false, -3, QStringLiteral("CORP\\alice\t"),
            QSharedPointer<QAuthenticatorTokenList>::create(QStringList{QStringLiteral("0001:1111"), QString()}, 5));
        QAuthenticatorUser edited = stored;
        // The copy of the user holds the same shared token list as `stored`. It gets a clone of
        // its own here; without it the dialog's changes would show on both sides and go unnoticed.
        edited.setActiveTokens(QAuthenticatorTokenList::clone(stored.activeTokens()));
        // A null pointer: the user is opened without an entry that disables the second factor for
        // a time.
        veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr none;
        veltrano::gui::rdauthenticator::AuthenticatorUserDialog dialog(&edited, none);
        Outcome outcome = pressOk(dialog);
        // The tokens are compared by content on their own, so the result does not hang on how the
        // == of the user treats two different list objects.
        outcome.same = edited == stored && *edited.activeTokens() == *stored.activeTokens();
        return outcome;
    };
}

Case tokenCase()
{
    return onCopy<QCustomIntegrationToken, veltrano::gui::webclient::CustomIntegrationTokenDialog>(token(), nullptr);
}


// ---- generated records ----------------------------------------------------------

namespace gen = quorvane::testsupport::gen;
using quorvane::testsupport::firstDifference;

// What went wrong with one dialog on one generated record; empty when nothing.
std::string fault(const Outcome& outcome, const std::string& difference)
{
    // The checks run in the order in which things happen, and the first that fails is reported. A
    // disabled OK also leaves accepted and same unusable, so testing those earlier would name a
    // consequence instead of the cause.
    if (!outcome.okFound)
        return "no OK button";
    if (!outcome.okEnabled)
        return "OK is off: " + outcome.reason.toStdString();
    if (!outcome.boxes.isEmpty())
        return "a message box came up: " + outcome.boxes.toStdString();
    if (!outcome.accepted)
        return "OK did not close the dialog: " + outcome.reason.toStdString();
    // `difference` may be empty although `same` is false: the wire form may not show the field
    // that changed, or the caller has no wire form to compare. "(lists)" then stands in, so that
    // the message still says something.
    if (!outcome.same)
        return "the record came back changed: " + (difference.empty() ? std::string("(lists)") : difference);
    return {};
}

// The wire form of a value, to name the field that changed.
template <typename Value>
auto wireOf(const Value& value)
{
    // toThrift takes a shared pointer, so the value is copied into one for the call. The caller's
    // record is left as it is.
    return Value::toThrift(QSharedPointer<Value>::create(value));
}

// One dialog opened on each generated record: `open` runs the dialog on the
// copy it is given and presses OK.
//
// `expected` gives what an untouched OK may write instead of the stored
// record, where the editor fixes a normal form (the table below); by default
// the stored record itself.
template <typename Value, typename Wire>
bool untouchedProperty(const char* name, rc::Gen<Wire> records, std::function<Outcome(Value&)> open,
                       std::function<Value(const Value&)> expected = {})
{
    // `records`, `open` and `expected` are copied into the property, which runs repeatedly. Value
    // is named at the calls, and that lets a plain lambda convert to the std::function parameters,
    // while Wire can be deduced from the generator.
    return quorvane::testsupport::check(name, [records, open, expected] {
        // Dereferencing a generator draws the next value, which RapidCheck allows inside a running
        // property. The record is then read with fromThrift, so the dialog sees what the console
        // would make of the server's data.
        const Wire wire = *records;
        const Value stored = *Value::fromThrift(wire);
        const Value wanted = expected ? expected(stored) : stored;
        Value edited = stored;
        // `open` builds its dialog as a local object, so it is gone when the record is compared,
        // and a write made on closing is seen as well.
        Outcome outcome = open(edited);
        outcome.same = edited == wanted;
        // The == above gives the verdict; the wire forms serve to name the field in the message.
        // The text is computed on each run and dropped by fault() when nothing is wrong.
        const std::string problem = fault(outcome, firstDifference(wireOf(wanted), wireOf(edited)));
        if (!problem.empty())
            RC_FAIL(problem);
    });
}

using Property = std::function<bool()>;

template <typename Dialog, typename Value, typename Wire>
Property onGenerated(const char* name, rc::Gen<Wire> records, const char* ok = nullptr)
{
    // Covers the dialogs that take a record pointer and nothing else. Those with further
    // constructor arguments or a shared pointer have properties of their own below. `name` and
    // `ok` are kept as bare pointers and must be string literals, or null for `ok`.
    return [=] {
        return untouchedProperty<Value, Wire>(name, records, [ok](Value& edited) {
            Dialog dialog(&edited);
            return pressOk(dialog, ok);
        });
    };
}

// Generated resources name the servers of the cache now and then.
rc::Gen<veltrano::thrift::rdwebaccess::Resource> cachedServerResource()
{
    // gen::exec lets the generators inside be drawn with `*`, here to change a resource after it
    // was generated. The ids are read at that moment, thus after initTestCase has set them.
    return rc::gen::exec([] {
        auto r = *gen::resource(gen::Marker::Stored);
        // inRange leaves out its upper bound, so this draws 0, 1 or 2 and replaces the server on
        // 0. Otherwise the generated id stays, which may name no server of the cache.
        if (*rc::gen::inRange(0, 3) == 0)
            r.__set_serverID(g_terminalServerId.toStdString());
        // Drawn apart from the server, so a resource may name a cached server with an unlisted
        // gateway or the reverse. The two spellings of "automatic" are both offered, since the
        // stored letter case has to come back.
        if (*rc::gen::inRange(0, 3) == 0)
            r.__set_gatewayID(*rc::gen::element(g_gatewayServerId.toStdString(), std::string("AUTOMATIC"),
                                                 std::string("automatic")));
        return r;
    });
}

Property resourceProperty()
{
    return [] {
        return untouchedProperty<QResourceData>(
            "resource editor", cachedServerResource(), [](QResourceData& edited) {
                // OK is pressed with goOn, so the question about a resource nobody may use is
                // answered with Yes. Without it a generated resource that brings up the question
                // would count as a fault.
                veltrano::gui::rdwebaccess::ResourceEditDialog dialog(&edited, false, false);
                return pressOk(dialog, "okButton", true);
            });
    };
}

// The detection flag is a bool on the wire but a byte in the resource, so no
// stored resource brings the editor a value other than 0 or 1; the byte's
// whole domain is generated here on top of a generated resource, and an
// untouched OK keeps it and the speed as they are.
Property resourceDetectionProperty()
{
    return [] {
        return quorvane::testsupport::check("resource editor, any detection value", [] {
            QResourceData stored = *QResourceData::fromThrift(*cachedServerResource());
            // The four fixed values make the usual 0 and 1 and the edges 2 and 255 turn up often;
            // the arbitrary byte covers the rest of the range.
            stored.setNetworkautodetect(*rc::gen::oneOf(rc::gen::element<quint8>(0, 1, 2, 255),
                                                        rc::gen::arbitrary<quint8>()));
            QResourceData edited = stored;
            Outcome outcome;
            {
                veltrano::gui::rdwebaccess::ResourceEditDialog dialog(&edited, false, false);
                outcome = pressOk(dialog, "okButton", true);
            }
            outcome.same = edited == stored;
            std::string where = firstDifference(wireOf(stored), wireOf(edited));
            // The wire has a bool here and cannot tell two non-zero values apart. With 2 stored
            // and 1 sent both are true there and `where` is empty, so the field is compared and
            // named by hand, in front of any other difference.
            if (edited.networkautodetect() != stored.networkautodetect())
                where = "networkautodetect: stored " + std::to_string(stored.networkautodetect()) + " | sent "
                    + std::to_string(edited.networkautodetect()) + (where.empty() ? "" : "; " + where);
            const std::string problem = fault(outcome, where);
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

// Several generated resources merged, the merge edited untouched: the edit
// comes back as merged, so the tab writes nothing back.
Property multiEditProperty()
{
    return [] {
        return quorvane::testsupport::check("resource multi-edit", [] {
            // inRange(2, 4) gives 2 or 3, so there are at least two resources to merge. Each is
            // drawn from the generator that sometimes names servers of the cache.
            const auto wires = *rc::gen::container<std::vector<veltrano::thrift::rdwebaccess::Resource>>(
                static_cast<std::size_t>(*rc::gen::inRange(2, 4)), cachedServerResource());
            QList<veltrano::data::rdwebaccess::QResourceDataPtr> resources;
            for (const auto& wire : wires)
                resources << QResourceData::fromThrift(wire);
            // A copy of the first resource, on which the merge then works. The resource in the
            // list stays as generated.
            QResourceData edit = *resources.first();
            veltrano::gui::webaccess::rdwaMergeResourcesForEdit(edit, resources);
            // Taken after the merge and before the dialog opens. Comparing with the first resource
            // instead would blame the dialog for what the merge changed.
            const QResourceData merged = edit;
            Outcome outcome;
            {
                veltrano::gui::rdwebaccess::ResourceEditDialog dialog(&edit, true, false);
                outcome = pressOk(dialog, "okButton", true);
            }
            outcome.same = edit == merged;
            const std::string problem = fault(outcome, firstDifference(wireOf(merged), wireOf(edit)));
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

Property audioProperty()
{
    return [] {
        // Pressed without goOn, so a message box of any kind counts as a fault here.
        return untouchedProperty<QResourceData>("remote audio", gen::resource(gen::Marker::Stored),
                                                [](QResourceData& edited) {
                                                    veltrano::gui::rdwebaccess::RemoteAudioDialog dialog(&edited,
                                                                                                         false);
                                                    return pressOk(dialog, "okButton");
                                                });
    };
}

// The custom settings of a generated resource, as the list dialog reads
// them, closed untouched; and the resource editor's own text of them after
// that dialog.
Property customSettingsProperty()
{
    return [] {
        return quorvane::testsupport::check("custom settings", [] {
            // Drawn as one text and taken apart by fromCustomSettings. Parts that it does not
            // return as settings play no role here; the two properties that delete an entry look
            // after those.
            const std::string text = *gen::customSettings();
            const QList<QStandardSettingsDataPtr> read = QStandardSettingsData::fromCustomSettings(
                QString::fromStdString(text));
            QList<QStandardSettingsDataPtr> given;
            // The dialog gets its own copies of the settings, so `read` stays as parsed and can be
            // compared with afterwards.
            for (const QStandardSettingsDataPtr& setting : read)
                given << QStandardSettingsDataPtr::create(*setting);
            veltrano::gui::rdwebaccess::ResourceEditStdValueDialog dialog(QStringLiteral("Custom settings"), given);
            Outcome outcome = pressOk(dialog, "saveButton");
            const QList<QStandardSettingsDataPtr> after = dialog.stdValues();
            outcome.same = after.size() == read.size();
            for (int i = 0; outcome.same && i < after.size(); ++i)
                outcome.same = *after.at(i) == *read.at(i);
            // There is no wire form of a whole list to compare, so no difference is passed and a
            // changed list is reported as "(lists)".
            const std::string problem = fault(outcome, std::string());
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

// One readable custom setting deleted: every other part stays as stored, in
// place, also the parts the list cannot read.
Property customSettingsDeleteProperty()
{
    return [] {
        return quorvane::testsupport::check("custom settings, one deleted", [] {
            const QString text = QString::fromStdString(*gen::customSettings());
            // Splits the text into parts that keep their own text; `setting` is null for a part
            // that cannot be read as a setting.
            const auto parts = QStandardSettingsData::customSettingsParts(text);
            QList<QStandardSettingsDataPtr> given;
            QList<int> readable;
            for (int i = 0; i < parts.size(); ++i) {
                if (parts.at(i).setting) {
                    given << QStandardSettingsDataPtr::create(*parts.at(i).setting);
                    // Maps a position in `given` to its place among the parts. For the parts A,
                    // unreadable, B it holds 0 and 2; deleting entry 1 of `given` removes part 2,
                    // and the expected text is A and the unreadable part joined by a semicolon.
                    readable << i;
                }
            }
            // A text without a readable entry has nothing to delete, and inRange below would get
            // an empty range. RapidCheck discards such a run and draws another instead of counting
            // it as a failure.
            RC_PRE(!given.isEmpty());
            const int gone = *rc::gen::inRange(0, int(given.size()));
            // The two lists hold the same setting objects and differ by the one entry taken out,
            // so editedCustomSettings sees a pure deletion and no changed entry.
            QList<QStandardSettingsDataPtr> edited = given;
            edited.removeAt(gone);
            QStringList expected;
            for (int i = 0; i < parts.size(); ++i) {
                if (i != readable.at(gone))
                    expected << parts.at(i).text;
            }
            const QString written = QStandardSettingsData::editedCustomSettings(parts, given, edited);
            RC_ASSERT(written.toStdString() == expected.join(QLatin1Char(';')).toStdString());
        });
    };
}

// The same through the resource editor: its custom-settings list opened on a
// generated resource, one readable entry deleted there. The text keeps every
// other part, the ones the list cannot read included, in place.
Property customSettingsDeletedInTheEditorProperty()
{
    return [] {
        return quorvane::testsupport::check("custom settings, one deleted in the resource editor", [] {
            auto wire = *gen::resource(gen::Marker::Stored);
            wire.__set_customSettings(*gen::customSettings());
            // The text as the console reads it (a leading byte-order mark
            // and bytes outside UTF-8 kept).
            const QString text = veltrano::data::fromWireText(wire.customSettings);
            const auto parts = QStandardSettingsData::customSettingsParts(text);
            // Counts the entries the list can show. Their number bounds the row chosen below, so
            // at least one is needed for the run to go on.
            int readable = 0;
            for (const auto& part : parts)
                readable += part.setting ? 1 : 0;
            RC_PRE(readable > 0);
            const int row = *rc::gen::inRange(0, readable);

            QResourceData edited = *QResourceData::fromThrift(wire);
            veltrano::gui::rdwebaccess::ResourceEditDialog dialog(&edited, false, false);
            QString deletedName;
            bool listSeen = false;
            QTimer watch;
            // The click further down opens the list as a modal dialog and returns when it closes.
            // This slot therefore plays the user from within the list's event loop: select a row,
            // delete it, save.
            QObject::connect(&watch, &QTimer::timeout, [&]() {
                auto* list = qobject_cast<veltrano::gui::rdwebaccess::ResourceEditStdValueDialog*>(
                    QApplication::activeModalWidget());
                if (!list || listSeen)
                    return;
                // Set before anything is clicked. The timer repeats, and a tick that came in while
                // the clicks below are handled would otherwise delete a second entry.
                listSeen = true;
                auto* view = list->findChild<QTableView*>(QStringLiteral("stdValueView"));
                view->selectRow(row);
                // Read from the first column before the deletion, as the row may hold another
                // entry or none afterwards. It is the one clue to which part has to be gone.
                deletedName = view->model()->index(row, 0).data().toString();
                list->findChild<QPushButton*>(QStringLiteral("StdValueDeleteButton"))->click();
                list->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
            });
            watch.start(5);
            // Blocks until the slot above has saved the list, so the timer must be running by now.
            // The editor's own OK is not pressed: the text is read from `edited` right after the
            // list has closed.
            dialog.findChild<QPushButton*>(QStringLiteral("CS_pushButton"))->click();
            watch.stop();
            // Fails the run if the button did not open the expected list; without this an
            // unchanged text would be judged as a wrong deletion.
            RC_ASSERT(listSeen);

            // Any one readable part of the deleted entry's name may be the
            // one gone (the list may show them in another order); the rest
            // stays as stored.
            const std::string written = veltrano::data::toWireText(edited.customSettings());
            // (A name the list shows in another form matches any part.)
            bool named = false;
            // Stays false when no readable part has exactly the name shown. The loop below then
            // accepts the deletion of any one readable part instead of failing over the way a name
            // is displayed.
            for (const auto& part : parts)
                named = named || (part.setting && part.setting->name() == deletedName);
            std::vector<std::string> allowed;
            // Collects one acceptable text for each candidate. With the parts a, x, b, a, where x
            // is unreadable and an a is deleted, both "x;b;a" and "a;x;b" are allowed. Unreadable
            // parts are skipped as candidates, so losing one fails.
            for (int i = 0; i < parts.size(); ++i) {
                if (!parts.at(i).setting || (named && parts.at(i).setting->name() != deletedName))
                    continue;
                QStringList kept;
                for (int j = 0; j < parts.size(); ++j) {
                    if (j != i)
                        kept << parts.at(j).text;
                }
                // Converted to wire text like `written`, so that the comparison is made on the
                // bytes that would go to the server.
                allowed.push_back(veltrano::data::toWireText(kept.join(QLatin1Char(';'))));
            }
            if (std::find(allowed.begin(), allowed.end(), written) == allowed.end())
                RC_FAIL("customSettings: stored \"" + text.toStdString() + "\", entry \"" + deletedName.toStdString()
                        + "\" deleted, written \"" + written + "\"");
        });
    };
}

Property stdValueProperty()
{
    return [] {
        // Not done with onGenerated, because StdValueEditDialog takes a flag besides the record;
        // it is true here as in stdValueCase.
        return untouchedProperty<QStandardSettingsData>(
            "standard value", gen::stdSettings(gen::Marker::Stored), [](QStandardSettingsData& edited) {
                veltrano::gui::rdwebaccess::StdValueEditDialog dialog(&edited, true);
                return pressOk(dialog, "saveButton");
            });
    };
}

Property clientPolicyProperty()
{
    return [] {
        return untouchedProperty<QClientPolicy>("client policy", gen::clientPolicy(gen::Marker::Stored),
                                                [](QClientPolicy& edited) {
                                                    // The dialog takes a shared pointer, so the record
                                                    // goes in as a copy. The copy has to be written back
                                                    // to `edited` after OK, since untouchedProperty
                                                    // looks at nothing else; without that line the
                                                    // property could not fail on a changed record.
                                                    auto shared = QSharedPointer<QClientPolicy>::create(edited);
                                                    veltrano::gui::ClientPolicyDialog dialog(shared, false);
                                                    const Outcome outcome = pressOk(dialog);
                                                    edited = *shared;
                                                    return outcome;
                                                });
    };
}

// An untouched OK writes no normal form: a port list shown as the "3389
// only" choice ("3389;", ";3389;;") goes back as stored.
QServerPolicy serverPolicyAsWritten(const QServerPolicy& stored)
{
    // Gives the same check as leaving `expected` out. If the editor were to write a normal form on
    // an untouched OK, this is the place where the property would learn of it.
    return stored;
}

Property serverPolicyProperty()
{
    return [] {
        return untouchedProperty<QServerPolicy>(
            "server policy", gen::serverPolicy(gen::Marker::Stored),
            [](QServerPolicy& edited) {
                // Taken in and out through a shared copy, as for the client policy.
                auto shared = QSharedPointer<QServerPolicy>::create(edited);
                veltrano::gui::ServerPolicyDialog dialog(shared, false);
                const Outcome outcome = pressOk(dialog);
                edited = *shared;
                return outcome;
            },
            serverPolicyAsWritten);
    };
}

// A server entry as stored always carries the id the server gave it (an
// entry without one is a new entry of the console's own).
template <typename Wire>
rc::Gen<Wire> withServerId(rc::Gen<Wire> records)
{
    // Fills in an id between "id-1" and "id-999" where the generated one is empty and leaves the
    // others alone. Works for any wire type with a string `id` and a __set_id, here the terminal
    // and the gateway servers.
    return rc::gen::exec([records] {
        Wire record = *records;
        if (record.id.empty())
            record.__set_id("id-" + std::to_string(*rc::gen::inRange(1, 1000)));
        return record;
    });
}

// Only allow-list entries are edited; a deny-list entry is added or deleted.
Property allowListEntryProperty()
{
    return [] {
        // The two flags are the same as in securityAddressCase, and they are why onGenerated does
        // not fit.
        return untouchedProperty<QIPorRangeEntry>("allow-list entry", gen::ipOrRangeEntry(gen::Marker::Stored),
                                                  [](QIPorRangeEntry& edited) {
                                                      veltrano::gui::security::IpOrRange dialog(&edited, true, true);
                                                      return pressOk(dialog);
                                                  });
    };
}

// A user database without both domain names has no domain yet: its dialog
// asks for them (OK off, the record untouched); one with both names comes
// back as stored.
Property domainProperty()
{
    return [] {
        return quorvane::testsupport::check("user database domain", [] {
            const QQVDomain stored = *QQVDomain::fromThrift(*gen::qvDomain());
            QQVDomain edited = stored;
            Outcome outcome;
            {
                veltrano::gui::qvusermanagement::qvumDomain dialog(&edited);
                outcome = pressOk(dialog);
            }
            outcome.same = edited == stored;
            // Has to come before fault(), which would report the disabled OK as an error. One
            // empty name is enough to expect it, and the record must still be as it was, because
            // pressOk returned without a click.
            if (stored.netBiosName().isEmpty() || stored.dnsName().isEmpty()) {
                RC_ASSERT(!outcome.okEnabled);
                RC_ASSERT(outcome.same);
                return;
            }
            const std::string problem = fault(outcome, firstDifference(wireOf(stored), wireOf(edited)));
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

Property userProperty()
{
    return [] {
        // qvumUser takes a flag after the record, false here and in userCase. The group below is
        // opened in the same way.
        return untouchedProperty<QQVUser>("user", gen::qvUser(gen::Marker::Stored), [](QQVUser& edited) {
            veltrano::gui::qvusermanagement::qvumUser dialog(&edited, false);
            return pressOk(dialog);
        });
    };
}

Property groupProperty()
{
    return [] {
        return untouchedProperty<QQVGroup>("group", gen::qvGroup(gen::Marker::Stored), [](QQVGroup& edited) {
            veltrano::gui::qvusermanagement::qvumGroup dialog(&edited, false);
            return pressOk(dialog);
        });
    };
}

// ACME providers as a server may store them, with a selected id listed or
// not: the provider dialog closed with OK untouched keeps every provider and
// the selection.
Property acmeProviderProperty()
{
    return [] {
        return quorvane::testsupport::check("ACME provider", [] {
            const auto security = *gen::securityServerConfig(gen::Marker::Stored);
            const QList<QACMEProviderPtr> stored = QACMEProvider::fromThriftList(security.acmeProviders);
            const int selectedId = security.selectedAcmeProvider;
            // The dialog works on copies of the providers and on a copy of the id, so `stored` and
            // `selectedId` remain for the comparison.
            QList<QACMEProviderPtr> edited = deepCopy(stored);
            int selected = selectedId;
            Outcome outcome;
            {
                veltrano::gui::security::ACMEProviderDialog dialog(&edited, &selected);
                outcome = pressOk(dialog, "AcmeProviderSelectButtonFrameExitButton");
            }
            // Without the chosen provider in the list (none listed, or an id
            // no provider has) there is nothing to keep: OK stays off and
            // says why until the administrator picks one. (A refused dialog
            // is left with Cancel, and its caller takes over nothing.)
            const bool listed = std::any_of(stored.begin(), stored.end(), [selectedId](const QACMEProviderPtr& p) {
                // Cast to int because the selected id is an int; the comparison is then made
                // between two signed numbers here and in the loop further down.
                return int(p->id()) == selectedId;
            });
            // The tags appear in RapidCheck's summary and show how the runs spread over the
            // branches. This matters as two of the three branches return early and do not compare
            // the providers.
            RC_TAG(listed ? "chosen provider listed" : "chosen provider not listed");
            if (!listed) {
                RC_ASSERT(!outcome.okEnabled && !outcome.reason.isEmpty());
                return;
            }
            // What the dialog refuses of a provider as stored, as the
            // administrator must fill it in before OK (the server offers a
            // provider that asks for an external account binding without
            // one, or the provider of the administrator's own without its
            // directory): OK stays off and says why. Anything else goes back
            // as stored, a binding stored off beside its texts included.
            // The dialog shows the first provider of the chosen id.
            QACMEProviderPtr chosen;
            // Stops at the first match, which counts when two providers share an id. `chosen` is
            // not null after the loop, because the case of an id that is not listed has returned
            // above.
            for (int i = 0; i < stored.size() && !chosen; ++i) {
                if (int(stored.at(i)->id()) == selectedId)
                    chosen = stored.at(i);
            }
            const bool custom = int(chosen->id()) == veltrano::gui::security::ACMEProviderDialog::CustomProviderId;
            const bool noKey = chosen->externalAccountBindingKeyIdentifier().isEmpty();
            const bool noHmac = chosen->externalAccountBindingHMAC().isEmpty();
            // Two separate grounds for refusal: the custom provider without a directory, or a
            // binding switched on with its key identifier or its HMAC empty. With the binding off,
            // empty or leftover texts refuse nothing.
            const bool refused = (custom && chosen->direcotryUrl().isEmpty())
                || (chosen->externalAccountBinding() && (noKey || noHmac));
            if (refused) {
                RC_TAG("provider to be filled in");
                RC_ASSERT(!outcome.okEnabled && !outcome.reason.isEmpty());
                return;
            }
            outcome.same = sameProviders(edited, stored) && selected == selectedId;
            std::string where;
            if (selected != selectedId)
                where = "selectedAcmeProvider: stored " + std::to_string(selectedId) + " | sent " + std::to_string(selected);
            // Ends at the first provider that differs. The smaller of the two sizes keeps at(i)
            // valid if the dialog added or removed one; if the rest is equal then, `where` stays
            // empty and fault() falls back to "(lists)".
            for (int i = 0; where.empty() && i < std::min(stored.size(), edited.size()); ++i)
                where = firstDifference(QACMEProvider::toThrift(stored.at(i)), QACMEProvider::toThrift(edited.at(i)));
            const std::string problem = fault(outcome, where);
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

// The allowed countries as a server may store them: the country selection
// closed with OK untouched gives back the text as stored.
Property countriesProperty()
{
    return [] {
        return quorvane::testsupport::check("country selection", [] {
            // Draws a whole server configuration and uses its country text alone, so the text has
            // the form that the generator gives to that field.
            const QString codes = QString::fromStdString((*gen::securityServerConfig(gen::Marker::Stored)).geoipAllowedIsos);
            veltrano::gui::security::CountrySelect dialog(codes);
            Outcome outcome = pressOk(dialog);
            // Read after OK in a statement of its own, so that it is the text a caller would get
            // once the dialog has closed.
            outcome.same = dialog.selectedCountries() == codes;
            const std::string problem = fault(outcome, "geoipAllowedIsos: stored \"" + codes.toStdString() + "\" | sent \""
                                                           + dialog.selectedCountries().toStdString() + "\"");
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

// A list of texts as a server may store it (ACME contacts and host names,
// web-client origins), in the list dialog of its kind closed with OK
// untouched: every entry as stored, in order, duplicates included.
Property stringListProperty(const char* name, quint8 mode, std::function<std::vector<std::string>()> lists)
{
    return [=] {
        return quorvane::testsupport::check(name, [=] {
            QStringList stored;
            // `lists` is called inside the running property because it draws from a generator. A
            // finished list passed in from the table would be the same one in every run.
            for (const std::string& entry : lists())
                stored << QString::fromStdString(entry);
            QStringList edited = stored;
            Outcome outcome;
            {
                ListEditDialog dialog(&edited, mode, 0);
                outcome = pressOk(dialog, "ButtonFrameSaveButton");
            }
            outcome.same = edited == stored;
            const std::string problem = fault(outcome, "stored \"" + stored.join(QLatin1Char(',')).toStdString()
                                                           + "\" | sent \"" + edited.join(QLatin1Char(',')).toStdString()
                                                           + "\"");
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

// Icon files as an administrator may pick them: the selector takes every
// picture the console decodes (large ones up to its limit included) and
// none beyond that limit, and hands back the chosen file's bytes exactly.
Property iconSelectorProperty()
{
    return [] {
        return quorvane::testsupport::check("icon selector", [] {
            enum Kind { Decodable, Large, Oversized, Any };
            // One to three files, each paired with its kind, so that the loop below knows what to
            // expect of it. Nothing is demanded of Any being taken or refused; if it is taken, it
            // must be handed back like the others.
            const auto files = *rc::gen::container<std::vector<std::pair<int, std::string>>>(
                std::size_t(*rc::gen::inRange(1, 4)),
                rc::gen::oneOf(rc::gen::pair(rc::gen::just(int(Decodable)), gen::decodableIcon()),
                               rc::gen::pair(rc::gen::just(int(Large)), gen::largeIcon()),
                               rc::gen::pair(rc::gen::just(int(Oversized)), gen::oversizedIcon()),
                               rc::gen::pair(rc::gen::just(int(Any)), gen::iconData())));
            veltrano::gui::rdwebaccess::IconSelectorDialog dialog;
            std::vector<std::string> taken;
            for (const auto& [kind, bytes] : files) {
                const bool added = dialog.addIcon(QByteArray::fromStdString(bytes));
                if ((kind == Decodable || kind == Large) && !added)
                    RC_FAIL("a picture the console decodes was not taken (" + std::to_string(bytes.size()) + " bytes)");
                if (kind == Oversized && added)
                    RC_FAIL("a picture beyond the limits was taken");
                // `taken` mirrors the rows of the list in the order in which they were added. The
                // chosen index is used for both below, so a refused file must be in neither.
                if (added)
                    taken.push_back(bytes);
            }
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("iconListWidget"));
            RC_ASSERT(list->count() == int(taken.size()));
            // With every file refused there is no row to select, and inRange below would get an
            // empty range.
            if (taken.empty())
                return;
            const int chosen = *rc::gen::inRange(0, int(taken.size()));
            list->setCurrentRow(chosen);
            const Outcome outcome = pressOk(dialog, "saveButton");
            // There is no record to compare, so `same` is passed as true and the other fields are
            // carried over by position. Whether the right bytes came back is checked on its own
            // below.
            const std::string problem = fault(Outcome{outcome.okFound, outcome.okEnabled, outcome.accepted, true,
                                                      outcome.boxes, outcome.reason},
                                              std::string());
            if (!problem.empty())
                RC_FAIL(problem);
            if (dialog.iconData() != taken[std::size_t(chosen)])
                RC_FAIL("the chosen file's bytes came back changed: " + std::to_string(taken[std::size_t(chosen)].size())
                        + " bytes chosen, " + std::to_string(dialog.iconData().size()) + " given");
        });
    };
}

// An address of the administrator ranges, the policies' client addresses
// or the tokens' ranges as a server may store it, in the address dialog
// closed with OK untouched: the text as stored.
Property addressProperty()
{
    return [] {
        return quorvane::testsupport::check("address", [] {
            // Uses the text as generated, without a record around it, since the three callers of
            // this dialog share the same setAddress and address() calls.
            const QString stored = QString::fromStdString(*gen::address());
            IpAddress dialog;
            dialog.setAddress(stored);
            Outcome outcome = pressOk(dialog);
            outcome.same = dialog.address() == stored;
            const std::string problem = fault(outcome, "stored \"" + stored.toStdString() + "\" | sent \""
                                                           + dialog.address().toStdString() + "\"");
            if (!problem.empty())
                RC_FAIL(problem);
        });
    };
}

} // namespace

// addColumn and QFETCH keep the values in a QVariant, which needs both function types declared to
// the meta-type system. The macro has to stand at global scope, hence after the anonymous
// namespace has closed and before the test class uses the types.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Property)

class StoredRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the _data functions and the tests, so the servers are in the cache
    // by the time a dialog opens.
    void initTestCase()
    {
        quorvane::testsupport::setUpPropertyRuns(100);
        // The editors offer the servers of the cache; a resource names them.
        QTerminalServerData server;
        server.setTitle(QStringLiteral("RDSH 01"));
        server.setHostname(QStringLiteral("rdsh01.example.org"));
        // The id is read from the entry that the cache returns; the local record had none set. The
        // same goes for the gateway.
        g_terminalServerId = AppContextQuorvaneAdmin::instance()->rdwaAddTerminalServer(server)->id();
        QGatewayServerData gateway;
        gateway.setTitle(QStringLiteral("Gateway"));
        gateway.setHostname(QStringLiteral("gw.example.org"));
        g_gatewayServerId = AppContextQuorvaneAdmin::instance()->rdwaAddGatewayServer(gateway)->id();
    }

    void okUntouchedKeepsTheStoredRecord_data()
    {
        // The table holds functions and not results: no dialog is opened while it is filled. The
        // rows differ by what the record holds, and a new editor dialog needs a row of its own
        // here and, if records can be generated for it, one in the table below.
        QTest::addColumn<Case>("run");
        const QString tab = QStringLiteral("\t");

        QTest::newRow("client policy") << clientPolicyCase();
        QTest::newRow("client policy, custom devices with a bit beyond the boxes") << customDevicesCase(0x4005);
        QTest::newRow("client policy, custom devices, only a bit beyond the boxes") << customDevicesCase(32);
        QTest::newRow("client policy, custom devices, every bit") << customDevicesCase(-1);
        QTest::newRow("client policy, name longer than the field") << longClientPolicyNameCase();
        QTest::newRow("server policy, texts longer than the fields") << longServerPolicyCase();
        QTest::newRow("server policy") << serverPolicyCase();
        QTest::newRow("resource") << resourceCase();
        // Tabs, a line break and the control character 1 in five text fields at once. The fields
        // may show these characters in another way, but what they show must not replace the stored
        // text.
        QTest::newRow("resource, control characters in stored texts") << resourceVariantCase([](QResourceData& r) {
            r.setFolder(QStringLiteral("/Office\tNight"));
            r.setCustomSettings(QStringLiteral("username:s:EXAMPLE\talice;"));
            r.setRemoteApplicationProgram(QStringLiteral("C:\\Apps\tapp.exe"));
            r.setRemoteApplicationCmdLine(QStringLiteral("/a\r\n/b"));
            r.setShellWorkingDirectory(QStringLiteral("C:\\Work\x01"));
        });
        QTest::newRow("resource, title with characters typing replaces")
            << resourceVariantCase([](QResourceData& r) { r.setTitle(QStringLiteral("Legacy/Desktop: alt")); });
        QTest::newRow("resource, title with a tab")
            << resourceVariantCase([](QResourceData& r) { r.setTitle(QStringLiteral("Office\tNight")); });
        QTest::newRow("resource, title longer than the field")
            << resourceVariantCase([](QResourceData& r) { r.setTitle(QString(300, QLatin1Char('t'))); });
        // Type 1 together with a null program. The dialog may ask for a program when a resource is
        // made, but this one is stored already and an untouched OK has to stay on.
        QTest::newRow("resource, remote application without program")
            << resourceVariantCase([](QResourceData& r) {
                   r.setType(1);
                   r.setRemoteApplicationProgram(QString());
               });
        // RDP files know screen mode 1 for a window and 2 for full screen; 0 and the 3 of the next
        // row lie on either side. The width and height are set here so that they too are seen to
        // survive a mode the dialog has no choice for.
        QTest::newRow("resource, screen mode 0") << resourceVariantCase([](QResourceData& r) {
            r.setScreenModeId(0);
            r.setDesktopwidth(1024);
            r.setDesktopheight(768);
        });
        QTest::newRow("resource, screen mode 3")
            << resourceVariantCase([](QResourceData& r) { r.setScreenModeId(3); });
        // Any non-zero detection value may look like "on" to a check box. Neither the 2 nor the
        // connection type stored beside it may be rewritten because of that.
        QTest::newRow("resource, detection 2 with a speed") << resourceVariantCase([](QResourceData& r) {
            r.setNetworkautodetect(2);
            r.setConnectionType(3);
        });
        QTest::newRow("resource, gateway in other case")
            << resourceVariantCase([](QResourceData& r) { r.setGatewayID(QStringLiteral("automatic")); });
        // Neither this id nor "ts-gone" below is in the cache. A combo box without the entry falls
        // back to another or to none, and storing its current choice would silently point the
        // resource elsewhere.
        QTest::newRow("resource, gateway no longer listed")
            << resourceVariantCase([](QResourceData& r) { r.setGatewayID(QStringLiteral("gw-gone")); });
        QTest::newRow("resource, server no longer listed")
            << resourceVariantCase([](QResourceData& r) { r.setServerID(QStringLiteral("ts-gone")); });
        // Two settings that a dialog would normally offer as alternatives, both switched on.
        // Resolving the conflict on opening would change the record.
        QTest::newRow("resource, both monitor modes") << resourceVariantCase([](QResourceData& r) {
            r.setUseMultimon(1);
            r.setSpanMonitors(1);
            r.setScreenModeId(1);
        });
        QTest::newRow("remote audio") << audioCase();
        QTest::newRow("local devices") << localDevicesCase();
        QTest::newRow("custom settings") << customSettingsCase();
        QTest::newRow("terminal server")
            << onCopy<QTerminalServerData, veltrano::gui::rdwebaccess::TerminalServerEditDialog>(terminalServer(),
                                                                                                  "saveButton");
        // The changed copies are passed by value into onCopy, so these locals may go when this
        // function returns, long before the rows run.
        QTerminalServerData longTitled = terminalServer();
        longTitled.setTitle(QString(300, QLatin1Char('t')));
        QTest::newRow("terminal server, title longer than the field")
            << onCopy<QTerminalServerData, veltrano::gui::rdwebaccess::TerminalServerEditDialog>(longTitled,
                                                                                                  "saveButton");
        QTest::newRow("gateway server")
            << onCopy<QGatewayServerData, veltrano::gui::rdwebaccess::GatewayServerEditDialog>(gatewayServer(),
                                                                                                "saveButton");
        QGatewayServerData longGateway = gatewayServer();
        longGateway.setTitle(QString(300, QLatin1Char('t')));
        QTest::newRow("gateway server, title longer than the field")
            << onCopy<QGatewayServerData, veltrano::gui::rdwebaccess::GatewayServerEditDialog>(longGateway,
                                                                                                "saveButton");

        QTest::newRow("standard value, text with a tab")
            << stdValueCase(stdValue(1, QStringLiteral("username"), QStringLiteral("EXAMPLE\tx"), 0));
        QTest::newRow("standard value, kind 2 in the number field")
            << stdValueCase(stdValue(2, QStringLiteral("audiomode"), QString(), 2));
        QTest::newRow("standard value, number with blank name parts")
            << stdValueCase(stdValue(0, QStringLiteral(" desktopwidth\t"), QStringLiteral("kept"), -1));
        QTest::newRow("standard value, empty name") << stdValueCase(stdValue(1, QString(), QString(), 7));

        QTest::newRow("list address, single v4") << securityAddressCase(QStringLiteral("192.0.2.10"), 3);
        QTest::newRow("list address, single v6") << securityAddressCase(QStringLiteral("fd00::5"), 1);
        QTest::newRow("list address, host bits set") << securityAddressCase(QStringLiteral("192.168.1.5/24"), 2);
        QTest::newRow("list address, dash range")
            << securityAddressCase(QStringLiteral("10.0.0.1-10.0.0.20"), 3 | 8);
        QTest::newRow("list address, none of the options") << securityAddressCase(QStringLiteral("10.0.0.0/8"), 0);
        QTest::newRow("address, single v4") << ipAddressCase(QStringLiteral("198.51.100.17"));
        QTest::newRow("address, host bits set") << ipAddressCase(QStringLiteral("10.1.2.3/8"));
        // Normal form would be lower-case and without the needless zero group, and /128 is a
        // single host. The text has to come back as typed on the server, not as the parser would
        // print it.
        QTest::newRow("address, v6 not in normal form") << ipAddressCase(QStringLiteral("FD00:0::5/128"));
        QTest::newRow("address, dash range") << ipAddressCase(QStringLiteral("10.0.0.1-10.0.0.20"));
        // An empty address keeps OK on as well: the rule is that what was stored may go back,
        // whether or not the dialog would accept it as a new entry.
        QTest::newRow("address, empty") << ipAddressCase(QString());
        // The hex escape ends at the bracket, which is no hex digit, so the text holds the escape
        // character, "[0m" and a line feed after the address.
        QTest::newRow("address, control characters") << ipAddressCase(QStringLiteral("10.0.0.1\x1b[0m\n"));

        QTest::newRow("server address, NetBIOS name") << serverAddressCase(QStringLiteral("RDSH 01"));
        QTest::newRow("server address, blanks around") << serverAddressCase(QStringLiteral(" rdsh01.example "));
        QTest::newRow("server address, letters beyond ASCII")
            << serverAddressCase(QStringLiteral("rdsh01.büro.example"));
        QTest::newRow("server address, network not in normal form")
            << serverAddressCase(QStringLiteral("10.1.2.3/8"));

        QTest::newRow("countries, networks last") << countriesCase(QStringLiteral("de,private"));
        QTest::newRow("countries, mixed order")
            << countriesCase(QStringLiteral("CH,DE,AT,LI,private,loopback"));
        // Reading the codes into a set and writing them again would give "AT" and "DE" once each,
        // without the empty part and the blank.
        QTest::newRow("countries, twice and empty parts") << countriesCase(QStringLiteral("AT,,AT, DE"));
        QTest::newRow("countries, none") << countriesCase(QString());

        QTest::newRow("wake-on-LAN entry, host with umlauts")
            << wolEntryCase(QWOLEntry(1, 1700000000, QStringLiteral("ws-mueller.büro.example"),
                                      QStringLiteral("00:11:22:AA:BB:CC"), QString()));
        QTest::newRow("wake-on-LAN entry, NetBIOS name and blanks")
            << wolEntryCase(QWOLEntry(2, 1700000000, QStringLiteral(" PC 01 "), QStringLiteral("00:11:22:33:44:55"),
                                      QStringLiteral("01:02:03:04:05:06")));
        // The MAC has three bytes instead of six and mixes its separators, the password has two
        // bytes. OK must stay on for them although they are not complete addresses.
        QTest::newRow("wake-on-LAN entry, short MAC and password")
            << wolEntryCase(QWOLEntry(3, 1700000000, QStringLiteral("pc3"), QStringLiteral("0011-22"),
                                      QStringLiteral("0102")));
        QTest::newRow("wake-on-LAN proxy, host with accents")
            << wolProxyCase(QWOLProxy(1, 1700000000, QStringLiteral("wol-proxy.łódź.example"), 9));
        QTest::newRow("wake-on-LAN proxy, NetBIOS name")
            << wolProxyCase(QWOLProxy(2, 1700000000, QStringLiteral("PC 01"), 65535));

        QTest::newRow("user") << userCase(QStringLiteral("alice\t"), QStringLiteral(" night shift "), true);
        QTest::newRow("user, empty description") << userCase(QStringLiteral("bob"), QString(), false);
        QTest::newRow("group") << groupCase(QStringLiteral("Night Shift\t"), tab);
        QTest::newRow("two-factor user") << twoFactorUserCase();
        QTest::newRow("user database domain")
            << domainCase(QStringLiteral("CORP 01"), QStringLiteral("corp.büro.example"));
        QTest::newRow("logon hours") << logonHoursCase();

        QTest::newRow("ACME provider, custom directory") << acmeProviderCase(10000);
        QTest::newRow("ACME provider, listed one") << acmeProviderCase(10);
        // A leading blank, an address without a name before the @, and one entry twice: the checks
        // that apply to new entries must not touch these when the list closes.
        QTest::newRow("ACME contacts")
            << stringListCase(ListEditDialog::EmailMode,
                              {QStringLiteral(" admin@corp.example"), QStringLiteral("@corp.example"),
                               QStringLiteral("ops@corp.example"), QStringLiteral("ops@corp.example")});
        QTest::newRow("ACME host names")
            << stringListCase(ListEditDialog::HostMode, {QStringLiteral("localhost"), QStringLiteral("*.example.com")});
        QTest::newRow("origins") << stringListCase(ListEditDialog::OriginMode,
                                                   {QStringLiteral("ftp://portal.example"), QString()});
        QTest::newRow("token") << tokenCase();
    }

    void generatedRecordsComeBackUntouched_data()
    {
        namespace ui = veltrano::gui;
        // The column has another function type than the table above: a property returns a bool and
        // reports its own details, so the test function has no Outcome to look into.
        QTest::addColumn<Property>("property");
        QTest::newRow("client policy") << clientPolicyProperty();
        QTest::newRow("server policy") << serverPolicyProperty();
        QTest::newRow("resource") << resourceProperty();
        QTest::newRow("resource, any detection value") << resourceDetectionProperty();
        QTest::newRow("resource multi-edit") << multiEditProperty();
        QTest::newRow("remote audio") << audioProperty();
        // Dialog and Value have to be spelled out, while the wire type follows from the generator.
        QTest::newRow("local devices")
            << onGenerated<ui::rdwebaccess::LocalDevicesDialog, QResourceData>("local devices",
                                                                           gen::resource(gen::Marker::Stored),
                                                                           "okButton");
        QTest::newRow("custom settings") << customSettingsProperty();
        QTest::newRow("custom settings, one deleted") << customSettingsDeleteProperty();
        QTest::newRow("custom settings, one deleted in the resource editor")
            << customSettingsDeletedInTheEditorProperty();
        QTest::newRow("standard value") << stdValueProperty();
        // An empty id would make the record look like a new entry of the console, so both server
        // generators are wrapped to fill one in.
        QTest::newRow("terminal server")
            << onGenerated<ui::rdwebaccess::TerminalServerEditDialog, QTerminalServerData>(
                   "terminal server", withServerId(gen::terminalServer(gen::Marker::Stored)), "saveButton");
        QTest::newRow("gateway server")
            << onGenerated<ui::rdwebaccess::GatewayServerEditDialog, QGatewayServerData>(
                   "gateway server", withServerId(gen::gatewayServer(gen::Marker::Stored)), "saveButton");
        QTest::newRow("allow-list entry") << allowListEntryProperty();
        // No button name is given, so the default null leads okOf to the dialog's button box.
        QTest::newRow("logon hours") << onGenerated<ui::security::LogonHoursDialog, QLogonHours>(
            "logon hours", gen::logonHours(gen::Marker::Stored));
        QTest::newRow("wake-on-LAN entry")
            << onGenerated<ui::WOLEntryDialog, QWOLEntry>("wake-on-LAN entry", gen::wolEntry(gen::Marker::Stored));
        QTest::newRow("wake-on-LAN proxy")
            << onGenerated<ui::WOLProxyDialog, QWOLProxy>("wake-on-LAN proxy", gen::wolProxy(gen::Marker::Stored));
        QTest::newRow("user") << userProperty();
        QTest::newRow("group") << groupProperty();
        QTest::newRow("user database domain") << domainProperty();
        QTest::newRow("token") << onGenerated<ui::webclient::CustomIntegrationTokenDialog, QCustomIntegrationToken>(
            "token", gen::customIntegrationToken(gen::Marker::Stored));
        QTest::newRow("ACME provider") << acmeProviderProperty();
        QTest::newRow("country selection") << countriesProperty();
        // The lambda draws a new configuration each time the property calls it and returns one of
        // its lists. It must not be called here, outside a running property.
        QTest::newRow("ACME contacts") << stringListProperty("ACME contacts", ListEditDialog::EmailMode, [] {
            return (*gen::securityServerConfig(gen::Marker::Stored)).acmeContactEmails;
        });
        QTest::newRow("ACME host names") << stringListProperty("ACME host names", ListEditDialog::HostMode, [] {
            return (*gen::securityServerConfig(gen::Marker::Stored)).acmeHosts;
        });
        QTest::newRow("web-client origins") << stringListProperty("web-client origins", ListEditDialog::OriginMode, [] {
            return (*gen::webClientServerConfig()).extraCORSOrigins;
        });
        QTest::newRow("icon selector") << iconSelectorProperty();
        QTest::newRow("address") << addressProperty();
    }

    // Property: every editor dialog, on generated stored records, closed
    // with OK untouched keeps OK on and gives the record back as stored.
    void generatedRecordsComeBackUntouched()
    {
        QFETCH(Property, property);
        QVERIFY(property());
    }

    // The hand-picked counterpart of fault(): QVERIFY2 leaves the function on the first failure,
    // so the checks stand in the order of events and the message names the cause, not what
    // followed from it.
    void okUntouchedKeepsTheStoredRecord()
    {
        QFETCH(Case, run);
        const Outcome outcome = run();
        QVERIFY2(outcome.okFound, "no OK button");
        QVERIFY2(outcome.okEnabled, "OK is off");
        QVERIFY2(outcome.boxes.isEmpty(), qPrintable(outcome.boxes));
        QVERIFY2(outcome.accepted, "OK did not close the dialog");
        QVERIFY2(outcome.same, "the record came back changed");
    }
};

// Creates the QApplication that the dialogs need before it runs the class. The generated moc file
// has to be included after it, because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(StoredRecordsTest)
#include "tst_storedrecords.moc"
