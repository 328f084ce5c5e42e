/*
 * Answers the two-factor administration calls over Thrift from a state held in memory. The service
 * object and the handlers it makes share one State through a shared_ptr, so what a test sets is
 * what the next call sees. Calls that touch the state take the context's mutex first, and the data
 * calls then check the session token. A save replaces the stored users and exemptions with the
 * lists sent and merges the settings; a read drops ended exemptions and returns a copy. In legacy
 * mode the newer settings are taken out on both ways.
 */
#include "AuthenticatorStandin.h"

#include "QuorvaneAuthenticatorAdminService.h"
#include "common_types.h"

#include <openssl/rand.h>
#include <openssl/crypto.h>
#include <thrift/TApplicationException.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace quorvane::standin {

namespace auth = veltrano::thrift::rdauthenticator;
using apache::thrift::TApplicationException;

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The administrator account of the stand-in, as the main service's logon
// checks it.
bool adminAccountMatches(const StandinAccount& admin, const veltrano::thrift::common::LoginAuthInfo& info)
{
    // An empty stored password matches nothing, not even an empty one sent. The sizes are compared
    // first because CRYPTO_memcmp reads the same number of bytes from both sides.
    const bool samePassword = !admin.password.empty() && info.password.size() == admin.password.size()
        && CRYPTO_memcmp(info.password.data(), admin.password.data(), admin.password.size()) == 0;
    // Case is ignored for user and domain, but not for the password.
    return !info.useOtherAuthInfo && samePassword && lower(info.userName) == lower(admin.user)
        && lower(info.domain) == lower(admin.domain);
}

std::string randomBytes(size_t count)
{
    std::string bytes(count, '\0');
    // RAND_bytes returns 1 only on success. Any other result has to throw, or the caller would go
    // on with a string of zero bytes.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random numbers available");
    return bytes;
}

// Two digits per byte, high half first: the byte 0x3f becomes "3f", and randomHex(8) gives 16
// characters.
std::string randomHex(size_t bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : randomBytes(bytes)) {
        text += digits[b >> 4];
        text += digits[b & 0x0f];
    }
    return text;
}

std::string randomBase32(size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    std::string text;
    // The alphabet has 32 characters, so the low five bits of a byte pick each with the same
    // chance. A length of 32 therefore carries 160 random bits.
    for (unsigned char b : randomBytes(length))
        text += alphabet[b & 0x1f];
    return text;
}

// A one-time registration token: two groups of four digits.
std::string randomRegistrationToken()
{
    std::string text;
    for (unsigned char b : randomBytes(8)) {
        // The length is 4 only just before the fifth digit, so exactly one dash goes in and the
        // token has nine characters, as in "4821-1937".
        if (text.size() == 4)
            text += '-';
        text += static_cast<char>('0' + b % 10);
    }
    return text;
}

// The id and the secret are drawn anew on each call, so seeded registrations differ from one reset
// to the next. Both time stamps start out the same.
auth::AuthenticatorRegistration registration(const std::string& tokenUsed, const std::string& description,
                                             int64_t registeredAt)
{
    auth::AuthenticatorRegistration r;
    r.__set_id(randomHex(8));
    r.__set_tokenUsed(tokenUsed);
    r.__set_secretBase32(randomBase32(32));
    r.__set_registredAt(registeredAt);
    r.__set_description(description);
    r.__set_lastUpdated(registeredAt);
    return r;
}

// The one stamp serves both the user and the token list, because each carries its own lastUpdated.
auth::AuthenticatorUser user(const std::string& name, int32_t nextToken, std::vector<std::string> tokens,
                             std::vector<auth::AuthenticatorRegistration> registrations, int64_t stamp)
{
    auth::AuthenticatorUser u;
    u.__set_canAutoRegister(true);
    u.__set_nextTokenNumber(nextToken);
    u.__set_userName(name);
    auth::TokenList list;
    list.__set_tokens(std::move(tokens));
    list.__set_lastUpdated(stamp);
    u.__set_activeTokens(list);
    u.__set_authenticators(std::move(registrations));
    u.__set_lastUpdated(stamp);
    return u;
}

auth::TemporaryDisabled2FAForUser exemption(const std::string& name, int64_t until, int64_t stamp)
{
    auth::TemporaryDisabled2FAForUser t;
    t.__set_lastUpdated(stamp);
    t.__set_userName(name);
    t.__set_disabledUntil(until);
    return t;
}

// Clears what an older server does not know of the settings.
void dropNewerFields(auth::ServerConfig& config)
{
    // Only the presence flags are cleared; the values stay in the struct. Thrift leaves an
    // optional field without its flag out of the message, which is how a server that does not know
    // the field answers.
    auto& set = config.__isset;
    set.relaxedMFATime = set.npsEnabled = set.npsPort = set.npsServer = set.npsSecret = set.npsTimeout = false;
    set.npsUserGroups = set.npsEnableRDGateway = set.npsEnableLogon = set.npsRelaxedMFATime = false;
    set.enableRDWebClientConnection = set.npsEnableRDWebClientConnection = false;
}

} // namespace

