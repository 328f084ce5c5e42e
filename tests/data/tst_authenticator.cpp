// Two-factor values: settings of older and newer servers, users with their
// tokens and registrations, exemptions, QR data and the tables.

#include "authenticator/QAuthenticatorData.h"
#include "authenticator_types.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>

using namespace veltrano::data::rdauthenticator;
using veltrano::authenticator::data::QTemporaryDisabled2FAForUser;
namespace wire = veltrano::thrift::rdauthenticator;

namespace {

// Fields 1 to 11 and 5, as an older server sends them.
wire::ServerConfig olderServerConfig()
{
    // The generated __set_ methods also raise the __isset flag of an optional field. Plain
    // assignment would store the value but leave the flag down, and the field would count as not
    // sent.
    wire::ServerConfig r;
    r.__set_enabled(true);
    r.__set_enableRDGateway(false);
    r.__set_enableLogon(true);
    r.__set_forced2FA(true);
    r.__set_lastUpdated(1700000000);
    r.__set_authenticatorTimeout(120);
    r.__set_autoRegistration(true);
    r.__set_defaultTokenGenerationSize(6);
    r.__set_customApp(true);
    r.__set_customAppPath("/apps/2fa");
    r.__set_qrCodeTimeout(600);
    return r;
}

// Adds the twelve optional fields to the older record. Their values differ from the defaults of
// QServerConfig (port 65535 against 1812, timeout 30 against 60, the switches off against on), so
// a field that gets lost in the conversion shows up as its default.
wire::ServerConfig newerServerConfig()
{
    wire::ServerConfig r = olderServerConfig();
    r.__set_relaxedMFATime(90);
    r.__set_npsEnabled(true);
    // The wire type is a signed 16-bit number, so ports above 32767 travel as negative values. The
    // bits of -1 are 0xFFFF, which read as quint16 give 65535.
    r.__set_npsPort(-1); // 65535
    r.__set_npsServer("nps.example.com");
    r.__set_npsSecret("s3cret");
    r.__set_npsTimeout(30);
    r.__set_npsUserGroups({"QUORVANE\\VPN", "QUORVANE\\Sales"});
    r.__set_npsEnableRDGateway(false);
    r.__set_npsEnableLogon(false);
    r.__set_npsRelaxedMFATime(15);
    r.__set_enableRDWebClientConnection(false);
    r.__set_npsEnableRDWebClientConnection(false);
    return r;
}

// A user with two tokens and two registrations, which gives the equality tests something to swap.
// Each call builds a new record, so a test may edit its own without touching another.
wire::AuthenticatorUser wireUser(const std::string& name)
{
    wire::AuthenticatorUser u;
    u.__set_canAutoRegister(false);
    u.__set_nextTokenNumber(7);
    u.__set_userName(name);
    wire::TokenList tokens;
    tokens.__set_tokens({"1111", "2222"});
    tokens.__set_lastUpdated(1700000100);
    u.__set_activeTokens(tokens);
    wire::AuthenticatorRegistration a;
    a.__set_id("r1");
    a.__set_tokenUsed("1111");
    a.__set_secretBase32("JBFHX9CSUMMI2IFV");
    a.__set_registredAt(1690000000);
    a.__set_description("Phone");
    a.__set_lastUpdated(1690000001);
    // The copy takes over the values and __isset flags of the first registration. The two then
    // differ in ID and description alone.
    wire::AuthenticatorRegistration b = a;
    b.__set_id("r2");
    b.__set_description("Tablet");
    u.__set_authenticators({a, b});
    u.__set_lastUpdated(1700000200);
    return u;
}

// Makes a user with one token and no registrations for the table tests. The first marker is the
// user's own lastUpdated, the second that of the token list; the tests pass 5 for saved, 0 for
// edited and -1 for deleted or, on the token list, for new tokens wanted.
QAuthenticatorUserPtr user(const QString& name, qint64 marker, qint64 tokenMarker)
{
    return QAuthenticatorUserPtr(new QAuthenticatorUser(
        true, 1, name, QAuthenticatorTokenListPtr(new QAuthenticatorTokenList({"1"}, tokenMarker)), {}, marker));
}

using ConfigChange = std::function<void(QServerConfig&)>;

// Keyed by row name, because a test data column can carry a QString but not a std::function
// without registering it as a meta type; configEquality looks the change up again by that name.
// Groups compare without regard to order but with their number: {Sales, VPN} equals {VPN, Sales},
// while {VPN, VPN} does not, although both its entries occur in the base. The three "known" rows
// concern what the server sent, not a setting, and so leave equality alone.
const std::map<QString, std::pair<ConfigChange, bool>>& configChanges()
{
    // change, and whether the configuration still counts as unchanged
    static const std::map<QString, std::pair<ConfigChange, bool>> all = {
        {"NPS groups reordered", {[](QServerConfig& c) { c.setNpsUserGroups({"QUORVANE\\Sales", "QUORVANE\\VPN"}); }, true}},
        {"NPS group doubled", {[](QServerConfig& c) { c.setNpsUserGroups({"QUORVANE\\VPN", "QUORVANE\\VPN"}); }, false}},
        {"NPS group added in place", {[](QServerConfig& c) { c.npsUserGroups().append("X"); }, false}},
        {"NPS known", {[](QServerConfig& c) { c.setNpsAvailable(!c.npsAvailable()); }, true}},
        {"relaxed time known", {[](QServerConfig& c) { c.setRelaxedMFATimeAvailable(false); }, true}},
        {"web-client switch known", {[](QServerConfig& c) { c.setEnableRDWebClientConnectionAvailable(false); }, true}},
        {"lastUpdated", {[](QServerConfig& c) { c.setLastUpdated(1); }, false}},
        {"NPS secret", {[](QServerConfig& c) { c.setNpsSecret("other"); }, false}},
        {"NPS port", {[](QServerConfig& c) { c.setNpsPort(1813); }, false}},
        {"token size", {[](QServerConfig& c) { c.setDefaultTokenGenerationSize(8); }, false}},
        {"relaxed time", {[](QServerConfig& c) { c.setRelaxedMFATime(1); }, false}},
        {"NPS web client", {[](QServerConfig& c) { c.setNpsEnableRDWebClientConnection(true); }, false}},
        {"web client", {[](QServerConfig& c) { c.setEnableRDWebClientConnection(true); }, false}},
        {"custom app path", {[](QServerConfig& c) { c.setCustomAppPath("/x"); }, false}},
    };
    // The map is static, so references into it stay valid after the call. configEquality binds to
    // an entry in that way.
    return all;
}

} // namespace

