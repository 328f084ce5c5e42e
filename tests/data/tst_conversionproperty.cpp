// Every wire record the console edits, generated over its whole wire domain,
// goes through fromThrift and toThrift and must come back field by field as
// the server stored it. The only changes allowed are those in the record's
// table of normalisations (ConversionNormalisations.h), each with its
// reason.
//
// A longer run by hand: RC_PARAMS="max_success=5000" build/tests/data/data_conversionproperty

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"
#include "RecordProperty.h"

#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QServerConfig.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
#include "gateway/QPolicies.h"
#include "gateway/QRDGatewayServerConfigData.h"
#include "security/QACMEProvider.h"
#include "security/QIPorRangeEntry.h"
#include "security/QLogonHours.h"
#include "security/QServerConfig.h"
#include "server/QServerConfigData.h"
#include "server/QWOL.h"
#include "usermanagement/QUserDatabase.h"
#include "webaccess/QAllowListData.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerConfig.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"
#include "webaccess/QVLWSAgentData.h"
#include "webclient/QCustomIntegrationToken.h"
#include "webclient/QServerConfig.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace quorvane::testsupport;

namespace {

// The entries of one record type's table that stand for fields the server
// left out change nothing in a record the server sent in full.
template <typename Wire>
bool leftOutEntriesKeepSentFields(const std::string& name, rc::Gen<Wire> generator)
{
    // The body is run again for each case, and the star on the generator draws a fresh record
    // every time. The lambda captures by value, so name and generator are copied into the
    // property. The result is a plain bool, which the calling test function hands to QVERIFY so
    // that a failed property also fails the Qt test.
    return rc::check(name + ": entries for left-out fields keep the fields sent", [=] {
        Wire stored = *gen::everyFieldSet(generator);
        // The server's side of the table applies first, as in the round
        // trip: a field it replaces is not the left-out entries' to keep.
        // It also takes an icon type outside the enumeration, which no
        // comparison may read as one, out of the record.
        for (const auto& n : normalisations<Wire>()) {
            // This loop and the next split the table by kind, so an entry runs in exactly one of
            // them. The entries here change the record in place and in table order; what they
            // leave is the baseline the second loop compares against.
            if (n.kind != NormalisationKind::LeftOutGoesWithDefault)
                n.apply(stored);
        }
        for (const auto& n : normalisations<Wire>()) {
            if (n.kind != NormalisationKind::LeftOutGoesWithDefault)
                continue;
            // Each entry works on its own copy of the baseline. Were one copy shared, a change
            // made by an earlier entry would be reported against a later one, and the message
            // would name the wrong field.
            Wire applied = stored;
            n.apply(applied);
            if (!(applied == stored)) {
                // firstDifference may come back empty although the records are unequal. The
                // difference is then reported as a set flag, meaning that a field is marked as
                // sent in one record and not in the other while no value differs.
                const std::string where = firstDifference(stored, applied);
                RC_FAIL(std::string(n.field) + " (\"" + n.reason + "\") changes a field the server sent: "
                        + (where.empty() ? std::string("a set flag") : where));
            }
        }
    });
}

// One entry of a table, for the check of the row it names.
struct TableEntry {
    // The texts are borrowed pointers and nothing here copies their characters, so they must
    // outlive the vector the entries are collected in.
    const char* table;
    const char* field;
    // Decides whether the entry becomes a test row: only ServerSide entries do, the rest are
    // passed over when the rows are built.
    NormalisationKind kind;
    const char* shownBy;
};

// Drops the wire type from the entries, so that tables of different records can go into one
// vector. It appends, so calls for several types add up in the order they are made.
template <typename Wire>
void appendEntries(std::vector<TableEntry>& out, const char* table)
{
    for (const auto& n : normalisations<Wire>())
        out.push_back({table, n.field, n.kind, n.shownBy});
}

// The text of the test function `function` in `source` (its definition up
// to the closing brace at its own indentation); empty when there is none.
QString functionText(const QString& source, const QString& function)
{
    // The line must end right after the empty parameter list. A declaration such as "void
    // settingsRoundTrip();" therefore does not match because of its semicolon, and neither does a
    // function whose body starts on the same line. The first group keeps the indentation for
    // finding the closing brace; the second allows a class name in front, so functions defined
    // inside and outside their class are both found. The name has to be followed by the bracket,
    // so "settingsRoundTrip" does not match "settingsRoundTrip_data".
    const QRegularExpression definition(QStringLiteral("\\n([ \\t]*)void\\s+(\\w+::)?%1\\s*\\(\\s*\\)\\s*\\n")
                                            .arg(QRegularExpression::escape(function)));
    const QRegularExpressionMatch match = definition.match(source);
    if (!match.hasMatch())
        return QString();
    // A function defined outside its class has no indentation and ends at a brace in the first
    // column; one written inside a class, indented by four spaces, ends at a brace after four
    // spaces. Braces of inner blocks sit deeper and are passed over, so this depends on the source
    // being indented regularly.
    const QString end = QLatin1Char('\n') + match.captured(1) + QStringLiteral("}\n");
    const int close = source.indexOf(end, match.capturedEnd());
    // The text runs from the newline before the definition through the newline after its closing
    // brace. When no such brace follows, the result is empty, just as for a function that is not
    // there, and the caller reports both the same way.
    return close < 0 ? QString() : source.mid(match.capturedStart(), close + end.size() - match.capturedStart());
}

// The property: stored -> value -> wire equals stored with the table applied.
template <typename Wire, typename Convert>
bool roundTrip(const std::string& name, rc::Gen<Wire> generator, Convert convert, const NormalisationTable<Wire>& table)
{
    // Capturing by value copies the table as well, although it is passed by reference, so the
    // property holds its own name, generator, table and conversion.
    return quorvane::testsupport::check(name + " comes back as stored", [=] {
        const Wire stored = *generator;
        // The expectation is built from the stored record and the table alone, before the
        // conversion runs, so nothing the conversion does can leak into it. Entries apply in table
        // order, and a later one sees what an earlier one changed.
        Wire expected = stored;
        for (const auto& n : table)
            n.apply(expected);
        // The conversion gets the record as it was drawn, without the table applied: the value
        // classes have to produce the normalised form themselves.
        const Wire sent = convert(stored);
        // The whole record is compared, so a change that no table entry covers fails here even in
        // a field nobody thought of. The expected record goes first into firstDifference and the
        // sent one second; an empty answer leaves only the set flags as the difference.
        if (!(sent == expected)) {
            const std::string where = firstDifference(expected, sent);
            RC_FAIL(where.empty() ? std::string("a set flag differs") : where);
        }
    });
}

namespace common = veltrano::thrift::common;
namespace mainwire = veltrano::thrift;
namespace rdgateway = veltrano::thrift::rdgateway;
namespace rdwebaccess = veltrano::thrift::rdwebaccess;
namespace security = veltrano::thrift::security;
namespace rdwebclient = veltrano::thrift::rdwebclient;
namespace rdauthenticator = veltrano::thrift::rdauthenticator;

} // namespace

