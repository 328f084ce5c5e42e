// The web-client service ("wca") through the console's client stack against
// the stand-in: token checks, sessions and counters between polls,
// disconnects and messages, integration and single sign-on tokens, one save.

#include "RDWebClientAdminService.h"
#include "StandinTestSupport.h"
#include "webclient/WebClientStandin.h"

#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace wc = veltrano::thrift::rdwebclient;
namespace common = veltrano::thrift::common;
using quorvane::standin::StandinOptions;
using quorvane::standin::WebClientStandin;

namespace {

using WcCall = std::function<void(wc::RDWebClientAdminServiceClient&, const std::string&)>;

// Every token-taking method, called with a given token.
const std::map<QString, WcCall>& tokenCalls()
{
    // Built once on first use and then only read, so both the data function and the test can hold
    // references into it. Each generic lambda takes whatever arguments its method needs and throws
    // the answer away, because only the token check matters here. saveAllData sends an empty
    // AllData on purpose: a save that got through would wipe the configuration and show up in the
    // comparison that follows.
    static const std::map<QString, WcCall> calls = {
        {"getProxyStatistics", [](auto& c, auto& t) { std::vector<wc::ProxyStatistic> l; c.getProxyStatistics(l, t); }},
        {"disconnectSession", [](auto& c, auto& t) { c.disconnectSession(t, 101); }},
        {"disconnectUser", [](auto& c, auto& t) { c.disconnectUser(t, "QUORVANE\\alice"); }},
        {"sendAdminMessage", [](auto& c, auto& t) { c.sendAdminMessage(t, 101, "hello"); }},
        {"getServerStatistic", [](auto& c, auto& t) { wc::ServerStatistic s; c.getServerStatistic(s, t); }},
        {"getAllData", [](auto& c, auto& t) { wc::AllData d; c.getAllData(d, t); }},
        {"saveAllData", [](auto& c, auto& t) { c.saveAllData(t, wc::AllData()); }},
        {"generateCustomIntegrationToken", [](auto& c, auto& t) { std::string s; c.generateCustomIntegrationToken(s, t, ""); }},
        {"generateCustomIntegrationSSOToken", [](auto& c, auto& t) { std::string s; c.generateCustomIntegrationSSOToken(s, t, "a", "b"); }},
    };
    return calls;
}

// The result points into the caller's vector and is valid only as long as that vector; null means
// that no session has the id.
const wc::ProxyStatistic* sessionWithId(const std::vector<wc::ProxyStatistic>& sessions, int32_t id)
{
    const auto it = std::find_if(sessions.begin(), sessions.end(),
                                 [id](const wc::ProxyStatistic& s) { return s.connectionID == id; });
    return it == sessions.end() ? nullptr : &*it;
}

} // namespace

class tst_webclient : public QObject {
    Q_OBJECT

    quorvane::testsupport::LoggedOnStandin session_;
    std::shared_ptr<wc::RDWebClientAdminServiceClient> client_;

    WebClientStandin& standin() { return session_.server().service<WebClientStandin>("wca"); }
    // Polling is not a neutral read: the traffic counters are expected to grow from one call to
    // the next.
    std::vector<wc::ProxyStatistic> poll()
    {
        std::vector<wc::ProxyStatistic> sessions;
        client_->getProxyStatistics(sessions, session_.token());
        return sessions;
    }
    wc::ServerStatistic statistic()
    {
        wc::ServerStatistic s;
        client_->getServerStatistic(s, session_.token());
        return s;
    }

private slots:
    void initTestCase()
    {
        StandinOptions options;
        options.admin = {"admin", "QUORVANE", ""};
        QVERIFY(session_.start(options));
        // Made only after start() has succeeded. QVERIFY leaves the function on failure, and Qt
        // Test then runs none of the test functions, so none of them meets a null client_.
        client_ = session_.client<wc::RDWebClientAdminServiceClient>("wca");
    }
    void init() { session_.server().reset(); }
    void cleanupTestCase()
    {
        // The client is released while the session it came from is still running.
        client_.reset();
        session_.stop();
    }

