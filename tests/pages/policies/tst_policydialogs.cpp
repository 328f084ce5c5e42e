// The client and server policy editors on their own: what OK accepts, what
// is written back, the port options and their round trip, the server
// address dialog, and the summary shown as text.

#include "PageTestSupport.h"

#include "clientpolicydialog.h"
#include "ipaddressdialog.h"
#include "serverpolicyaddress.h"
#include "serverpolicydialog.h"
#include "statuscolours.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextBlock>

#include <memory>

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicy;
using veltrano::data::QServerPolicyPtr;
using veltrano::gui::ClientPolicyDialog;
using veltrano::gui::ServerPolicyDialog;

namespace {

// Finds a widget by object name at any depth below the parent. A missing name or a wrong type ends
// the whole run through qFatal, so callers use the result without a null check; renaming a widget
// in a dialog breaks the tests here.
template <class T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

QPushButton* okButton(QWidget* dialog)
{
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

// Reads the display text of column 0, which is what the user sees. For very long entries that is a
// shortened text, so compare stored values through the policy instead.
QStringList rows(QListView* view)
{
    QStringList result;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        result << view->model()->index(row, 0).data().toString();
    return result;
}

// Sets just the fields the client tests depend on; the others keep the defaults of QClientPolicy.
// The method value is narrowed to eight bits, as the policy stores it.
QClientPolicyPtr clientPolicy(const QString& name, const QStringList& users, int methodes)
{
    QClientPolicyPtr policy(new QClientPolicy());
    policy->setPolicyName(name);
    policy->setPolicyOrder(3);
    policy->setUserGroupMemebership(users);
    policy->setMethodes(static_cast<quint8>(methodes));
    return policy;
}

// Which port option is checked: "3389", "custom", "any" or "" for none.
QString portOption(QWidget* dialog)
{
    // The three buttons are asked one after the other, so the answer names the first one found
    // checked.
    if (child<QRadioButton>(dialog, "portAllow3389")->isChecked())
        return QStringLiteral("3389");
    if (child<QRadioButton>(dialog, "portAllowCustom")->isChecked())
        return QStringLiteral("custom");
    if (child<QRadioButton>(dialog, "portAllowAny")->isChecked())
        return QStringLiteral("any");
    return QString();
}

} // namespace

// Each test builds a policy in memory, opens an editor on it and then looks at both the widgets
// and the policy. The second constructor argument is true for a new policy, which gets defaults,
// and false for a stored one, which is loaded as it is. The dialogs write to the policy object
// they were given, so a test can reopen the same object to see how a saved value loads.
class PolicyDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void clientNewPolicyDefaults();
    void clientOkRules_data();
    void clientOkRules();
    void clientDeviceRedirection_data();
    void clientDeviceRedirection();
    void clientSummaryShowsNamesAsText();
    void clientAddressesFollowTheSummary();
    void clientListButtonsNameTheirList();
    void serverOkRules();
    void serverListsShowLongEntriesByTheirStart();
    void serverPortOptionsLoaded_data();
    void serverPortOptionsLoaded();
    void serverPortOptionsTyped_data();
    void serverPortOptionsTyped();
    void serverAddressIsNeverBlank();
    void serverAddressForms_data();
    void serverAddressForms();
    void introLinesFollowTheFont_data();
    void introLinesFollowTheFont();
    void errorLineReads();
};

void PolicyDialogsTest::clientNewPolicyDefaults()
{
    // Apart from the order, the values set here differ from the defaults expected below, so the
    // test shows that the constructor overwrites them and does not merely find them there.
    QClientPolicyPtr policy(new QClientPolicy());
    policy->setPolicyOrder(7);
    policy->setEnabled(false);
    policy->setMethodes(2);
    policy->setRedirection(3);
    policy->setCustomDeviceOptions(5);
    ClientPolicyDialog dialog(policy, true);

    // The defaults are already in the policy object now, before OK or accept().
    QCOMPARE(policy->enabled(), true);
    QCOMPARE(int(policy->methodes()), 1);
    QCOMPARE(int(policy->redirection()), 1);
    QCOMPARE(int(policy->customDeviceOptions()), 0);
    // The order is the caller's choice for a new policy and survives the defaults.
    QCOMPARE(policy->policyOrder(), qint16(7));
    QCOMPARE(child<QTabWidget>(&dialog, "tabWidget")->currentIndex(), 0);
    QVERIFY(child<QCheckBox>(&dialog, "enablePolicy")->isChecked());
    QVERIFY(child<QRadioButton>(&dialog, "deviceRedirectionEnabelAll")->isChecked());
    QVERIFY(!child<QWidget>(&dialog, "customDisableOptionFrame")->isEnabled());
    QCOMPARE(child<QLabel>(&dialog, "policyOrderNumberLabel")->text(), QStringLiteral("7"));
    // Neither a name nor a user or group has been entered yet.
    QVERIFY(!okButton(&dialog)->isEnabled());
}