// All that the service remembers between calls. It does no locking of its own, so callers hold the
// context's mutex.
struct AuthenticatorStandin::State {
    auth::AllData data;
    bool legacy = false;
    std::string qrHost = "rdp.example.com";
    int16_t qrPort = 443;

    // Assigning a fresh State first also undoes the legacy mode and the QR address that a test may
    // have set. The times are relative to now, in seconds, so the sample looks equally old
    // whenever it is made.
    void seed(int64_t now)
    {
        const int64_t day = 86400;
        *this = State();

        auth::ServerConfig& c = data.serverconfig;
        c.__set_enabled(true);
        c.__set_enableRDGateway(true);
        c.__set_enableLogon(true);
        c.__set_forced2FA(false);
        c.__set_lastUpdated(now - 5 * day);
        c.__set_authenticatorTimeout(300);
        c.__set_autoRegistration(true);
        c.__set_defaultTokenGenerationSize(4);
        c.__set_customApp(false);
        c.__set_customAppPath("");
        c.__set_qrCodeTimeout(1200);
        c.__set_relaxedMFATime(60);
        c.__set_npsEnabled(true);
        c.__set_npsPort(1812);
        c.__set_npsServer("nps.example.com");
        c.__set_npsSecret("demo-radius-secret");
        c.__set_npsTimeout(60);
        c.__set_npsUserGroups({"QUORVANE\\VPN Users"});
        c.__set_npsEnableRDGateway(true);
        c.__set_npsEnableLogon(false);
        c.__set_npsRelaxedMFATime(30);
        c.__set_enableRDWebClientConnection(true);
        c.__set_npsEnableRDWebClientConnection(true);

        // The three users differ in kind: alice has tokens and a device, bob has tokens only, and
        // carol has two devices, no tokens and no automatic registration.
        std::vector<std::string> aliceTokens = {"4821-1937", "0764-5512"};
        auth::AuthenticatorUser alice =
            user("QUORVANE\\alice", 5, aliceTokens,
                 {registration("3390-2281", "Alice's phone", now - 30 * day)}, now - 30 * day);
        auth::AuthenticatorUser bob =
            user("QUORVANE\\bob", 5, {"1170-8843", "5529-0316", "9042-7765", "3318-6620"}, {}, now - 10 * day);
        auth::AuthenticatorUser carol =
            user("QUORVANE\\carol", 9, {},
                 {registration("2210-4478", "Work phone", now - 200 * day),
                  registration("6671-0093", "Tablet", now - 12 * day)},
                 now - 12 * day);
        carol.__set_canAutoRegister(false);
        data.__set_authenticators({alice, bob, carol});
        // Both exemptions end in the future, in two days and in three hours, so a read right after
        // a reset still returns them.
        data.__set_temporaryDisabled2FAForUsers({exemption("QUORVANE\\dave", now + 2 * day, now - day),
                                                 exemption("QUORVANE\\erin", now + 3 * 3600, now - 3600)});
    }

    // Finds a user by name without regard to case, or returns null. The pointer leads into
    // data.authenticators and is good only until that list is replaced or resized.
    auth::AuthenticatorUser* findUser(const std::string& name)
    {
        const std::string key = lower(name);
        for (auto& u : data.authenticators)
            if (lower(u.userName) == key)
                return &u;
        return nullptr;
    }

    // Makes as many tokens as the settings ask for and moves the user's token number on by that
    // count: with a size of 4, a number of 5 becomes 9. A negative size counts as zero. The tokens
    // are returned, not stored, so the caller has to put them into the user.
    std::vector<std::string> newTokens(auth::AuthenticatorUser& u) const
    {
        std::vector<std::string> tokens;
        for (int i = 0; i < std::max<int>(0, data.serverconfig.defaultTokenGenerationSize); ++i)
            tokens.push_back(randomRegistrationToken());
        // A stored number near the largest goes round, as 32-bit arithmetic
        // does, without an overflow of int.
        u.nextTokenNumber = static_cast<int32_t>(static_cast<uint32_t>(u.nextTokenNumber)
                                                 + static_cast<uint32_t>(tokens.size()));
        return tokens;
    }
};

namespace {

// A lastUpdated of -1 is the sender's mark for an entry to delete. Users, registrations and
// exemptions all use it, hence the template.
template <typename Entry>
bool markedDeleted(const Entry& entry)
{
    return entry.lastUpdated == -1;
}

// Shares the State with the service object and keeps it alive, but holds the context only by
// reference, so the context must outlive the handler.
class AuthenticatorHandler : public auth::QuorvaneAuthenticatorAdminServiceIf {
public:
    AuthenticatorHandler(StandinContext& context, std::shared_ptr<AuthenticatorStandin::State> state)
        : context_(context), state_(std::move(state))
    {
    }

