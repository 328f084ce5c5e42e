// The two-factor service ("aca") through the console's client stack against
// the stand-in: token and logon checks, the settings an older server leaves
// out, registration QR data, and one save.

#include "QuorvaneAuthenticatorAdminService.h"
#include "StandinTestSupport.h"
#include "authenticator/AuthenticatorStandin.h"

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QDateTime>
#include <QTest>

#include <algorithm>

namespace auth = veltrano::thrift::rdauthenticator;
using apache::thrift::TApplicationException;
using quorvane::standin::AuthenticatorStandin;
using veltrano::thrift::common::LoginAuthInfo;
using veltrano::thrift::common::Unauthorized;

namespace {

// Ids of the top-level fields a record puts on the wire.
template <class Record>
QList<int> writtenFieldIds(const Record& record)
{
    using namespace apache::thrift::protocol;
    // Serialises the record into memory and walks the raw fields back, so the list shows what
    // would travel and not what the struct holds: the generated write() leaves out an optional
    // field whose __isset flag is off.
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    TBinaryProtocol proto(buffer);
    record.write(&proto);
    std::string name;
    TType type;
    int16_t id;
    QList<int> ids;
    // Binary protocol structs have no header of their own, so the next bytes are already the first
    // field.
    proto.readStructBegin(name);
    while (true) {
        // The writer closes the struct with a stop field, which ends the loop; a record with no
        // field to write gives an empty list.
        proto.readFieldBegin(name, type, id);
        if (type == T_STOP)
            break;
        ids << id;
        // The value has to be consumed, nested structs included, or the next readFieldBegin would
        // take its bytes for a field header. Nested ids therefore stay out of the list.
        proto.skip(type);
        proto.readFieldEnd();
    }
    return ids;
}

// Both ends are included: range(1, 11) gives eleven ids. QCOMPARE on lists also checks the order,
// so the fields must be written in ascending order.
QList<int> range(int from, int to)
{
    QList<int> ids;
    for (int id = from; id <= to; ++id)
        ids << id;
    return ids;
}

// Gives list.end() when nothing matches. For a non-const list the iterator found can edit the
// entry in place, but it holds only until the list grows.
template <class List, class Pred>
auto findIn(List& list, Pred pred)
{
    return std::find_if(list.begin(), list.end(), pred);
}

// The generic lambda fits every record with a userName, here users as well as exemptions. It holds
// its own copy of the name, so it can outlive the argument, and it compares case exactly.
auto named(const std::string& name)
{
    return [name](const auto& entry) { return entry.userName == name; };
}

} // namespace

// All tests share one server and one logged-on session; init() resets the server before each test
// function and each data row, and the session's token stays usable across that reset.
class tst_authenticator : public QObject {
    Q_OBJECT

    quorvane::testsupport::LoggedOnStandin session_;
    // Created after the server has started and released before it stops, see initTestCase() and
    // cleanupTestCase().
    std::shared_ptr<auth::QuorvaneAuthenticatorAdminServiceClient> client_;