// Most slots follow one pattern: fetch the record's table, then run roundTrip with that record's
// generator and a lambda that chains fromThrift and toThrift. A new wire record needs a slot of
// this kind, and its table also has to be listed in the two checks of the tables at the end.
class TestConversionProperty : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the setup is in place before any
    // property runs.
    void initTestCase() { setUpPropertyRuns(200); }
    void clientPolicy();
    void serverPolicy();
    void gatewayServerConfig();
    void serverConfig();
    void wolEntry();
    void wolProxy();
    void resource();
    void terminalServer();
    void gatewayServer();
    void standardSetting();
    void workstationAgent();
    void webAccessAllowList();
    void webAccessServerConfig();
    void addressEntry();
    void logonHours();
    void acmeProvider();
    void securityServerConfig();
    void webClientServerConfig();
    void integrationToken();
    void authenticatorServerConfig();
    void authenticatorUser();
    void temporaryDisabled2FA();
    void userDatabase();
    // Shares its name with the free template above, which its body has to call with a leading
    // "::".
    void leftOutEntriesKeepSentFields();
    // Qt Test pairs this with the slot of the same name without "_data" and runs it first to build
    // the rows.
    void serverSideEntriesNameTheirRows_data();
    void serverSideEntriesNameTheirRows();
};

void TestConversionProperty::clientPolicy()
{
    using veltrano::data::QClientPolicy;
    const auto& table = normalisations<common::ConnectionAuthorizationPolicy>();
    // The wire type is written out, which ties the generator, the lambda's argument and the table
    // to the same record. The value object exists only between the two calls, so this checks the
    // conversions alone, with no reading or editing in between.
    QVERIFY(roundTrip<common::ConnectionAuthorizationPolicy>(
        "client policy", gen::clientPolicy(),
        [](const auto& r) { return QClientPolicy::toThrift(QClientPolicy::fromThrift(r)); }, table));
}

