// The remote-call wrappers of the web-access, two-factor, security and
// web-client services, against the stand-in.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

using WrapperCall = std::function<bool(AppContextQuorvaneAdmin*)>;
// The rows of unauthorizedLogsOut_data() carry these functions in a test column. QTest::addColumn
// and QFETCH move values through Qt's meta-type system, which has to know the type first.
Q_DECLARE_METATYPE(WrapperCall)

class TestWebAndSecurityWrappers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, init() before each test and again before each
    // data row, and cleanupTestCase() once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void rdpFileWritten();
    void rdpFileFailures();
    void restartDoneWhenTheCallCompletes();
    void restoredSettingsReplaceTheList();
    void logonHoursCheckUsesEditedRules();
    void unauthorizedLogsOut_data();
    void unauthorizedLogsOut();
    void missingTwoFactorClientLogsOut();
    void workstationNeedsTheAddOn();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    // "waa" is the same prefix that the journal and the fault names put before the colon, as in
    // "waa:getRDPFileforResource".
    quorvane::standin::WebAccessStandin& waa()
    {
        return fixture_->server().service<quorvane::standin::WebAccessStandin>("waa");
    }
    quorvane::standin::SecurityStandin& sec()
    {
        return fixture_->server().service<quorvane::standin::SecurityStandin>("sec");
    }
    // Owns the server that waa() and sec() return references into, so those references must not
    // outlive it.
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
    // Holds the .rdp files of the tests and is deleted with its contents when the test object
    // goes.
    QTemporaryDir dir_;
};

void TestWebAndSecurityWrappers::initTestCase()
{
    // Has to come before ctx()->init(), so that the context does not start up on settings that are
    // not yet isolated.
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "Wr4ppers-Two"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
    QVERIFY(dir_.isValid());
}

// Gives each test a reset server, a valid logon, freshly loaded areas and an empty journal, in
// that order.
void TestWebAndSecurityWrappers::init()
{
    fixture_->server().reset();
    // Several tests end logged out on purpose. The logon is repeated just for the tests that
    // follow those; otherwise the existing session goes on.
    if (!ctx()->isLoggedIn())
        QVERIFY(contexttest::connectAndLogon(*fixture_));
    // Tests call rdwaResources().first(), which needs a list that is not empty. Loading again also
    // replaces local edits a previous test left behind, such as the appended logon-hours rule.
    QVERIFY(ctx()->loadAllAreas());
    // Must stay last: logging on and loading call the server too, and those calls would distort
    // tests that count entries.
    fixture_->server().journal().clear();
}

void TestWebAndSecurityWrappers::cleanupTestCase()
{
    // Disconnects while the server still exists, then drops the server, and shuts the context down
    // last.
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

void TestWebAndSecurityWrappers::rdpFileWritten()
{
    // The list was filled by loadAllAreas() in init(); first() on an empty list is not allowed.
    const auto resource = ctx()->rdwaResources().first();
    const auto server = ctx()->rdwaTerminalServerOfResource(resource);
    QVERIFY(server);
    const QString path = dir_.filePath(QStringLiteral("connection.rdp"));
    {
        // Leaves a long old file at the target. If the wrapper wrote over it without truncating,
        // the tail of x's would survive behind the shorter new content. The block closes the file,
        // and so flushes it, before the wrapper opens the same path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    QString errorText;
    QVERIFY(ctx()->rdwaGetRDPFileforResource(resource, server, {}, path, &errorText));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(!written.isEmpty());
    // Looks for a run of four, because a single x may well occur in a proper .rdp text.
    QVERIFY(!written.contains("xxxx"));

    // Without a gateway server a blank record goes out.
    const auto call = fixture_->server().journal().last("waa:getRDPFileforResource");
    // The gateway was passed as {} above, and it travels as argument 4 of the remote call.
    const auto& gateway = call.arguments[4];
    const auto* id = gateway.field(1);
    // A blank record may leave field 1 out or send it as empty text; both are accepted.
    QVERIFY(!id || id->text.empty());
}

void TestWebAndSecurityWrappers::rdpFileFailures()
{
    const auto resource = ctx()->rdwaResources().first();
    const auto server = ctx()->rdwaTerminalServerOfResource(resource);

    // A file that cannot be written is reported, the logon stays.
    QString errorText;
    // The parent folders do not exist and QFile does not create them, so opening fails whatever
    // rights the test runs with.
    const QString missing = dir_.filePath(QStringLiteral("no/such/folder/connection.rdp"));
    QVERIFY(!ctx()->rdwaGetRDPFileforResource(resource, server, {}, missing, &errorText));
    QVERIFY(errorText.contains(missing));
    QVERIFY(ctx()->isLoggedIn());

    // A request the server refuses fails alone.
    waa().refuseRdpFileFor(resource->id().toStdString());
    // Without this the message of the first failure would satisfy the check for an error text
    // below.
    errorText.clear();
    QVERIFY(!ctx()->rdwaGetRDPFileforResource(resource, server, {}, dir_.filePath(QStringLiteral("a.rdp")),
                                              &errorText));
    QVERIFY(!errorText.isEmpty());
    QVERIFY(ctx()->isLoggedIn());
    // The target must not be created before the server has answered, or a refusal would leave an
    // empty file behind.
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("a.rdp"))));

    // Nothing to ask for without a terminal server.
    QVERIFY(!ctx()->rdwaGetRDPFileforResource(resource, {}, {}, dir_.filePath(QStringLiteral("b.rdp"))));
}