    // Reaches the service object directly, past the wire, to inspect or prepare its state.
    AuthenticatorStandin& standin() { return session_.server().service<AuthenticatorStandin>("aca"); }
    // Reads into a fresh record each time: a generated read() sets the flags of the fields that
    // arrive but does not clear the others, so a reused record would hide that a field was
    // missing.
    auth::AllData load()
    {
        auth::AllData data;
        client_->getAllData(data, session_.token());
        return data;
    }

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the test functions, so they may rely on the session
        // and the client.
        QVERIFY(session_.start());
        client_ = session_.client<auth::QuorvaneAuthenticatorAdminServiceClient>("aca");
    }
    void init() { session_.server().reset(); }
    void cleanupTestCase()
    {
        client_.reset();
        session_.stop();
    }

    void rejectsForeignToken()
    {
        // Compared at the end to show that no refused call, above all the save of an empty record,
        // changed the stored data.
        const auto before = standin().data();
        for (const std::string token : {"not-a-session", ""}) {
            auth::AllData data;
            auth::QRCodeData qr;
            QVERIFY_EXCEPTION_THROWN(client_->getAllData(data, token), Unauthorized);
            // User and token are a pair that qrData() gets an answer for, so the session token is
            // the one reason left for a refusal.
            QVERIFY_EXCEPTION_THROWN(client_->getQRDataForUser(qr, token, "QUORVANE\\alice", "4821-1937"),
                                     Unauthorized);
            QVERIFY_EXCEPTION_THROWN(client_->saveAllData(token, auth::AllData()), Unauthorized);
        }
        QVERIFY(standin().data() == before);
    }

    void logonWants_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<bool>("adminAccess");
        QTest::addColumn<bool>("accepted");
        // Each refused row departs from this one in a single column, so it shows which check
        // refused it. The row for alice still sends the administrator's password.
        QTest::newRow("administrator") << "admin" << true << true << true;
        QTest::newRow("name in capitals") << "ADMIN" << true << true << true;
        QTest::newRow("wrong password") << "admin" << false << true << false;
        QTest::newRow("without administrator access") << "admin" << true << false << false;
        QTest::newRow("other user") << "alice" << true << true << false;
    }
    void logonWants()
    {
        QFETCH(QString, user);
        QFETCH(bool, rightPassword);
        QFETCH(bool, adminAccess);
        QFETCH(bool, accepted);
        const auto admin = session_.server().adminAccount();
        LoginAuthInfo info;
        info.__set_userName(user.toStdString());
        info.__set_domain(admin.domain);
        // The added letter makes the password wrong whatever the administrator's password is.
        info.__set_password(rightPassword ? admin.password : admin.password + "x");
        std::string token;
        if (!accepted) {
            QVERIFY_EXCEPTION_THROWN(client_->logon(token, info, adminAccess), Unauthorized);
            return;
        }
        client_->logon(token, info, adminAccess);
        // The token must differ from the session's own; otherwise the load below would prove
        // nothing about the new logon.
        QVERIFY(!token.empty() && token != session_.token());
        auth::AllData data;
        client_->getAllData(data, token); // a session like the main service's
        QVERIFY(!data.authenticators.empty());
    }

    // A server without fields 12 to 23: the settings read from it write back
    // with fields 1 to 11 only, and saving them keeps the server that way.
    // A current server keeps its optional settings when a save leaves them out.
    void optionalSettingsRoundTrip()
    {
        const auth::ServerConfig current = load().serverconfig;
        QCOMPARE(writtenFieldIds(current), range(1, 23));

        // Clearing the flags leaves the values in the struct but keeps the optional fields off the
        // wire, which is how a client that does not know them would save.
        auth::ServerConfig oldShape = current;
        oldShape.__isset = auth::_ServerConfig__isset();
        oldShape.__set_forced2FA(true);
        auth::AllData save = load();
        save.__set_serverconfig(oldShape);
        client_->saveAllData(session_.token(), save);
        // forced2FA shows that the save was applied; the full range and the unchanged NPS values
        // show that the fields left out were kept and not reset to defaults.
        const auth::ServerConfig kept = load().serverconfig;
        QVERIFY(kept.forced2FA);
        QCOMPARE(writtenFieldIds(kept), range(1, 23));
        QCOMPARE(kept.npsSecret, current.npsSecret);
        QCOMPARE(kept.npsUserGroups, current.npsUserGroups);

        standin().setLegacyServer(true);
        auth::AllData legacy = load();
        QVERIFY(!legacy.serverconfig.__isset.relaxedMFATime);
        QVERIFY(!legacy.serverconfig.__isset.npsEnabled);
        QCOMPARE(writtenFieldIds(legacy.serverconfig), range(1, 11));
        legacy.serverconfig.__set_lastUpdated(0);
        client_->saveAllData(session_.token(), legacy);
        // The round trip must not add fields 12 to 23 with default values.
        QCOMPARE(writtenFieldIds(load().serverconfig), range(1, 11));
    }

    void qrData_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("issued");
        QTest::newRow("active token") << "QUORVANE\\alice" << "0764-5512" << true;
        QTest::newRow("name in other case") << "quorvane\\ALICE" << "4821-1937" << true;
        QTest::newRow("another user's token") << "QUORVANE\\alice" << "1170-8843" << false;
        QTest::newRow("already used token") << "QUORVANE\\alice" << "3390-2281" << false;
        QTest::newRow("unknown user") << "QUORVANE\\mallory" << "4821-1937" << false;
        QTest::newRow("no token") << "QUORVANE\\alice" << "" << false;
    }
    void qrData()
    {
        QFETCH(QString, user);
        QFETCH(QString, token);
        QFETCH(bool, issued);
        // Values chosen by the test, so that the host and port in the reply are shown to come from
        // this setting.
        standin().setQRCodeAddress("rdp.example.org", 8443);
        auth::QRCodeData qr;
        if (!issued) {
            // This refusal arrives as Thrift's general application error, unlike the declared
            // Unauthorized that a wrong session token gets.
            QVERIFY_EXCEPTION_THROWN(client_->getQRDataForUser(qr, session_.token(), user.toStdString(), token.toStdString()),
                                     TApplicationException);
            return;
        }
        client_->getQRDataForUser(qr, session_.token(), user.toStdString(), token.toStdString());
        QCOMPARE(QString::fromStdString(qr.usedToken), token);
        QCOMPARE(qr.quorvaneHostname, std::string("rdp.example.org"));
        QCOMPARE(int(qr.port), 8443);
        QCOMPARE(qr.timeout, load().serverconfig.qrCodeTimeout);
        auth::QRCodeData again;
        // Asking again with the same token succeeds: handing out QR data does not use the token
        // up, and each request gets a new short-lived authorization.
        client_->getQRDataForUser(again, session_.token(), user.toStdString(), token.toStdString());
        QVERIFY(!qr.shortLivingAuthenticatorAutorizationToken.empty());
        QVERIFY(again.shortLivingAuthenticatorAutorizationToken != qr.shortLivingAuthenticatorAutorizationToken);
    }

    void saveAsTheServerDoes()
    {
        // Taken before the save and counted in whole seconds, hence the >= checks below: the
        // server may stamp a record within the same second.
        const qint64 start = QDateTime::currentSecsSinceEpoch();
        auth::AllData data = load();
        const auto tokenCount = load().serverconfig.defaultTokenGenerationSize;
        // These iterators point into data.authenticators, so all edits through them must be done
        // before gina is appended, which may move the elements.
        auto alice = findIn(data.authenticators, named("QUORVANE\\alice"));
        auto bob = findIn(data.authenticators, named("QUORVANE\\bob"));
        auto carol = findIn(data.authenticators, named("QUORVANE\\carol"));
        // Copies, because the entries themselves are edited before the save.
        const auth::TokenList bobTokens = bob->activeTokens;
        const auth::AuthenticatorUser carolBefore = *carol;

        // The lastUpdated sent is a marker: -1 removes an entry, or for a token list asks for new
        // tokens, and 0 marks it as changed or new. Entries sent with the stamp they were read
        // with stay as they are.
        alice->authenticators.at(0).__set_lastUpdated(-1); // registration removed
        alice->__set_lastUpdated(0);
        bob->activeTokens.__set_lastUpdated(-1);          // new tokens asked for
        // Only the second of carol's devices is marked; the first must come back equal in every
        // field.
        carol->authenticators.at(1).__set_description("Tablet (office)");
        carol->authenticators.at(1).__set_lastUpdated(0);
        carol->__set_lastUpdated(0);
        auth::AuthenticatorUser gina;
        gina.__set_userName("QUORVANE\\gina");
        gina.__set_canAutoRegister(true);
        gina.__set_nextTokenNumber(1);
        data.authenticators.push_back(gina);               // new user, lastUpdated 0
        data.temporaryDisabled2FAForUsers.at(0).__set_lastUpdated(-1);
        auth::TemporaryDisabled2FAForUser exemption;
        exemption.__set_userName("QUORVANE\\bob");
        exemption.__set_disabledUntil(start + 3600);
        data.temporaryDisabled2FAForUsers.push_back(exemption);
        data.serverconfig.__set_lastUpdated(0);
        data.serverconfig.__set_forced2FA(true);
        client_->saveAllData(session_.token(), data);

        auth::AllData stored = load();
        QVERIFY(stored.serverconfig.forced2FA);
        QVERIFY(stored.serverconfig.lastUpdated >= start);
        // Three users were loaded and gina makes four; alice stays although her registration is
        // removed.
        QCOMPARE(stored.authenticators.size(), size_t(4));

        const auto storedAlice = findIn(stored.authenticators, named("QUORVANE\\alice"));
        QVERIFY(storedAlice->authenticators.empty());
        QVERIFY(storedAlice->lastUpdated >= start);

        const auto storedBob = findIn(stored.authenticators, named("QUORVANE\\bob"));
        QCOMPARE(storedBob->activeTokens.tokens.size(), size_t(tokenCount));
        // None of the old tokens may remain, so the list was replaced and not topped up.
        for (const auto& t : storedBob->activeTokens.tokens)
            QVERIFY(std::find(bobTokens.tokens.begin(), bobTokens.tokens.end(), t) == bobTokens.tokens.end());
        QVERIFY(storedBob->activeTokens.lastUpdated >= start);

        const auto storedCarol = findIn(stored.authenticators, named("QUORVANE\\carol"));
        QVERIFY(storedCarol->authenticators.at(0) == carolBefore.authenticators.at(0));
        QCOMPARE(storedCarol->authenticators.at(1).description, std::string("Tablet (office)"));
        // The same id shows that the device was edited in place and not removed and registered
        // anew.
        QCOMPARE(storedCarol->authenticators.at(1).id, carolBefore.authenticators.at(1).id);
        QVERIFY(storedCarol->authenticators.at(1).lastUpdated >= start);

        const auto storedGina = findIn(stored.authenticators, named("QUORVANE\\gina"));
        QVERIFY(storedGina != stored.authenticators.end());
        // gina was sent without tokens; the server generates as many as the configuration asks
        // for.
        QCOMPARE(storedGina->activeTokens.tokens.size(), size_t(tokenCount));
        QVERIFY(storedGina->lastUpdated >= start);

        // Two were stored, dave's was removed and bob's added: 2 - 1 + 1 = 2.
        QCOMPARE(stored.temporaryDisabled2FAForUsers.size(), size_t(2));
        QVERIFY(findIn(stored.temporaryDisabled2FAForUsers, named("QUORVANE\\dave"))
                == stored.temporaryDisabled2FAForUsers.end());
        const auto storedExemption = findIn(stored.temporaryDisabled2FAForUsers, named("QUORVANE\\bob"));
        QCOMPARE(storedExemption->disabledUntil, start + 3600);
        QVERIFY(storedExemption->lastUpdated >= start);
    }
};

QTEST_GUILESS_MAIN(tst_authenticator)
#include "tst_authenticator.moc"
