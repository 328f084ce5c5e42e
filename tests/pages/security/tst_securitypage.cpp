// The security page against the stand-in: the fill, the deny and allow lists
// with their dialog, brute-force protection with its bounds and the blocked
// clients, GeoIP with its database polls, manual update and countries, and
// the polls that follow the shown tab.

#include "SecurityTestSupport.h"

#include "countryselectdialog.h"
#include "iporrangedialog.h"
#include "mytableview.h"
#include "RejectedInput.h"

#include "statuscolours.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QApplication>
#include <QItemSelectionModel>

using namespace securitytest;
using veltrano::data::security::QIPorRangeEntryPtr;
using veltrano::gui::MainWindowRoute;
using veltrano::gui::MyTableView;
using veltrano::gui::security::CountrySelect;
using veltrano::gui::security::IpOrRange;
using veltrano::gui::security::QSelectCountryTreeModel;
using veltrano::gui::security::SecurityPage;
namespace sec = veltrano::thrift::security;

namespace {

// Types the address into the IP dialog, sets the services (when shown) and
// presses OK.
void answerAddressDialog(const QString& address, int optionsMask = -1)
{
    // The handler is set up before the click that opens the dialog, because that click returns
    // only after the modal dialog has closed. Callers therefore call answerAddressDialog first and
    // press Add or Edit next.
    whenModal<IpOrRange>([address, optionsMask](IpOrRange* dialog) {
        auto* field = child<QLineEdit>(dialog, "ipaddress");
        // QLineEdit::setText also works on a disabled field, so without this test the Edit case,
        // which passes an empty QString, would wipe the address of the entry being edited.
        if (field->isEnabled())
            field->setText(address);
        // The default of -1 leaves the boxes alone, which the deny list calls rely on. Otherwise
        // bit 1 stands for GeoIP and bit 2 for brute-force protection, so 3 selects both.
        if (optionsMask >= 0) {
            // Check first, then clear, so that one box is always checked.
            auto* geo = child<QCheckBox>(dialog, "appliesToGeoIPCheckBox");
            auto* bfp = child<QCheckBox>(dialog, "appliesToBFPCheckBox");
            geo->setChecked(true);
            bfp->setChecked(true);
            // With a mask of 2, both boxes are on at this point, GeoIP is then cleared and
            // brute-force protection stays on. Clearing GeoIP before checking the other box could
            // pass through a state with neither checked.
            geo->setChecked((optionsMask & 1) != 0);
            bfp->setChecked((optionsMask & 2) != 0);
        }
        QPushButton* ok = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        // Qt ignores click() on a disabled button, so the dialog would stay open and block the
        // test. Rejecting it ends the modal loop and lets the test fail on its own checks instead.
        if (ok->isEnabled())
            ok->click();
        else
            dialog->reject();
    });
}

// Reads the display text of one column over the top-level rows, in model order. Comparing the
// result with a list therefore checks the sorting as well as the contents.
QStringList column(QAbstractItemModel* model, int col)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, col).data().toString();
    return rows;
}

// Matches the whole cell text and gives the first such row, or -1 if there is none. Tests use -1
// as proof that a deleted entry has left the view.
int rowOf(QAbstractItemModel* model, const QString& text, int col = 0)
{
    return column(model, col).indexOf(text);
}

// Searches the configuration's own list, not the view. A deleted entry can still be found here
// after its row is gone, because deletion only marks it. An unknown text gives a null pointer.
QIPorRangeEntryPtr entryOf(const QList<QIPorRangeEntryPtr>& list, const QString& ipOrRange)
{
    for (const auto& entry : list) {
        if (entry->ipOrRange() == ipOrRange)
            return entry;
    }
    return QIPorRangeEntryPtr();
}

// Turns the server's list into a map from text to option bits, so a comparison ignores the order
// of entries. Two entries with the same text would collapse into one key, so doubling is checked
// through the list sizes instead.
QMap<QString, int> stored(const std::vector<sec::IpOrRangeEntry>& list)
{
    QMap<QString, int> result;
    for (const auto& entry : list)
        result.insert(QString::fromStdString(entry.ipOrRange), entry.optionsMask);
    return result;
}

// The third argument goes into blockedUntil unchanged. The country code matters to the tests as
// well, because the expected row order follows it: AT, BR, CN, US.
sec::BFPEntry blocked(const std::string& ip, const std::string& country, int64_t secondsLeft)
{
    sec::BFPEntry entry;
    entry.__set_ip(ip);
    entry.__set_countryCode(country);
    entry.__set_blockedUntil(secondsLeft);
    return entry;
}

} // namespace

// All tests share one Session, created in initTestCase and dropped in cleanupTestCase.
// Independence comes from init, which resets the test server and reloads the page, and from
// cleanup, which ends the polls. A typical test edits through widgets, checks the configuration
// and the Save button, then saves and reads what reached the server. Qt Test runs the private
// slots as tests and pairs each with its _data slot, while the plain private methods are helpers.
class SecurityPageTest : public QObject
{
    Q_OBJECT

private:
    // Empty until initTestCase has run, so the accessors below must not be used before that.
    std::unique_ptr<Session> s;

    QPushButton* saveButton() { return s->widget<QPushButton>("saveButton"); }
    MyTableView* denyView() { return s->widget<MyTableView>("bastorinDenyListList"); }
    MyTableView* allowView() { return s->widget<MyTableView>("bastorinAllowListList"); }
    MyTableView* blockedView() { return s->widget<MyTableView>("bastorinBFPBlockedClientsTableView"); }
    QLabel* geoStatus() { return s->widget<QLabel>("bastorinGeoIPCurrentConnectionStatusLabel"); }
    QTabWidget* tabs() { return s->widget<QTabWidget>("bastorinTabWidget"); }

    // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test goes on with its next line.
    void showTab(MainWindowRoute route) { QVERIFY(s->window()->switchToPage(route)); }

    // Needs a pending, accepted change, since Save must be enabled on entry. Afterwards the button
    // must be off and no configuration may be marked as modified, so callers can go straight on to
    // compare the test server's stored data.
    void save()
    {
        QVERIFY(saveButton()->isEnabled());
        saveButton()->click();
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!s->ctx()->isAnyConfigModified());
    }