    void rejectsForeignToken_data()
    {
        QTest::addColumn<QString>("method");
        for (const auto& [name, call] : tokenCalls())
            QTest::newRow(qPrintable(name)) << name;
    }
    void rejectsForeignToken()
    {
        QFETCH(QString, method);
        const auto data = standin().data();
        const auto sessions = standin().sessions().size();
        QVERIFY_EXCEPTION_THROWN(tokenCalls().at(method)(*client_, "not-a-session"), common::Unauthorized);
        QVERIFY_EXCEPTION_THROWN(tokenCalls().at(method)(*client_, ""), common::Unauthorized);
        // An exception alone does not prove a refusal, since a method could act first and throw
        // afterwards. Hence the data, the session count and all three records are checked as well.
        QVERIFY(standin().data() == data);
        QCOMPARE(standin().sessions().size(), sessions);
        QVERIFY(standin().disconnectedSessions().empty());
        QVERIFY(standin().disconnectedUsers().empty());
        QVERIFY(standin().adminMessages().empty());
    }

    void sessionsAgeBetweenPolls()
    {
        const auto first = poll();
        QCOMPARE(first.size(), size_t(4));
        const auto second = poll();
        QCOMPARE(second.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            QCOMPARE(second[i].connectionID, first[i].connectionID);
            // Traffic must grow strictly with each poll, but the duration may stay equal, as two
            // polls can follow each other at once.
            QVERIFY(second[i].byteSent > first[i].byteSent);
            QVERIFY(second[i].bytesReceived > first[i].bytesReceived);
            QVERIFY(second[i].connectionDuration >= first[i].connectionDuration);
            QVERIFY(second[i].connectionDuration >= 300);
        }
        const wc::ServerStatistic s = statistic();
        QCOMPARE(s.totalConnections, 4);
        // Users are counted once however many sessions they hold: alice has two of the four, which
        // leaves three users.
        QCOMPARE(s.userConnected, 3);
        QCOMPARE(s.resourcenConnected, 2);
        QCOMPARE(s.clientPolicies, 2);
        QCOMPARE(s.serverPolicies, 2);
    }

    void disconnectsAndMessagesAreRecorded()
    {
        client_->sendAdminMessage(session_.token(), 102, "The server restarts in 10 minutes.");
        client_->disconnectSession(session_.token(), 102);
        // The temporary vector lives until the end of this statement, long enough for the null
        // test; the pointer must not be kept.
        QVERIFY(!sessionWithId(poll(), 102));
        // A message to a session that has ended raises no error; it is recorded as undelivered.
        client_->sendAdminMessage(session_.token(), 102, "too late");
        // The name matches regardless of case. Of four sessions, 102 is already gone and alice's
        // two go now, so 4 - 1 - 2 leaves carol's one.
        client_->disconnectUser(session_.token(), "quorvane\\ALICE"); // both of her sessions
        const auto left = poll();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left.front().userName, std::string("QUORVANE\\carol"));
        QCOMPARE(statistic().totalConnections, 1);
        QCOMPARE(statistic().userConnected, 1);