// The slots share no members: each builds its own records and models, so they can run singly and
// in any order. A slot ending in _data fills the rows for the slot of the same name without that
// ending.
class TestAuthenticator : public QObject {
    Q_OBJECT

private slots:
    void configDefaults();
    // Inside the class this name hides the free function that builds the record. The slots
    // therefore call ::olderServerConfig(); without the colons the call would mean this slot,
    // which returns nothing.
    void olderServerConfig();
    void partlyNewerServerConfig();
    void newerServerConfigRoundTrip();
    void configEquality_data();
    void configEquality();
    void userRoundTrip();
    void userEquality();
    void cloneIsIndependent();
    void userWithoutTokenList();
    void exemptionsAndQrData();
    void needsSaveAndColour_data();
    void needsSaveAndColour();
    void usersTable();
    void registrationsTable();
};

void TestAuthenticator::configDefaults()
{
    // A new configuration takes the current time as lastUpdated. The clock is read beforehand and
    // compared with >=, since the second may turn over before the constructor runs.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QServerConfig c;
    QVERIFY(c.lastUpdated() >= before);
    QVERIFY(!c.enabled());
    // The switches for the single ways in start on although two-factor itself starts off, so
    // turning on enabled is enough to cover the gateway and the web client.
    QVERIFY(c.enableRDGateway());
    QVERIFY(c.enableRDWebClientConnection());
    QCOMPARE(c.authenticatorTimeout(), 300);
    QCOMPARE(c.defaultTokenGenerationSize(), 4);
    QCOMPARE(c.qrCodeTimeout(), 1200);
    // The cast gives both sides of QCOMPARE the same type; a bare 1812 would be an int against the
    // getter's quint16.
    QCOMPARE(c.npsPort(), quint16(1812));
    QCOMPARE(c.npsTimeout(), quint16(60));
    QVERIFY(c.npsEnableRDGateway() && c.npsEnableLogon() && c.npsEnableRDWebClientConnection());
    // The availability flags tell whether a server has sent the matching fields. An object made
    // here has heard from none, so they start off even though the values have defaults.
    QVERIFY(!c.npsAvailable() && !c.relaxedMFATimeAvailable() && !c.enableRDWebClientConnectionAvailable());

    // The constructor's arguments in their order.
    const QServerConfig d(true, false, true, false, true, 1, true, 2, true, "p", 3, 4, true, 5, "s", "k", 6,
                          {"g"}, true, false, false, false, 7);
    // The first five flags alternate and the numbers 1 to 7 occur once each, so two neighbours
    // exchanged in the constructor would reach the wrong getters. For example, 3 and 4 swapped
    // would give a QR timeout of 4 and a relaxed time of 3.
    QVERIFY(d.enabled() && !d.enableRDGateway() && d.enableLogon() && !d.enableRDWebClientConnection());
    QVERIFY(d.forced2FA() && d.autoRegistration() && d.customApp() && d.npsEnabled() && d.npsAvailable());
    QCOMPARE(d.authenticatorTimeout(), 1);
    QCOMPARE(d.defaultTokenGenerationSize(), 2);
    QCOMPARE(d.customAppPath(), QStringLiteral("p"));
    QCOMPARE(d.qrCodeTimeout(), 3);
    QCOMPARE(d.relaxedMFATime(), 4);
    QCOMPARE(d.npsPort(), quint16(5));
    QCOMPARE(d.npsServer(), QStringLiteral("s"));
    QCOMPARE(d.npsSecret(), QStringLiteral("k"));
    QCOMPARE(d.npsTimeout(), quint16(6));
    QCOMPARE(d.npsUserGroups(), QStringList{"g"});
    QVERIFY(!d.npsEnableRDGateway() && !d.npsEnableLogon() && !d.npsEnableRDWebClientConnection());
    QCOMPARE(d.npsRelaxedMFATime(), 7);
}