private slots:
    void initTestCase()
    {
        // The steps depend on each other: the window must exist before connecting, and what the
        // server supports is asked only once the session is connected.
        s = std::make_unique<Session>();
        QVERIFY(s->window());
        QVERIFY(s->connect());
        QVERIFY(s->ctx()->isBastorinSupported());
        QVERIFY(s->page());
    }

    void cleanupTestCase() { s.reset(); }

    void init()
    {
        // The server is reset before the reload. In the other order the page would load what the
        // previous test had stored. The reload also drops unsaved edits, and the disabled Save
        // button confirms the clean start.
        s->fixture().server().reset();
        s->reload();
        QVERIFY(s->ctx()->isLoggedIn());
        QVERIFY(!saveButton()->isEnabled());
    }

    void cleanup()
    {
        // Another area of the window: the page's polls end.
        s->window()->switchToPage(MainWindowRoute(veltrano::gui::ServerOverview));
        // The result of the switch above is not checked, so the page is also deactivated directly.
        // pollsFollowTheShownTab shows that activate(false) alone stops the blocked clients timer.
        s->page()->activate(false);
    }

    // ---- the fill ---------------------------------------------------------------

    void fillShowsTheConfigurationWithoutMarkingIt()
    {
        QVERIFY(s->widget<QGroupBox>("bastorinGeoIPEnabledGroupBox")->isChecked());
        QVERIFY(s->widget<QRadioButton>("bastorinGeoIPLiteRadioButton")->isChecked());
        // The configuration holds the codes separated by commas, while the label shows them
        // separated by spaces in the stored order. The entries private and loopback are listed
        // like countries.
        QCOMPARE(s->widget<QLabel>("bastorinGeoIPSelectedCountriesLabel")->text(),
                 QStringLiteral("Selected countries: private loopback DE AT CH FR US"));
        QCOMPARE(s->widget<QLineEdit>("bastorinBFPRetriesLineEdit")->text(), QStringLiteral("10"));
        QCOMPARE(s->widget<QLineEdit>("bastorinBFPTimeHoursLineEdit")->text(), QStringLiteral("8"));
        QCOMPARE(column(denyView()->model(), 0), QStringList({"198.51.100.17", "203.0.113.0/24"}));
        // Column 1 spells out the option bits, so these three rows stand for 2, 3 and 1.
        QCOMPARE(column(allowView()->model(), 1),
                 QStringList({"Brute Force Protection", "GeoIP, Brute Force Protection", "GeoIP"}));
        // Filling the widgets changes their values just as typing would. This check makes sure
        // that the load itself does not count as an edit.
        QVERIFY(!s->ctx()->isSecurityConfigModified());

        // The access token is a secret: masked until "Show" is checked.
        auto* token = s->widget<QLineEdit>("bastorinGeoIPAccessTokenLineEdit");
        QCOMPARE(token->text(), QStringLiteral("QVDEMO-GEO-7F3K22LM"));
        QCOMPARE(token->echoMode(), QLineEdit::Password);
        auto* show = s->widget<QCheckBox>("bastorinGeoIPAccessTokenShowCheckBox");
        show->setChecked(true);
        QCOMPARE(token->echoMode(), QLineEdit::Normal);
        show->setChecked(false);
        QCOMPARE(token->echoMode(), QLineEdit::Password);

        // Server texts are never taken as markup.
        QCOMPARE(s->widget<QLabel>("bastorinGeoIPSelectedCountriesLabel")->textFormat(), Qt::PlainText);
        // This label can carry a message sent by the server, as
        // manualUpdateWithoutEditsReloadsEveryView shows. With QLabel's default AutoText format,
        // text that looks like markup would be rendered as such.
        QCOMPARE(geoStatus()->textFormat(), Qt::PlainText);
    }

    // ---- deny and allow lists -------------------------------------------------------

    void denyListAddDeleteAndRevive()
    {
        // The typed address is reduced to its network: with a prefix of 24 the last octet is
        // cleared, so 77 becomes 0. The lookup below uses the reduced text.
        answerAddressDialog(QStringLiteral("192.168.1.77/24"));
        s->widget<QPushButton>("bastorinDenyListAdd")->click();
        QVERIFY(entryOf(s->config()->denyList(), QStringLiteral("192.168.1.0/24")));
        QVERIFY(saveButton()->isEnabled());
        // The new network comes first although it was added last, so the view is sorted and does
        // not follow the order of adding.
        QCOMPARE(column(denyView()->model(), 0),
                 QStringList({"192.168.1.0/24", "198.51.100.17", "203.0.113.0/24"}));

        // A listed network is not added twice; a single address with a prefix
        // is another text than the stored one without.
        answerAddressDialog(QStringLiteral("203.0.113.200/24"));
        s->widget<QPushButton>("bastorinDenyListAdd")->click();
        answerAddressDialog(QStringLiteral("198.51.100.17"));
        s->widget<QPushButton>("bastorinDenyListAdd")->click();
        // Two entries were loaded and the first Add made three. The network typed with host part
        // 200 reduces to the listed one and adds nothing. The single address gets a /32 suffix,
        // differs from the stored text without one and becomes the fourth.
        QCOMPARE(s->config()->denyList().size(), 4);

        // Delete, then add the same network again: the entry comes back.
        denyView()->selectRow(rowOf(denyView()->model(), QStringLiteral("203.0.113.0/24")));
        QVERIFY(s->widget<QPushButton>("bastorinDenyListRemove")->isEnabled());
        s->widget<QPushButton>("bastorinDenyListRemove")->click();
        QCOMPARE(rowOf(denyView()->model(), QStringLiteral("203.0.113.0/24")), -1);
        // Deleting removes the row from the view but leaves the entry in the configuration's list,
        // marked with a lastUpdated of -1. Adding the same network again can therefore find it.
        QCOMPARE(entryOf(s->config()->denyList(), QStringLiteral("203.0.113.0/24"))->lastUpdated(), qint64(-1));
        answerAddressDialog(QStringLiteral("203.0.113.1/24"));
        s->widget<QPushButton>("bastorinDenyListAdd")->click();
        const auto revived = entryOf(s->config()->denyList(), QStringLiteral("203.0.113.0/24"));
        // Reviving replaces the -1 mark with 0 on the existing entry. No second entry is made,
        // which is why the size below is still 4 and the option bits of 3 survive.
        QCOMPARE(revived->lastUpdated(), qint64(0));
        QCOMPARE(revived->optionsMask(), 3); // as the server gave it
        QCOMPARE(s->config()->denyList().size(), 4);
        QVERIFY(rowOf(denyView()->model(), QStringLiteral("203.0.113.0/24")) >= 0);

        denyView()->selectRow(rowOf(denyView()->model(), QStringLiteral("198.51.100.17")));
        s->widget<QPushButton>("bastorinDenyListRemove")->click();
        save();
        // Entries marked as deleted are not sent. The loaded single address is gone, its /32 twin
        // remains, and the entries added through the deny dialog carry option bits of 0.
        QCOMPARE(stored(s->standin().config().denyList),
                 (QMap<QString, int>{{"192.168.1.0/24", 0}, {"198.51.100.17/32", 0}, {"203.0.113.0/24", 3}}));
    }

    void allowListAddEditDeleteAndRevive()
    {
        // An address listed with the same services already: nothing changes.
        const QIPorRangeEntryPtr listed = entryOf(s->config()->allowList(), QStringLiteral("192.168.0.0/16"));
        QVERIFY(listed);
        // Kept so that the check after the Add can tell an untouched entry from one that was
        // stamped again with the same services.
        const qint64 marker = listed->lastUpdated();
        // Masking with 3 keeps just the two bits that answerAddressDialog can set through the
        // boxes, so the dialog is answered with exactly the services already stored.
        answerAddressDialog(QStringLiteral("192.168.0.0/16"), listed->optionsMask() & 3);
        s->widget<QPushButton>("bastorinAllowListAdd")->click();
        QCOMPARE(listed->lastUpdated(), marker);
        QVERIFY(!saveButton()->isEnabled());

        // An address already listed takes the newly chosen services.
        answerAddressDialog(QStringLiteral("192.168.7.7/16"), 1);
        s->widget<QPushButton>("bastorinAllowListAdd")->click();
        // A prefix of 16 clears the last two octets, so the typed address is the network already
        // listed. Its services are replaced in place and the count stays at 3.
        QCOMPARE(s->config()->allowList().size(), 3);
        const int row = rowOf(allowView()->model(), QStringLiteral("192.168.0.0/16"));
        QCOMPARE(allowView()->model()->index(row, 1).data().toString(), QStringLiteral("GeoIP"));
        QVERIFY(saveButton()->isEnabled());

        // Editing changes the services; the stored text stays as stored.
        allowView()->selectRow(rowOf(allowView()->model(), QStringLiteral("10.20.30.40")));
        QVERIFY(s->widget<QPushButton>("bastorinAllowListEdit")->isEnabled());
        // The empty text is never typed in, because the address field is disabled when an entry is
        // edited. Only the two service boxes are set.
        answerAddressDialog(QString(), 3);
        s->widget<QPushButton>("bastorinAllowListEdit")->click();
        // Found under its text without a suffix. An entry rebuilt from the dialog would have
        // gained /32, as newly added single addresses do.
        const QIPorRangeEntryPtr kept = entryOf(s->config()->allowList(), QStringLiteral("10.20.30.40"));
        QVERIFY(kept);
        QCOMPARE(kept->optionsMask(), 3);

        // Deleted, then added again with other services: back, not doubled.
        allowView()->selectRow(rowOf(allowView()->model(), QStringLiteral("2001:db8:100::/48")));
        s->widget<QPushButton>("bastorinAllowListRemove")->click();
        QCOMPARE(rowOf(allowView()->model(), QStringLiteral("2001:db8:100::/48")), -1);
        // The prefix of 48 clears the trailing 1, which gives the text of the entry just deleted.
        // That entry is revived with the new services.
        answerAddressDialog(QStringLiteral("2001:db8:100::1/48"), 2);
        s->widget<QPushButton>("bastorinAllowListAdd")->click();
        QCOMPARE(s->config()->allowList().size(), 3);
        QCOMPARE(entryOf(s->config()->allowList(), QStringLiteral("2001:db8:100::/48"))->lastUpdated(), qint64(0));

        answerAddressDialog(QStringLiteral("fe80::1"), 3);
        s->widget<QPushButton>("bastorinAllowListAdd")->click();
        save();
        // Covers all four outcomes at once: 3 from the edit, 1 from adding a listed network again,
        // 2 from the revival, and a new single IPv6 address that was given the full prefix of 128.
        QCOMPARE(stored(s->standin().config().allowList),
                 (QMap<QString, int>{{"10.20.30.40", 3}, {"192.168.0.0/16", 1}, {"2001:db8:100::/48", 2},
                                     {"fe80::1/128", 3}}));
    }

    // An address added again that is listed with option bits the dialog has
    // no box for: with the same services nothing is marked; with others the
    // services change and the other bits stay as the server stored them.
    void reAddedEntryKeepsOptionsWithoutABox_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen");
        // For a changed entry the expected value is (stored & ~3) | chosen: the two known bits
        // come from the dialog and the rest from the server.
        QTest::addColumn<int>("saved"); // -1: nothing marked

        QTest::newRow("unknown bit, same services") << (0x100 | 1) << 1 << -1;
        // All bits set is -1 as an int. Its two known bits are already 3, so choosing both
        // services changes nothing.
        QTest::newRow("every bit, same services") << -1 << 3 << -1;
        // The cast makes this a negative number, so the row also checks that the comparison of
        // services works on bits and not on the sign or size of the value.
        QTest::newRow("sign bit, same services") << int(0x80000000u | 2u) << 2 << -1;
        // 0x101 loses its low bit and gains bit 2, giving 0x102. The 0x100 bit has no box and must
        // survive.
        QTest::newRow("unknown bit, other services") << (0x100 | 1) << 2 << (0x100 | 2);
        // Clearing the two known bits of -1 gives -4, and adding bit 1 gives -3, which is ~2:
        // every bit but brute-force protection.
        QTest::newRow("every bit, one service off") << -1 << 1 << ~2;
        QTest::newRow("known bits only, other services") << 3 << 1 << 1;
    }

    void reAddedEntryKeepsOptionsWithoutABox()
    {
        QFETCH(int, stored);
        QFETCH(int, chosen);
        QFETCH(int, saved);

        // The configuration is copied, changed and set back as a whole, and the reload then brings
        // the altered entry into the page. Without the reload the page would still hold the old
        // option bits.
        sec::ServerConfig config = s->standin().config();
        std::vector<sec::IpOrRangeEntry> allow = config.allowList;
        QVERIFY(!allow.empty());
        allow.front().__set_optionsMask(stored);
        // The address is typed back into the dialog later, so it must be one that the dialog
        // returns unchanged. A bare single address would gain a suffix and become a new entry.
        const QString address = QString::fromStdString(allow.front().ipOrRange);
        config.__set_allowList(allow);
        s->standin().setConfig(config);
        s->reload();
        QVERIFY(!saveButton()->isEnabled());

        answerAddressDialog(address, chosen);
        s->widget<QPushButton>("bastorinAllowListAdd")->click();
        const QIPorRangeEntryPtr listed = entryOf(s->config()->allowList(), address);
        QVERIFY(listed);
        // Equal services must leave the entry, the Save button and every modified flag alone.
        // There is nothing to save in that case, and save() would fail on the disabled button.
        if (saved == -1) {
            QCOMPARE(listed->optionsMask(), stored);
            QVERIFY(!saveButton()->isEnabled());
            QVERIFY(!s->ctx()->isAnyConfigModified());
            return;
        }
        QCOMPARE(listed->optionsMask(), saved);
        QVERIFY(saveButton()->isEnabled());
        save();
        bool found = false;
        // The local int named stored hides the helper function of that name in this scope, so the
        // server's list is walked by hand.
        for (const auto& entry : s->standin().config().allowList) {
            if (QString::fromStdString(entry.ipOrRange) == address) {
                QCOMPARE(entry.optionsMask, saved);
                found = true;
            }
        }
        // Without this flag the loop would pass silently if the entry had been dropped by the
        // save.
        QVERIFY(found);
    }

    // Row 0 clicked, row 1 Ctrl+clicked twice: row 1 is current but no longer
    // selected, row 0 is. Delete takes row 0; Edit opens row 0.
    void rowActionsTakeTheSelectedRowOnly_data()
    {
        QTest::addColumn<QString>("viewName");
        QTest::addColumn<QString>("removeName");
        QTest::addColumn<QString>("editName"); // "" for a list without Edit

        QTest::newRow("deny list") << "bastorinDenyListList" << "bastorinDenyListRemove" << "";
        QTest::newRow("allow list") << "bastorinAllowListList" << "bastorinAllowListRemove" << "bastorinAllowListEdit";
        QTest::newRow("logon hours") << "bastorinLogonHoursListView" << "bastorinLogonHoursRemovePushButton"
                                     << "bastorinLogonHoursEditPushButton";
    }

    void rowActionsTakeTheSelectedRowOnly()
    {
        QFETCH(QString, viewName);
        QFETCH(QString, removeName);
        QFETCH(QString, editName);

        auto* view = s->widget<QTableView>(qPrintable(viewName));
        QAbstractItemModel* model = view->model();
        QVERIFY(model->rowCount() >= 2);
        const QStringList before = column(model, 0);
        // Sets the selection directly instead of sending mouse events. The first toggle of row 1
        // selects it and the second deselects it, but each also makes it the current row. Current
        // and selected rows then differ, which the checks inside confirm.
        auto ctrlClickTwice = [view, model]() {
            QItemSelectionModel* selection = view->selectionModel();
            selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            for (int i = 0; i < 2; ++i)
                selection->setCurrentIndex(model->index(1, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
            QCOMPARE(view->currentIndex().row(), 1);
            QCOMPARE(selection->selectedRows(0).size(), 1);
            QCOMPARE(selection->selectedRows(0).first().row(), 0);
        };

        if (!editName.isEmpty()) {
            ctrlClickTwice();
            auto* edit = s->widget<QPushButton>(qPrintable(editName));
            QVERIFY(edit->isEnabled());
            // The editor opens on the selected row's entry; cancelled.
            QString opened;
            // Takes any QDialog, since the allow list and the logon hours need not share an
            // editor. It gathers the texts of all labels and line edits, so the check below works
            // wherever the dialog shows the entry.
            windowtest::whenModal<QDialog>([&opened](QDialog* dialog) {
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    opened += label->text() + QLatin1Char('\n');
                for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
                    opened += line->text() + QLatin1Char('\n');
                dialog->reject();
            });
            edit->click();
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            // Takes the part before the first equals sign. A text without one, such as an allow
            // list address, comes back whole, so the same line serves both kinds of list.
            const QString firstKey = before.at(0).section(QLatin1Char('='), 0, 0);
            const QString secondKey = before.at(1).section(QLatin1Char('='), 0, 0);
            // Both halves are needed: the first shows that the selected row was opened, the second
            // that the current but deselected row was not.
            QVERIFY2(opened.contains(firstKey) && !opened.contains(secondKey), qPrintable(opened));
        }

        // The state is built again so that the Delete check does not depend on what opening and
        // cancelling the editor did to the selection.
        ctrlClickTwice();
        auto* remove = s->widget<QPushButton>(qPrintable(removeName));
        QVERIFY(remove->isEnabled());
        remove->click();
        // Row 0 must go and the others must keep their order. Had Delete followed the current row,
        // row 1 would be missing instead.
        QStringList expected = before;
        expected.removeAt(0);
        QCOMPARE(column(model, 0), expected);
        save();
    }

    // Every row Ctrl+clicked but row 1 (Ctrl+clicked twice where there are
    // three or more: current, not selected): Delete takes every selected
    // row and leaves nothing selected, so a second Delete takes nothing.
    void deleteTakesEverySelectedRow_data()
    {
        QTest::addColumn<QString>("viewName");
        QTest::addColumn<QString>("removeName");
        QTest::newRow("deny list") << "bastorinDenyListList" << "bastorinDenyListRemove";
        QTest::newRow("allow list") << "bastorinAllowListList" << "bastorinAllowListRemove";
        QTest::newRow("logon hours") << "bastorinLogonHoursListView" << "bastorinLogonHoursRemovePushButton";
    }

    void deleteTakesEverySelectedRow()
    {
        QFETCH(QString, viewName);
        QFETCH(QString, removeName);
        auto* view = s->widget<QTableView>(qPrintable(viewName));
        auto* remove = s->widget<QPushButton>(qPrintable(removeName));
        QAbstractItemModel* model = view->model();
        const int rows = model->rowCount();
        QVERIFY(rows >= 2);
        const QStringList before = column(model, 0);
        // With three or more rows, row 1 is the one to survive. With just two, every row is
        // selected and the list must end up empty.
        const int keptRow = rows >= 3 ? 1 : -1;
        QItemSelectionModel* selection = view->selectionModel();
        selection->clear();
        for (int row = 0; row < rows; ++row) {
            // One toggle selects a row and two leave it deselected. With three rows the clicks are
            // 1, 2 and 1, so rows 0 and 2 are selected and row 1 is kept.
            for (int click = 0; click < (row == keptRow ? 2 : 1); ++click)
                selection->setCurrentIndex(model->index(row, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        }
        QVERIFY(remove->isEnabled());
        remove->click();
        const QStringList expected = keptRow < 0 ? QStringList() : QStringList{before.at(keptRow)};
        QCOMPARE(column(model, 0), expected);
        // Once the rows are gone the selection must not slide on to a remaining row, or a repeated
        // Delete would take an entry nobody chose.
        QVERIFY(!selection->hasSelection());
        QVERIFY(!remove->isEnabled());
        remove->click();
        QCOMPARE(column(model, 0), expected);
        save();
    }

    // Add and Edit both open the same dialog and both are rejected. Neither the modified flag nor
    // the Save button may react.
    void cancelledDialogsChangeNothing()
    {
        whenModal<IpOrRange>([](IpOrRange* dialog) { dialog->reject(); });
        s->widget<QPushButton>("bastorinAllowListAdd")->click();
        allowView()->selectRow(0);
        whenModal<IpOrRange>([](IpOrRange* dialog) {
            child<QCheckBox>(dialog, "appliesToGeoIPCheckBox")->setChecked(false);
            dialog->reject();
        });
        s->widget<QPushButton>("bastorinAllowListEdit")->click();
        QVERIFY(!s->ctx()->isSecurityConfigModified());
        QVERIFY(!saveButton()->isEnabled());
    }

    // ---- brute-force protection ---------------------------------------------------

    void bruteForceBounds_data()
    {
        // The field name is inserted into the object name of the line edit. Where refused is true,
        // retries and seconds are the loaded values, because the configuration keeps its last
        // accepted state.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("retries");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("reason"); // a part of the reason Save gives
        // Loaded: 10 retries, 0 days 8 hours 0 minutes.
        QTest::newRow("retries") << "Retries" << "5" << false << 5 << 28800 << "";
        QTest::newRow("retries emptied") << "Retries" << "" << true << 10 << 28800
                                         << "Enter the number of failed authentication attempts";
        // This is 2^32 + 1. Cut down to 32 bits it would become 1, a value within the allowed
        // range, so the row catches a conversion that wraps.
        QTest::newRow("retries beyond 32 bits") << "Retries" << "4294967297" << true << 10 << 28800
                                                << "must lie between 1 and 2147483647";
        // One day of 86400 seconds plus the loaded 8 hours, 28800 seconds, gives 115200.
        QTest::newRow("one day more") << "TimeDays" << "1" << false << 10 << 115200 << "";
        // 24854 days are 2147385600 seconds, and the loaded 8 hours bring the total to 2147414400,
        // still below the 32-bit limit of 2147483647.
        QTest::newRow("largest days") << "TimeDays" << "24854" << false << 10 << 2147414400 << "";
        // 24855 days alone are 2147472000 seconds and would fit. With the loaded 8 hours the total
        // is 2147500800, which does not, so the sum has to be judged and not just the field.
        QTest::newRow("total wraps 32 bits") << "TimeDays" << "24855" << true << 10 << 28800
                                             << "must not exceed 24855 days";
        QTest::newRow("days beyond 32 bits") << "TimeDays" << "99999999999" << true << 10 << 28800
                                             << "must not exceed 24855 days";
        QTest::newRow("minutes") << "TimeMinutes" << "30" << false << 10 << 30600 << "";
        QTest::newRow("hours emptied") << "TimeHours" << "" << true << 10 << 28800 << "Enter the hours";
        QTest::newRow("minutes emptied") << "TimeMinutes" << "" << true << 10 << 28800 << "Enter the minutes";
        // With zero days and minutes loaded, this makes the whole time zero. It is not refused but
        // raised to one minute, hence the 60 seconds.
        QTest::newRow("no time at all") << "TimeHours" << "0" << false << 10 << 60 << "";
    }

    void bruteForceBounds()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(int, retries);
        QFETCH(int, seconds);
        QFETCH(QString, reason);
        // findChild returns only widgets that already exist, so the tabs have to be built before
        // the field is looked up by its composed name.
        windowtest::buildTabsUnder(s->window());
        auto* edit = s->window()->findChild<QLineEdit*>(QStringLiteral("bastorinBFP%1LineEdit").arg(field));
        QVERIFY(edit);
        // The effect is checked at once, with no Enter key and no change of focus. In Qt setText
        // emits textChanged but not textEdited.
        edit->setText(text);

        QCOMPARE(s->config()->bfpMaxFailedLogins(), retries);
        QCOMPARE(s->config()->bfpWatchingTimeSpan(), seconds);
        QCOMPARE(s->window()->rejectedInput().isRejected(edit), refused);
        // An accepted value differs from the loaded one and enables Save. A refused value leaves
        // it off, even though the field no longer shows what is stored.
        QCOMPARE(saveButton()->isEnabled(), !refused);
        if (refused) {
            // Days, hours and minutes share one label, so an error in any of the three colours the
            // same text.
            const char* labelName = field == QLatin1String("Retries") ? "bastorinBFPRetriesLabel" : "bastorinBFPTimeLabel";
            QVERIFY(veltrano::gui::showsErrorColour(s->widget<QLabel>(labelName)->styleSheet()));
            const QString reasons = s->window()->rejectedInput().reasons().join(QLatin1Char('\n'));
            QVERIFY2(reasons.contains(reason), qPrintable(reasons));
            // Save does nothing while a field is refused.
            s->config()->setBfpEnabled(false);
            QVERIFY(!windowtest::pressSave(s->window()));
            QVERIFY(!windowtest::chooseMenuBarEntry(s->window(), "saveAction"));
            QVERIFY(s->standin().config().bfpEnabled);
            // The load shows the stored values again.
            s->reload();
            QVERIFY(!s->window()->rejectedInput().isRejected(edit));
            return;
        }
        // The page corrects the fields too: the minutes show 1, so what the user sees matches the
        // 60 seconds in the configuration.
        if (seconds == 60) {
            QCOMPARE(s->widget<QLineEdit>("bastorinBFPTimeMinutesLineEdit")->text(), QStringLiteral("1"));
            QCOMPARE(s->widget<QLineEdit>("bastorinBFPTimeHoursLineEdit")->text(), QStringLiteral("0"));
        }
        save();
        QCOMPARE(s->standin().config().bfpMaxFailedLogins, retries);
        QCOMPARE(s->standin().config().bfpWatchingTimeSpan, seconds);
    }

    void refusedTimeIsClearedByAValidOne()
    {
        auto* days = s->widget<QLineEdit>("bastorinBFPTimeDaysLineEdit");
        auto* hours = s->widget<QLineEdit>("bastorinBFPTimeHoursLineEdit");
        // Together with the loaded 8 hours this exceeds the 32-bit limit, so the days field is the
        // one marked as refused.
        days->setText(QStringLiteral("24855"));
        QVERIFY(s->window()->rejectedInput().isRejected(days));
        hours->setText(QStringLiteral("0")); // now the total fits
        // The edit was made in the hours field, yet the mark on the days field must go as well.
        // The three fields form one total and are judged again together.
        QVERIFY(s->window()->rejectedInput().isEmpty());
        // The product is 2147472000, which still fits an int and leaves 11647 seconds below the
        // limit. Any number of hours up to 3 would fit too.
        QCOMPARE(s->config()->bfpWatchingTimeSpan(), 24855 * 86400);
        QVERIFY(saveButton()->isEnabled());
    }

    void unblockReachesTheSelectedClientAfterAReorderingRefresh()
    {
        s->standin().setBlockedClients({blocked("198.51.100.23", "US", 3600), blocked("::ffff:203.0.113.45", "CN", 7200)});
        showTab(veltrano::gui::BastorinBlockedClients);
        QVERIFY(s->page()->bfpTimer()->isActive());
        // The IPv4-mapped address is shown in its plain IPv4 form, while the server keeps the
        // mapped one. The rows follow the country codes, CN before US, not the order in which the
        // server lists them.
        QCOMPARE(column(blockedView()->model(), 1), QStringList({"203.0.113.45", "198.51.100.23"}));
        blockedView()->selectRow(1);
        QVERIFY(s->widget<QPushButton>("bastorinBFPBlockedClientsUnblockPushButton")->isEnabled());

        // A client that sorts first arrives between two polls.
        s->standin().setBlockedClients({blocked("198.51.100.23", "US", 3600), blocked("::ffff:203.0.113.45", "CN", 7200),
                                        blocked("192.0.2.9", "AT", 600)});
        // Runs one poll at once instead of waiting for the timer. The result tells whether there
        // was a poll to run, which the loops in the GeoIP tests use as their end condition.
        QVERIFY(fire(s->page()->bfpTimer()));
        QCOMPARE(column(blockedView()->model(), 1), QStringList({"192.0.2.9", "203.0.113.45", "198.51.100.23"}));
        // The selected client has moved from row 1 to row 2. The selection must follow the client,
        // since a selection kept by row number would now unblock the wrong one.
        QCOMPARE(blockedView()->selectionModel()->selectedRows(1).value(0).data().toString(),
                 QStringLiteral("198.51.100.23"));

        s->widget<QPushButton>("bastorinBFPBlockedClientsUnblockPushButton")->click();
        QStringList left;
        for (const auto& entry : s->standin().blockedClients())
            left << QString::fromStdString(entry.ip);
        // Compared in the server's own form and order, so the mapped prefix is visible here and
        // absent from the view.
        QCOMPARE(left, QStringList({"::ffff:203.0.113.45", "192.0.2.9"}));
        // The view is up to date directly after the click, with no further poll fired.
        QCOMPARE(column(blockedView()->model(), 1), QStringList({"192.0.2.9", "203.0.113.45"}));
        QVERIFY(!s->widget<QPushButton>("bastorinBFPBlockedClientsUnblockPushButton")->isEnabled());

        // The selected client goes away on the server: nothing stays selected.
        blockedView()->selectRow(0);
        s->standin().setBlockedClients({blocked("::ffff:203.0.113.45", "CN", 7200)});
        QVERIFY(fire(s->page()->bfpTimer()));
        QVERIFY(!blockedView()->selectionModel()->hasSelection());
        QVERIFY(!s->widget<QPushButton>("bastorinBFPBlockedClientsUnblockPushButton")->isEnabled());
        // The Delete key is tried as a second way to unblock. With nothing selected it must leave
        // the one remaining client on the server.
        QTest::keyClick(blockedView(), Qt::Key_Delete); // no current client: no call
        QCOMPARE(int(s->standin().blockedClients().size()), 1);
    }

    // Row 0 clicked, row 2 Ctrl+clicked twice: row 2 is current but not
    // selected, row 0 is. Unblock stays on and takes the client of row 0.
    void unblockTakesTheSelectedRowNotTheCurrentOne()
    {
        s->standin().setBlockedClients({blocked("198.51.100.23", "US", 3600), blocked("::ffff:203.0.113.45", "CN", 7200),
                                        blocked("192.0.2.9", "AT", 600)});
        showTab(veltrano::gui::BastorinBlockedClients);
        QCOMPARE(column(blockedView()->model(), 1), QStringList({"192.0.2.9", "203.0.113.45", "198.51.100.23"}));
        QItemSelectionModel* selection = blockedView()->selectionModel();
        QAbstractItemModel* model = blockedView()->model();
        selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The first toggle selects row 2 and the second deselects it, while it stays the current
        // row. Unblock must go by the selection, so the AT client in row 0 is the one that leaves.
        for (int i = 0; i < 2; ++i)
            selection->setCurrentIndex(model->index(2, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        QCOMPARE(blockedView()->currentIndex().row(), 2);
        QCOMPARE(selection->selectedRows(0).size(), 1);
        auto* unblock = s->widget<QPushButton>("bastorinBFPBlockedClientsUnblockPushButton");
        QVERIFY(unblock->isEnabled());

        unblock->click();
        QStringList left;
        for (const auto& entry : s->standin().blockedClients())
            left << QString::fromStdString(entry.ip);
        QCOMPARE(left, QStringList({"198.51.100.23", "::ffff:203.0.113.45"}));
    }

    // Three of four clients selected, one of them by a Ctrl+click: one
    // unblock call for each, none for the fourth, and nothing left selected.
    void unblockActsOnEverySelectedClient()
    {
        s->standin().setBlockedClients({blocked("198.51.100.23", "US", 3600), blocked("::ffff:203.0.113.45", "CN", 7200),
                                        blocked("192.0.2.9", "AT", 600), blocked("203.0.113.77", "BR", 60)});
        showTab(veltrano::gui::BastorinBlockedClients);
        QCOMPARE(column(blockedView()->model(), 1),
                 QStringList({"192.0.2.9", "203.0.113.77", "203.0.113.45", "198.51.100.23"}));
        QItemSelectionModel* selection = blockedView()->selectionModel();
        QAbstractItemModel* model = blockedView()->model();
        selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The Select flag adds a row without clearing the earlier ones. Rows 0, 2 and 3 end up
        // selected and row 1, the client with code BR, is left out.
        selection->setCurrentIndex(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection->setCurrentIndex(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        auto* unblock = s->widget<QPushButton>("bastorinBFPBlockedClientsUnblockPushButton");
        QVERIFY(unblock->isEnabled());
        // Cleared after the tab has been shown, so that the journal holds only what the click
        // sends.
        s->fixture().server().journal().clear();

        unblock->click();
        QStringList sent;
        // The third argument of the call carries the client's address. It must be the form the
        // server stores, including the mapped prefix, and not the shortened text of the view.
        for (const auto& call : s->fixture().server().journal().calls("sec:unblockBFPClient"))
            sent << QString::fromStdString(call.arguments[2].text);
        // The order of the calls is not part of the check. After sorting, the mapped address comes
        // last because a colon follows the digits in character order.
        sent.sort();
        QCOMPARE(sent, QStringList({"192.0.2.9", "198.51.100.23", "::ffff:203.0.113.45"}));
        QStringList left;
        for (const auto& entry : s->standin().blockedClients())
            left << QString::fromStdString(entry.ip);
        QCOMPARE(left, QStringList({"203.0.113.77"}));
        QCOMPARE(column(blockedView()->model(), 1), QStringList({"203.0.113.77"}));
        QVERIFY(!selection->hasSelection());
        QVERIFY(!unblock->isEnabled());
    }

    // ---- GeoIP ----------------------------------------------------------------------

    void pollsFollowTheShownTab()
    {
        SecurityPage* page = s->page();
        showTab(veltrano::gui::BastorinBlockedClients);
        QVERIFY(page->bfpTimer()->isActive());
        showTab(veltrano::gui::BastorinDenyList);
        QVERIFY(!page->bfpTimer()->isActive());

        // A database that is busy is polled; one that waits for an update is not.
        s->standin().setGeoIPStatus(4);
        s->reload();
        showTab(veltrano::gui::BastorinGeoIPProtection);
        QVERIFY(page->geoIPTimer()->isActive());
        // Showing the tab with a busy database already counts as one check. Leaving the tab stops
        // the timer and sets the count back to 0, so the next visit starts with a full allowance.
        QCOMPARE(page->geoIPCheckCount(), 1);
        showTab(veltrano::gui::BastorinAllowList);
        QVERIFY(!page->geoIPTimer()->isActive());
        QCOMPARE(page->geoIPCheckCount(), 0);
        s->standin().setGeoIPStatus(3);
        s->reload();
        showTab(veltrano::gui::BastorinGeoIPProtection);
        QVERIFY(!page->geoIPTimer()->isActive());
        QCOMPARE(geoStatus()->text(), QStringLiteral("Update available"));
        // isHidden reports whether the button itself was hidden, whereas isVisible would also
        // depend on its parents being on screen.
        QVERIFY(!s->widget<QPushButton>("bastorinManualUpdatePushButton")->isHidden());

        // Leaving the page or the session stops every poll.
        showTab(veltrano::gui::BastorinBlockedClients);
        page->activate(false);
        QVERIFY(!page->bfpTimer()->isActive());
        showTab(veltrano::gui::BastorinBlockedClients);
        s->window()->setConnected(false);
        QVERIFY(!page->bfpTimer()->isActive());
        // Restored because the session is shared: cleanup and the tests that follow expect a
        // connected window.
        s->window()->setConnected(true);
    }

    void manualUpdateKeepsUnsavedEdits()
    {
        s->standin().setGeoIPStatus(3);
        // The first status appears right after the manual update, the following ones with each
        // poll: checking, downloading, then up to date.
        s->standin().setGeoIPUpdateSequence({2, 4, 5});
        s->reload();
        showTab(veltrano::gui::BastorinGeoIPProtection);

        // An unsaved edit made before the update. The answer to the update carries the server's
        // data, and it must not refill this field with the stored 10.
        s->widget<QLineEdit>("bastorinBFPRetriesLineEdit")->setText(QStringLiteral("7"));
        s->widget<QPushButton>("bastorinManualUpdatePushButton")->click();
        QCOMPARE(s->standin().geoipManualUpdates(), 1);
        QCOMPARE(s->config()->bfpMaxFailedLogins(), 7);
        QCOMPARE(s->widget<QLineEdit>("bastorinBFPRetriesLineEdit")->text(), QStringLiteral("7"));
        QVERIFY(saveButton()->isEnabled());

        // The database moves on while the tab is shown.
        QCOMPARE(geoStatus()->text(), QStringLiteral("Checking ..."));
        QVERIFY(fire(s->page()->geoIPTimer()));
        QCOMPARE(geoStatus()->text(), QStringLiteral("Downloading ..."));
        QVERIFY(fire(s->page()->geoIPTimer()));
        QCOMPARE(geoStatus()->text(), QStringLiteral("Up to Date"));
        // A status of 5 is final, so the poll ends by itself while the tab is still shown.
        QVERIFY(!s->page()->geoIPTimer()->isActive());
        QCOMPARE(s->config()->bfpMaxFailedLogins(), 7);

        // A refused field counts as an edit too: it keeps what it holds.
        s->reload();
        auto* retries = s->widget<QLineEdit>("bastorinBFPRetriesLineEdit");
        retries->clear();
        // The emptied field is refused and never reaches the configuration, so the modified flag
        // alone would suggest that nothing can be lost. The update has to look at the refused
        // fields as well.
        QVERIFY(!s->ctx()->isSecurityConfigModified());
        s->widget<QPushButton>("bastorinManualUpdatePushButton")->click();
        QVERIFY(s->window()->rejectedInput().isRejected(retries));
        QCOMPARE(retries->text(), QString());
    }

    void manualUpdateWithoutEditsReloadsEveryView()
    {
        s->standin().setGeoIPStatus(3);
        // Status 6 comes with a text from the server, which the label shows word for word in the
        // error colour in place of a fixed status name.
        s->standin().setGeoIPUpdateSequence({6}, "Download refused: invalid access token");
        s->reload();
        showTab(veltrano::gui::BastorinGeoIPProtection);
        s->widget<QPushButton>("bastorinManualUpdatePushButton")->click();
        QCOMPARE(geoStatus()->text(), QStringLiteral("Download refused: invalid access token"));
        QVERIFY(veltrano::gui::showsErrorColour(geoStatus()->styleSheet()));

        // The views show the reloaded entries: a delete reaches what Save writes.
        denyView()->selectRow(rowOf(denyView()->model(), QStringLiteral("198.51.100.17")));
        s->widget<QPushButton>("bastorinDenyListRemove")->click();
        QVERIFY(s->ctx()->isSecurityConfigModified());
        save();
        QCOMPARE(stored(s->standin().config().denyList), (QMap<QString, int>{{"203.0.113.0/24", 3}}));
    }

    void busyDatabaseIsPolledTenTimesAtMost()
    {
        s->standin().setGeoIPStatus(2);
        s->reload();
        showTab(veltrano::gui::BastorinGeoIPProtection);
        int polls = 0;
        // The status never changes here, so only the limit on checks can end the loop. It ends
        // when fire finds no poll left to run.
        while (fire(s->page()->geoIPTimer()))
            ++polls;
        QCOMPARE(polls, 10);
        // The state may change unseen from now on: the status says so.
        const QRegularExpression stopped(QStringLiteral(
            "^Checking \\.\\.\\. \\(as of \\d\\d:\\d\\d:\\d\\d: the console stopped asking the server; open this tab "
            "again to ask again\\)$"));
        QVERIFY2(stopped.match(geoStatus()->text()).hasMatch(), qPrintable(geoStatus()->text()));

        // Switched off: no status and no poll.
        auto* enabled = s->widget<QGroupBox>("bastorinGeoIPEnabledGroupBox");
        enabled->setChecked(false);
        QCOMPARE(geoStatus()->text(), QString());
        QVERIFY(!s->page()->geoIPTimer()->isActive());
        enabled->setChecked(true);
        // Switching protection off and on again does not grant new polls. The earlier note that
        // the console stopped asking comes back, and only choosing the tab again starts over.
        QVERIFY2(stopped.match(geoStatus()->text()).hasMatch(), qPrintable(geoStatus()->text()));

        // Chosen again: the console looks again, and sees the change.
        showTab(veltrano::gui::BastorinAllowList);
        showTab(veltrano::gui::BastorinGeoIPProtection);
        // The note is gone and the plain status is back, because leaving the tab reset the count.
        // The next poll can then pick up the change to 5.
        QCOMPARE(geoStatus()->text(), QStringLiteral("Checking ..."));
        s->standin().setGeoIPStatus(5);
        QVERIFY(fire(s->page()->geoIPTimer()));
        QCOMPARE(geoStatus()->text(), QStringLiteral("Up to Date"));
        QVERIFY(!s->page()->geoIPTimer()->isActive());
    }

    // With the certificate tab built (its request finished), each poll of a
    // busy database asks for the security status and for nothing else: no
    // certificate download, no server information.
    void geoIPPollMakesOnlyItsOwnCall()
    {
        s->standin().setGeoIPStatus(2);
        s->reload();
        showTab(veltrano::gui::BastorinAutomaticCertificate);
        // The certificate tab's own request must have finished. One still running could put its
        // calls into the journal and blur the count below.
        QVERIFY(s->ctx()->rdsecAcmeLogFinished());
        showTab(veltrano::gui::BastorinGeoIPProtection);
        QVERIFY(s->page()->geoIPTimer()->isActive());
        // Cleared after the tab switch, because showing the tab makes calls of its own that do not
        // belong to the polls.
        s->fixture().server().journal().clear();
        int polls = 0;
        while (fire(s->page()->geoIPTimer()))
            ++polls;
        QCOMPARE(polls, 10);
        QStringList calls;
        for (const auto& entry : s->fixture().server().journal().entries())
            calls << QString::fromStdString(entry.serviceMethod());
        // The whole journal is compared, not just one method. Ten polls must give exactly ten
        // getAllData calls, and any other call at all makes the lists differ.
        QCOMPARE(calls, QVector<QString>(10, QStringLiteral("sec:getAllData")).toList());
        QVERIFY(s->ctx()->isLoggedIn());
    }

    // The label shows the codes as the server stores them, lower case too.
    void countriesShownAsStored()
    {
        sec::ServerConfig stored = s->standin().config();
        // Mixed case and an unsorted order, so that a label which sorted the codes or changed
        // their case would be noticed.
        stored.__set_geoipAllowedIsos("de,private,AT");
        s->standin().setConfig(stored);
        s->reload();
        QCOMPARE(s->widget<QLabel>("bastorinGeoIPSelectedCountriesLabel")->text(),
                 QStringLiteral("Selected countries: de private AT"));
        // Codes in an unusual form must not be normalised on load, since that would mark the
        // configuration as modified without any edit.
        QVERIFY(!saveButton()->isEnabled());
    }

    void countriesAndTokenReachTheServer()
    {
        showTab(veltrano::gui::BastorinGeoIPProtection);
        const QString stored = QStringLiteral("private,loopback,DE,AT,CH,FR,US");
        // OK untouched: the stored text, in its order, and nothing to save.
        whenModal<CountrySelect>([](CountrySelect* dialog) {
            startsFromStoredCodes(dialog);
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        s->widget<QPushButton>("bastorinGeoIPSelectedCountriesPushButton")->click();
        // The stored order is not alphabetical. A text rebuilt from the order of the country tree
        // would differ from it and enable Save for no reason.
        QCOMPARE(s->config()->geoipAllowedIsos(), stored);
        QVERIFY(!saveButton()->isEnabled());

        // A country ticked now follows the stored ones.
        whenModal<CountrySelect>([](CountrySelect* dialog) {
            // The model is a tree of two levels, continents with their countries below. Setting
            // the check state role through the model has the same effect as ticking the box.
            QSelectCountryTreeModel* model = dialog->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex continent = model->index(row, 0);
                // The loop variable hides the child helper template only within this loop. The
                // call after the loops finds the template again.
                for (int child = 0; child < model->rowCount(continent); ++child) {
                    const QModelIndex country = model->index(child, 0, continent);
                    if (country.data().toString() == QLatin1String("Japan"))
                        model->setData(country, Qt::Checked, Qt::CheckStateRole);
                }
            }
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        s->widget<QPushButton>("bastorinGeoIPSelectedCountriesPushButton")->click();
        // The new code goes to the end, so the stored part of the text stays exactly as it was.
        const QString chosen = stored + QStringLiteral(",JP");
        QCOMPARE(s->config()->geoipAllowedIsos(), chosen);
        QCOMPARE(s->widget<QLabel>("bastorinGeoIPSelectedCountriesLabel")->text(),
                 QStringLiteral("Selected countries: private loopback DE AT CH FR US JP"));

        whenModal<CountrySelect>([](CountrySelect* dialog) { dialog->reject(); });
        s->widget<QPushButton>("bastorinGeoIPSelectedCountriesPushButton")->click();
        // Cancelling must keep the earlier choice that is not yet saved, and not fall back to the
        // codes on the server.
        QCOMPARE(s->config()->geoipAllowedIsos(), chosen);

        // The spaces at both ends are deliberate: the token must reach the server exactly as
        // typed, without trimming.
        s->widget<QLineEdit>("bastorinGeoIPAccessTokenLineEdit")->setText(QStringLiteral(" NEW-TOKEN "));
        s->widget<QRadioButton>("bastorinGeoIPFullRadioButton")->click();
        save();
        const sec::ServerConfig server = s->standin().config();
        QCOMPARE(QString::fromStdString(server.geoipAllowedIsos), chosen);
        QCOMPARE(QString::fromStdString(server.geoipToken), QStringLiteral(" NEW-TOKEN "));
        QVERIFY(!server.geoipLite);
    }

    // The ended session's texts and entries leave the page, so that the next
    // server's session never shows them.
    void sessionEndClearsThePage()
    {
        // Shown first so that the certificate fields are really filled. Otherwise finding them
        // empty after the disconnect would prove nothing.
        showTab(veltrano::gui::BastorinAutomaticCertificate);
        QVERIFY(!s->widget<QLineEdit>("bastorinACMEHostNamesLineEdit")->text().isEmpty());
        // Rows are selected so that the row buttons are on before the session ends. The check at
        // the end that they are off then shows a real change.
        denyView()->selectRow(0);
        allowView()->selectRow(0);
        QVERIFY(s->widget<QPushButton>("bastorinDenyListRemove")->isEnabled());
        QVERIFY(s->widget<QPushButton>("bastorinAllowListEdit")->isEnabled());
        QVERIFY(windowtest::disconnectFromMenu(s->window()));
        QVERIFY(!s->ctx()->isLoggedIn());
        for (const char* name : {"bastorinGeoIPAccessTokenLineEdit", "bastorinBFPRetriesLineEdit",
                                 "bastorinBFPTimeHoursLineEdit", "bastorinACMEHostNamesLineEdit",
                                 "bastorinACMEContactEmailLineEdit", "bastorinACMEProviderLineEdit"})
            QVERIFY2(s->widget<QLineEdit>(name)->text().isEmpty(), name);
        for (const char* name : {"bastorinGeoIPSelectedCountriesLabel", "bastorinGeoIPCurrentConnectionStatusLabel",
                                 "bastorinACMECurrentStatusLabel", "bastorinACMEHttpCurrentStatusLabel"})
            QVERIFY2(s->widget<QLabel>(name)->text().isEmpty(), name);
        for (MyTableView* view : {denyView(), allowView(), blockedView(),
                                  s->widget<MyTableView>("bastorinLogonHoursListView")})
            QCOMPARE(view->model()->rowCount(), 0);
        // An emptied retries field is refused when a user empties it, as bruteForceBounds shows.
        // Clearing the page must not leave that mark behind, or it would block Save in the next
        // session.
        QVERIFY(!s->window()->rejectedInput().isRejected(s->widget<QLineEdit>("bastorinBFPRetriesLineEdit")));

        QVERIFY(s->connect());
        s->reload();
        QCOMPARE(s->widget<QLineEdit>("bastorinBFPRetriesLineEdit")->text(), QStringLiteral("10"));
        // The lists are filled again with no row selected: the buttons that
        // act on a row are off.
        for (MyTableView* view : {denyView(), allowView()}) {
            QVERIFY(view->model()->rowCount() > 0);
            QVERIFY(!view->selectionModel()->hasSelection());
        }
        for (const char* name : {"bastorinDenyListRemove", "bastorinAllowListRemove", "bastorinAllowListEdit"})
            QVERIFY2(!s->widget<QPushButton>(name)->isEnabled(), name);
    }

private:
    // Kept apart from the lambda that calls it because a failing QCOMPARE returns from its own
    // function. Here the lambda still goes on to press OK, so the modal dialog closes even when
    // the codes differ. It is static because that lambda captures nothing.
    static void startsFromStoredCodes(CountrySelect* dialog)
    {
        // The dialog starts from the stored codes.
        QCOMPARE(dialog->selectedCountries(), QStringLiteral("private,loopback,DE,AT,CH,FR,US"));
    }
};

// Supplies a main function that creates the application and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(SecurityPageTest)
#include "tst_securitypage.moc"