void PolicyDialogsTest::clientOkRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("users");
    // Methods are bits: 1 and 2 are the two the editor knows, 3 is both together, 0 is neither and
    // 4 lies outside them.
    QTest::addColumn<int>("methodes");
    QTest::addColumn<bool>("ok");

    const QStringList users{QStringLiteral("EXAMPLE\\Domain Users")};
    QTest::newRow("valid") << QStringLiteral("Staff") << users << 1 << true;
    // The blanks around the name are expected back on saving too; an untouched name is not
    // trimmed.
    QTest::newRow("name with blanks around") << QStringLiteral("  Staff ") << users << 1 << true;
    // Stored so and left as it came: the rules are for what is edited.
    QTest::newRow("stored blank name") << QStringLiteral("   ") << users << 1 << true;
    QTest::newRow("stored without user or group") << QStringLiteral("Staff") << QStringList() << 1 << true;
    QTest::newRow("smart card") << QStringLiteral("Staff") << users << 2 << true;
    QTest::newRow("either method") << QStringLiteral("Staff") << users << 3 << true;
    // The console cannot show such a policy's methods: they go back as
    // stored.
    QTest::newRow("no method") << QStringLiteral("Staff") << users << 0 << true;
    QTest::newRow("unknown method bit") << QStringLiteral("Staff") << users << 4 << true;
}

void PolicyDialogsTest::clientOkRules()
{
    QFETCH(QString, name);
    QFETCH(QStringList, users);
    QFETCH(int, methodes);
    QFETCH(bool, ok);

    QClientPolicyPtr policy = clientPolicy(name, users, methodes);
    // Loaded as a stored policy, so no defaults replace the values of the row.
    ClientPolicyDialog dialog(policy, false);
    QCOMPARE(okButton(&dialog)->isEnabled(), ok);
    if (!ok)
        return;
    if (QByteArray(QTest::currentDataTag()) == "valid") {
        // A name typed blank is refused.
        auto* field = child<QLineEdit>(&dialog, "policyNameEdit");
        // Typing makes the name an edited value, and the rule against blank names applies from
        // then on. The stored blank name in the data passes because nobody touches the field.
        field->setText(QStringLiteral("  "));
        QVERIFY(!okButton(&dialog)->isEnabled());
        field->setText(name);
        QVERIFY(okButton(&dialog)->isEnabled());
    }
    // accept() is called directly, and the result shows that it did not refuse the stored values.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(policy->policyName(), name);
    QCOMPARE(int(policy->methodes()), methodes);
}

void PolicyDialogsTest::clientDeviceRedirection_data()
{
    // In the rows below, redirection 1 is the choice for all devices and 3 the custom choice. The
    // options are a bit mask with one bit per device box.
    QTest::addColumn<int>("redirection");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("choose");      // "custom", "all" or "" (leave)
    QTest::addColumn<QStringList>("check");    // device boxes to check
    QTest::addColumn<int>("savedRedirection");
    QTest::addColumn<int>("savedOptions");

    // Custom with no box checked is a valid choice and is saved as 3 with an empty mask.
    QTest::newRow("custom without a box") << 1 << 0 << "custom" << QStringList() << 3 << 0;
    // The two boxes contribute 16 and 1, so the mask goes from 0 to 17.
    QTest::newRow("custom with drives and PnP")
        << 1 << 0 << "custom" << QStringList{"customDrivers", "customSupportedPNP"} << 3 << 17;
    // Switching to all devices changes the redirection from 3 to 1 but leaves the mask at 6, so
    // the earlier selection is not lost.
    QTest::newRow("back to all keeps the options") << 3 << 6 << "all" << QStringList() << 1 << 6;
    QTest::newRow("loaded custom kept") << 3 << 12 << "" << QStringList() << 3 << 12;
    // A value the dialog has no option for stays as stored until an option
    // is chosen.
    QTest::newRow("none allowed kept") << 2 << 4 << "" << QStringList() << 2 << 4;
    QTest::newRow("unknown redirection kept") << 7 << 4 << "" << QStringList() << 7 << 4;
    QTest::newRow("none allowed, then all") << 2 << 4 << "all" << QStringList() << 1 << 4;
    // The printer box stands for bit 4, which the stored mask already holds, so checking it again
    // leaves 4.
    QTest::newRow("none allowed, then custom")
        << 2 << 4 << "custom" << QStringList{"customPrinter"} << 3 << 4;
}