void TestConversionProperty::serverPolicy()
{
    using veltrano::data::QServerPolicy;
    const auto& table = normalisations<common::ResourceAuthorizationPolicy>();
    QVERIFY(roundTrip<common::ResourceAuthorizationPolicy>(
        "server policy", gen::serverPolicy(),
        [](const auto& r) { return QServerPolicy::toThrift(QServerPolicy::fromThrift(r)); }, table));
}

void TestConversionProperty::gatewayServerConfig()
{
    using veltrano::data::rdgateway::QRDGatewayServerConfigData;
    const auto& table = normalisations<rdgateway::RDGatewayServerConfig>();
    QVERIFY(roundTrip<rdgateway::RDGatewayServerConfig>(
        "gateway settings", gen::gatewayServerConfig(),
        [](const auto& r) { return QRDGatewayServerConfigData::toThrift(QRDGatewayServerConfigData::fromThrift(r)); },
        table));
}

void TestConversionProperty::serverConfig()
{
    using veltrano::data::QServerConfigData;
    const auto& table = normalisations<mainwire::ServerConfig>();
    // toThrift takes a second argument here. The property passes true, so it says nothing about
    // the record produced with false.
    QVERIFY(roundTrip<mainwire::ServerConfig>(
        "server settings", gen::serverConfig(),
        [](const auto& r) { return QServerConfigData::toThrift(QServerConfigData::fromThrift(r), true); }, table));
}

void TestConversionProperty::wolEntry()
{
    using veltrano::data::QWOLEntry;
    const auto& table = normalisations<mainwire::WOLEntry>();
    QVERIFY(roundTrip<mainwire::WOLEntry>(
        "Wake-on-LAN entry", gen::wolEntry(),
        [](const auto& r) { return QWOLEntry::toThrift(QWOLEntry::fromThrift(r)); }, table));
}

void TestConversionProperty::wolProxy()
{
    using veltrano::data::QWOLProxy;
    const auto& table = normalisations<mainwire::WOLProxy>();
    QVERIFY(roundTrip<mainwire::WOLProxy>(
        "Wake-on-LAN proxy", gen::wolProxy(),
        [](const auto& r) { return QWOLProxy::toThrift(QWOLProxy::fromThrift(r)); }, table));
}

void TestConversionProperty::resource()
{
    using veltrano::data::rdwebaccess::QResourceData;
    const auto& table = normalisations<rdwebaccess::Resource>();
    QVERIFY(roundTrip<rdwebaccess::Resource>(
        "resource", gen::resource(),
        [](const auto& r) { return QResourceData::toThrift(QResourceData::fromThrift(r)); }, table));
    // The same once an editor has read every text through a copy (the
    // copies share what is converted): what was converted goes back as the
    // bytes it came as, and the copy still equals its resource.
    QVERIFY(roundTrip<rdwebaccess::Resource>(
        "resource, its texts read", gen::resource(),
        [](const auto& r) {
            const auto resource = QResourceData::fromThrift(r);
            // The copy is made before any text is read, so the reads below happen while both
            // objects share their data.
            const QResourceData copy = *resource;
            // Compares the two while no text has been read yet; the second assertion repeats the
            // comparison after the reads. Equality must hold in both states.
            RC_ASSERT(copy == *resource);
            // Taking the addresses requires accessors that return references; one changed to
            // return by value would no longer compile here. The pointers stay valid because the
            // copy outlives the loop. Asking for the size is enough to use the text, and the cast
            // to void marks the result as unwanted.
            for (const QString* text :
                 {&copy.id(), &copy.title(), &copy.folder(), &copy.devicestoredirect(), &copy.drivestoredirect(),
                  &copy.camerasToRedirect(), &copy.serverID(), &copy.gatewayID(), &copy.customSettings(),
                  &copy.shellWorkingDirectory(), &copy.remoteApplicationCmdLine(), &copy.remoteApplicationProgram()})
                (void)text->size();
            (void)copy.accessControl();
            RC_ASSERT(copy == *resource);
            // The original is sent and not the copy. The reads went through the copy, so a text
            // spoiled by a shared conversion would show up in the record of an object nobody has
            // touched directly.
            return QResourceData::toThrift(resource);
        },
        table));
}

void TestConversionProperty::terminalServer()
{
    using veltrano::data::rdwebaccess::QTerminalServerData;
    const auto& table = normalisations<rdwebaccess::TerminalServer>();
    QVERIFY(roundTrip<rdwebaccess::TerminalServer>(
        "terminal server", gen::terminalServer(),
        [](const auto& r) { return QTerminalServerData::toThrift(QTerminalServerData::fromThrift(r)); }, table));
}

