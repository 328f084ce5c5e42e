// Change detection against the loaded baselines and the refresh steps that
// redraw the pages and switch Save, on data loaded from the stand-in.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"

#include <QApplication>
#include <QTest>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class TestChanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listMarkers_data();
    void listMarkers();
    void domainNeedsBothNames();
    void restartAndPortCheck();
    void restartRequired_data();
    void restartRequired();
    void nothingChangedDisablesSave();
    void gatewayStepRedrawsWakeOnLan();
    void twoFactorUserListRedrawnOnce();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
    // Filled by the factory lambda in initTestCase and not deleted by this class; the tests read
    // its recorded calls.
    contexttest::FakeMainWindow* window_ = nullptr;
};

void TestChanges::initTestCase()
{
    contexttest::isolateSettings();
    // The factory has to be set before init(), because the window pointer is checked right after
    // it and the tests reach the recorded calls through that pointer.
    ctx()->setMainWindowFactory([this]() { return window_ = new contexttest::FakeMainWindow; });
    QVERIFY(ctx()->init());
    QVERIFY(window_);
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Ch4nges-Test"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
    QVERIFY(contexttest::connectAndLogon(*fixture_));
}

void TestChanges::init()
{
    // The logon from initTestCase has to survive this reset, since the next lines check the
    // session and reload through it.
    fixture_->server().reset();
    QVERIFY(ctx()->isLoggedIn());
    QVERIFY(ctx()->loadAllAreas());
    QVERIFY(!ctx()->isAnyConfigModified());
    // Cleared last, so that calls made during the reload do not count in tests that compare the
    // whole list.
    window_->calls.clear();
}

void TestChanges::cleanupTestCase()
{
    // The context disconnects while the server still exists; the server goes next and the context
    // is shut down at the end.
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

void TestChanges::listMarkers_data()
{
    QTest::addColumn<qint64>("marker");
    QTest::addColumn<bool>("modified");
    QTest::newRow("edited") << qint64(0) << true;
    QTest::newRow("deleted") << qint64(-1) << true;
    // Only -1 means deleted. This row keeps a test for any negative value from passing as correct.
    QTest::newRow("other negative") << qint64(-2) << false;
    QTest::newRow("server time") << qint64(1718000000) << false;
}

void TestChanges::listMarkers()
{
    QFETCH(qint64, marker);
    QFETCH(bool, modified);
    // One list per area; each counts for its own area only.
    ctx()->rdwcServerPolicies().first()->setLastUpdated(marker);
    // One marked policy has to show in the narrow policy query and in the query for the whole web
    // client area.
    QCOMPARE(ctx()->rdwcIsServerPoliciesModified(), modified);
    QCOMPARE(ctx()->isWebClientConfigModified(), modified);
    ctx()->rdwaResources().first()->setLastUpdated(marker);
    QCOMPARE(ctx()->isWebAccessConfigModified(), modified);
    ctx()->rdauUsers().first()->setLastUpdated(marker);
    QCOMPARE(ctx()->isAuthenticatorConfigModified(), modified);
    // By now all three lists carry the marker, so for -2 and the server time this also shows that
    // none of them counts.
    QCOMPARE(ctx()->isAnyConfigModified(), modified);
    // These two areas stay unmodified in each row, even when the other three report a change.
    QVERIFY(!ctx()->isGatewayConfigModified());
    QVERIFY(!ctx()->isUserDatabaseModified());
}

void TestChanges::domainNeedsBothNames()
{
    auto domain = ctx()->qvumDomain();
    // Marker 0 alone would count as edited. With the DNS name emptied the domain is still reported
    // as unmodified.
    domain->setLastUpdated(0);
    domain->setDnsName(QString());
    QVERIFY(!ctx()->qvumIsDomainModified());
    domain->setDnsName(QStringLiteral("neu.example"));
    domain->setNetBiosName(QStringLiteral("NEU"));
    QVERIFY(ctx()->qvumIsDomainModified());
    QVERIFY(ctx()->isUserDatabaseModified());
}

void TestChanges::restartAndPortCheck()
{
    auto config = ctx()->serverConfig();
    config->setTlsv12(!config->tlsv12());
    QVERIFY(ctx()->isServerRestartRequired());
    QVERIFY(!ctx()->isPortCheckRequired());
    QVERIFY(ctx()->isServerConfigModified());
    // Toggling back restores the loaded value, so the port below is the only difference that can
    // ask for a restart.
    config->setTlsv12(!config->tlsv12());
    // The cast wraps 65535 to 0, which still differs from the loaded port, so the change is seen
    // for each starting value.
    config->setPort(static_cast<quint16>(config->port() + 1));
    QVERIFY(ctx()->isServerRestartRequired());
    // A changed port asks for a port check only if the server supports one, so the expected value
    // is read from the context instead of being fixed.
    QCOMPARE(ctx()->isPortCheckRequired(), ctx()->isCheckPortSupported());
}

// Each setting whose change makes the server restart, one at a time, and two
// that do not.
void TestChanges::restartRequired_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("restart");
    QTest::newRow("tlsv10") << "tlsv10" << true;
    QTest::newRow("tlsv11") << "tlsv11" << true;
    QTest::newRow("tlsv12") << "tlsv12" << true;
    QTest::newRow("tlsv13") << "tlsv13" << true;
    QTest::newRow("port") << "port" << true;
    QTest::newRow("gatewayDisabled") << "gatewayDisabled" << false;
    QTest::newRow("cookiesha256key") << "cookiesha256key" << false;
}