void TestAuthenticator::olderServerConfig()
{
    wire::ServerConfig record = ::olderServerConfig();
    // Assigned without __set_npsPort, so __isset.npsPort stays false. fromThrift has to go by the
    // flag and not by the value: 99 is dropped and the port below is the default 1812.
    record.npsPort = 99; // not sent: ignored
    const QServerConfigPtr c = QServerConfig::fromThrift(record);
    QVERIFY(c->enabled() && !c->enableRDGateway() && c->enableLogon() && c->forced2FA());
    QCOMPARE(c->lastUpdated(), qint64(1700000000));
    QCOMPARE(c->defaultTokenGenerationSize(), 6);
    QCOMPARE(c->customAppPath(), QStringLiteral("/apps/2fa"));
    // These flags let the console tell "not sent" from "sent with the default value", which the
    // values themselves cannot show: a relaxed time of 0 could mean either.
    QVERIFY(!c->npsAvailable());
    QVERIFY(!c->relaxedMFATimeAvailable());
    QVERIFY(!c->enableRDWebClientConnectionAvailable());
    QCOMPARE(c->relaxedMFATime(), 0);
    QCOMPARE(c->npsPort(), quint16(1812));
    QCOMPARE(c->npsTimeout(), quint16(60));
    // A switch that was not sent reads as on, not as off. Taking the field's value without looking
    // at its flag could turn a connection off that the server never mentioned.
    QVERIFY(c->enableRDWebClientConnection());
    QVERIFY(c->npsEnableRDGateway() && c->npsEnableLogon() && c->npsEnableRDWebClientConnection());

    // Every field goes back, the optional ones with these defaults.
    const wire::ServerConfig back = QServerConfig::toThrift(c);
    // toThrift does not consult the availability flags. npsAvailable is false here, yet npsEnabled
    // goes out as a set field with the value false.
    QVERIFY(back.__isset.relaxedMFATime && back.__isset.npsEnabled && back.__isset.npsPort && back.__isset.npsServer
            && back.__isset.npsSecret && back.__isset.npsTimeout && back.__isset.npsUserGroups
            && back.__isset.npsEnableRDGateway && back.__isset.npsEnableLogon && back.__isset.npsRelaxedMFATime
            && back.__isset.enableRDWebClientConnection && back.__isset.npsEnableRDWebClientConnection);
    // 1812 fits into the signed wire type, so unlike 65535 it keeps its value there.
    QCOMPARE(back.npsPort, int16_t(1812));
    QCOMPARE(back.npsTimeout, int16_t(60));
    QVERIFY(back.npsEnableRDGateway && back.npsEnableLogon && back.npsEnableRDWebClientConnection);
    QVERIFY(back.enableRDWebClientConnection);
    QCOMPARE(back.relaxedMFATime, 0);
    QVERIFY(!back.npsEnabled);
    // The fields the older server sent come back as they were.
    const wire::ServerConfig original = ::olderServerConfig();
    // Compared one by one, because the records as wholes differ: the generated comparison also
    // looks at the __isset flags of optional fields, and twelve of them are up in back but down in
    // original.
    QCOMPARE(back.enabled, original.enabled);
    QCOMPARE(back.enableRDGateway, original.enableRDGateway);
    QCOMPARE(back.enableLogon, original.enableLogon);
    QCOMPARE(back.forced2FA, original.forced2FA);
    QCOMPARE(back.lastUpdated, original.lastUpdated);
    QCOMPARE(back.authenticatorTimeout, original.authenticatorTimeout);
    QCOMPARE(back.autoRegistration, original.autoRegistration);
    QCOMPARE(back.defaultTokenGenerationSize, original.defaultTokenGenerationSize);
    QCOMPARE(back.customApp, original.customApp);
    QCOMPARE(back.customAppPath, original.customAppPath);
    QCOMPARE(back.qrCodeTimeout, original.qrCodeTimeout);
}