void TestConversionProperty::gatewayServer()
{
    using veltrano::data::rdwebaccess::QGatewayServerData;
    const auto& table = normalisations<rdwebaccess::GatewayServer>();
    QVERIFY(roundTrip<rdwebaccess::GatewayServer>(
        "gateway server", gen::gatewayServer(),
        [](const auto& r) { return QGatewayServerData::toThrift(QGatewayServerData::fromThrift(r)); }, table));
}

void TestConversionProperty::standardSetting()
{
    using veltrano::data::rdwebaccess::QStandardSettingsData;
    const auto& table = normalisations<rdwebaccess::StdSettings>();
    QVERIFY(roundTrip<rdwebaccess::StdSettings>(
        "standard setting", gen::stdSettings(),
        [](const auto& r) { return QStandardSettingsData::toThrift(QStandardSettingsData::fromThrift(r)); }, table));
}

void TestConversionProperty::workstationAgent()
{
    using veltrano::data::rdwebaccess::QVLWSAgentData;
    const auto& table = normalisations<rdwebaccess::VLWorkStationAgent>();
    QVERIFY(roundTrip<rdwebaccess::VLWorkStationAgent>(
        "workstation agent", gen::workstationAgent(),
        [](const auto& r) { return QVLWSAgentData::toThrift(QVLWSAgentData::fromThrift(r)); }, table));
}

void TestConversionProperty::webAccessAllowList()
{
    using veltrano::data::rdwebaccess::QAllowListData;
    const auto& table = normalisations<rdwebaccess::AllowList>();
    QVERIFY(roundTrip<rdwebaccess::AllowList>(
        "web-access allow list", gen::allowList(),
        [](const auto& r) { return QAllowListData::toThrift(QAllowListData::fromThrift(r)); }, table));
}

void TestConversionProperty::webAccessServerConfig()
{
    using veltrano::data::rdwebaccess::QServerConfig;
    // Four namespaces used in this program have a class called QServerConfig: web access,
    // security, web client and authenticator. The using declaration therefore stays inside the
    // function; two of them in one scope would clash.
    const auto& table = normalisations<rdwebaccess::ServerConfig>();
    QVERIFY(roundTrip<rdwebaccess::ServerConfig>(
        "web-access settings", gen::webAccessServerConfig(),
        [](const auto& r) { return QServerConfig::toThrift(QServerConfig::fromThrift(r)); }, table));
}

void TestConversionProperty::addressEntry()
{
    using veltrano::data::security::QIPorRangeEntry;
    const auto& table = normalisations<security::IpOrRangeEntry>();
    QVERIFY(roundTrip<security::IpOrRangeEntry>(
        "address entry", gen::ipOrRangeEntry(),
        [](const auto& r) { return QIPorRangeEntry::toThrift(QIPorRangeEntry::fromThrift(r)); }, table));
}

void TestConversionProperty::logonHours()
{
    using veltrano::data::security::QLogonHours;
    const auto& table = normalisations<security::LogonHours>();
    QVERIFY(roundTrip<security::LogonHours>(
        "logon hours", gen::logonHours(),
        [](const auto& r) { return QLogonHours::toThrift(QLogonHours::fromThrift(r)); }, table));
    // The second property reads the name between the two conversions, since handing it out as a
    // QString must not alter what is sent back. Both properties use the same table, so reading is
    // allowed no change of its own.
    QVERIFY(roundTrip<security::LogonHours>(
        "logon hours, the name read", gen::logonHours(),
        [](const auto& r) {
            const auto rule = QLogonHours::fromThrift(r);
            (void)rule->name();
            return QLogonHours::toThrift(rule);
        },
        table));
}

void TestConversionProperty::acmeProvider()
{
    using veltrano::data::security::QACMEProvider;
    const auto& table = normalisations<security::ACMEProvider>();
    QVERIFY(roundTrip<security::ACMEProvider>(
        "ACME provider", gen::acmeProvider(),
        [](const auto& r) { return QACMEProvider::toThrift(QACMEProvider::fromThrift(r)); }, table));
}

void TestConversionProperty::securityServerConfig()
{
    using veltrano::data::security::QServerConfig;
    const auto& table = normalisations<security::ServerConfig>();
    QVERIFY(roundTrip<security::ServerConfig>(
        "security settings", gen::securityServerConfig(),
        [](const auto& r) { return QServerConfig::toThrift(QServerConfig::fromThrift(r)); }, table));
}