    void getVersion(auth::VersionInfo& _return) override { _return.__set_version(1); }

    // The console logs on through the main service; this logon accepts the
    // same administrator account and shares its sessions.
    void logon(std::string& _return, const veltrano::thrift::common::LoginAuthInfo& authinfo,
               const bool AdminAccess) override
    {
        // The mutex is recursive, so a thread that already holds it can take it again further
        // down.
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        if (!AdminAccess || !adminAccountMatches(context_.adminAccount(), authinfo))
            throw veltrano::thrift::common::Unauthorized();
        _return = context_.issueToken();
    }

    // Gives the data for a registration QR code, with a random authorization token of 48 hex
    // digits. The user must exist and the registration token must be among the active ones. The
    // token is not used up here and stays in the list.
    void getQRDataForUser(auth::QRCodeData& _return, const std::string& authToken, const std::string& username,
                          const std::string& token) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        const auth::AuthenticatorUser* u = state_->findUser(username);
        if (!u)
            throw TApplicationException(TApplicationException::UNKNOWN, "Unknown two-factor user");
        const auto& tokens = u->activeTokens.tokens;
        // An empty token is refused before the search, so an empty entry in the stored list cannot
        // match it.
        if (token.empty() || std::find(tokens.begin(), tokens.end(), token) == tokens.end())
            throw TApplicationException(TApplicationException::UNKNOWN,
                                        "The token is not an active registration token of this user");
        _return = auth::QRCodeData();
        _return.__set_shortLivingAuthenticatorAutorizationToken(randomHex(24));
        _return.__set_usedToken(token);
        _return.__set_quorvaneHostname(state_->qrHost);
        _return.__set_port(state_->qrPort);
        // The lifetime comes from the current settings, 1200 after a reset, so a save changes it
        // for the next code.
        _return.__set_timeout(state_->data.serverconfig.qrCodeTimeout);
    }

    void getAllData(auth::AllData& _return, const std::string& authToken) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        // Exemptions end by themselves.
        const int64_t now = context_.now();
        // This is a reference to the stored list, so ended exemptions vanish from the state and
        // not just from this answer. One whose end equals now is already over.
        auto& exemptions = state_->data.temporaryDisabled2FAForUsers;
        exemptions.erase(std::remove_if(exemptions.begin(), exemptions.end(),
                                        [now](const auto& e) { return e.disabledUntil <= now; }),
                         exemptions.end());
        // The fields are dropped from the copy. This is needed even though setLegacyServer()
        // clears the stored settings, because setData() can put newer fields back in legacy mode.
        _return = state_->data;
        if (state_->legacy)
            dropNewerFields(_return.serverconfig);
    }

    // The lists sent are the whole new content: a user or exemption that is left out disappears
    // just like one marked deleted. A lastUpdated of 0 means "new or changed" and is replaced by
    // the current time; other stamps are kept.
    void saveAllData(const std::string& authToken, const auth::AllData& data) override
    {
        std::lock_guard<std::recursive_mutex> lock(context_.mutex());
        context_.requireToken(authToken);
        State& s = *state_;
        const int64_t now = context_.now();

        s.data.serverconfig = mergeConfig(s.data.serverconfig, data.serverconfig, s.legacy);
        // The settings get the server's time, whatever stamp was sent with them.
        s.data.serverconfig.__set_lastUpdated(now);

        // The new list is built on the side, because findUser() below has to search the users as
        // they were before this save.
        std::vector<auth::AuthenticatorUser> users;
        for (const auto& incoming : data.authenticators) {
            if (markedDeleted(incoming))
                continue;
            const bool known = s.findUser(incoming.userName) != nullptr;
            auth::AuthenticatorUser u = incoming;
            if (u.lastUpdated == 0)
                u.__set_lastUpdated(now);
            // A token list marked -1 asks for fresh tokens; a new user gets its first ones.
            if (u.activeTokens.lastUpdated == -1 || (!known && u.activeTokens.tokens.empty())) {
                // newTokens() counts on from the number in the copy of the user sent, not from the
                // stored one. A known user with an empty list that is not marked -1 stays without
                // tokens.
                u.activeTokens.__set_tokens(s.newTokens(u));
                u.activeTokens.__set_lastUpdated(now);
            } else if (u.activeTokens.lastUpdated == 0) {
                u.activeTokens.__set_lastUpdated(now);
            }
            std::vector<auth::AuthenticatorRegistration> registrations;
            for (auto r : incoming.authenticators) {
                if (markedDeleted(r))
                    continue;
                if (r.lastUpdated == 0)
                    r.__set_lastUpdated(now);
                // An empty id means a registration that has none yet; it gets 16 random hex
                // digits.
                if (r.id.empty())
                    r.__set_id(randomHex(8));
                registrations.push_back(r);
            }
            u.__set_authenticators(registrations);
            users.push_back(u);
        }
        s.data.__set_authenticators(users);

        std::vector<auth::TemporaryDisabled2FAForUser> exemptions;
        // An exemption that has already ended is stored as sent; the next getAllData() removes it.
        for (auto e : data.temporaryDisabled2FAForUsers) {
            if (markedDeleted(e))
                continue;
            if (e.lastUpdated == 0)
                e.__set_lastUpdated(now);
            exemptions.push_back(e);
        }
        s.data.__set_temporaryDisabled2FAForUsers(exemptions);
    }