void PolicyDialogsTest::clientDeviceRedirection()
{
    QFETCH(int, redirection);
    QFETCH(int, options);
    QFETCH(QString, choose);
    QFETCH(QStringList, check);
    QFETCH(int, savedRedirection);
    QFETCH(int, savedOptions);

    QClientPolicyPtr policy = clientPolicy(QStringLiteral("Staff"), {QStringLiteral("EXAMPLE\\Domain Users")}, 1);
    policy->setRedirection(static_cast<quint8>(redirection));
    policy->setCustomDeviceOptions(static_cast<qint16>(options));
    ClientPolicyDialog dialog(policy, false);
    if (choose == QLatin1String("custom"))
        child<QRadioButton>(&dialog, "deviceRedirectionCustom")->setChecked(true);
    else if (choose == QLatin1String("all"))
        child<QRadioButton>(&dialog, "deviceRedirectionEnabelAll")->setChecked(true);
    // This also covers the rows where nothing is chosen: with a stored redirection of 2 or 7 the
    // custom button is unchecked and the device boxes stay disabled.
    QCOMPARE(child<QWidget>(&dialog, "customDisableOptionFrame")->isEnabled(),
             child<QRadioButton>(&dialog, "deviceRedirectionCustom")->isChecked());
    // The boxes come after the option, in the order a user has to work, since their frame is
    // enabled by the custom button.
    for (const QString& box : check)
        child<QCheckBox>(&dialog, box.toLatin1().constData())->setChecked(true);

    dialog.accept();
    QCOMPARE(int(policy->redirection()), savedRedirection);
    QCOMPARE(int(policy->customDeviceOptions()), savedOptions);
}

void PolicyDialogsTest::clientSummaryShowsNamesAsText()
{
    // The markup is put into names on purpose. Taken as HTML, the tags would vanish from the plain
    // text of the summary, so finding them there shows that they were escaped.
    QClientPolicyPtr policy =
        clientPolicy(QStringLiteral("<b>Staff</b>"), {QStringLiteral("EXAMPLE\\<b>Admins</b>")}, 1);
    {
        ClientPolicyDialog dialog(policy, false);
        const QString summary = child<QTextBrowser>(&dialog, "summaryTSCapText")->toPlainText();
        QVERIFY2(summary.contains(QStringLiteral("EXAMPLE\\<b>Admins</b>")), qPrintable(summary));
        // No client address means any.
        QVERIFY2(summary.contains(QStringLiteral("ranges:\nany\n")), qPrintable(summary));
    }
    // The first dialog is gone by now; a new one is needed for the summary to be built from the
    // changed addresses. Several addresses are joined by a comma without a blank.
    policy->setClientComputerGroupMembership({QStringLiteral("10.0.0.0/8"), QStringLiteral("<i>x</i>")});
    ClientPolicyDialog dialog(policy, false);
    const QString summary = child<QTextBrowser>(&dialog, "summaryTSCapText")->toPlainText();
    QVERIFY2(summary.contains(QStringLiteral("10.0.0.0/8,<i>x</i>")), qPrintable(summary));
}