void TestAuthenticator::partlyNewerServerConfig()
{
    wire::ServerConfig record = ::olderServerConfig();
    // One NPS field is enough to make NPS known. The NPS web-client switch is still not sent at
    // this point and reads as on, so it is checked by its own flag and not together with
    // npsEnabled.
    record.__set_npsEnabled(true);
    QVERIFY(QServerConfig::fromThrift(record)->npsEnableRDWebClientConnection());
    QVERIFY(QServerConfig::fromThrift(record)->npsAvailable());
    // Once sent, the value counts, even when it is the opposite of the default.
    record.__set_npsEnableRDWebClientConnection(false);
    QVERIFY(!QServerConfig::fromThrift(record)->npsEnableRDWebClientConnection());

    // The other way round: the general web-client switch alone makes itself known but not NPS. The
    // two flags must not be derived from one another.
    wire::ServerConfig onlyWebClient = ::olderServerConfig();
    onlyWebClient.__set_enableRDWebClientConnection(false);
    const QServerConfigPtr c = QServerConfig::fromThrift(onlyWebClient);
    QVERIFY(c->enableRDWebClientConnectionAvailable());
    QVERIFY(!c->enableRDWebClientConnection());
    QVERIFY(!c->npsAvailable());
}

void TestAuthenticator::newerServerConfigRoundTrip()
{
    const wire::ServerConfig record = newerServerConfig();
    const QServerConfigPtr c = QServerConfig::fromThrift(record);
    QVERIFY(c->npsAvailable() && c->relaxedMFATimeAvailable() && c->enableRDWebClientConnectionAvailable());
    // The port crosses the sign in both directions: -1 becomes 65535 here and must become -1 again
    // for the comparison of the whole records below.
    QCOMPARE(c->npsPort(), quint16(65535));
    QCOMPARE(c->npsUserGroups(), (QStringList{"QUORVANE\\VPN", "QUORVANE\\Sales"}));
    // Compares values and __isset flags together. The order of the groups counts here too:
    // equality of configurations ignores it, but the conversion has to keep it.
    QCOMPARE(QServerConfig::toThrift(c), record);
}