private:
    using State = AuthenticatorStandin::State;

    // Takes the settings as sent; optional settings that the console left
    // out keep their stored values, and an older server keeps none of them.
    static auth::ServerConfig mergeConfig(const auth::ServerConfig& stored, const auth::ServerConfig& in, bool legacy)
    {
        // Starting from the settings sent means that a field not listed below takes the new value
        // with no further check.
        auth::ServerConfig out = in;
// Value and presence flag are copied together, so a setting that neither side has stays absent
// instead of turning into a default value.
#define QV_KEEP_IF_UNSET(field)                  \
    if (!in.__isset.field) {                     \
        out.field = stored.field;                \
        out.__isset.field = stored.__isset.field; \
    }
        // These are the same twelve fields that dropNewerFields() clears. The two lists have to
        // stay in step, or a field would be kept in one mode and forgotten in the other.
        QV_KEEP_IF_UNSET(relaxedMFATime)
        QV_KEEP_IF_UNSET(npsEnabled)
        QV_KEEP_IF_UNSET(npsPort)
        QV_KEEP_IF_UNSET(npsServer)
        QV_KEEP_IF_UNSET(npsSecret)
        QV_KEEP_IF_UNSET(npsTimeout)
        QV_KEEP_IF_UNSET(npsUserGroups)
        QV_KEEP_IF_UNSET(npsEnableRDGateway)
        QV_KEEP_IF_UNSET(npsEnableLogon)
        QV_KEEP_IF_UNSET(npsRelaxedMFATime)
        QV_KEEP_IF_UNSET(enableRDWebClientConnection)
        QV_KEEP_IF_UNSET(npsEnableRDWebClientConnection)
#undef QV_KEEP_IF_UNSET
        if (legacy)
            dropNewerFields(out);
        return out;
    }

    StandinContext& context_;
    std::shared_ptr<State> state_;
};

} // namespace

// The State must exist before reset() fills it, which the initializer list ensures. The context is
// kept by reference and has to outlive the service.
AuthenticatorStandin::AuthenticatorStandin(StandinContext& context)
    : context_(context), state_(std::make_shared<State>())
{
    reset();
}

AuthenticatorStandin::~AuthenticatorStandin() = default;

std::string AuthenticatorStandin::name() const
{
    return "aca";
}

// Each call makes a new handler, but all of them work on the same State, so several processors
// show the same data.
std::shared_ptr<apache::thrift::TProcessor> AuthenticatorStandin::processor()
{
    return std::make_shared<auth::QuorvaneAuthenticatorAdminServiceProcessor>(
        std::make_shared<AuthenticatorHandler>(context_, state_));
}

// The State is filled anew in place, not exchanged, so handlers that already exist see the fresh
// sample too.
void AuthenticatorStandin::reset()
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->seed(context_.now());
}

// Returns a copy that stays as it is when later calls change the state. Unlike getAllData(), it
// does not remove ended exemptions.
auth::AllData AuthenticatorStandin::data() const
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    return state_->data;
}

// Stores the data exactly as given: deletion marks are not acted on, no stamps are set and no
// tokens are made.
void AuthenticatorStandin::setData(const auth::AllData& data)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->data = data;
}

// Switching to legacy clears the newer settings in the store as well. Switching back does not
// restore them; they return with a reset, a save that sends them or setData().
void AuthenticatorStandin::setLegacyServer(bool legacy)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->legacy = legacy;
    if (legacy)
        dropNewerFields(state_->data.serverconfig);
}

// Takes effect with the next getQRDataForUser() call and lasts until a reset, which restores the
// default address.
void AuthenticatorStandin::setQRCodeAddress(const std::string& host, int16_t port)
{
    std::lock_guard<std::recursive_mutex> lock(context_.mutex());
    state_->qrHost = host;
    state_->qrPort = port;
}

std::unique_ptr<StandinService> makeAuthenticatorStandin(StandinContext& context)
{
    return std::make_unique<AuthenticatorStandin>(context);
}

} // namespace quorvane::standin
