/*
 * Turns a record as the server stored it into the record an untouched save is expected to send, so
 * that tests can compare the two field by field. The record's type selects a table at compile time
 * through the specialisations of normalisations(), and normalised() runs that table's entries one
 * after another on its own copy. normalisedList() does the same for a list. The tables are
 * constant statics built on first call; the only state that changes is the record being worked on,
 * so the order of entries within a table can matter.
 */
#pragma once

// The changes that the console's conversion of a wire record makes on purpose
// (fromThrift, then toThrift), one table per record type, each entry with the
// field and the reason. Nothing else may change between what the server
// stored and what a save sends back: the conversion property
// (tests/data/tst_conversionproperty.cpp), the save property
// (tests/appcontext/tst_saveproperty.cpp) and the in-place tabs property
// (tests/pages/storedrecords/tst_inplacetabs.cpp) hold the console to it.
//
// An entry can hide a loss from all of them, so each says of what kind it
// is, and the conversion property checks that it is no more than that:
// - LeftOutGoesWithDefault: a field the server left out is sent with the
//   class default. Applied to a record that has every field, it must change
//   nothing.
// - ServerSide: anything else (a field never sent back, one the server
//   fills itself). The entry names the row that shows how the server takes
//   it, "<file> <function>", whose text names the entry's fields.