void TestAuthenticator::configEquality_data()
{
    QTest::addColumn<QString>("change");
    // The key serves both as the row's label and as its data. The buffer behind qPrintable lasts
    // until the end of the statement, which is enough because newRow copies the text.
    for (const auto& entry : configChanges())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

void TestAuthenticator::configEquality()
{
    QFETCH(QString, change);
    // The newer record is needed as the base. With the older one the web-client switch would
    // already be on, so the row "web client", which sets it to true, would change nothing and
    // could not make a difference.
    const QServerConfigPtr base = QServerConfig::fromThrift(newerServerConfig());
    // A copy of the object, not of the pointer, so that edits stay away from the base. The row
    // that appends to npsUserGroups() in place also relies on this: the copied list detaches from
    // the shared one when written to.
    QServerConfig edited = *base;
    QVERIFY(edited == *base);
    // at() throws on an unknown name, so a mistyped row fails instead of running without a change.
    const auto& [apply, stillEqual] = configChanges().at(change);
    apply(edited);
    // Both operators are checked, since code may use either and they have to give opposite
    // answers.
    QCOMPARE(edited == *base, stillEqual);
    QCOMPARE(edited != *base, !stillEqual);
}

void TestAuthenticator::userRoundTrip()
{
    const wire::AuthenticatorUser record = wireUser("QUORVANE\\alice");
    const QAuthenticatorUserPtr u = QAuthenticatorUser::fromThrift(record);
    QVERIFY(!u->canAutoRegister());
    QCOMPARE(u->nextTokenNumber(), 7);
    QCOMPARE(u->userName(), QStringLiteral("QUORVANE\\alice"));
    QCOMPARE(u->activeTokens()->tokens(), (QStringList{"1111", "2222"}));
    QCOMPARE(u->activeTokens()->lastUpdated(), qint64(1700000100));
    QCOMPARE(u->authenticators().size(), 2);
    // The position matters: registrations keep the order in which they were sent, so the second
    // one stays the tablet.
    QCOMPARE(u->authenticators().at(1)->description(), QStringLiteral("Tablet"));
    QCOMPARE(u->authenticators().at(0)->secretBase32(), QStringLiteral("JBFHX9CSUMMI2IFV"));
    QCOMPARE(u->lastUpdated(), qint64(1700000200));
    // Covers what is not compared singly above, such as tokenUsed, registredAt and the __isset
    // flags.
    QCOMPARE(QAuthenticatorUser::toThrift(u), record);

    // The value -1 marks a deleted user. toThriftList must pass such a user on and not filter it
    // out, as the server could not learn of the deletion otherwise.
    u->setLastUpdated(-1);
    const auto list = QAuthenticatorUser::toThriftList({u, QAuthenticatorUser::fromThrift(wireUser("bob"))});
    QCOMPARE(list.size(), std::size_t(2));
    QCOMPARE(list[0].lastUpdated, int64_t(-1));
    QCOMPARE(list[1].userName, std::string("bob"));
    QVERIFY(QAuthenticatorUser::fromThriftList({}).isEmpty());

    const QAuthenticatorUser fresh;
    // A user made in the console starts with lastUpdated 0, the same marker that makes a row ask
    // for a save.
    QVERIFY(fresh.canAutoRegister());
    QCOMPARE(fresh.nextTokenNumber(), 1);
    QCOMPARE(fresh.lastUpdated(), qint64(0));
}

void TestAuthenticator::userEquality()
{
    const auto a = QAuthenticatorUser::fromThrift(wireUser("alice"));
    // Two conversions give separate token lists and registrations. They compare equal only if the
    // comparison follows the pointers to the contents.
    QVERIFY(*a == *QAuthenticatorUser::fromThrift(wireUser("alice")));

    wire::AuthenticatorUser swapped = wireUser("alice");
    // Unlike the NPS groups, registrations and tokens are compared in their order, so a mere swap
    // makes users differ.
    std::swap(swapped.authenticators[0], swapped.authenticators[1]);
    QVERIFY(*a != *QAuthenticatorUser::fromThrift(swapped));

    wire::AuthenticatorUser tokensSwapped = wireUser("alice");
    std::swap(tokensSwapped.activeTokens.tokens[0], tokensSwapped.activeTokens.tokens[1]);
    QVERIFY(*a != *QAuthenticatorUser::fromThrift(tokensSwapped));

    wire::AuthenticatorUser tokenMarker = wireUser("alice");
    // The token list has a lastUpdated of its own, and -1 there asks for new tokens. If the
    // comparison passed over it, that request would not count as a change to the user.
    tokenMarker.activeTokens.lastUpdated = -1;
    QVERIFY(*a != *QAuthenticatorUser::fromThrift(tokenMarker));

    wire::AuthenticatorUser registrationEdited = wireUser("alice");
    // Moves the time from 1690000000 to 1690000001 in the second registration, which shows that
    // the comparison goes past the first entry and into its fields.
    registrationEdited.authenticators[1].registredAt += 1;
    QVERIFY(*a != *QAuthenticatorUser::fromThrift(registrationEdited));

    wire::AuthenticatorUser next = wireUser("alice");
    next.nextTokenNumber = 8;
    QVERIFY(*a != *QAuthenticatorUser::fromThrift(next));
}

void TestAuthenticator::cloneIsIndependent()
{
    const QAuthenticatorUserPtr source = QAuthenticatorUser::fromThrift(wireUser("alice"));
    const QAuthenticatorUserPtr copy = QAuthenticatorUser::clone(source);
    QVERIFY(*copy == *source);
    // The pointers must differ as well as the contents match. A clone that shared its token list
    // or registrations would pass the equality check above, and edits to it would reach the
    // source.
    QVERIFY(copy->activeTokens() != source->activeTokens());
    QVERIFY(copy->authenticators().first() != source->authenticators().first());

    copy->activeTokens()->setLastUpdated(-1);
    copy->activeTokens()->setTokens({"9999"});
    copy->authenticators().first()->setDescription(QStringLiteral("Old phone"));
    // This copies the list, but its entries still point to the registrations of the clone.
    // setLastUpdated therefore changes the clone at once, before the list is handed back.
    auto registrations = copy->authenticators();
    registrations.first()->setLastUpdated(-1);
    copy->setAuthenticators(registrations);
    QVERIFY(*copy != *source);
    QCOMPARE(source->activeTokens()->lastUpdated(), qint64(1700000100));
    QCOMPARE(source->activeTokens()->tokens(), (QStringList{"1111", "2222"}));
    QCOMPARE(source->authenticators().first()->description(), QStringLiteral("Phone"));
    QCOMPARE(source->authenticators().first()->lastUpdated(), qint64(1690000001));
    // Compares with a fresh conversion of the same record, which also covers the fields not named
    // above.
    QVERIFY(*source == *QAuthenticatorUser::fromThrift(wireUser("alice")));

    QVERIFY(QAuthenticatorRegistration::cloneList({}).isEmpty());
}

void TestAuthenticator::userWithoutTokenList()
{
    // Users made in the console may come without a token list.
    const QAuthenticatorUserPtr u(new QAuthenticatorUser(true, 1, QStringLiteral("erin"), QAuthenticatorTokenListPtr(),
                                                         {}, 1700000000));
    // A null token list is replaced by an empty one, in the constructor and in the setter alike.
    // Callers can thus use activeTokens() without a null check; clone and toThrift below are run
    // on such a user.
    QVERIFY(u->activeTokens());
    QVERIFY(u->activeTokens()->tokens().isEmpty());
    u->setActiveTokens(QAuthenticatorTokenListPtr());
    QVERIFY(u->activeTokens());

    const QAuthenticatorUserPtr copy = QAuthenticatorUser::clone(u);
    QVERIFY(copy->activeTokens());
    QVERIFY(*copy == *u);
    const wire::AuthenticatorUser record = QAuthenticatorUser::toThrift(u);
    QVERIFY(record.activeTokens.tokens.empty());
    // The substitute list has lastUpdated 0, the marker of something not saved yet, and goes to
    // the server with it.
    QCOMPARE(record.activeTokens.lastUpdated, int64_t(0));

    QAuthenticatorUserDataModel model({u}, {}, nullptr);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("erin"));
    // The user's own marker is 1700000000 and asks for nothing; the "Yes" comes from the token
    // list's 0.
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Yes")); // an empty list asks for tokens
}