void PolicyDialogsTest::clientAddressesFollowTheSummary()
{
    QClientPolicyPtr policy = clientPolicy(QStringLiteral("Staff"), {QStringLiteral("EXAMPLE\\Staff")}, 1);
    policy->setClientComputerGroupMembership({QStringLiteral("10.0.0.0/8")});
    ClientPolicyDialog dialog(policy, false);
    auto* list = child<QListView>(&dialog, "computerGroupList");
    auto* edit = child<QPushButton>(&dialog, "computerGroupEditGroup");
    auto* remove = child<QPushButton>(&dialog, "computerGroupRemoveGroup");
    // Prepares the answer to the next address dialog, so it has to be called before the click that
    // opens it. The address is captured by value because the handler runs after this lambda has
    // returned and its reference parameter is gone.
    auto type = [](const QString& address) {
        windowtest::whenModal<IpAddress>([address](IpAddress* ask) {
            child<QLineEdit>(ask, "ipaddress")->setText(address);
            okButton(ask)->click();
        });
    };
    // Reads the browser anew on each call, so every check sees the summary as it stands after the
    // last button press.
    auto summary = [&]() { return child<QTextBrowser>(&dialog, "summaryTSCapText")->toPlainText(); };

    // New entries go to the top; one already listed is not added again.
    type(QStringLiteral("192.168.7.0/24"));
    child<QPushButton>(&dialog, "computerGroupAddGroup")->click();
    // This address is already in the list from the policy; the click must leave two rows, not
    // three.
    type(QStringLiteral("10.0.0.0/8"));
    child<QPushButton>(&dialog, "computerGroupAddGroup")->click();
    QCOMPARE(rows(list), (QStringList{QStringLiteral("192.168.7.0/24"), QStringLiteral("10.0.0.0/8")}));
    QVERIFY2(summary().contains(QStringLiteral("192.168.7.0/24,10.0.0.0/8")), qPrintable(summary()));

    list->setCurrentIndex(list->model()->index(1, 0));
    QVERIFY(edit->isEnabled() && remove->isEnabled());
    type(QStringLiteral("172.16.0.0/12"));
    edit->click();
    QVERIFY2(summary().contains(QStringLiteral("192.168.7.0/24,172.16.0.0/12")), qPrintable(summary()));
    list->setCurrentIndex(list->model()->index(0, 0));
    remove->click();
    // One row remains, but removing the current one leaves none selected, so both buttons go off
    // until a row is picked again.
    QVERIFY(!edit->isEnabled() && !remove->isEnabled());
    // The line breaks on both sides make sure that the remaining address is the whole list and not
    // part of a longer one.
    QVERIFY2(summary().contains(QStringLiteral("ranges:\n172.16.0.0/12\n")), qPrintable(summary()));

    dialog.accept();
    // The stored list is compared after accept(), so the add, the edit and the removal have all
    // reached the policy.
    QCOMPARE(policy->clientComputerGroupMembership(), QStringList{QStringLiteral("172.16.0.0/12")});
}

// The Requirements tab's two lists each have an Add and a Remove button:
// a screen reader tells each by the list it acts on, and says what it does.
void PolicyDialogsTest::clientListButtonsNameTheirList()
{
    QClientPolicyPtr policy(new QClientPolicy());
    ClientPolicyDialog dialog(policy, false);
    dialog.show();
    QStringList names;
    // The order of the buttons here has to match the order of the expected names below.
    for (const char* button : {"userGroupAddGroup", "userGroupRemoveGroup", "computerGroupAddGroup",
                               "computerGroupRemoveGroup", "computerGroupEditGroup"}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child<QWidget>(&dialog, button));
        QVERIFY(iface);
        // The button's object name is the failure message, which tells which of the five lacks a
        // description.
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), button);
        names << iface->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{"Add users or groups", "Remove users or groups", "Add client address",
                                 "Remove client addresses", "Edit client address"}));
}

void PolicyDialogsTest::serverOkRules()
{
    QServerPolicyPtr policy(new QServerPolicy());
    // Constructed as new, the editor sets the policy to enabled and picks any port, which leaves
    // the custom port field disabled.
    ServerPolicyDialog fresh(policy, true);
    QVERIFY(policy->enabled());
    QCOMPARE(portOption(&fresh), QStringLiteral("any"));
    QVERIFY(!child<QWidget>(&fresh, "portAllowCustomFrame")->isEnabled());
    QVERIFY(!okButton(&fresh)->isEnabled());

    policy->setPolicyName(QStringLiteral("Servers"));
    policy->setUserGroups({QStringLiteral("EXAMPLE\\Domain Users")});
    // The same policy object, now with a name and a group, is opened as a stored one, so OK is
    // available from the start.
    ServerPolicyDialog dialog(policy, false);
    QVERIFY(okButton(&dialog)->isEnabled());
    auto* name = child<QLineEdit>(&dialog, "policyNameEdit");
    name->setText(QStringLiteral("  "));
    QVERIFY(!okButton(&dialog)->isEnabled());
    // One character that is not a blank is enough; the leading blank does no harm.
    name->setText(QStringLiteral(" Servers"));
    QVERIFY(okButton(&dialog)->isEnabled());

    // Removing the last user or group disables OK at once.
    auto* users = child<QListView>(&dialog, "userGroupView");
    // Remove acts on the current row, so one has to be selected before the button can be used.
    users->setCurrentIndex(users->model()->index(0, 0));
    QVERIFY(child<QPushButton>(&dialog, "userGroupRemove")->isEnabled());
    child<QPushButton>(&dialog, "userGroupRemove")->click();
    QVERIFY(rows(users).isEmpty());
    QVERIFY(!okButton(&dialog)->isEnabled());
    QVERIFY(!child<QPushButton>(&dialog, "userGroupRemove")->isEnabled());
}

