// The security page's tabs set their widgets up when first shown: a tab not
// shown yet has none (and asks the server for nothing), a tab made current is
// built and shows the cache, and a tab first built after a change of server
// shows that server's data only.

#include "SecurityTestSupport.h"

#include "bruteforcetab.h"
#include "blockedclientstab.h"
#include "denylisttab.h"
#include "geoiptab.h"
#include "mytableview.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

using namespace securitytest;
using veltrano::gui::security::SecurityPage;
namespace sec = veltrano::thrift::security;

class SecurityTabsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Session> s;

    SecurityPage* page() const { return s->window()->findChild<SecurityPage*>(); }
    template <typename T>
    T* find(const char* name) const
    {
        return s->window()->findChild<T*>(QLatin1String(name));
    }

    // A server's stored security settings: its GeoIP token, its brute-force
    // retries and the one address it denies.
    void storeOnServer(const std::string& token, int retries, const std::string& denied)
    {
        sec::ServerConfig config = s->standin().config();
        config.__set_geoipToken(token);
        config.__set_bfpMaxFailedLogins(retries);
        sec::IpOrRangeEntry entry;
        entry.__set_ipOrRange(denied);
        entry.__set_optionsMask(0);
        entry.__set_lastUpdated(1);
        config.__set_denyList({entry});
        s->standin().setConfig(config);
    }

    QStringList deniedShown() const
    {
        QStringList rows;
        QAbstractItemModel* model = find<veltrano::gui::MyTableView>("bastorinDenyListList")->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    }

    size_t blockedClientRequests() const
    {
        return s->fixture().server().journal().calls("sec:getBlockedBFPEntries").size();
    }

private slots:
    void initTestCase()
    {
        s = std::make_unique<Session>();
        QVERIFY(s->window());
        s->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(s->window()));
    }

    void cleanupTestCase() { s.reset(); }

    void tabIsBuiltWhenFirstMadeCurrent()
    {
        storeOnServer("token-of-a", 7, "198.51.100.7");
        QVERIFY(s->connect());
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));
        SecurityPage* security = page();
        QVERIFY(security->denyListTab()->isBuilt());
        QCOMPARE(deniedShown(), QStringList{"198.51.100.7"});

        // The other tabs have no widgets yet; the blocked clients are not
        // asked for and their poll does not run.
        QVERIFY(!security->geoIPTab()->isBuilt());
        QVERIFY(!find<QLineEdit>("bastorinGeoIPAccessTokenLineEdit"));
        QVERIFY(!security->blockedClientsTab()->isBuilt());
        QVERIFY(!find<QWidget>("bastorinBFPBlockedClientsTableView"));
        QCOMPARE(blockedClientRequests(), size_t(0));
        QVERIFY(!security->bfpTimer()->isActive());

        auto* tabs = find<QTabWidget>("bastorinTabWidget");
        tabs->setCurrentWidget(security->geoIPTab());
        QVERIFY(security->geoIPTab()->isBuilt());
        auto* token = find<QLineEdit>("bastorinGeoIPAccessTokenLineEdit");
        QVERIFY(token);
        QCOMPARE(token->text(), QString("token-of-a"));
        QVERIFY(!security->bruteForceTab()->isBuilt());

        // The blocked clients: built, asked for and polled once current.
        tabs->setCurrentWidget(security->blockedClientsTab());
        QVERIFY(security->blockedClientsTab()->isBuilt());
        QCOMPARE(blockedClientRequests(), size_t(1));
        QVERIFY(security->bfpTimer()->isActive());
        tabs->setCurrentWidget(security->denyListTab());
        QVERIFY(!security->bfpTimer()->isActive());
    }

    void tabBuiltAfterServerChangeShowsOnlyTheNewServer()
    {
        // Server A's data was shown above; the next server stores other data.
        s->disconnect();
        QCOMPARE(deniedShown(), QStringList());
        QVERIFY(!find<QLineEdit>("bastorinBFPRetriesLineEdit"));
        storeOnServer("token-of-b", 3, "203.0.113.9");
        QVERIFY(s->connect());

        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinBruteForceProtection));
        SecurityPage* security = page();
        QVERIFY(security->bruteForceTab()->isBuilt());
        QCOMPARE(find<QLineEdit>("bastorinBFPRetriesLineEdit")->text(), QString("3"));

        // The tabs built with server A show server B's data as well.
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinGeoIPProtection));
        QCOMPARE(find<QLineEdit>("bastorinGeoIPAccessTokenLineEdit")->text(), QString("token-of-b"));
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));
        QCOMPARE(deniedShown(), QStringList{"203.0.113.9"});
    }
};

QTEST_MAIN(SecurityTabsTest)
#include "tst_securitytabs.moc"
