// The security service ("sec") through the console's client stack against
// the stand-in: token checks, the fields an older server leaves out, the
// answers the console reads (unblock, logon-hours check), the status that
// moves after an action, and one save.

#include "RDSecurityAdminService.h"
#include "StandinTestSupport.h"
#include "security/SecurityStandin.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

namespace sec = veltrano::thrift::security;
using quorvane::standin::SecurityStandin;
using veltrano::thrift::common::Unauthorized;

namespace {

// Ids of the top-level fields a record puts on the wire.
template <class Record>
QList<int> writtenFieldIds(const Record& record)
{
    using namespace apache::thrift::protocol;
    // The record is serialised into memory and read back as raw fields, so the list holds what
    // really travels: an optional field whose __isset flag is off is never written and does not
    // show up here.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    TBinaryProtocol proto(buffer);
    record.write(&proto);
    std::string name;
    TType type;
    int16_t id;
    QList<int> ids;
    proto.readStructBegin(name);
    while (true) {
        proto.readFieldBegin(name, type, id);
        // The stop marker ends the struct and carries no field id, so the loop has to leave before
        // it records an id or skips a value.
        if (type == T_STOP)
            break;
        ids << id;
        // Consumes the whole value, nested structs and containers included. Without it the next
        // readFieldBegin would take the bytes of the value for a field header.
        proto.skip(type);
        proto.readFieldEnd();
    }
    return ids;
}

// Both ends are included: range(1, 3) gives 1, 2, 3. With to below from the list is empty.
QList<int> range(int from, int to)
{
    QList<int> ids;
    for (int id = from; id <= to; ++id)
        ids << id;
    return ids;
}

using SecCall = std::function<void(sec::RDSecurityAdminServiceClient&, const std::string&)>;

// Every token-taking method, called with a given token.
const std::map<QString, SecCall>& tokenCalls()
{
    // The key serves twice: as the row name in rejectsForeignToken_data and for the lookup in the
    // test itself. A method added here is covered by that test without further changes.
    static const std::map<QString, SecCall> calls = {
        {"getAllData", [](auto& c, auto& t) { sec::AllData d; c.getAllData(d, t); }},
        {"saveAllData", [](auto& c, auto& t) { c.saveAllData(t, sec::AllData()); }},
        {"getBlockedBFPEntries", [](auto& c, auto& t) { std::vector<sec::BFPEntry> l; c.getBlockedBFPEntries(l, t); }},
        {"unblockBFPClient", [](auto& c, auto& t) { c.unblockBFPClient(t, "198.51.100.23"); }},
        {"updateGeoIPDBManual", [](auto& c, auto& t) { c.updateGeoIPDBManual(t); }},
        {"checkLogonHoursForUser", [](auto& c, auto& t) { sec::LogonHoursCheckResults r; c.checkLogonHoursForUser(r, t, "alice", {}); }},
        {"tryRestartHttpServer", [](auto& c, auto& t) { c.tryRestartHttpServer(t); }},
        {"requestNewAcmeCert", [](auto& c, auto& t) { c.requestNewAcmeCert(t, {"a.example.com"}, {"x@example.com"}); }},
    };
    return calls;
}

} // namespace

// All tests share one session and one client; independence between them comes from the reset in
// init. Changes go through client_ as the console would make them, while standin() reaches into
// the service object to prepare a situation or to look at the result.
class tst_security : public QObject {
    Q_OBJECT

    quorvane::testsupport::LoggedOnStandin session_;
    std::shared_ptr<sec::RDSecurityAdminServiceClient> client_;

