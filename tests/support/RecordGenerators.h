#pragma once

// RapidCheck generators of the wire records the console converts, as a server
// may store and send them.
//
// Every field covers its whole wire domain: integers over their full width
// (negative, unknown enumeration values and bits, wider than the console's
// value classes), texts in UTF-8 with control characters, NUL, blanks
// around, non-ASCII and characters outside the BMP, texts that are not UTF-8
// (a server keeps whatever bytes it was given), texts longer than any
// field's limit, empty ones, optional fields present and absent, host names
// and addresses that the console's input checks would refuse, and lists
// unsorted and with duplicates. Mixed into that domain, with enough weight
// that a run of a hundred cases reaches each of them, are the values that
// steer the console's branches: every enumeration value and device bit the
// console knows, 0, -1, the type's limits and one past a field's limit.
//
// Every record is written with the binary protocol and read back, so that it
// is exactly what the console receives: each field that arrived marked as set
// (the generated setters do not mark fields of default requiredness), and an
// optional field that is absent holding the record's default.
//
// Properties run these with a fixed seed and a bounded count; see
// RecordProperty.h for the runner that the suite's QTest functions use.

#include <rapidcheck.h>

#include "authenticator_types.h"
#include "common_types.h"
#include "gateway_types.h"
#include "main_types.h"
#include "security_types.h"
#include "webaccess_types.h"
#include "webclient_types.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::testsupport::gen {

// What a list entry's lastUpdated may hold. The console reads it as a change
// marker (0 changed in the console, -1 deleted); a server stores time stamps.
enum class Marker {
    Wire,   // the whole i64 domain, 0 and -1 included
    Stored, // what a server stores: greater than 0 (1, 2^32 - 1, 2^32, the i64 limit, ...);
            // and every server entry with an id
};

// ---------------------------------------------------------------------------
// Building blocks

// An integer over the type's whole range, with 0, 1, -1, the limits and their
// neighbours and the given values mixed in.
rc::Gen<std::int8_t> i8(std::vector<std::int8_t> steering = {});
rc::Gen<std::int16_t> i16(std::vector<std::int16_t> steering = {});
rc::Gen<std::int32_t> i32(std::vector<std::int32_t> steering = {});
rc::Gen<std::int64_t> i64(std::vector<std::int64_t> steering = {});

// Wire time stamps (seconds since 1970): i64 with values around the unsigned
// 32-bit limit, a realistic recent time and the QDateTime range's edges.
rc::Gen<std::int64_t> timeStamp();
// A change marker of a list entry.
rc::Gen<std::int64_t> marker(Marker kind);
// A bit mask: the given bits in any combination, plus unknown bits, -1 and
// the whole range.
rc::Gen<std::int16_t> mask16(std::int16_t known);
rc::Gen<std::int32_t> mask32(std::int32_t known);

// A text in UTF-8, or now and then one with bytes that are not. `limit` is
// the longest text the console's field accepts as typed; longer texts are
// generated too.
rc::Gen<std::string> text(std::size_t limit = 256);
// A text of exactly `length` UTF-16 units (as a field counts characters):
// ASCII, the rest of the BMP and characters outside it, never a pair cut.
rc::Gen<std::string> textOfLength(std::size_t length);
// A text one character shorter than `limit`, of `limit`, or one longer.
rc::Gen<std::string> textAroundLimit(std::size_t limit);
// A text of 32 767 characters (the longest a field edits in place) or more,
// up to some 70 000.
rc::Gen<std::string> textPastLongestEdited();
// For the one field of a record a case puts to the test: a short text (any
// of text()'s short ones), one around `limit` and one past 32 767, each
// about as often as the short ones.
rc::Gen<std::string> edgeText(std::size_t limit = 256);
// Host names and addresses, some of which the console's checks refuse.
rc::Gen<std::string> host();
// Addresses and ranges of the security lists and policies.
rc::Gen<std::string> address();
// Names of users and groups ("DOMAIN\\name", "name@domain", odd ones).
rc::Gen<std::string> accountName();
// The text form of RDP settings ("name:i:1;name:s:text;"), with entries the
// console cannot read (":b:", malformed and over-wide numbers) mixed in.
rc::Gen<std::string> customSettings();
// Arbitrary bytes (icons, vendor data).
rc::Gen<std::string> bytes(std::size_t maxSize = 64);
// Icon data as a server may hold it: arbitrary bytes, and pictures that
// decode (PNG, or ICO of one to three PNG pictures), large ones (up to 256
// pixels a side, some of picture data that does not shrink) and small files stating
// a picture beyond what the console decodes.
rc::Gen<std::string> iconData();
// Each kind alone.
rc::Gen<std::string> decodableIcon();
rc::Gen<std::string> largeIcon();
rc::Gen<std::string> oversizedIcon();

// A list of up to maxSize elements in any order, with duplicates inserted.
template <typename T>
rc::Gen<std::vector<T>> listOf(rc::Gen<T> element, int maxSize = 6)
{
    return rc::gen::mapcat(rc::gen::inRange(0, maxSize + 1), [element, maxSize](int n) {
        return rc::gen::map(
            rc::gen::pair(rc::gen::container<std::vector<T>>(static_cast<std::size_t>(n), element),
                          rc::gen::container<std::vector<std::pair<unsigned, unsigned>>>(
                              static_cast<std::size_t>(n > 0 ? n / 2 + 1 : 0),
                              rc::gen::pair(rc::gen::inRange(0u, 64u), rc::gen::inRange(0u, 64u)))),
            [](std::pair<std::vector<T>, std::vector<std::pair<unsigned, unsigned>>> parts) {
                std::vector<T> list = std::move(parts.first);
                // Roughly half of the pairs insert a copy of an element at a place.
                for (const auto& [from, to] : parts.second) {
                    if (list.empty() || from % 2 == 0)
                        continue;
                    const T copy = list[from % list.size()];
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to % (list.size() + 1)), copy);
                }
                return list;
            });
    });
}