namespace quorvane::testsupport {

// The kind does not steer normalised(), which applies entries of both kinds alike; it states which
// promise the entry makes and so how it can be checked.
enum class NormalisationKind {
    LeftOutGoesWithDefault,
    ServerSide,
};

// One row of a table. Of its members only apply has an effect on a record; the others describe the
// row.
template <typename Wire>
struct Normalisation {
    // Free text, not looked up in the record here: it may hold one name, several separated by
    // commas, or a range of field numbers.
    const char* field;
    const char* reason;
    NormalisationKind kind;
    // For ServerSide: the row that shows the server's side; else null.
    const char* shownBy;
    // Changes the record in place and sees what earlier entries of the table did to it. It must
    // not be empty, since calling an empty std::function throws. The tables fill it with generic
    // lambdas, whose auto& becomes Wire& through this signature.
    std::function<void(Wire&)> apply;
};

constexpr NormalisationKind kLeftOut = NormalisationKind::LeftOutGoesWithDefault;
constexpr NormalisationKind kServerSide = NormalisationKind::ServerSide;

template <typename Wire>
using NormalisationTable = std::vector<Normalisation<Wire>>;

// A record type without an entry changes in no field.
template <typename Wire>
const NormalisationTable<Wire>& normalisations()
{
    // The empty table makes normalised() return its record as it came. A new record type lands
    // here without any compile error, so one that does change needs a specialisation, declared
    // before the first use that would instantiate this template for it.
    static const NormalisationTable<Wire> none;
    return none;
}

template <>
inline const NormalisationTable<veltrano::thrift::rdgateway::RDGatewayServerConfig>& normalisations<veltrano::thrift::rdgateway::RDGatewayServerConfig>()
{
    // The first entry has to run before the second: it reads the presence mark of field 13, which
    // the second entry's setter turns on if the field is optional. For a record without field 13
    // it gives supported = false, and then the log goes out as false. The other way round,
    // supported would come out true for such a record; for the same reason the table is meant to
    // be applied once, to the record as stored.
    static const NormalisationTable<veltrano::thrift::rdgateway::RDGatewayServerConfig> table{
        {"windowsEventLogSupported", "field 12 is not read: the server supports the event log when it sends field 13",
         kServerSide, "tests/standin/tst_gateway.cpp saveConfigKeepsServerOwnedSettings", [](auto& r) { r.__set_windowsEventLogSupported(r.__isset.windowsEventLog); }},
        {"windowsEventLog", "fields 12 and 13 are always sent; without field 13 the log is off", kLeftOut, nullptr,
         [](auto& r) { r.__set_windowsEventLog(r.__isset.windowsEventLog && r.windowsEventLog); }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::ServerConfig>& normalisations<veltrano::thrift::ServerConfig>()
{
    static const NormalisationTable<veltrano::thrift::ServerConfig> table{
        {"operatingSystem, version, update, serverID", "facts about the server, never sent back", kServerSide,
         "tests/standin/tst_mainservice.cpp saveAllDataAppliesMarkers", [](auto& r) {
             r.__set_operatingSystem("");
             r.__set_version("");
             // These two optional fields are reset by hand, value and mark together: a setter
             // would turn the mark on, and the expected record would then carry an empty field
             // instead of none.
             r.update = {};
             r.__isset.update = false;
             r.serverID.clear();
             r.__isset.serverID = false;
         }},
        {"fields 12 to 27 and 29", "always sent; a field the server left out goes with the class default", kLeftOut,
         nullptr, [](auto& r) {
             // Each test below asks for the presence mark, not the value, so a field the server
             // sent as empty, zero or false stays as it is. Only this way does the entry leave a
             // complete record unchanged, as its kind demands.
             if (!r.__isset.sslConfig) {
                 veltrano::thrift::common::SSLConfig ssl;
                 ssl.__set_tlsv10(false);
                 ssl.__set_tlsv11(true);
                 ssl.__set_tlsv12(true);
                 ssl.__set_tlsv13(true);
                 r.__set_sslConfig(ssl);
             }
             if (!r.__isset.adminIpRanges)
                 r.__set_adminIpRanges({});
             if (!r.__isset.networkEventsLogEnabled)
                 r.__set_networkEventsLogEnabled(false);
             if (!r.__isset.networkEventsFileName)
                 r.__set_networkEventsFileName("");
             // A record without the mask gets 3, while a mask sent as 0 stays 0.
             if (!r.__isset.networkEventsMask)
                 r.__set_networkEventsMask(3);
             if (!r.__isset.overwriteHostname)
                 r.__set_overwriteHostname("");
             if (!r.__isset.reverseProxyIps)
                 r.__set_reverseProxyIps({});
             if (!r.__isset.rdwebClientDisabled)
                 r.__set_rdwebClientDisabled(false);
             if (!r.__isset.webLogonDisabled)
                 r.__set_webLogonDisabled(1);
             if (!r.__isset.webLogonCustomApp)
                 r.__set_webLogonCustomApp(false);
             if (!r.__isset.webLogonCustomAppPath)
                 r.__set_webLogonCustomAppPath("");
             // Taken whether or not the server marked it (older servers do not).
             r.__set_wolEnabled(r.wolEnabled);
             // The defaults are not all "off": a record without this field comes out with true, so
             // a zeroed value cannot stand in for the class default.
             if (!r.__isset.backupEnabled)
                 r.__set_backupEnabled(true);
             if (!r.__isset.automaticBackupEnabed)
                 r.__set_automaticBackupEnabed(false);
             if (!r.__isset.automaticBackupMaxFiles)
                 r.__set_automaticBackupMaxFiles(10);
             if (!r.__isset.automaticBackupInterval)
                 r.__set_automaticBackupInterval(604800);
             if (!r.__isset.kdcProxyEnabled)
                 r.__set_kdcProxyEnabled(false);
         }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::rdwebaccess::Resource>& normalisations<veltrano::thrift::rdwebaccess::Resource>()
{
    static const NormalisationTable<veltrano::thrift::rdwebaccess::Resource> table{
        {"icon", "an icon travels only when it was changed in the console; otherwise the server keeps its own",
         kServerSide, "tests/standin/tst_webaccess.cpp saveAllDataAppliesMarkersAndIds", [](auto& r) {
             // Replaces the icon whatever the record holds: even a stored icon with data comes out
             // as TYPE_NONE with empty data, because an untouched save has no changed icon to
             // send. That alters complete records too, so the entry cannot be of the left-out
             // kind.
             veltrano::thrift::common::Icon none;
             none.__set_iconType(veltrano::thrift::common::ResourceType::TYPE_NONE);
             none.__set_data("");
             r.__set_icon(none);
         }},
        {"redirectWebAuthn, redirectLocation, camerasToRedirect",
         "always sent; a field the server left out goes with the class default", kLeftOut, nullptr, [](auto& r) {
             // Left out gives true here but false for the location below; a false that the server
             // did send is kept.
             if (!r.__isset.redirectWebAuthn)
                 r.__set_redirectWebAuthn(true);
             if (!r.__isset.redirectLocation)
                 r.__set_redirectLocation(false);
             if (!r.__isset.camerasToRedirect)
                 r.__set_camerasToRedirect("");
         }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::rdwebaccess::StdSettings>& normalisations<veltrano::thrift::rdwebaccess::StdSettings>()
{
    // A setting that carries only stringdata "abc" keeps it and gains intdata 0; one that carries
    // only intdata 5 keeps it and gains an empty stringdata.
    static const NormalisationTable<veltrano::thrift::rdwebaccess::StdSettings> table{
        {"stringdata, intdata", "all five fields are sent, the unused value field included", kLeftOut, nullptr,
         [](auto& r) {
             if (!r.__isset.stringdata)
                 r.__set_stringdata("");
             if (!r.__isset.intdata)
                 r.__set_intdata(0);
         }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::rdwebaccess::VLWorkStationAgent>& normalisations<veltrano::thrift::rdwebaccess::VLWorkStationAgent>()
{
    static const NormalisationTable<veltrano::thrift::rdwebaccess::VLWorkStationAgent> table{
        {"password, hasPassword", "a load never fills the password: it travels only when typed anew", kServerSide,
         "tests/standin/tst_webaccess.cpp saveAllDataAppliesMarkersAndIds", [](auto& r) {
             // Both fields are overwritten without a condition, so a stored record with
             // hasPassword true is expected back with false and an empty password. A test that
             // types a password must set its expectation after this step.
             r.__set_password("");
             r.__set_hasPassword(false);
         }},
        {"lastError", "the server's report; the console never sends it", kServerSide,
         "tests/standin/tst_webaccess.cpp saveAllDataAppliesMarkersAndIds", [](auto& r) { r.__set_lastError(""); }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::security::ServerConfig>& normalisations<veltrano::thrift::security::ServerConfig>()
{
    static const NormalisationTable<veltrano::thrift::security::ServerConfig> table{
        {"acmeRequestType, acmePersistentChallengeInstalled",
         "always sent; a field the server left out goes with the class default", kLeftOut, nullptr, [](auto& r) {
             // A request type the server sent, 0 included, is kept; only a missing one becomes 1.
             if (!r.__isset.acmeRequestType)
                 r.__set_acmeRequestType(1);
             if (!r.__isset.acmePersistentChallengeInstalled)
                 r.__set_acmePersistentChallengeInstalled(false);
         }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::rdwebclient::ServerConfig>& normalisations<veltrano::thrift::rdwebclient::ServerConfig>()
{
    // Unlike the gateway's entry for the field of the same name, this one does not depend on any
    // other field: true and false both come out as false.
    static const NormalisationTable<veltrano::thrift::rdwebclient::ServerConfig> table{
        {"windowsEventLogSupported", "reported by the server; the console always sends false", kServerSide,
         "tests/standin/tst_webclient.cpp saveAsTheServerDoes", [](auto& r) { r.__set_windowsEventLogSupported(false); }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::rdauthenticator::ServerConfig>& normalisations<veltrano::thrift::rdauthenticator::ServerConfig>()
{
    static const NormalisationTable<veltrano::thrift::rdauthenticator::ServerConfig> table{
        {"fields 12 to 23", "always sent; a field the server left out goes with the class default", kLeftOut, nullptr,
         [](auto& r) {
             // As in the main ServerConfig, the presence mark decides, so for example a timeout
             // sent as 0 stays 0 and only a missing one becomes 60.
             if (!r.__isset.relaxedMFATime)
                 r.__set_relaxedMFATime(0);
             if (!r.__isset.npsEnabled)
                 r.__set_npsEnabled(false);
             if (!r.__isset.npsPort)
                 r.__set_npsPort(1812);
             if (!r.__isset.npsServer)
                 r.__set_npsServer("");
             if (!r.__isset.npsSecret)
                 r.__set_npsSecret("");
             if (!r.__isset.npsTimeout)
                 r.__set_npsTimeout(60);
             if (!r.__isset.npsUserGroups)
                 r.__set_npsUserGroups({});
             // The switches from here on default to true although npsEnabled defaults to false: a
             // record that lacks them all comes out with npsEnabled off and these on.
             if (!r.__isset.npsEnableRDGateway)
                 r.__set_npsEnableRDGateway(true);
             if (!r.__isset.npsEnableLogon)
                 r.__set_npsEnableLogon(true);
             if (!r.__isset.npsRelaxedMFATime)
                 r.__set_npsRelaxedMFATime(0);
             if (!r.__isset.enableRDWebClientConnection)
                 r.__set_enableRDWebClientConnection(true);
             if (!r.__isset.npsEnableRDWebClientConnection)
                 r.__set_npsEnableRDWebClientConnection(true);
         }},
    };
    return table;
}

template <>
inline const NormalisationTable<veltrano::thrift::common::QVUser>& normalisations<veltrano::thrift::common::QVUser>()
{
    static const NormalisationTable<veltrano::thrift::common::QVUser> table{
        {"groups", "a user's groups are the groups' business: never read, never sent", kServerSide,
         "tests/standin/tst_mainservice.cpp saveUserDatabaseAssignsIdsAndKeepsPasswords", [](auto& r) {
             // Value and mark are cleared together, so the expected user has no groups field at
             // all, rather than an empty list marked as present.
             r.groups.clear();
             r.__isset.groups = false;
         }},
        {"password", "read only when passwordSet says there is one", kServerSide,
         "tests/standin/tst_mainservice.cpp saveUserDatabaseAssignsIdsAndKeepsPasswords", [](auto& r) {
             // The flag decides, not the text: with passwordSet false, a password text left in the
             // record is emptied; with passwordSet true it stays as stored.
             if (!r.passwordSet)
                 r.__set_password("");
         }},
    };
    return table;
}

// The record as a save sends it back untouched.
template <typename Wire>
Wire normalised(Wire record)
{
    // Runs the entries in table order on the by-value copy, so the caller's record stays as it
    // was. Only the table of Wire itself is used: records nested inside this one are not passed
    // through their own tables, and a caller that needs that has to normalise them separately.
    for (const auto& n : normalisations<Wire>())
        n.apply(record);
    return record;
}

// Each record of a list as a save sends it back untouched, in its order.
template <typename Wire>
std::vector<Wire> normalisedList(const std::vector<Wire>& list)
{
    // One result per input at the same index, with duplicates kept, so the outcome can be compared
    // position by position with what was sent. An empty list gives an empty one, and the input
    // list is not changed.
    std::vector<Wire> out;
    out.reserve(list.size());
    for (const Wire& record : list)
        out.push_back(normalised(record));
    return out;
}

} // namespace quorvane::testsupport