    SecurityStandin& standin() { return session_.server().service<SecurityStandin>("sec"); }
    // Every call is a real getAllData request and therefore counts as a poll. The GeoIP, HTTP and
    // certificate tests expect the state to move by one step per load, so an extra load there
    // shifts the whole sequence.
    sec::AllData load()
    {
        sec::AllData data;
        client_->getAllData(data, session_.token());
        return data;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(session_.start());
        client_ = session_.client<sec::RDSecurityAdminServiceClient>("sec");
    }
    // Qt Test runs this before each data row too, not just before each test function.
    // unblockAnswer needs that: every row removes or looks for an entry in the full starting list.
    void init() { session_.server().reset(); }
    void cleanupTestCase()
    {
        // The client came from the session, so it is let go before the session is stopped.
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
        // Taken by value, so the comparison further down is against the state before the calls and
        // not against the live configuration.
        const auto configBefore = standin().config();
        const auto blockedBefore = standin().blockedClients().size();
        // Two kinds of bad token are tried, an unknown one and an empty one. Any exception other
        // than Unauthorized fails the row as well.
        QVERIFY_EXCEPTION_THROWN(tokenCalls().at(method)(*client_, "not-a-session"), Unauthorized);
        QVERIFY_EXCEPTION_THROWN(tokenCalls().at(method)(*client_, ""), Unauthorized);
        // Nothing was changed or started on the way.
        QVERIFY(standin().config() == configBefore);
        QCOMPARE(standin().blockedClients().size(), blockedBefore);
        QCOMPARE(standin().acmeRequests(), 0);
        QCOMPARE(standin().geoipManualUpdates(), 0);
    }

    // An older server sends neither the challenge type nor the persistent
    // flag: what the console reads from it and sends back must not grow them.
    void olderServerConfigKeepsOnlyItsFields()
    {
        // The starting point: by default all fields from 1 to 21 are sent, in order and without
        // gaps. The older server below stops at 19, so the two fields it leaves out are 20 and 21.
        QCOMPARE(writtenFieldIds(load().serverconfig), range(1, 21));

        // Stays in force until the next reset, so the save and the last load of this test also run
        // against the older server.
        standin().setAcmeRequestTypeSupported(false);
        sec::AllData loaded = load();
        QVERIFY(!loaded.serverconfig.__isset.acmeRequestType);
        QVERIFY(!loaded.serverconfig.__isset.acmePersistentChallengeInstalled);
        QCOMPARE(writtenFieldIds(loaded.serverconfig), range(1, 19));

        // The console's save carries the configuration alone.
        sec::AllData save;
        save.__set_serverconfig(loaded.serverconfig);
        // Zero marks a record as changed by the console; the server puts its own time in its place
        // when it saves, as saveAsTheServerDoes checks.
        save.serverconfig.__set_lastUpdated(0);
        // Only field 1 may be written. The other members of AllData were never set, and sending
        // them would tell the server more than the console means to save.
        QCOMPARE(writtenFieldIds(save), QList<int>{1});
        client_->saveAllData(session_.token(), save);
        QCOMPARE(writtenFieldIds(load().serverconfig), range(1, 19));
    }