void TestAuthenticator::exemptionsAndQrData()
{
    wire::TemporaryDisabled2FAForUser record;
    record.__set_lastUpdated(1700000300);
    record.__set_userName("QUORVANE\\dave");
    record.__set_disabledUntil(1800000000);
    const auto e = QTemporaryDisabled2FAForUser::fromThrift(record);
    QCOMPARE(e->userName(), QStringLiteral("QUORVANE\\dave"));
    QCOMPARE(e->disabledUntil(), qint64(1800000000));
    QCOMPARE(e->lastUpdated(), qint64(1700000300));
    QCOMPARE(QTemporaryDisabled2FAForUser::toThrift(e), record);
    QCOMPARE(QTemporaryDisabled2FAForUser::toThriftList(QTemporaryDisabled2FAForUser::fromThriftList({record, record})).size(),
             std::size_t(2));
    // Name and end are the same; 0 against 1700000300 in lastUpdated is enough to make the
    // exemptions differ.
    QVERIFY(*e != QTemporaryDisabled2FAForUser(QStringLiteral("QUORVANE\\dave"), 1800000000, 0));

    const QQRCodeData defaults;
    QCOMPARE(defaults.port(), quint16(443));
    QCOMPARE(defaults.timeout(), 1200);
    wire::QRCodeData qr;
    qr.__set_shortLivingAuthenticatorAutorizationToken("abc");
    qr.__set_usedToken("1111");
    qr.__set_quorvaneHostname("rdp.example.com");
    qr.__set_port(-1);
    // A timeout of 0 that was sent must stay 0 and not turn into the default of 1200. The port
    // follows the same signed rule as the NPS port, so -1 arrives as 65535.
    qr.__set_timeout(0);
    const QQRCodeDataPtr data = QQRCodeData::fromThrift(qr);
    QVERIFY(*data == QQRCodeData("abc", "1111", "rdp.example.com", 65535, 0));
    QVERIFY(*data != QQRCodeData("abc", "1111", "rdp.example.com", 443, 0));
    // Has to run before the lookup by name below, which finds registered names only. Both then
    // have to yield the same type ID, so the short name is an alias and not a second type.
    QVERIFY(registerQRCodeDataTypeName() > 0);
    QCOMPARE(QMetaType::type("dataauth::QQRCodeDataPtr"), qMetaTypeId<QQRCodeDataPtr>());
}