void TestWebAndSecurityWrappers::restartDoneWhenTheCallCompletes()
{
    // The server's bool has no fixed meaning: the call completed.
    sec().setHttpRestartAnswer(false);
    QVERIFY(ctx()->rdsecTryRestartHttpServer());
    sec().setHttpRestartAnswer(true);
    QVERIFY(ctx()->rdsecTryRestartHttpServer());
    QVERIFY(ctx()->isLoggedIn());
}

void TestWebAndSecurityWrappers::restoredSettingsReplaceTheList()
{
    auto added = ctx()->rdwaAddStandardSetting(veltrano::data::rdwebaccess::QStandardSettingsData());
    added->setLastUpdated(0);
    // Makes sure the edit registered; otherwise the restore would have nothing to undo and the
    // checks below would prove little.
    QVERIFY(ctx()->rdwaIsStandardSettingsModified());
    QVERIFY(ctx()->rdwaRestoreDefaultStdSettings());
    QVERIFY(!ctx()->rdwaStandardSettings().contains(added));
    // Rules out a restore that merely empties the list instead of taking over the defaults.
    QVERIFY(!ctx()->rdwaStandardSettings().isEmpty());
}

void TestWebAndSecurityWrappers::logonHoursCheckUsesEditedRules()
{
    auto config = ctx()->rdsecServerConfig();
    QVERIFY(config);
    // This is a copy, so the appended rule counts for the configuration once setLogonHours() has
    // put it back.
    auto rules = config->logonHours();
    rules.append(QSharedPointer<veltrano::data::security::QLogonHours>::create());
    config->setLogonHours(rules);

    QSharedPointer<veltrano::data::security::QLogonHours> result;
    QStringList groups;
    // No save happens between the edit and this call, so the server can know the new rule just
    // from the call itself. The answer in result and groups is not compared; the test looks at
    // what was sent.
    ctx()->rdsecCheckLogonHoursForUser(QStringLiteral("EXAMPLE\\anna"), result, groups);
    QVERIFY(ctx()->isLoggedIn());
    const auto call = fixture_->server().journal().last("sec:checkLogonHoursForUser");
    // Argument 3 is the rule list. With two loaded rules, for example, three items must go out.
    QCOMPARE(call.arguments[3].items.size(), size_t(rules.size()));
}