void PolicyDialogsTest::serverListsShowLongEntriesByTheirStart()
{
    // Entries of megabytes are shown by their start; an untouched OK gives
    // them back whole, and Remove takes the selected row.
    const QString longGroup = QStringLiteral("EXAMPLE\\") + QString(4 * 1024 * 1024, QLatin1Char('g'));
    // The ending lies far behind the part that is shown, so a save that took the text from the
    // list would lose it.
    const QString longServer = QString(4 * 1024 * 1024, QLatin1Char('s')) + QStringLiteral(".example.org");
    QServerPolicyPtr policy(new QServerPolicy());
    policy->setPolicyName(QStringLiteral("Servers"));
    policy->setUserGroups({longGroup, QStringLiteral("EXAMPLE\\Domain Users")});
    policy->setComputerIps({longServer, QStringLiteral("rdsh01.example.org")});
    {
        ServerPolicyDialog dialog(policy, false);
        auto* users = child<QListView>(&dialog, "userGroupView");
        auto* servers = child<QListView>(&dialog, "computerIpList");
        // The first 1000 characters are shown, followed by an ellipsis character: for the group
        // that is the 8 characters of the domain prefix and 992 times g. The second server below
        // is short and gets no ellipsis.
        QCOMPARE(users->model()->index(0, 0).data().toString(), longGroup.left(1000) + QChar(0x2026));
        QCOMPARE(servers->model()->index(0, 0).data().toString(), longServer.left(1000) + QChar(0x2026));
        QCOMPARE(servers->model()->index(1, 0).data().toString(), QStringLiteral("rdsh01.example.org"));
        okButton(&dialog)->click();
    }
    // Both lists must come back in full length and in the same order, which would fail if the
    // dialog saved the shortened display texts.
    QCOMPARE(policy->userGroups(), QStringList({longGroup, QStringLiteral("EXAMPLE\\Domain Users")}));
    QCOMPARE(policy->computerIps(), QStringList({longServer, QStringLiteral("rdsh01.example.org")}));

    // A second dialog on the same policy removes the shortened rows. Their shown text differs from
    // the stored entry, so a removal that searched for the shown text would leave the long entries
    // in place.
    ServerPolicyDialog dialog(policy, false);
    auto* users = child<QListView>(&dialog, "userGroupView");
    users->setCurrentIndex(users->model()->index(0, 0));
    child<QPushButton>(&dialog, "userGroupRemove")->click();
    auto* servers = child<QListView>(&dialog, "computerIpList");
    servers->setCurrentIndex(servers->model()->index(0, 0));
    child<QPushButton>(&dialog, "computerIpRemoveIp")->click();
    okButton(&dialog)->click();
    QCOMPARE(policy->userGroups(), QStringList(QStringLiteral("EXAMPLE\\Domain Users")));
    QCOMPARE(policy->computerIps(), QStringList(QStringLiteral("rdsh01.example.org")));
}

void PolicyDialogsTest::serverPortOptionsLoaded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("option");
    // The text expected in the custom field, which stays empty unless the custom option is the one
    // loaded.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("savedBack");

    // An empty stored list means that any port is allowed; this is why an empty custom field is
    // refused when typed.
    QTest::newRow("empty is any") << "" << "any" << "" << "";
    QTest::newRow("3389") << "3389" << "3389" << "" << "3389";
    // An untouched OK writes no list anew, also one the 3389 option shows.
    QTest::newRow("3389 with trailing ;") << "3389;" << "3389" << "" << "3389;";
    QTest::newRow("two ports") << "3389;3399" << "custom" << "3389;3399" << "3389;3399";
    // The fixed option covers 3389 alone, so any other single port is shown as a custom list.
    QTest::newRow("another single port") << "40001" << "custom" << "40001" << "40001";
    // A text the validator would refuse is shown and kept as the server
    // sent it while nobody edits it.
    QTest::newRow("unusual text kept") << "3389;;0" << "custom" << "3389;;0" << "3389;;0";
}

void PolicyDialogsTest::serverPortOptionsLoaded()
{
    QFETCH(QString, stored);
    QFETCH(QString, option);
    QFETCH(QString, shown);
    QFETCH(QString, savedBack);

    QServerPolicyPtr policy(new QServerPolicy());
    policy->setPolicyName(QStringLiteral("Servers"));
    policy->setUserGroups({QStringLiteral("EXAMPLE\\Domain Users")});
    policy->setPortList(stored);
    ServerPolicyDialog dialog(policy, false);
    QCOMPARE(portOption(&dialog), option);
    QCOMPARE(child<QLineEdit>(&dialog, "portAllowCustomEdit")->text(), shown);
    QCOMPARE(child<QWidget>(&dialog, "portAllowCustomFrame")->isEnabled(), option == QLatin1String("custom"));
    // Nothing has been edited, so the text must go back exactly as stored, including the list with
    // an empty entry and port 0.
    dialog.accept();
    QCOMPARE(policy->portList(), savedBack);
}