void TestChanges::restartRequired()
{
    QFETCH(QString, setting);
    QFETCH(bool, restart);
    auto config = ctx()->serverConfig();
    // Init has just reloaded the data; a restart already pending here would make the rows that
    // expect true meaningless.
    QVERIFY(!ctx()->isServerRestartRequired());
    if (setting == QLatin1String("tlsv10"))
        config->setTlsv10(!config->tlsv10());
    else if (setting == QLatin1String("tlsv11"))
        config->setTlsv11(!config->tlsv11());
    else if (setting == QLatin1String("tlsv12"))
        config->setTlsv12(!config->tlsv12());
    else if (setting == QLatin1String("tlsv13"))
        config->setTlsv13(!config->tlsv13());
    else if (setting == QLatin1String("port"))
        config->setPort(static_cast<quint16>(config->port() + 1));
    else if (setting == QLatin1String("gatewayDisabled"))
        config->setGatewayDisabled(!config->gatewayDisabled());
    else if (setting == QLatin1String("cookiesha256key"))
        config->setCookiesha256key(config->cookiesha256key() + QLatin1Char('x'));
    else
        QFAIL(qPrintable(setting));
    // Holds for the rows without a restart too, which shows that their change was noticed and
    // merely needs no restart.
    QVERIFY(ctx()->isServerConfigModified());
    QCOMPARE(ctx()->isServerRestartRequired(), restart);
}

void TestChanges::nothingChangedDisablesSave()
{
    QVERIFY(!ctx()->refreshAllIfModified());
    // Only the allow-list buttons are touched, whatever changed.
    QCOMPARE(window_->calls, (QStringList{QStringLiteral("rdwaUpdateAllowListButtons"),
                                          QStringLiteral("setSaveEnabled(0)")}));
}

void TestChanges::gatewayStepRedrawsWakeOnLan()
{
    // The list is a local copy but its elements are pointers, so marking the first one reaches the
    // entry the context holds.
    const auto entries = ctx()->wolEntries();
    QVERIFY(!entries.isEmpty());
    entries.first()->setLastUpdated(0);
    QVERIFY(ctx()->rdgwRefreshIfModified());
    QCOMPARE(window_->calls, (QStringList{QStringLiteral("updateWOLEntryList"), QStringLiteral("setSaveEnabled(1)")}));
    // The entries belong to the server area's save.
    QVERIFY(ctx()->isServerConfigModified());
    QVERIFY(!ctx()->isGatewayConfigModified());
}

void TestChanges::twoFactorUserListRedrawnOnce()
{
    ctx()->rdauUsers().first()->setLastUpdated(-1);
    // Taken by reference, so that an entry appended below lands in the context's own list.
    auto& suspended = ctx()->rdauTemporaryDisabled2FAForUsers();
    if (suspended.isEmpty())
        suspended.append(QSharedPointer<veltrano::authenticator::data::QTemporaryDisabled2FAForUser>::create());
    suspended.first()->setLastUpdated(0);
    QVERIFY(ctx()->rdauRefreshIfModified());
    // The deleted user and the edited suspension both concern the user list, yet it appears once
    // in the calls, followed by the switch for Save.
    QCOMPARE(window_->calls, (QStringList{QStringLiteral("rdauUpdateUserList"), QStringLiteral("setSaveEnabled(1)")}));
}

QTEST_MAIN(TestChanges)
#include "tst_changes.moc"