void TestConversionProperty::webClientServerConfig()
{
    using veltrano::data::rdwebclient::QServerConfig;
    const auto& table = normalisations<rdwebclient::ServerConfig>();
    QVERIFY(roundTrip<rdwebclient::ServerConfig>(
        "web-client settings", gen::webClientServerConfig(),
        [](const auto& r) { return QServerConfig::toThrift(QServerConfig::fromThrift(r)); }, table));
}

void TestConversionProperty::integrationToken()
{
    using veltrano::data::rdwebclient::QCustomIntegrationToken;
    const auto& table = normalisations<rdwebclient::CustomIntegrationToken>();
    QVERIFY(roundTrip<rdwebclient::CustomIntegrationToken>(
        "integration token", gen::customIntegrationToken(),
        [](const auto& r) { return QCustomIntegrationToken::toThrift(QCustomIntegrationToken::fromThrift(r)); },
        table));
}

void TestConversionProperty::authenticatorServerConfig()
{
    using veltrano::data::rdauthenticator::QServerConfig;
    const auto& table = normalisations<rdauthenticator::ServerConfig>();
    QVERIFY(roundTrip<rdauthenticator::ServerConfig>(
        "authenticator settings", gen::authenticatorServerConfig(),
        [](const auto& r) { return QServerConfig::toThrift(QServerConfig::fromThrift(r)); }, table));
}

void TestConversionProperty::authenticatorUser()
{
    using veltrano::data::rdauthenticator::QAuthenticatorUser;
    const auto& table = normalisations<rdauthenticator::AuthenticatorUser>();
    QVERIFY(roundTrip<rdauthenticator::AuthenticatorUser>(
        "authenticator user", gen::authenticatorUser(),
        [](const auto& r) { return QAuthenticatorUser::toThrift(QAuthenticatorUser::fromThrift(r)); }, table));
}

void TestConversionProperty::temporaryDisabled2FA()
{
    using veltrano::authenticator::data::QTemporaryDisabled2FAForUser;
    // The value class lives in a namespace of its own, while its wire record is one of the
    // authenticator's records.
    const auto& table = normalisations<rdauthenticator::TemporaryDisabled2FAForUser>();
    QVERIFY(roundTrip<rdauthenticator::TemporaryDisabled2FAForUser>(
        "second factor suspended", gen::temporaryDisabled2FA(),
        [](const auto& r) {
            return QTemporaryDisabled2FAForUser::toThrift(QTemporaryDisabled2FAForUser::fromThrift(r));
        },
        table));
}

void TestConversionProperty::userDatabase()
{
    using namespace veltrano::user::management;
    QVERIFY(roundTrip<common::QVDomain>(
        "user database domain", gen::qvDomain(),
        [](const auto& r) { return QQVDomain::toThrift(QQVDomain::fromThrift(r)); },
        normalisations<common::QVDomain>()));
    const auto& userTable = normalisations<common::QVUser>();
    QVERIFY(roundTrip<common::QVUser>(
        "user", gen::qvUser(), [](const auto& r) { return QQVUser::toThrift(QQVUser::fromThrift(r)); }, userTable));
    QVERIFY(roundTrip<common::QVGroup>(
        "group", gen::qvGroup(), [](const auto& r) { return QQVGroup::toThrift(QQVGroup::fromThrift(r)); },
        normalisations<common::QVGroup>()));
    // Read as the group's page reads it: its name, description and members.
    QVERIFY(roundTrip<common::QVGroup>(
        "group, read", gen::qvGroup(),
        [](const auto& r) {
            // The reads go to the same object that is then sent, unlike the resource test, which
            // reads through a copy. Their results are dropped; only their effect on the object
            // matters.
            const auto group = QQVGroup::fromThrift(r);
            (void)group->name();
            (void)group->description();
            (void)group->groupUsers();
            return QQVGroup::toThrift(group);
        },
        normalisations<common::QVGroup>()));
}