void PolicyDialogsTest::serverPortOptionsTyped_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("reason");     // part of the refusal shown; "" when OK is allowed
    // Compared only when OK is allowed, so the refused rows leave it empty.
    QTest::addColumn<QString>("reopensAs");

    // Saved as plain 3389, the list looks the same as one from the fixed option, and the editor
    // opens it that way.
    QTest::newRow("3389 alone becomes the 3389 option") << "3389" << "" << "3389";
    QTest::newRow("two ports") << "3389;3399" << "" << "custom";
    QTest::newRow("empty would mean any port") << "" << "any port" << "";
    // The trailing separator leaves an empty entry behind it. OK stays off until the next port is
    // typed or the separator is removed.
    QTest::newRow("half-typed list") << "3389;3399;" << "empty entry" << "";
    // Entries are split at semicolons, so the text with the comma is one entry and is quoted whole
    // in the reason.
    QTest::newRow("comma kept, not swallowed") << "3389,3390" << "\"3389,3390\" is not a port" << "";
    QTest::newRow("port 0") << "3389;0" << "\"0\" is not a port" << "";
    // A port has 16 bits, which makes 65535 the highest one.
    QTest::newRow("above 65535") << "70000" << "\"70000\" is not a port" << "";
    QTest::newRow("letters") << "33a89" << "\"33a89\" is not a port" << "";
    QTest::newRow("empty part") << "3389;;3399" << "empty entry" << "";
}