// A string list as the wire holds it: unsorted, with duplicates.
rc::Gen<std::vector<std::string>> textList(rc::Gen<std::string> element, int maxSize = 6);

// The record with every field of its own marked as arrived: one a server sent
// in full. A field the generator left out holds the record's default. (The
// generated flags are one-bit booleans, so that every bit set marks every
// field.)
template <typename T>
T withEveryField(T record)
{
    using Flags = decltype(record.__isset);
    static_assert(std::is_trivially_copyable_v<Flags>, "a record's set flags are plain bits");
    std::memset(static_cast<void*>(&record.__isset), 0xFF, sizeof(Flags));
    return record;
}

template <typename T>
rc::Gen<T> everyFieldSet(rc::Gen<T> records)
{
    return rc::gen::map(std::move(records), [](T record) { return withEveryField(std::move(record)); });
}

// ---------------------------------------------------------------------------
// One generator per wire record.

// common
rc::Gen<veltrano::thrift::common::ConnectionAuthorizationPolicy> clientPolicy(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::common::ResourceAuthorizationPolicy> serverPolicy(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::common::QVDomain> qvDomain();
rc::Gen<veltrano::thrift::common::QVUser> qvUser(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::common::QVGroup> qvGroup(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::common::QVUserDatabase> qvUserDatabase(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::common::CertInfo> certInfo();
rc::Gen<veltrano::thrift::common::RDGatewayConnectionStatistic> gatewayConnectionStatistic();
rc::Gen<veltrano::thrift::common::Icon> icon();

// main
rc::Gen<veltrano::thrift::UpdateInformation> updateInformation();
rc::Gen<veltrano::thrift::common::SSLConfig> sslConfig();
rc::Gen<veltrano::thrift::ServerConfig> serverConfig();
rc::Gen<veltrano::thrift::WOLEntry> wolEntry(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::WOLProxy> wolProxy(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::KDCProxyInfo> kdcProxyInfo();
rc::Gen<veltrano::thrift::BackupInfo> backupInfo();
rc::Gen<veltrano::thrift::ServerInfo> serverInfo();
rc::Gen<veltrano::thrift::AllData> mainAllData(Marker m = Marker::Wire);

// gateway
rc::Gen<veltrano::thrift::rdgateway::RDGatewayServerConfig> gatewayServerConfig();
rc::Gen<veltrano::thrift::rdgateway::RDGatewayConfig> gatewayConfig(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdgateway::RDGatewayServerStatistic> gatewayServerStatistic();

// web access
rc::Gen<veltrano::thrift::rdwebaccess::Resource> resource(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdwebaccess::TerminalServer> terminalServer(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdwebaccess::GatewayServer> gatewayServer(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdwebaccess::StdSettings> stdSettings(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdwebaccess::VLWorkStationAgent> workstationAgent(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdwebaccess::AllowList> allowList();
rc::Gen<veltrano::thrift::rdwebaccess::ServerConfig> webAccessServerConfig();
rc::Gen<veltrano::thrift::rdwebaccess::AllData> webAccessAllData(Marker m = Marker::Wire);

// security
rc::Gen<veltrano::thrift::security::IpOrRangeEntry> ipOrRangeEntry(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::security::BFPEntry> bfpEntry();
rc::Gen<veltrano::thrift::security::LogonHours> logonHours(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::security::ACMEProvider> acmeProvider(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::security::ACMELogEntry> acmeLogEntry();
rc::Gen<veltrano::thrift::security::ServerConfig> securityServerConfig(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::security::AllData> securityAllData(Marker m = Marker::Wire);

// web client
rc::Gen<veltrano::thrift::rdwebclient::ServerConfig> webClientServerConfig();
rc::Gen<veltrano::thrift::rdwebclient::CustomIntegrationToken> customIntegrationToken(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdwebclient::ProxyStatistic> proxyStatistic();
rc::Gen<veltrano::thrift::rdwebclient::ServerStatistic> webClientServerStatistic();
rc::Gen<veltrano::thrift::rdwebclient::AllData> webClientAllData(Marker m = Marker::Wire);

// authenticator
rc::Gen<veltrano::thrift::rdauthenticator::ServerConfig> authenticatorServerConfig();
rc::Gen<veltrano::thrift::rdauthenticator::TokenList> tokenList(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdauthenticator::AuthenticatorRegistration> authenticatorRegistration(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdauthenticator::AuthenticatorUser> authenticatorUser(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdauthenticator::TemporaryDisabled2FAForUser> temporaryDisabled2FA(Marker m = Marker::Wire);
rc::Gen<veltrano::thrift::rdauthenticator::QRCodeData> qrCodeData();
rc::Gen<veltrano::thrift::rdauthenticator::AllData> authenticatorAllData(Marker m = Marker::Wire);

} // namespace quorvane::testsupport::gen