// An entry saying that a field the server left out goes with the default
// must be no more than that: it may not change a field the server sent.
void TestConversionProperty::leftOutEntriesKeepSentFields()
{
    // The leading "::" is required. Inside a member function the plain name finds the slot of the
    // same name first, which hides the template and would not compile with a template argument.
    QVERIFY(::leftOutEntriesKeepSentFields<rdgateway::RDGatewayServerConfig>("gateway settings",
                                                                            gen::gatewayServerConfig()));
    // The record types are listed by hand. An entry of kind LeftOutGoesWithDefault is checked for
    // keeping sent fields only if its record has a line here.
    QVERIFY(::leftOutEntriesKeepSentFields<mainwire::ServerConfig>("server settings", gen::serverConfig()));
    QVERIFY(::leftOutEntriesKeepSentFields<rdwebaccess::Resource>("resource", gen::resource()));
    QVERIFY(::leftOutEntriesKeepSentFields<rdwebaccess::StdSettings>("standard setting", gen::stdSettings()));
    QVERIFY(::leftOutEntriesKeepSentFields<security::ServerConfig>("security settings", gen::securityServerConfig()));
    QVERIFY(::leftOutEntriesKeepSentFields<rdauthenticator::ServerConfig>("authenticator settings",
                                                                         gen::authenticatorServerConfig()));
}

void TestConversionProperty::serverSideEntriesNameTheirRows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shownBy");
    // Collected first and turned into rows afterwards, because the tables have different types and
    // the loop below needs one. A record whose table gains a ServerSide entry must be listed here,
    // or that entry gets no row and goes unchecked.
    std::vector<TableEntry> entries;
    appendEntries<rdgateway::RDGatewayServerConfig>(entries, "gateway settings");
    appendEntries<mainwire::ServerConfig>(entries, "server settings");
    appendEntries<rdwebaccess::Resource>(entries, "resource");
    appendEntries<rdwebaccess::StdSettings>(entries, "standard setting");
    appendEntries<rdwebaccess::VLWorkStationAgent>(entries, "workstation agent");
    appendEntries<security::ServerConfig>(entries, "security settings");
    appendEntries<rdwebclient::ServerConfig>(entries, "web-client settings");
    appendEntries<rdauthenticator::ServerConfig>(entries, "authenticator settings");
    appendEntries<common::QVUser>(entries, "user");
    for (const TableEntry& entry : entries) {
        if (entry.kind != NormalisationKind::ServerSide)
            continue; // leftOutEntriesKeepSentFields
        // The row name joins table and field, for instance "gateway settings: windowsEventLog", so
        // a failure tells which entry is meant. A null shownBy goes in as an empty text, which
        // splits into no parts and fails the row's first check with a readable message.
        QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(entry.table), QLatin1String(entry.field))))
            << QString::fromLatin1(entry.field) << QString::fromLatin1(entry.shownBy ? entry.shownBy : "");
    }
}

// Every other entry names the row that shows the server's side of it: the
// row exists and its text names each of the entry's fields.
void TestConversionProperty::serverSideEntriesNameTheirRows()
{
    QFETCH(QString, field);
    QFETCH(QString, shownBy);
    // A value such as "tests/data/tst_gatewaysettings.cpp settingsRoundTrip" gives a path and a
    // function name. Doubled spaces do no harm, since empty parts are dropped, but a path
    // containing a space would give three parts and fail.
    const QStringList where = shownBy.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Has to come before the parts are used, as at() must not be called beyond the end of the
    // list. It also comes before the skip below, so a malformed entry fails even in a run without
    // the source tree.
    QVERIFY2(where.size() == 2, "an entry of the server's side names \"<file> <function>\"");
    const QString top = qEnvironmentVariable("QUORVANE_TEST_SOURCE_DIR");
    if (top.isEmpty())
        QSKIP("QUORVANE_TEST_SOURCE_DIR names the source tree when CTest runs this");
    QFile file(top + QLatin1Char('/') + where.at(0));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString text = functionText(QString::fromUtf8(file.readAll()), where.at(1));
    QVERIFY2(!text.isEmpty(), qPrintable(where.at(1) + QStringLiteral(" is no test function of ") + where.at(0)));
    // One entry may cover several fields, joined by a comma and a space, and the row has to name
    // them all. The separator must be exactly that: without the space the list would be taken for
    // a single name.
    for (const QString& name : field.split(QStringLiteral(", "))) {
        // Whole words only: "windowsEventLogSupported" does not count as naming "windowsEventLog".
        // An underscore is a word character too, so "__set_windowsEventLog" does not count either,
        // while "back.windowsEventLog" does. The search is over plain text, so a name in a comment
        // of the row is also accepted.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)));
        QVERIFY2(text.contains(word), qPrintable(shownBy + QStringLiteral(" does not name ") + name));
    }
}

// A core application is enough, as nothing here draws, and the test runs without a display.
QTEST_GUILESS_MAIN(TestConversionProperty)
#include "tst_conversionproperty.moc"