void PolicyDialogsTest::serverPortOptionsTyped()
{
    QFETCH(QString, keys);
    QFETCH(QString, reason);
    QFETCH(QString, reopensAs);

    QServerPolicyPtr policy(new QServerPolicy());
    policy->setPolicyName(QStringLiteral("Servers"));
    policy->setUserGroups({QStringLiteral("EXAMPLE\\Domain Users")});
    // With 3389 stored, the custom field starts empty, so the typed keys are its whole content
    // later on.
    policy->setPortList(QStringLiteral("3389"));
    {
        ServerPolicyDialog dialog(policy, false);
        // The dialog must be shown, because a label in a hidden window never counts as visible and
        // the check of the error line below would fail.
        dialog.show();
        auto* shown = child<QLabel>(&dialog, "errorMessageLabel");
        QVERIFY(shown->text().isEmpty());
        child<QRadioButton>(&dialog, "portAllowCustom")->setChecked(true);
        QVERIFY(child<QWidget>(&dialog, "portAllowCustomFrame")->isEnabled());
        auto* edit = child<QLineEdit>(&dialog, "portAllowCustomEdit");
        // Keys are sent one by one, as a user types, so a field that filtered its input would be
        // caught here; setText would not show that. For the row without keys nothing is sent, and
        // the refusal comes from choosing the option alone.
        QTest::keyClicks(edit, keys);
        // Every keystroke stays in the field.
        QCOMPARE(edit->text(), keys);
        QCOMPARE(okButton(&dialog)->isEnabled(), reason.isEmpty());
        QCOMPARE(shown->isVisible(), !reason.isEmpty());
        // An allowed row has an empty reason, which every text contains, so the next check proves
        // nothing for it. This one makes sure that the error line is really empty then.
        QCOMPARE(shown->text().isEmpty(), reason.isEmpty());
        QVERIFY2(shown->text().contains(reason), qPrintable(shown->text()));
        // Return reaches accept() whatever OK shows.
        dialog.accept();
        // A refused accept() leaves the dialog open with its initial result, which equals
        // Rejected.
        QCOMPARE(dialog.result(), int(reason.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    }
    // After a refusal the policy must still hold the list it was loaded with.
    QCOMPARE(policy->portList(), reason.isEmpty() ? keys : QStringLiteral("3389"));
    if (reason.isEmpty()) {
        ServerPolicyDialog again(policy, false);
        QCOMPARE(portOption(&again), reopensAs);
    }
}

void PolicyDialogsTest::serverAddressIsNeverBlank()
{
    QServerPolicyPtr policy(new QServerPolicy());
    policy->setPolicyName(QStringLiteral("Servers"));
    policy->setUserGroups({QStringLiteral("EXAMPLE\\Domain Users")});
    policy->setComputerIps({QStringLiteral("rdsh01.example.org")});
    ServerPolicyDialog dialog(policy, false);
    auto* list = child<QListView>(&dialog, "computerIpList");
    auto* add = child<QPushButton>(&dialog, "computeIpAddIp");

    // OK of the address dialog stays off for nothing and for blanks.
    bool seen = false;
    // The three flags start as true, the value that fails below, so a handler that never ran
    // cannot pass as a refusal.
    bool okAtOpen = true;
    bool okForBlanks = true;
    bool okForBadName = true;
    QString reasonForBadName;
    // Capturing by reference works here because the click below returns only after the address
    // dialog has closed, while these variables still exist.
    windowtest::whenModal<ServerPolicyAddress>(
        [&](ServerPolicyAddress* address) {
            okAtOpen = okButton(address)->isEnabled();
            child<QLineEdit>(address, "address")->setText(QStringLiteral("   "));
            okForBlanks = okButton(address)->isEnabled();
            // A malformed name is refused with its reason in the dialog.
            child<QLineEdit>(address, "address")->setText(QStringLiteral("ts09 bad!"));
            reasonForBadName = child<QLabel>(address, "refusalLabel")->text();
            okForBadName = okButton(address)->isEnabled();
            // Clicking a disabled button does nothing, so the dialog should still be open
            // afterwards. It is then rejected, since the click on Add would otherwise never
            // return.
            okButton(address)->click();
            if (address->isVisible())
                address->reject();
        },
        &seen);
    add->click();
    QVERIFY(seen);
    QVERIFY(!okAtOpen);
    QVERIFY(!okForBlanks);
    QVERIFY(!okForBadName);
    QVERIFY2(reasonForBadName.contains(QLatin1String("ts09 bad!")), qPrintable(reasonForBadName));
    // Neither the refused name nor the cancelled dialog has added a row.
    QCOMPARE(rows(list), QStringList{QStringLiteral("rdsh01.example.org")});

    // A name is stored trimmed, at the top; the same name in other letters
    // is not added again.
    for (const QString& typed : {QStringLiteral("  rdsh03.example.org "), QStringLiteral("RDSH03.example.org")}) {
        // Reset for each round; a value left over from the last one would hide a dialog that did
        // not open.
        seen = false;
        windowtest::whenModal<ServerPolicyAddress>(
            [typed](ServerPolicyAddress* address) {
                child<QLineEdit>(address, "address")->setText(typed);
                okButton(address)->click();
            },
            &seen);
        add->click();
        QVERIFY(seen);
    }
    // The first round adds the name without its blanks, the second differs from it in case alone
    // and adds nothing, which makes two rows.
    QCOMPARE(rows(list), (QStringList{QStringLiteral("rdsh03.example.org"), QStringLiteral("rdsh01.example.org")}));

    // Editing to another entry's value leaves two equal entries.
    list->setCurrentIndex(list->model()->index(1, 0));
    QVERIFY(child<QPushButton>(&dialog, "computerIpEditIp")->isEnabled());
    seen = false;
    windowtest::whenModal<ServerPolicyAddress>(
        [](ServerPolicyAddress* address) {
            child<QLineEdit>(address, "address")->setText(QStringLiteral("rdsh03.example.org"));
            okButton(address)->click();
        },
        &seen);
    child<QPushButton>(&dialog, "computerIpEditIp")->click();
    QVERIFY(seen);
    // The check for entries already listed belongs to adding. Editing row 1 from rdsh01 to rdsh03
    // keeps both rows.
    QCOMPARE(rows(list), (QStringList{QStringLiteral("rdsh03.example.org"), QStringLiteral("rdsh03.example.org")}));

    dialog.accept();
    // The entries are short, so the shown rows equal the stored values and can be compared with
    // the policy directly.
    QCOMPARE(policy->computerIps(), rows(list));
}

void PolicyDialogsTest::serverAddressForms_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("ipv4 network") << "192.168.1.0/24" << true;
    QTest::newRow("ipv4 address") << "192.168.1.20" << true;
    QTest::newRow("ipv6 network") << "fe80::/64" << true;
    QTest::newRow("netbios name") << "WorkPC10" << true;
    QTest::newRow("dns name") << "ts01.corp.example.local" << true;
    // Blanks at the ends are ignored, while a blank inside the name is refused.
    QTest::newRow("blanks around") << "  ts01.corp.example.local " << true;
    QTest::newRow("blank inside") << "ts09 bad" << false;
    QTest::newRow("sign") << "ts09bad!" << false;
    QTest::newRow("prefix 0") << "10.0.0.0/0" << false;
    // An IPv4 address has 32 bits, so 33 is out of range.
    QTest::newRow("prefix too long") << "10.0.0.0/33" << false;
    // A prefix length belongs to a numeric address; a host name cannot carry one.
    QTest::newRow("name with prefix") << "ts01/24" << false;
    QTest::newRow("ipv6 address") << "fe80::1" << true;
    QTest::newRow("label starting with dash") << "-ts09" << false;
    QTest::newRow("ipv6 zone id") << "fe80::1%eth0" << false;
    QTest::newRow("ipv6 network with zone id") << "fe80::1%eth0/64" << false;
    QTest::newRow("ipv4 in hex") << "0x7f.0.0.1" << false;
}

void PolicyDialogsTest::serverAddressForms()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    // The check returns the reason for a refusal and an empty text for an accepted form. It is
    // static, so no dialog has to be opened.
    QCOMPARE(ServerPolicyAddress::problem(typed).isEmpty(), taken);
}