void TestAuthenticator::needsSaveAndColour_data()
{
    QTest::addColumn<QString>("exemptUser");
    QTest::addColumn<qint64>("exemptMarker");
    // An offset and not a time, so that rows stay right however long after their creation they
    // run.
    QTest::addColumn<qint64>("exemptFor"); // seconds from now
    QTest::addColumn<qint64>("userMarker");
    QTest::addColumn<qint64>("tokenMarker");
    QTest::addColumn<bool>("needsSave");
    QTest::addColumn<bool>("yellow");

    const qint64 hour = 3600;
    // The casts are needed because QFETCH checks the stored type against the column: a plain 5
    // would be stored as int and not match qint64. An exemption that has run out gives neither
    // colour nor save.
    QTest::newRow("exemption in the past") << "alice" << qint64(5) << -hour << qint64(5) << qint64(5) << false << false;
    // Yellow follows from a matching exemption that is still running, the save from its marker 0.
    // The next row has the marker 5 instead and keeps the colour without asking for a save.
    QTest::newRow("new running exemption") << "alice" << qint64(0) << hour << qint64(5) << qint64(5) << true << true;
    QTest::newRow("saved running exemption") << "alice" << qint64(5) << hour << qint64(5) << qint64(5) << false << true;
    // The end is still an hour away, but -1 marks the exemption as deleted: the row loses its
    // colour at once, while the deletion still has to be saved.
    QTest::newRow("exemption deleted, not saved") << "alice" << qint64(-1) << hour << qint64(5) << qint64(5) << true << false;
    // The marker 0 alone is not enough: a new exemption that is already over changes nothing and
    // asks for no save.
    QTest::newRow("new exemption in the past") << "alice" << qint64(0) << -hour << qint64(5) << qint64(5) << false << false;
    QTest::newRow("other user's exemption") << "bob" << qint64(0) << hour << qint64(5) << qint64(5) << false << false;
    // User names are compared with case, so "ALICE" does not belong to the row of "alice".
    QTest::newRow("name differs in case") << "ALICE" << qint64(5) << hour << qint64(5) << qint64(5) << false << false;
    // From here on the exemption is bob's and cannot affect alice's row. The save comes from the
    // markers of the user or of the token list alone.
    QTest::newRow("user edited") << "bob" << qint64(5) << hour << qint64(0) << qint64(5) << true << false;
    QTest::newRow("user deleted") << "bob" << qint64(5) << hour << qint64(-1) << qint64(5) << true << false;
    QTest::newRow("new tokens asked for") << "bob" << qint64(5) << hour << qint64(5) << qint64(-1) << true << false;
}