        // Only ids passed to disconnectSession are listed here; the sessions ended through
        // disconnectUser are recorded by user name, spelled as the caller sent it.
        QCOMPARE(standin().disconnectedSessions(), std::vector<int32_t>{102});
        QCOMPARE(standin().disconnectedUsers(), std::vector<std::string>{"quorvane\\ALICE"});
        const auto messages = standin().adminMessages();
        QCOMPARE(messages.size(), size_t(2));
        QCOMPARE(messages[0].message, std::string("The server restarts in 10 minutes."));
        QVERIFY(messages[0].delivered);
        QCOMPARE(messages[1].connectionID, 102);
        QVERIFY(!messages[1].delivered);
    }

    void integrationTokensDiffer()
    {
        std::set<std::string> tokens;
        for (int i = 0; i < 3; ++i) {
            std::string token;
            client_->generateCustomIntegrationToken(token, session_.token(), "");
            QVERIFY(token.size() >= 32);
            tokens.insert(token);
        }
        // The set drops duplicates, so three entries mean that three different tokens were made.
        QCOMPARE(tokens.size(), size_t(3));
        QCOMPARE(standin().data().customIntegrationTokens.size(), size_t(2)); // not stored until saved
    }

    void ssoToken_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password"); // "<admin>": the administrator's
        QTest::addColumn<bool>("issued");
        QTest::newRow("administrator") << "admin" << "<admin>" << true;
        QTest::newRow("with domain") << "QUORVANE\\Admin" << "<admin>" << true;
        QTest::newRow("other account") << "QUORVANE\\alice" << "Sommer-2024" << true;
        QTest::newRow("wrong password") << "admin" << "guess" << false;
        QTest::newRow("another's password") << "QUORVANE\\alice" << "<admin>" << false;
        QTest::newRow("empty password") << "QUORVANE\\alice" << "" << false;
        QTest::newRow("unknown user") << "QUORVANE\\mallory" << "Sommer-2024" << false;
        QTest::newRow("empty user") << "" << "<admin>" << false;
    }
    void ssoToken()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, issued);
        standin().setSSOAccounts({{"QUORVANE\\alice", "Sommer-2024"}});
        // The placeholder is replaced only here, with the password of the running server's
        // administrator account.
        const std::string secret =
            password == "<admin>" ? session_.server().adminAccount().password : password.toStdString();
        std::string token;
        client_->generateCustomIntegrationSSOToken(token, session_.token(), user.toStdString(), secret);
        // Wrong credentials are answered with an empty token, not with an exception; only a bad
        // session token throws.
        QCOMPARE(!token.empty(), issued);
        QCOMPARE(standin().ssoTokenUsers().size(), size_t(issued ? 1 : 0));
    }

    void saveAsTheServerDoes()
    {
        // Taken before the save in whole seconds, so a stamp from the same second still passes the
        // >= checks.
        const qint64 start = QDateTime::currentSecsSinceEpoch();
        wc::AllData data;
        client_->getAllData(data, session_.token());
        const wc::AllData loaded = data;

        // A lastUpdated of 0 marks an entry as changed or new, and -1 marks it for deletion; the
        // server puts its own time on what it stores. The __set_ methods also raise Thrift's isset
        // flag, without which an optional field would not be sent.
        data.serverConfig.__set_lastUpdated(0);
        data.serverConfig.__set_coreWebAppDisabled(1);
        data.serverConfig.__set_windowsEventLogSupported(true); // the server's to say
        data.serverConfig.__set_extraCORSOrigins({});
        std::string generated;
        client_->generateCustomIntegrationToken(generated, session_.token(), "");
        wc::CustomIntegrationToken token;
        token.__set_token(generated);
        token.__set_tokenDescription("Kiosk terminals");
        token.__set_enabled(true);
        token.__set_allowedIPs({"10.1.2.0/24"});
        data.customIntegrationTokens.push_back(token);
        data.customIntegrationTokens[1].__set_lastUpdated(-1);
        // A copy, so that clearing the uid below leaves the original policy as it was.
        common::ConnectionAuthorizationPolicy policy = data.clientPolicies[0];
        policy.__set_uid(0);
        policy.__set_policyName("Copy of web client users");
        policy.__set_lastUpdated(0);
        data.clientPolicies.push_back(policy);
        data.serverPolicies[0].__set_lastUpdated(-1);
        client_->saveAllData(session_.token(), data);

        wc::AllData stored;
        client_->getAllData(stored, session_.token());
        QVERIFY(stored.serverConfig.lastUpdated >= start);
        QCOMPARE(int(stored.serverConfig.coreWebAppDisabled), 1);
        QVERIFY(!stored.serverConfig.windowsEventLogSupported);
        QVERIFY(stored.serverConfig.extraCORSOrigins.empty());

        QCOMPARE(stored.customIntegrationTokens.size(), size_t(2));
        // An entry sent back unmarked must be stored unchanged, its time stamp included.
        QVERIFY(stored.customIntegrationTokens[0] == loaded.customIntegrationTokens[0]);
        // Two tokens were loaded and one added; with index 1 deleted, the new one moves from index
        // 2 to 1.
        const auto& newToken = stored.customIntegrationTokens[1];
        QCOMPARE(newToken.token, generated);
        QVERIFY(newToken.id > 0 && newToken.id != loaded.customIntegrationTokens[0].id);
        QVERIFY(newToken.lastUpdated >= start);

        QCOMPARE(stored.clientPolicies.size(), size_t(3));
        const auto& newPolicy = stored.clientPolicies[2];
        QVERIFY(newPolicy.uid > 0 && newPolicy.uid != loaded.clientPolicies[0].uid
                && newPolicy.uid != loaded.clientPolicies[1].uid);
        QVERIFY(newPolicy.lastUpdated >= start);
        QCOMPARE(stored.serverPolicies.size(), size_t(1));
        // With the first policy deleted, the second one moves up to index 0.
        QVERIFY(stored.serverPolicies[0] == loaded.serverPolicies[1]);
        QCOMPARE(statistic().clientPolicies, 3);
    }
};

QTEST_GUILESS_MAIN(tst_webclient)
#include "tst_webclient.moc"
