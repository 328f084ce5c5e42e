// The "Allowed Manager" and "Reverse Proxy" tabs against the stand-in:
// addresses typed into the dialogs are stored normalised and shown without
// the IPv4-mapped prefix, duplicates are dropped ignoring case, an edit
// replaces every equal range, deletes remove the stored text, and every
// change enables Save and reaches the server on save.

#include "WindowTestSupport.h"
#include "serverpage.h"

#include "main/MainStandin.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <memory>

using quorvane::standin::MainStandin;
using veltrano::gui::MainWindow;
using veltrano::gui::server::ServerPage;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// Types the address into the open IP address dialog and presses OK.
void typeAddress(QDialog* dialog, const QString& text)
{
    dialog->findChild<QLineEdit*>("ipaddress")->setText(text);
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    // OK is disabled for text the dialog refuses. Rejecting then still closes the dialog, so the
    // click that opened it can return and the caller's comparison fails on the unchanged list.
    if (ok->isEnabled())
        ok->click();
    else
        dialog->reject();
}

QStringList rowsOf(QAbstractItemModel* model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

QStringList fromWire(const std::vector<std::string>& list)
{
    QStringList result;
    for (const std::string& s : list)
        result << QString::fromStdString(s);
    return result;
}

} // namespace

// The tests share one window and one connection. init() puts the server and both lists back before
// each test function and each data row, so a test may leave changes behind.
class ServerListsTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }

    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }
    QListView* ranges() { return widget<QListView>("adminIpRangeList"); }
    QListView* proxies() { return widget<QListView>("serverAdvancedReverseProxyList"); }

    // Replaces the stand-in's two lists and loads them.
    void loadLists(const std::vector<std::string>& adminRanges, const std::vector<std::string>& reverseProxies)
    {
        // Works on a copy of the full data, so everything but the two lists keeps its value. The
        // Thrift setters also raise the __isset flags, which makes even an empty list count as
        // known.
        auto data = mainService().allData();
        data.serverConfig.__set_adminIpRanges(adminRanges);
        data.serverConfig.__set_reverseProxyIps(reverseProxies);
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_window));
    }

    // Saves and returns the stand-in's stored lists.
    void saveAndCheck(const QStringList& adminRanges, const QStringList& reverseProxies)
    {
        QVERIFY(saveButton()->isEnabled());
        // Counted relative to this point, because earlier saves in the same test add to the
        // counter. The check after the click asks for exactly one more.
        const int saves = mainService().saveAllDataCount();
        saveButton()->click();
        QCOMPARE(mainService().saveAllDataCount(), saves + 1);
        const auto stored = mainService().allData().serverConfig;
        QCOMPARE(fromWire(stored.adminIpRanges), adminRanges);
        QCOMPARE(fromWire(stored.reverseProxyIps), reverseProxies);
        QVERIFY(!saveButton()->isEnabled());
    }

    // The texts and enabled states of the context menu's entries.
    // The list's menu as Shift+F10 opens it.
    QString menuStates(QAbstractItemView* list)
    {
        QString states;
        // The timer has to be set before the key press: the menu runs its own event loop inside
        // keyClick, and the lambda fires there. Closing the menu lets keyClick return, by which
        // time the captured string is filled.
        QTimer::singleShot(0, [&states]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // One letter and one sign per entry: a menu with its first entry enabled and two
            // disabled ones gives, for example, "A+E-D-".
            for (QAction* action : menu->actions())
                states += action->text().left(1) + (action->isEnabled() ? "+" : "-");
            menu->close();
        });
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        return states;
    }

    windowtest::WindowSession m_session;
    // Taken from the session in initTestCase and not owned here.
    MainWindow* m_window = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.connect());
    }

    void cleanupTestCase()
    {
        m_session.stop();
    }

    void init()
    {
        m_session.server().reset();
        loadLists({"192.0.2.0/24", "2001:DB8:1::/48"}, {"203.0.113.10"});
        QVERIFY(ctx()->isLoggedIn());
        // Ranges from the server are listed as stored. The upper-case "DB8" survives, which the
        // duplicate test relies on.
        QCOMPARE(rowsOf(ranges()->model()), QStringList({"192.0.2.0/24", "2001:DB8:1::/48"}));
    }

    void addNormalises_data()
    {
        QTest::addColumn<bool>("reverseProxy");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The 24-bit mask clears the last octet, so .77 becomes .0.
        QTest::newRow("range host bits") << false << "192.168.1.77/24" << "192.168.1.0/24" << "192.168.1.0/24";
        // The blanks around the text are dropped, and a single IPv4 address gets the full prefix
        // length of 32.
        QTest::newRow("range single v4") << false << " 198.51.100.9 " << "198.51.100.9/32" << "198.51.100.9/32";
        // Two typed octets stand for a 16-bit network: the missing octets become zero and /16 is
        // added.
        QTest::newRow("range short v4") << false << "10.1" << "10.1.0.0/16" << "10.1.0.0/16";
        QTest::newRow("range v6") << false << "2001:DB8::1" << "2001:db8::1/128" << "2001:db8::1/128";
        // Proxies are stored as IPv4-mapped IPv6 addresses, so the stored and shown texts differ
        // here.
        QTest::newRow("proxy v4") << true << "10.0.0.5" << "::ffff:10.0.0.5" << "10.0.0.5";
        // The prefix length is applied and then dropped: /8 keeps only the 10, and the entry stays
        // a single address without "/8".
        QTest::newRow("proxy v4 prefix") << true << "10.0.0.5/8" << "::ffff:10.0.0.0" << "10.0.0.0";
        QTest::newRow("proxy v6") << true << "2001:DB8::5" << "2001:db8::5" << "2001:db8::5";
    }

    void addNormalises()
    {
        QFETCH(bool, reverseProxy);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);

        // The handler is registered before the click, because the click opens the dialog and the
        // result is checked straight after it.
        windowtest::onNextDialog([typed](QDialog* d) { typeAddress(d, typed); });
        widget<QPushButton>(reverseProxy ? "serverAdvancedReverseProxyAdd" : "adminIpRangeAdd")->click();

        const auto cfg = ctx()->serverConfig();
        QStringList adminRanges = {"192.0.2.0/24", "2001:DB8:1::/48"};
        QStringList reverseProxies = {"203.0.113.10"};
        (reverseProxy ? reverseProxies : adminRanges).prepend(stored);
        // Both lists are compared, so an address that lands in the wrong one fails as well.
        QCOMPARE(cfg->adminIpRanges(), adminRanges);
        QCOMPARE(cfg->reverseProxyIps(), reverseProxies);
        // The newest entry is listed first.
        QCOMPARE((reverseProxy ? proxies() : ranges())->model()->index(0, 0).data().toString(), shown);
        saveAndCheck(adminRanges, reverseProxies);
    }

    void duplicatesAreDroppedIgnoringCase()
    {
        // The server's "2001:DB8:1::/48" and the dialog's lower-case form.
        windowtest::onNextDialog([](QDialog* d) { typeAddress(d, "2001:db8:1::/48"); });
        widget<QPushButton>("adminIpRangeAdd")->click();
        windowtest::onNextDialog([](QDialog* d) { typeAddress(d, "192.0.2.99/24"); });
        widget<QPushButton>("adminIpRangeAdd")->click();
        // The entry already stored keeps its place and its upper-case spelling.
        QCOMPARE(ctx()->serverConfig()->adminIpRanges(), QStringList({"192.0.2.0/24", "2001:DB8:1::/48"}));

        QVERIFY(!saveButton()->isEnabled());

        loadLists({}, {"::FFFF:203.0.113.10"});
        windowtest::onNextDialog([](QDialog* d) { typeAddress(d, "203.0.113.10"); });
        widget<QPushButton>("serverAdvancedReverseProxyAdd")->click();
        QCOMPARE(ctx()->serverConfig()->reverseProxyIps(), QStringList({"::FFFF:203.0.113.10"}));
        QVERIFY(!saveButton()->isEnabled());
    }

    // Edit and Delete act on their own row, not on another with the same
    // text.
    void editAndDeleteActOnTheirRow()
    {
        // Rows 0 and 2 hold the same text, so only the position tells which one an action took.
        loadLists({"192.0.2.0/24", "10.0.0.0/8", "192.0.2.0/24"}, {});
        auto* edit = widget<QPushButton>("adminIpRangeEdit");
        QVERIFY(!edit->isEnabled());
        ranges()->setCurrentIndex(ranges()->model()->index(2, 0));
        QVERIFY(edit->isEnabled() && widget<QPushButton>("adminIpRangeRemove")->isEnabled());

        QString preset;
        windowtest::onNextDialog([&preset](QDialog* d) {
            preset = d->findChild<QLineEdit*>("ipaddress")->text();
            typeAddress(d, "172.20.1.1/12");
        });
        edit->click();
        QCOMPARE(preset, QStringLiteral("192.0.2.0/24"));
        QCOMPARE(rowsOf(ranges()->model()), QStringList({"192.0.2.0/24", "10.0.0.0/8", "172.16.0.0/12"}));
        // The edit leaves no current row, so Edit goes off until a row is chosen again.
        QVERIFY(!edit->isEnabled());
        saveAndCheck({"192.0.2.0/24", "10.0.0.0/8", "172.16.0.0/12"}, {});

        // Cancel changes nothing.
        ranges()->setCurrentIndex(ranges()->model()->index(1, 0));
        windowtest::onNextDialog([](QDialog* d) { d->reject(); });
        edit->click();
        QVERIFY(!saveButton()->isEnabled());

        // Delete of the second of two equal rows removes that one.
        loadLists({"192.0.2.0/24", "10.0.0.0/8", "192.0.2.0/24"}, {"::ffff:10.0.0.5", "2001:db8::5", "::ffff:10.0.0.5"});
        ranges()->setCurrentIndex(ranges()->model()->index(2, 0));
        widget<QPushButton>("adminIpRangeRemove")->click();
        proxies()->setCurrentIndex(proxies()->model()->index(2, 0));
        widget<QPushButton>("serverAdvancedReverseProxyRemove")->click();
        saveAndCheck({"192.0.2.0/24", "10.0.0.0/8"}, {"::ffff:10.0.0.5", "2001:db8::5"});
    }

    // Edit and OK untouched: a stored range not in normal form, or in a form
    // the dialog refuses, stays as stored and nothing is to be saved.
    void editUntouchedKeepsTheStoredRange()
    {
        loadLists({"198.51.100.17", "10.1.2.3/8", "10.0.0.1-10.0.0.20"}, {});
        for (int row = 0; row < 3; ++row) {
            ranges()->setCurrentIndex(ranges()->model()->index(row, 0));
            // Noted inside the dialog and checked after it has closed, where a failure can name
            // the row.
            bool okOn = false;
            windowtest::onNextDialog([&okOn](QDialog* d) {
                QAbstractButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                okOn = ok->isEnabled();
                ok->click();
            });
            widget<QPushButton>("adminIpRangeEdit")->click();
            QVERIFY2(okOn, qPrintable(QString::number(row)));
        }
        QCOMPARE(ctx()->serverConfig()->adminIpRanges(),
                 QStringList({"198.51.100.17", "10.1.2.3/8", "10.0.0.1-10.0.0.20"}));
        QVERIFY(!saveButton()->isEnabled());
    }

    void deleteRemovesTheStoredText()
    {
        loadLists({"192.0.2.0/24"}, {"::ffff:10.0.0.5", "2001:db8::5"});
        QCOMPARE(rowsOf(proxies()->model()), QStringList({"10.0.0.5", "2001:db8::5"}));

        ranges()->setCurrentIndex(ranges()->model()->index(0, 0));
        widget<QPushButton>("adminIpRangeRemove")->click();
        QCOMPARE(ranges()->model()->rowCount(), 0); // the view shows "any"
        // Deleting the last range leaves a list that is empty but still set, unlike the unset
        // lists in unknownListsDisableTheirTabs().
        QVERIFY(ctx()->serverConfig()->adminIpRangesIsSet());
        QVERIFY(saveButton()->isEnabled());

        proxies()->setCurrentIndex(proxies()->model()->index(0, 0));
        auto* remove = widget<QPushButton>("serverAdvancedReverseProxyRemove");
        QVERIFY(remove->isEnabled());
        remove->click();
        // One proxy is left, but the deletion clears the current row, so Remove goes off.
        QVERIFY(!remove->isEnabled());
        QCOMPARE(rowsOf(proxies()->model()), QStringList({"2001:db8::5"}));
        saveAndCheck({}, {"2001:db8::5"});

        // With nothing selected Delete removes nothing.
        QTest::keyClick(proxies(), Qt::Key_Delete);
        QCOMPARE(ctx()->serverConfig()->reverseProxyIps(), QStringList({"2001:db8::5"}));
        QVERIFY(!saveButton()->isEnabled());
    }

    void contextMenusFollowTheCurrentRow()
    {
        // No row is current after the load, so only the first entry is enabled. The proxy menu has
        // two entries and no "E".
        QCOMPARE(menuStates(ranges()), QStringLiteral("A+E-D-"));
        QCOMPARE(menuStates(proxies()), QStringLiteral("A+D-"));
        ranges()->setCurrentIndex(ranges()->model()->index(1, 0));
        proxies()->setCurrentIndex(proxies()->model()->index(0, 0));
        QCOMPARE(menuStates(ranges()), QStringLiteral("A+E+D+"));
        QCOMPARE(menuStates(proxies()), QStringLiteral("A+D+"));
    }

    void unknownListsDisableTheirTabs()
    {
        auto data = mainService().allData();
        // Only the flags are cleared, while the values stay in the structure. loadLists() would
        // not do here, as its setters raise the flags again.
        data.serverConfig.__isset.adminIpRanges = false;
        data.serverConfig.__isset.reverseProxyIps = false;
        mainService().setAllData(data);
        QVERIFY(windowtest::reload(m_window));
        QVERIFY(!widget<QWidget>("adminIpRangeWidget")->isEnabled());
        QVERIFY(!widget<QWidget>("serverAdvancedReverseWidget")->isEnabled());
    }
};

QTEST_MAIN(ServerListsTest)
#include "tst_serverlists.moc"