void TestAuthenticator::needsSaveAndColour()
{
    QFETCH(QString, exemptUser);
    QFETCH(qint64, exemptMarker);
    QFETCH(qint64, exemptFor);
    QFETCH(qint64, userMarker);
    QFETCH(qint64, tokenMarker);
    QFETCH(bool, needsSave);
    QFETCH(bool, yellow);

    // The model compares the end with the clock itself, a little later than this reading. An
    // hour's distance keeps such a delay from changing the result.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QAuthenticatorUserDataModel model(
        {user("alice", userMarker, tokenMarker)},
        {veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr(
            new QTemporaryDisabled2FAForUser(exemptUser, now + exemptFor, exemptMarker))},
        nullptr);
    QCOMPARE(model.data(model.index(0, 0)).toString(), needsSave ? QStringLiteral("Yes") : QString());
    // The colour belongs to the whole row, so both columns must agree. Without an exemption the
    // roles give an invalid QVariant, which leaves the view its own colours.
    for (int column = 0; column < 2; ++column) {
        const QVariant background = model.data(model.index(0, column), Qt::BackgroundRole);
        QCOMPARE(background.isValid(), yellow);
        // Black on yellow, also beside a dark window.
        QCOMPARE(model.data(model.index(0, column), Qt::ForegroundRole).isValid(), yellow);
        if (yellow) {
            QCOMPARE(background.value<QBrush>(), QBrush(Qt::yellow, Qt::SolidPattern));
            QCOMPARE(model.data(model.index(0, column), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        }
    }
}

void TestAuthenticator::usersTable()
{
    // Saved, deleted and edited users, with the deleted one in the middle so that rows behind it
    // shift in the proxy.
    const QList<QAuthenticatorUserPtr> users{user("alice", 5, 5), user("bob", -1, 5), user("carol", 0, 5)};
    QAuthenticatorUserDataModel model(users, {}, nullptr);
    QAuthenticatorUserFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // The testers watch both models from here on, so they also check the signals and indexes
    // around the reset at the end of this test.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 3);
    // Only bob, marked -1, is hidden. He stays in the source model, from which a save can still
    // send the deletion, and carol moves from source row 2 to proxy row 1.
    QCOMPARE(proxy.rowCount(), 2);
    QCOMPARE(proxy.index(1, 1).data().toString(), QStringLiteral("carol"));
    QCOMPARE(model.data(model.index(1, 1), QAuthenticatorUserDataModel::MarkerRole), QVariant(qint64(-1)));
    QCOMPARE(model.data(model.index(2, 0), QAuthenticatorUserDataModel::UserRole).value<QAuthenticatorUserPtr>(),
             users[2]);
    // Row 3 and column 2 do not exist, so index() gives an invalid index and data() has to answer
    // that with an invalid value.
    QVERIFY(!model.data(model.index(3, 0)).isValid());
    QVERIFY(!model.data(model.index(0, 2)).isValid());
    QVERIFY(!model.data(model.index(0, 1), Qt::ToolTipRole).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Needs save"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Username"));
    QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());

    // Both lists are replaced in one reset.
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 3600;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setList({user("dave", 5, 5)},
                  {veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr(
                      new QTemporaryDisabled2FAForUser("dave", later, 5))});
    // With one reset for users and exemptions, a view cannot paint the new users against the old
    // exemptions in between.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.exemptions().size(), 1);
    QVERIFY(model.data(model.index(0, 1), Qt::BackgroundRole).isValid());
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QAuthenticatorUserPtr>()),
             "veltrano::data::rdauthenticator::QAuthenticatorUserPtr");
}

void TestAuthenticator::registrationsTable()
{
    const auto registrations = QAuthenticatorUser::fromThrift(wireUser("alice"))->authenticators();
    // Marked as deleted before the model is built. The list holds shared pointers, so the model
    // sees the marker, and the registrations outlive the temporary user they came from.
    registrations[0]->setLastUpdated(-1);
    QAuthenticatorRegistrationModel model(registrations, nullptr);
    QAuthenticatorRegistrationFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("r1"));
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Tablet"));
    QCOMPARE(model.data(model.index(0, 0), QAuthenticatorRegistrationModel::MarkerRole), QVariant(qint64(-1)));
    QCOMPARE(model.data(model.index(1, 0), QAuthenticatorRegistrationModel::RegistrationRole)
                 .value<QAuthenticatorRegistrationPtr>(),
             registrations[1]);
    // The deleted r1 is hidden, so source row 1 becomes proxy row 0.
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("r2"));
    // This table does not colour its rows, not even one marked as deleted.
    QVERIFY(!model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Registration ID"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
    QCOMPARE(QMetaType::typeName(qMetaTypeId<QAuthenticatorRegistrationPtr>()),
             "veltrano::data::rdauthenticator::QAuthenticatorRegistrationPtr");
}

// The class with Q_OBJECT is defined in a source file, not a header, so its moc output has to be
// included after it; otherwise its meta-object would be undefined at link time.
QTEST_MAIN(TestAuthenticator)
#include "tst_authenticator.moc"