// The explaining lines above each group are read at the font the
// administrator chose, as large as the fields around them.
void PolicyDialogsTest::introLinesFollowTheFont_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<qreal>("points");
    QTest::newRow("client, 9 pt") << false << 9.0;
    QTest::newRow("client, 14 pt") << false << 14.0;
    QTest::newRow("server, 12 pt") << true << 12.0;
    QTest::newRow("server, 14 pt") << true << 14.0;
}

void PolicyDialogsTest::introLinesFollowTheFont()
{
    QFETCH(bool, server);
    QFETCH(qreal, points);
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSizeF(points);
    // Set before the dialog is created, so its labels are built under the font of the row.
    QApplication::setFont(font);
    // The guard puts the old font back even when a failed check returns early, so later tests are
    // not affected. It is declared after the saved font and before the dialog; the dialog is
    // therefore destroyed first, and the saved font is still there when the guard runs.
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    std::unique_ptr<QDialog> dialog;
    if (server)
        dialog.reset(new ServerPolicyDialog(QServerPolicyPtr(new QServerPolicy()), true));
    else
        dialog.reset(new ClientPolicyDialog(QClientPolicyPtr(new QClientPolicy()), true));
    int intros = 0;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // The explaining lines are recognised by their markup; plain labels are passed over.
        if (!Qt::mightBeRichText(label->text()))
            continue;
        ++intros;
        QCOMPARE(label->font().pointSizeF(), points);
        // The label's own font does not reveal a size written into its markup. The text is
        // therefore laid out in a document that starts from the label's font, and each fragment is
        // asked for the font it ends up with.
        QTextDocument shown;
        shown.setDefaultFont(label->font());
        shown.setHtml(label->text());
        for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QFont at = it.fragment().charFormat().font();
                // Point sizes are floating-point numbers, so a tiny difference is allowed. A size
                // fixed in the markup, say 9 in the 14 pt row, differs by 5 and fails.
                QVERIFY2(qAbs(at.pointSizeF() - points) < 0.01,
                         qPrintable(QStringLiteral("%1: %2 pt").arg(label->objectName()).arg(at.pointSizeF())));
                QCOMPARE(at.family(), label->font().family());
            }
        }
    }
    // Keeps the test from passing without having checked anything, should the labels lose their
    // markup.
    QVERIFY(intros >= 2);
}

// The line that says why OK is off is red and reads on the window.
void PolicyDialogsTest::errorLineReads()
{
    ClientPolicyDialog client(QClientPolicyPtr(new QClientPolicy()), true);
    ServerPolicyDialog server(QServerPolicyPtr(new QServerPolicy()), true);
    // The casts give both entries the same pointer type, which the braced list needs to be usable
    // in the loop.
    for (QDialog* dialog : {static_cast<QDialog*>(&client), static_cast<QDialog*>(&server)}) {
        // The colour is taken from the label's style sheet, so the check works without showing the
        // dialog or provoking an error.
        const QString style = child<QLabel>(dialog, "errorMessageLabel")->styleSheet();
        QVERIFY2(veltrano::gui::showsErrorColour(style), qPrintable(style));
        // Measured against the window colour of the dialog's own palette, so the result depends on
        // the palette the test runs with.
        QVERIFY(veltrano::gui::contrastRatio(veltrano::gui::styleSheetColour(style),
                                             dialog->palette().color(QPalette::Window))
                >= 4.5);
    }
}

// The dialogs are widgets and need the application object that this main creates.
QTEST_MAIN(PolicyDialogsTest)
#include "tst_policydialogs.moc"