// Each row pairs the remote method that will fail with a function calling its wrapper. The
// functions return true for success, so wrappers that signal failure by an empty or null value are
// turned into a bool here.
void TestWebAndSecurityWrappers::unauthorizedLogsOut_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<WrapperCall>("call");
    QTest::newRow("restore settings") << "waa:restoreDefaultStdSettings"
                                      << WrapperCall([](auto* c) { return c->rdwaRestoreDefaultStdSettings(); });
    QTest::newRow("well-known account") << "waa:resolveWellKnownSid" << WrapperCall([](auto* c) {
        return !c->rdwaResolveWellKnownSid(1).isEmpty();
    });
    QTest::newRow("rdp file") << "waa:getRDPFileforResource" << WrapperCall([](auto* c) {
        // Looked up inside the function because the data slot runs before init() of its rows; by
        // the time the function is called, the areas have been loaded.
        const auto resource = c->rdwaResources().first();
        return c->rdwaGetRDPFileforResource(resource, c->rdwaTerminalServerOfResource(resource), {},
                                            QDir::temp().filePath(QStringLiteral("unused.rdp")));
    });
    QTest::newRow("blocked clients") << "sec:getBlockedBFPEntries" << WrapperCall([](auto* c) {
        return !c->rdsecGetBlockedBFPEntries().isEmpty();
    });
    QTest::newRow("acme request") << "sec:requestNewAcmeCert" << WrapperCall([](auto* c) {
        return c->rdsecRequestNewAcmeCert({QStringLiteral("qv.example.org")}, {});
    });
    QTest::newRow("qr code") << "aca:getQRDataForUser" << WrapperCall([](auto* c) {
        return !c->rdauGetQRDataForUser(QStringLiteral("anna"), QStringLiteral("t")).isNull();
    });
    QTest::newRow("web-client token") << "wca:generateCustomIntegrationToken" << WrapperCall([](auto* c) {
        return !c->rdwcGenerateCustomIntegrationToken().isEmpty();
    });
    QTest::newRow("web-client statistic") << "wca:getServerStatistic" << WrapperCall([](auto* c) {
        return !c->rdwcGetServerStatistic().isNull();
    });
}

void TestWebAndSecurityWrappers::unauthorizedLogsOut()
{
    QFETCH(QString, method);
    QFETCH(WrapperCall, call);
    fixture_->server().faults().throwUnauthorized(method.toStdString());
    QVERIFY(!call(ctx()));
    QVERIFY(!ctx()->isLoggedIn());
    // Exactly one call means that the wrapper did not try again after the refusal.
    QCOMPARE(fixture_->server().journal().calls(method.toStdString()).size(), size_t(1));
}

void TestWebAndSecurityWrappers::missingTwoFactorClientLogsOut()
{
    ctx()->disconnectServer();
    // Sets the flag by hand while no client exists. That makes the logout visible: without it the
    // check below would hold before the wrapper had done anything.
    ctx()->setLoggedIn(true);
    QVERIFY(!ctx()->rdauGetQRDataForUser(QStringLiteral("anna"), QStringLiteral("t")));
    QVERIFY(!ctx()->isLoggedIn());
    // Other wrappers give their failure value without a call.
    QVERIFY(ctx()->rdwcGenerateCustomIntegrationToken().isEmpty());
    QVERIFY(!ctx()->rdsecTryRestartHttpServer());
}

void TestWebAndSecurityWrappers::workstationNeedsTheAddOn()
{
    auto& qv = fixture_->server().service<quorvane::standin::MainStandin>("qv");
    auto info = qv.versionInfo();
    // The Thrift setter also marks an optional field as present; a plain assignment would not.
    info.__set_isWebAccessAddonVLWorkStationSuppored(false);
    qv.setVersionInfo(info);
    // The context has to connect anew to take over the changed version information.
    ctx()->disconnectServer();
    QVERIFY(contexttest::connectAndLogon(*fixture_));
    QVERIFY(!ctx()->isWebAccessAddonVLWorkStationSuppored());
    QVERIFY(ctx()->loadWebAccessConfig());
    // Clears the calls of the logon and the loading, so that the count of zero below speaks for
    // the three wrappers.
    fixture_->server().journal().clear();

    bool finished = false;
    int futureResultId = 0;
    int error = 0;
    QString errorText;
    auto agent = QSharedPointer<veltrano::data::rdwebaccess::QVLWSAgentData>::create();
    QVERIFY(!ctx()->rdwaTestVLWorkStationAgentConnection(agent, finished, futureResultId, error, errorText));
    QVERIFY(!ctx()->rdwaGetFutureVLWorkStationResult(1, finished, error, errorText));
    QVERIFY(!ctx()->rdwaCancelVLWorkStationResult(1));
    // The wrappers refuse on the context's side, before anything is sent, and this refusal does
    // not cost the logon.
    QCOMPARE(fixture_->server().journal().size(), size_t(0));
    QVERIFY(ctx()->isLoggedIn());
    // Resets the server and drops the connection, so the context does not carry the version
    // information without the add-on into a later test.
    fixture_->server().reset();
    ctx()->disconnectServer();
}

QTEST_MAIN(TestWebAndSecurityWrappers)
#include "tst_webandsecuritywrappers.moc"