    void unblockAnswer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("answer");
        QTest::newRow("mapped address as listed") << "::ffff:203.0.113.45" << true;
        QTest::newRow("mapped address in plain form") << "203.0.113.45" << true;
        QTest::newRow("prefix in capitals") << "::FFFF:192.0.2.77" << true;
        QTest::newRow("plain IPv4") << "198.51.100.23" << true;
        QTest::newRow("IPv6") << "2001:db8:7::1f" << true;
        QTest::newRow("not blocked") << "198.51.100.99" << false;
        QTest::newRow("empty") << "" << false;
    }
    void unblockAnswer()
    {
        QFETCH(QString, address);
        QFETCH(bool, answer);
        std::vector<sec::BFPEntry> before;
        client_->getBlockedBFPEntries(before, session_.token());
        // The starting list has four entries, and every row sees all of them because of the reset
        // in between.
        QCOMPARE(before.size(), size_t(4));
        // The upper limit is 3 * 86400 = 259200 seconds, three days. A time stamp counted from
        // 1970 would be far above it, so a server that sends one fails here.
        for (const auto& entry : before) // time left, not a point in time
            QVERIFY2(entry.blockedUntil > 0 && entry.blockedUntil <= 3 * 86400, entry.ip.c_str());

        QCOMPARE(client_->unblockBFPClient(session_.token(), address.toStdString()), answer);
        std::vector<sec::BFPEntry> after;
        client_->getBlockedBFPEntries(after, session_.token());
        // A successful unblock leaves 4 - 1 = 3 entries, a refused one leaves all 4. This catches
        // an answer that does not match what happened to the list.
        QCOMPARE(after.size(), before.size() - (answer ? 1 : 0));
        // Once unblocked, the client is no longer there to unblock.
        QCOMPARE(client_->unblockBFPClient(session_.token(), address.toStdString()), false);
    }

    void logonHoursCheck_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("deletedRule"); // marked -1 in the list sent
        QTest::addColumn<bool>("checkOK");
        QTest::addColumn<int>("logonType");
        // Times of day are seconds since midnight: 8 * 3600 = 28800 stands for 08:00 and 18 * 3600
        // = 64800 for 18:00.
        QTest::addColumn<int>("mondayFrom");
        QTest::addColumn<int>("mondayTo");
        QTest::addColumn<bool>("saturday");
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("own rule beats the groups") << "QUORVANE\\bob" << "" << true << 2 << 0 << 0 << false << false;
        // The account is found without its domain and in another case, and has to give the same
        // result as the full name in the row above.
        QTest::newRow("bare account name") << "BOB" << "" << true << 2 << 0 << 0 << false << false;
        // The name in the second column must equal the rule's name exactly, domain included. With
        // bob's own rule out of the way the group's rule applies, which shows in type 3, the
        // Monday hours and the disconnect flag.
        QTest::newRow("own rule deleted: group rule") << "bob" << "QUORVANE\\bob" << true << 3 << 8 * 3600 << 18 * 3600
                                                       << false << true;
        QTest::newRow("two groups merged") << "frank" << "" << true << 3 << 6 * 3600 << 22 * 3600 << true << false;
        // Type 1 is also what erin gets in the next row, where no rule applies at all: the
        // allowing group leaves the user as free as having no rule.
        QTest::newRow("an allowing group wins") << "administrator" << "" << true << 1 << 0 << 0 << false << false;
        QTest::newRow("no rule applies") << "erin" << "" << true << 1 << 0 << 0 << false << false;
        // For a failed check the columns after checkOK are mere fillers, since the test returns
        // before it compares them.
        QTest::newRow("unknown user") << "nobody" << "" << false << 0 << 0 << 0 << false << false;
        QTest::newRow("empty name") << "" << "" << false << 0 << 0 << 0 << false << false;
    }
    void logonHoursCheck()
    {
        QFETCH(QString, user);
        QFETCH(QString, deletedRule);
        QFETCH(bool, checkOK);
        QFETCH(int, logonType);
        QFETCH(int, mondayFrom);
        QFETCH(int, mondayTo);
        QFETCH(bool, saturday);
        QFETCH(bool, disconnect);

        // A local copy of the stored rules. The deletion mark below is set in this copy only and
        // is never saved, so the check has to respect it from the list it receives.
        std::vector<sec::LogonHours> rules = load().serverconfig.logonHours;
        for (auto& rule : rules)
            if (QString::fromStdString(rule.name) == deletedRule)
                rule.__set_lastUpdated(-1);

        sec::LogonHoursCheckResults result;
        client_->checkLogonHoursForUser(result, session_.token(), user.toStdString(), rules);
        QCOMPARE(result.checkOK, checkOK);
        if (!checkOK)
            return;
        // The cast is needed because QCOMPARE wants both sides to have the same type, and the
        // field is a narrower integer than the column.
        QCOMPARE(int(result.resultingLogonHours.logonType), logonType);
        QCOMPARE(result.resultingLogonHours.mondayFromTime, mondayFrom);
        QCOMPARE(result.resultingLogonHours.mondayToTime, mondayTo);
        QCOMPARE(result.resultingLogonHours.saturdayEnabled, saturday);
        QCOMPARE(result.resultingLogonHours.disconnectAfterHours, disconnect);
        QVERIFY(!result.userGroups.empty());
    }

    // The check answers from the list the console sends, not from the stored one.
    void logonHoursCheckUsesUnsavedRules()
    {
        // According to the "no rule applies" row, erin gets type 1 from the stored rules. Type 2
        // can therefore only come from this unsaved rule.
        sec::LogonHours rule;
        rule.__set_name("QUORVANE\\Domain Users");
        rule.__set_isGroup(true);
        rule.__set_logonType(2);
        sec::LogonHoursCheckResults result;
        client_->checkLogonHoursForUser(result, session_.token(), "erin", {rule});
        QVERIFY(result.checkOK);
        QCOMPARE(int(result.resultingLogonHours.logonType), 2);
        QCOMPARE(result.userGroups, std::vector<std::string>{"QUORVANE\\Domain Users"});
    }

    void geoipUpdateWalksStates_data()
    {
        // An empty script leaves the built-in sequence in place. The polled column holds one state
        // per getAllData call after the start, and in both rows the final state repeats once it is
        // reached.
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QList<int>>("polled");
        QTest::addColumn<QString>("error");
        QTest::newRow("built-in") << QList<int>{} << QList<int>{2, 3, 4, 4, 5, 5} << "";
        QTest::newRow("scripted failure") << QList<int>{2, 6} << QList<int>{2, 6, 6} << "connection refused";
    }
    void geoipUpdateWalksStates()
    {
        QFETCH(QList<int>, script);
        QFETCH(QList<int>, polled);
        QFETCH(QString, error);
        std::vector<int8_t> states(script.begin(), script.end());
        standin().setGeoIPUpdateSequence(states, error.toStdString());

        // This load happens before the update starts and must not use up a step: the first state
        // seen afterwards is still 2.
        QCOMPARE(int(load().geoipUpdateStatus), 5);
        client_->updateGeoIPDBManual(session_.token());
        QList<int> seen;
        sec::AllData data;
        for (int i = 0; i < polled.size(); ++i) {
            // The variable lives outside the loop so that the answer of the last poll is still
            // there for the error text check below.
            data = load();
            QVERIFY(data.__isset.geoipUpdateStatus);
            seen << data.geoipUpdateStatus;
        }
        QCOMPARE(seen, polled);
        QCOMPARE(QString::fromStdString(data.geoipConnectionError), error);
    }

    void httpRestart()
    {
        sec::ServerStatus failed;
        failed.__set_status(3);
        failed.__set_message("Port 80 is in use by another program");
        // Starting from a failed status makes the later 1 and 2 attributable to the restart alone.
        standin().setHttpServerStatus(failed);
        QCOMPARE(int(load().httpServerStatus.status), 3);

        QVERIFY(client_->tryRestartHttpServer(session_.token()));
        // The first load after the restart sees 1, the second sees 2, and the third shows that 2
        // is where it stays.
        QCOMPARE(int(load().httpServerStatus.status), 1);
        QCOMPARE(int(load().httpServerStatus.status), 2);
        QCOMPARE(int(load().httpServerStatus.status), 2);

        // The successful restart has moved the status on, so the failure is set again before
        // trying a refused restart. That one must leave both status and message untouched.
        standin().setHttpServerStatus(failed);
        standin().setHttpRestartAnswer(false);
        QVERIFY(!client_->tryRestartHttpServer(session_.token()));
        const sec::AllData after = load();
        QCOMPARE(int(after.httpServerStatus.status), 3);
        QCOMPARE(after.httpServerStatus.message, failed.message);
    }

    void acmeRequest_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<int>("lastType");
        // The HTTP status decides how the request ends: with 2 the last log entry has type 1, with
        // 1 it has type -1. The request is accepted in both cases.
        QTest::newRow("listener running") << 2 << 1;
        QTest::newRow("listener down") << 1 << -1;
    }
    void acmeRequest()
    {
        QFETCH(int, httpStatus);
        QFETCH(int, lastType);
        sec::ServerStatus status;
        status.__set_status(int8_t(httpStatus));
        standin().setHttpServerStatus(status);

        // Neither the host list nor the e-mail list may be empty. Such a request is answered with
        // false, not with an exception.
        QVERIFY(!client_->requestNewAcmeCert(session_.token(), {}, {"it-admin@example.com"}));
        QVERIFY(!client_->requestNewAcmeCert(session_.token(), {"rdp.example.com"}, {}));
        QVERIFY(load().acmeLogFinished); // refused requests start nothing

        QVERIFY(client_->requestNewAcmeCert(session_.token(), {"rdp.example.com", "vpn.example.com"}, {"it-admin@example.com"}));
        // The extra parentheses keep the preprocessor from splitting the macro arguments at the
        // comma inside the braces.
        QCOMPARE(standin().lastAcmeHosts(), (std::vector<std::string>{"rdp.example.com", "vpn.example.com"}));
        size_t lines = 0;
        sec::AllData data;
        // The limit of 20 polls keeps a log that never finishes from hanging the test; the check
        // after the loop then reports it.
        for (int poll = 0; poll < 20; ++poll) {
            data = load();
            // Each poll returns the whole log so far, exactly one line longer than before: 1 line,
            // then 2, then 3.
            QCOMPARE(data.acmeLog.size(), lines + 1);
            lines = data.acmeLog.size();
            if (data.acmeLogFinished)
                break;
        }
        QVERIFY(data.acmeLogFinished);
        QVERIFY(lines >= 3);
        QCOMPARE(int(data.acmeLog.back().type), lastType);
        for (size_t i = 1; i < data.acmeLog.size(); ++i)
            QVERIFY(data.acmeLog[i].logID > data.acmeLog[i - 1].logID);
        QCOMPARE(load().acmeLog.size(), lines); // finished: no more lines
    }

    void saveAsTheServerDoes()
    {
        // Whole seconds, compared with >= below, so a save within the same second still passes.
        const qint64 start = QDateTime::currentSecsSinceEpoch();
        sec::AllData loaded = load();
        sec::ServerConfig config = loaded.serverconfig;
        // A copy on purpose: the push_back further down may move the list's storage, and a
        // reference into it would dangle.
        const sec::IpOrRangeEntry keptAllow = config.allowList.at(0);
        const std::string deletedDeny = config.denyList.at(0).ipOrRange;

        sec::IpOrRangeEntry added;
        added.__set_ipOrRange("172.16.5.0/24");
        added.__set_optionsMask(2);
        added.__set_lastUpdated(0);
        config.allowList.push_back(added);
        // Deletion is a mark, not a removal: the entry stays in the list sent with lastUpdated -1.
        // Leaving it out would not show whether the server acts on the mark.
        config.denyList[0].__set_lastUpdated(-1);
        config.logonHours[0].__set_mondayToTime(86399);
        config.logonHours[0].__set_lastUpdated(0);
        // Every provider gets a new description, but only the custom one gets new settings and the
        // changed mark. The checks at the end expect the description to be ignored for all of
        // them.
        for (auto& provider : config.acmeProviders) {
            provider.__set_description("renamed by the console");
            if (provider.id == SecurityStandin::kCustomAcmeProviderId) {
                provider.__set_direcotryUrl("https://acme.internal.example/directory");
                provider.__set_renewDaysBeforeExpiry(21);
                provider.__set_lastUpdated(0);
            }
        }
        config.__set_selectedAcmeProvider(SecurityStandin::kCustomAcmeProviderId);
        config.__set_acmeRequestType(2);
        config.__set_lastUpdated(0);

        sec::AllData save;
        save.__set_serverconfig(config);
        client_->saveAllData(session_.token(), save);

        const sec::ServerConfig stored = load().serverconfig;
        QVERIFY(stored.lastUpdated >= start);
        // The list sent already contains the new entry, so equal sizes mean that it was added once
        // and nothing else was dropped.
        QCOMPARE(stored.allowList.size(), config.allowList.size());
        QVERIFY(stored.allowList.front() == keptAllow);
        QCOMPARE(stored.allowList.back().ipOrRange, added.ipOrRange);
        QVERIFY(stored.allowList.back().lastUpdated >= start);
        // The list sent still contains the marked entry, hence one less in the stored list.
        QCOMPARE(stored.denyList.size(), config.denyList.size() - 1);
        for (const auto& entry : stored.denyList)
            QVERIFY(entry.ipOrRange != deletedDeny);
        QCOMPARE(stored.logonHours.front().mondayToTime, 86399);
        QVERIFY(stored.logonHours.front().lastUpdated >= start);
        QCOMPARE(stored.selectedAcmeProvider, SecurityStandin::kCustomAcmeProviderId);
        QCOMPARE(int(stored.acmeRequestType), 2);
        QCOMPARE(stored.acmeProviders.size(), loaded.serverconfig.acmeProviders.size());
        // Providers are compared by position, so this also requires the server to keep their
        // order.
        for (size_t i = 0; i < stored.acmeProviders.size(); ++i) {
            const auto& provider = stored.acmeProviders[i];
            // The server's names stay; the custom directory is taken.
            QCOMPARE(provider.description, loaded.serverconfig.acmeProviders[i].description);
            if (provider.id == SecurityStandin::kCustomAcmeProviderId) {
                QCOMPARE(provider.direcotryUrl, std::string("https://acme.internal.example/directory"));
                QCOMPARE(provider.renewDaysBeforeExpiry, 21);
                QVERIFY(provider.lastUpdated >= start);
            } else {
                // Compares the whole record, lastUpdated included: a provider that is not custom
                // must come out of the save unchanged.
                QVERIFY(provider == loaded.serverconfig.acmeProviders[i]);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_security)
#include "tst_security.moc"
