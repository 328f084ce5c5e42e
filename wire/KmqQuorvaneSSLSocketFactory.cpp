/*
 * Creates TLS client sockets that accept a server by its certificate chain and host name or by a
 * stored fingerprint, and that give up at the nearest of several deadlines. The factory prepares
 * one SSL context and one trust policy and hands both to every socket it creates. Each read,
 * write, peek and flush runs through withinDeadline(), which arms a timer polled beside the socket
 * and turns a failure after that time into a time limit exception. The handshake runs inside the
 * first such operation and ends in authorize(), so a refused server gets no request bytes.
 * beginCall() and endCall() mark the span in which the call and rate limits count.
 */
#include "KmqQuorvaneSSLSocketFactory.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace apache::thrift::transport {

namespace {

// The deleters let each early return or exception below release its OpenSSL objects.
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
// Gives up one reference only; a certificate that a store has also taken lives on there.
struct X509Deleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct StoreCtxDeleter {
    void operator()(X509_STORE_CTX* ctx) const { X509_STORE_CTX_free(ctx); }
};
using BioPtr = std::unique_ptr<BIO, BioDeleter>;
using X509Ptr = std::unique_ptr<X509, X509Deleter>;
using StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, StoreCtxDeleter>;

std::string toLower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 0x7f would be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isIpLiteral(const std::string& host)
{
    // Room for the 16 bytes of an IPv6 address, which also holds the 4 of an IPv4 one. The parsed
    // address is dropped; only the return value counts. A bracketed form such as "[::1]" does not
    // parse and is treated as a name.
    unsigned char buffer[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1
           || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

std::string toPem(X509* certificate)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1) {
        return {};
    }
    // Points into memory the BIO owns, so the text is copied into the returned string before bio
    // is released.
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

// The timer that cuts a socket's waits at its deadline: TSSLSocket polls it
// beside the socket as its interrupt listener, and it becomes readable when
// it expires.
std::shared_ptr<THRIFT_SOCKET> makeDeadlineTimer()
{
    // Non-blocking matters to disarmTimer(), whose read would otherwise hang whenever the timer
    // had not fired.
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        throw TTransportException(TTransportException::UNKNOWN, "Cannot create the deadline timer", errno);
    }
    // The pointer owns the descriptor as well as the integer holding it. Both the base class and
    // timer_ share it, so the descriptor closes when the last of them lets go.
    return std::shared_ptr<THRIFT_SOCKET>(new THRIFT_SOCKET(fd), [](THRIFT_SOCKET* timer) {
        ::close(*timer);
        delete timer;
    });
}

// Keeps the value between 1 and the largest int. Zero must not get through, because TSocket takes
// a timeout of 0 as waiting without limit.
int toTimeoutMs(std::chrono::milliseconds duration)
{
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, 0x7fffffff));
}

// Whole seconds are shown as such: 30000 ms gives "30 s", 1500 ms gives "1500 ms".
std::string describe(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0) {
        return std::to_string(duration.count() / 1000) + " s";
    }
    return std::to_string(duration.count()) + " ms";
}

// Takes the oldest entry of this thread's error queue and drops the rest, so that leftovers are
// not reported as the cause of a later failure.
std::string openSslErrorText()
{
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "unknown error";
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// TLS 1.2 cipher suites with forward-secret key exchange, from those
// OpenSSL offers by default. TLS 1.3 suites are chosen apart from these.
const char kForwardSecretCiphers[] = "kECDHE:kDHE:!COMPLEMENTOFDEFAULT:!aNULL:!eNULL";

// The fatal alert of a handshake, kept with its connection: which one and
// whether the server sent it. OpenSSL takes the reason for a failure from
// the error queue, which TSSLSocket empties into its exception text.
constexpr intptr_t kAlertReceived = 0x10000;

// The slot is reserved once per process, on first use. noteAlert() and refuseInsecureServer() must
// use the same index to find the same value.
int alertIndex()
{
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

void noteAlert(const SSL* ssl, int where, int value)
{
    // value: the level in the high byte, the description in the low byte.
    if ((where & SSL_CB_ALERT) == 0 || (value >> 8) != SSL3_AL_FATAL) {
        return;
    }
    SSL* connection = const_cast<SSL*>(ssl);
    if (SSL_get_ex_data(connection, alertIndex()) != nullptr) {
        return; // the first one tells the reason
    }
    // The number itself is stored in the pointer slot, which is not dereferenced. Adding 1 keeps
    // description 0 apart from an empty slot. A received handshake_failure (40) becomes 41, and
    // with the flag 0x10029.
    intptr_t alert = (value & 0xff) + 1;
    if (where & SSL_CB_READ) {
        alert |= kAlertReceived;
    }
    SSL_set_ex_data(connection, alertIndex(), reinterpret_cast<void*>(alert));
}

// A free function because the exception's constructor needs the text for its base class, before
// its own members exist.
std::string insecureServerMessage(KmqQuorvaneInsecureServerException::Reason reason, const std::string& key)
{
    if (reason == KmqQuorvaneInsecureServerException::OldProtocolOnly) {
        return "The server " + key
               + " offers only TLS 1.1 or older (TLS 1.0/1.1), which are no longer secure. "
                 "The console requires TLS 1.2 or later: turn on TLS 1.2 or TLS 1.3 on the server.";
    }
    return "The server " + key
           + " offers no cipher suite with forward-secret key exchange (ECDHE or DHE), for example only "
             "RSA key exchange. The console requires forward secrecy: turn on ECDHE cipher suites or "
             "TLS 1.3 on the server.";
}

} // namespace

// ---------------------------------------------------------------------------

class KmqQuorvaneTrustPolicy {
public:
    KmqQuorvaneTrustPolicy()
        : store_(X509_STORE_new())
    {
        if (!store_) {
            // store_ is null here, and the destructor does not run for an object whose constructor
            // throws, so nothing is left to free.
            throw TSSLException("Cannot create the certificate store: " + openSslErrorText());
        }
        // A missing system bundle only means that nothing verifies through it.
        X509_STORE_set_default_paths(store_);
        // A bundle that could not be loaded leaves errors in the queue, which the next TLS failure
        // would otherwise report as its own.
        ERR_clear_error();
    }

    ~KmqQuorvaneTrustPolicy() { X509_STORE_free(store_); }

    // A copy would free the same store_ a second time.
    KmqQuorvaneTrustPolicy(const KmqQuorvaneTrustPolicy&) = delete;
    KmqQuorvaneTrustPolicy& operator=(const KmqQuorvaneTrustPolicy&) = delete;

    // Adds each certificate of the PEM text to the store that verify() uses. The store takes its
    // own reference, so cert can be released after each round. If the BIO cannot be created the
    // loop is skipped and the call ends in the exception below.
    void addCaCertificates(const std::string& pem)
    {
        BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
        int added = 0;
        while (bio) {
            X509Ptr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
            if (!cert) {
                break;
            }
            // Adding a certificate that is already there is not an error.
            X509_STORE_add_cert(store_, cert.get());
            // Counts certificates read, not new ones, so a text holding only certificates already
            // in the store is accepted.
            ++added;
        }
        // The read that finds no further certificate leaves an error in the queue even when all
        // went well.
        ERR_clear_error();
        if (added == 0) {
            throw TSSLException("No CA certificate found in the given PEM text");
        }
    }

    void setStore(std::shared_ptr<const TrustedFingerprintStore> store)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fingerprints_ = std::move(store);
    }

    // Returns a shared pointer of its own, so the caller can query the store without holding the
    // lock, and setStore() can replace it meanwhile without ending its life.
    std::shared_ptr<const TrustedFingerprintStore> store() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return fingerprints_;
    }

    // Empty when the chain verifies and matches the host; otherwise the reason.
    std::string verify(SSL* ssl, X509* leaf, const std::string& host) const
    {
        StoreCtxPtr ctx(X509_STORE_CTX_new());
        // On the client side the peer chain includes the leaf.
        STACK_OF(X509)* chain = SSL_get_peer_cert_chain(ssl);
        if (!ctx || X509_STORE_CTX_init(ctx.get(), store_, leaf, chain) != 1) {
            return "cannot verify the certificate: " + openSslErrorText();
        }
        // Selects the checks for a TLS server, so a chain whose certificates are restricted to
        // other uses is refused even if its signatures are good.
        X509_STORE_CTX_set_default(ctx.get(), "ssl_server");
        if (X509_verify_cert(ctx.get()) != 1) {
            // The verification result lives in the context, not in the error queue, so clearing
            // the queue does not lose it.
            int error = X509_STORE_CTX_get_error(ctx.get());
            ERR_clear_error();
            return X509_verify_cert_error_string(error);
        }
        // Stays false for an empty host: without a name to compare, the chain alone is not enough
        // and only a stored fingerprint can admit the server.
        bool matches = false;
        if (!host.empty()) {
            if (isIpLiteral(host)) {
                // Compares with the address entries of the certificate; X509_check_host() would
                // look for the address among the DNS names.
                matches = X509_check_ip_asc(leaf, host.c_str(), 0) == 1;
            } else {
                matches = X509_check_host(leaf, host.data(), host.size(), 0, nullptr) == 1;
            }
        }
        ERR_clear_error();
        if (!matches) {
            return "the certificate is not issued for \"" + host + "\"";
        }
        return {};
    }

private:
    // Owned by this object, which lives as long as the factory or a socket holds the shared
    // policy.
    X509_STORE* store_;
    // Guards fingerprints_ alone; mutable so that the const store() can lock it.
    mutable std::mutex mutex_;
    // Null until setStore() is called; until then only the chain check can accept a server.
    std::shared_ptr<const TrustedFingerprintStore> fingerprints_;
};

// ---------------------------------------------------------------------------

std::string trustedCertificateKey(const std::string& host, int port)
{
    // Lower case makes one entry serve each spelling of a host: "Example.COM" and 9090 give
    // "example.com:9090". An IPv6 address gets no brackets, so "::1" gives "::1:9090".
    return toLower(host) + ":" + std::to_string(port);
}

// The SHA-256 digest of the encoded certificate as 64 lower-case hex digits without separators. A
// null certificate or a failed digest gives an empty text, which authorize() does not accept as a
// match.
std::string certificateFingerprint(X509* certificate)
{
    if (!certificate) {
        return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) {
        ERR_clear_error();
        return {};
    }
    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3f becomes "3f".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0f];
    }
    return text;
}

// Uses the first certificate in the text. Text without a readable one gives an empty fingerprint
// rather than an exception, since a null certificate passes through to certificateFingerprint().
std::string certificateFingerprintFromPem(const std::string& pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    X509Ptr cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return certificateFingerprint(cert.get());
}

std::string certificateFingerprintFromDer(const std::string& der)
{
    // d2i_X509() moves the pointer it is given past what it parsed, so it gets this local one.
    auto data = reinterpret_cast<const unsigned char*>(der.data());
    X509Ptr cert(d2i_X509(nullptr, &data, static_cast<long>(der.size())));
    ERR_clear_error();
    return certificateFingerprint(cert.get());
}

// Changes the whole process. Without it, writing to a connection the server has closed could end
// the program by signal; with it, the write fails with EPIPE and becomes an ordinary error.
void ignoreSigpipe()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

// ---------------------------------------------------------------------------

KmqQuorvaneUntrustedCertificateException::KmqQuorvaneUntrustedCertificateException(
    const std::string& message, std::string certificatePem, std::string fingerprint,
    std::string key, std::string previouslyTrustedFingerprint, std::string verificationError)
    : TSSLException(message)
    , certificatePem_(std::move(certificatePem))
    , fingerprint_(std::move(fingerprint))
    , key_(std::move(key))
    , previouslyTrustedFingerprint_(std::move(previouslyTrustedFingerprint))
    , verificationError_(std::move(verificationError))
{
}

// The base class is initialised before key_, so the message is built from key before it is moved
// away.
KmqQuorvaneInsecureServerException::KmqQuorvaneInsecureServerException(Reason reason, std::string key)
    : TSSLException(insecureServerMessage(reason, key))
    , reason_(reason)
    , key_(std::move(key))
{
}

// ---------------------------------------------------------------------------

KmqQuorvaneSSLSocket::KmqQuorvaneSSLSocket(std::shared_ptr<SSLContext> ctx,
                                           std::shared_ptr<KmqQuorvaneTrustPolicy> trust)
    : TSSLSocket(std::move(ctx), makeDeadlineTimer())
    , trust_(std::move(trust))
    , timer_(interruptListener_)
{
    // Hands the initial limits to the base class's timeouts; the factory sets its own right after
    // construction.
    setLimits(limits_);
}

// Wraps a descriptor that exists already. If open() is not called on it, connectDeadline_ stays
// unset and the handshake is held only by the other deadlines and the wait limits.
KmqQuorvaneSSLSocket::KmqQuorvaneSSLSocket(std::shared_ptr<SSLContext> ctx, THRIFT_SOCKET socket,
                                           std::shared_ptr<KmqQuorvaneTrustPolicy> trust)
    : TSSLSocket(std::move(ctx), socket, makeDeadlineTimer())
    , trust_(std::move(trust))
    , timer_(interruptListener_)
{
    setLimits(limits_);
}

KmqQuorvaneSSLSocket::KmqQuorvaneSSLSocket(std::shared_ptr<SSLContext> ctx, const std::string& host,
                                           int port, std::shared_ptr<KmqQuorvaneTrustPolicy> trust)
    : TSSLSocket(std::move(ctx), host, port, makeDeadlineTimer())
    , trust_(std::move(trust))
    , timer_(interruptListener_)
{
    setLimits(limits_);
}

KmqQuorvaneSSLSocket::~KmqQuorvaneSSLSocket()
{
    // Closing here, while this class's part still exists, runs the close() that bounds the TLS
    // shutdown by the timer; from the base destructor only the base version could run. An
    // exception leaving a destructor would end the program.
    try {
        close();
    } catch (...) {
    }
}

// A call deadline already running keeps its time; a new callTimeout counts from the next
// beginCall().
void KmqQuorvaneSSLSocket::setLimits(const KmqQuorvaneTransportLimits& limits)
{
    limits_ = limits;
    setConnTimeout(toTimeoutMs(limits_.connectTimeout));
    applyWaitLimits();
}

void KmqQuorvaneSSLSocket::setPeriodic(bool periodic)
{
    periodic_ = periodic;
    applyWaitLimits();
}

void KmqQuorvaneSSLSocket::applyWaitLimits()
{
    // TSSLSocket bounds each single wait for the socket by these: a wait
    // ends as soon as any byte moves, so only silence reaches the limit.
    const auto wait = periodic_ ? std::min(limits_.pollSilence, limits_.callTimeout) : limits_.callTimeout;
    // With a callTimeout of 60 s and a pollSilence of 10 s, an ordinary call may wait 60 s for a
    // byte and a periodic one 10 s. A pollSilence above callTimeout has no effect.
    setRecvTimeout(toTimeoutMs(wait));
    setSendTimeout(toTimeoutMs(wait));
}

// The rate window gets no start here: noteAnswerBytes() sets it at the first bytes, so the time
// the server takes to prepare its answer does not count as a slow transfer.
void KmqQuorvaneSSLSocket::beginCall()
{
    callDeadline_ = Clock::now() + limits_.callTimeout;
    answerBegun_ = false;
    rateWindowBytes_ = 0;
}

void KmqQuorvaneSSLSocket::endCall()
{
    // With the deadline gone, later bytes are no longer counted, and the timer must go too, or it
    // would interrupt a wait after the call.
    callDeadline_.reset();
    answerBegun_ = false;
    disarmTimer();
}

void KmqQuorvaneSSLSocket::armTimer(Clock::time_point deadline)
{
    // Successive reads of one call mostly share a deadline, which saves a system call each. A
    // timer that has fired stays readable, so it keeps cutting waits for that deadline.
    if (armed_ == deadline) {
        return;
    }
    auto remaining = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    // A zero value would disarm the timer; a deadline that has passed fires at once.
    remaining = std::max(remaining, std::chrono::nanoseconds(1));
    // The interval stays zero, so the timer fires once. The time is split because the nanosecond
    // field must stay below one second: 2.5 s becomes 2 and 500000000.
    itimerspec expiry{};
    expiry.it_value.tv_sec = static_cast<time_t>(remaining.count() / 1000000000);
    expiry.it_value.tv_nsec = static_cast<long>(remaining.count() % 1000000000);
    if (::timerfd_settime(*timer_, 0, &expiry, nullptr) != 0) {
        throw TTransportException(TTransportException::UNKNOWN, "Cannot arm the deadline timer", errno);
    }
    // Set only after the kernel accepted the timer, so a failed attempt is not mistaken for an
    // armed one.
    armed_ = deadline;
}

void KmqQuorvaneSSLSocket::disarmTimer()
{
    if (!armed_) {
        return;
    }
    itimerspec disarmed{};
    ::timerfd_settime(*timer_, 0, &disarmed, nullptr);
    uint64_t expirations = 0;
    // Nothing to read unless it had fired; the timer is non-blocking.
    (void)!::read(*timer_, &expirations, sizeof expirations);
    // Lets armTimer() set the timer again even for the same deadline.
    armed_.reset();
}

// Does not return: it closes the connection and throws. Callers rely on that, and the closing
// keeps the rest of a late answer from being read as the answer to a later call.
void KmqQuorvaneSSLSocket::timedOut(KmqQuorvaneTimeLimit limit)
{
    const bool begun = answerBegun_;
    const std::string arriving = begun ? "The server's answer was still arriving after "
                                       : "The server did not answer within ";
    std::chrono::milliseconds length = limits_.callTimeout;
    std::string message;
    switch (limit) {
    case KmqQuorvaneTimeLimit::Connect:
        length = limits_.connectTimeout;
        message = "Connecting to " + getHost() + ":" + std::to_string(getPort()) + " took longer than "
            + describe(length);
        break;
    case KmqQuorvaneTimeLimit::Call:
        message = arriving + describe(length) + ", the limit of one call";
        break;
    case KmqQuorvaneTimeLimit::Action:
        message = arriving + describe(length) + ", the limit of all calls of one action together";
        break;
    case KmqQuorvaneTimeLimit::Poll:
        length = limits_.pollTimeout;
        message = arriving + describe(length) + ", the limit of a periodic call";
        break;
    case KmqQuorvaneTimeLimit::Silence:
        length = limits_.pollSilence;
        message = "The server sent nothing for " + describe(length);
        break;
    case KmqQuorvaneTimeLimit::Rate:
        length = limits_.minimumRateWindow;
        message = "The server's answer brought less than " + std::to_string(limits_.minimumRateBytes)
            + " bytes in " + describe(length);
        break;
    }
    close();
    throw KmqQuorvaneTimeLimitException(limit, length, begun, message);
}

// Picks the earliest deadline that applies now, or none. The comparison is strict, so at equal
// times the one considered first is reported: a call and an action both due at 30 s give Call.
std::optional<KmqQuorvaneSSLSocket::Due> KmqQuorvaneSSLSocket::nextDeadline(bool connecting) const
{
    std::optional<Due> next;
    auto consider = [&next](const std::optional<Clock::time_point>& at, KmqQuorvaneTimeLimit limit) {
        if (at && (!next || *at < next->at)) {
            next = Due{*at, limit};
        }
    };
    consider(callDeadline_, KmqQuorvaneTimeLimit::Call);
    consider(actionDeadline_, KmqQuorvaneTimeLimit::Action);
    if (periodic_) {
        consider(pollDeadline_, KmqQuorvaneTimeLimit::Poll);
    }
    if (connecting) {
        consider(connectDeadline_, KmqQuorvaneTimeLimit::Connect);
    } else if (answerBegun_ && callDeadline_ && limits_.minimumRateBytes > 0) {
        // Counts only once an answer has begun within a running call; a minimumRateBytes of 0
        // turns the check off.
        consider(rateWindowStart_ + limits_.minimumRateWindow, KmqQuorvaneTimeLimit::Rate);
    }
    return next;
}

// With a minimum of 1000 bytes, 1000 open a new window and 999 return false with nothing changed.
// The new window starts now, not at the end of the old one.
bool KmqQuorvaneSSLSocket::nextRateWindow()
{
    if (rateWindowBytes_ < limits_.minimumRateBytes) {
        return false;
    }
    rateWindowStart_ = Clock::now();
    rateWindowBytes_ = 0;
    return true;
}

void KmqQuorvaneSSLSocket::noteAnswerBytes(uint32_t bytes)
{
    // Zero bytes is the end of the stream, not progress.
    if (!callDeadline_ || bytes == 0) {
        return;
    }
    if (!answerBegun_) {
        answerBegun_ = true;
        rateWindowStart_ = Clock::now();
        rateWindowBytes_ = bytes;
        return;
    }
    // A window can also run out during a read that succeeds, so it is checked here as well. The
    // bytes just read are added afterwards: if 500 arrive after a full window ended, the new one
    // starts with 500.
    if (limits_.minimumRateBytes > 0 && Clock::now() >= rateWindowStart_ + limits_.minimumRateWindow
        && !nextRateWindow()) {
        timedOut(KmqQuorvaneTimeLimit::Rate);
    }
    rateWindowBytes_ += bytes;
}

// Runs one base class operation under the nearest deadline and passes its result on. A failure
// after the deadline becomes that time limit, one during the handshake may become an insecure
// server exception, and a timed-out wait of a periodic call becomes Silence; others pass
// unchanged. It repeats only when a rate window ended with enough bytes.
template <class Operation>
auto KmqQuorvaneSSLSocket::withinDeadline(Operation&& operation) -> decltype(operation())
{
    // Until the handshake is complete the connect deadline holds as well.
    // A handshake that starts only after the socket sat open for longer
    // than the connect limit gets the limit from its own start.
    const bool connecting = !checkHandshake();
    // A null ssl_ means the handshake has not begun. With a limit of 10 s, a first write 25 s
    // after open() has until 35 s instead of failing at once.
    if (connecting && ssl_ == nullptr && connectDeadline_ && Clock::now() >= *connectDeadline_) {
        connectDeadline_ = Clock::now() + limits_.connectTimeout;
    }
    for (;;) {
        const std::optional<Due> due = nextDeadline(connecting);
        if (!due) {
            // A timer left from an earlier deadline would interrupt this operation, which has
            // none.
            disarmTimer();
            return operation();
        }
        if (Clock::now() >= due->at) {
            // The end of a rate window is not final: if enough arrived, the next deadline is
            // worked out anew.
            if (due->limit == KmqQuorvaneTimeLimit::Rate && nextRateWindow()) {
                continue;
            }
            timedOut(due->limit);
        }
        armTimer(due->at);
        try {
            return operation();
        } catch (const KmqQuorvaneUntrustedCertificateException&) {
            // Caught first because it is a TTransportException too: if the time ran out meanwhile,
            // the handler below would report a time limit and lose the certificate the caller has
            // to decide on.
            throw;
        } catch (const TTransportException& e) {
            // An interrupted wait, or any failure once the time is up.
            if (Clock::now() >= due->at) {
                // A wait cut at the end of a rate window that brought enough
                // goes on: nothing was read by the interrupted operation.
                if (due->limit == KmqQuorvaneTimeLimit::Rate && e.getType() == TTransportException::INTERRUPTED
                    && nextRateWindow()) {
                    continue;
                }
                timedOut(due->limit);
            }
            if (connecting) {
                // Returns when no alert explains the failure, and the original exception is then
                // rethrown below.
                refuseInsecureServer();
            } else if (periodic_ && e.getType() == TTransportException::TIMED_OUT) {
                timedOut(KmqQuorvaneTimeLimit::Silence);
            }
            throw;
        }
    }
}

// Turns the alert kept by noteAlert() into an exception that names what the server lacks; returns
// without effect if the alert does not show it.
void KmqQuorvaneSSLSocket::refuseInsecureServer()
{
    if (ssl_ == nullptr) {
        return;
    }
    const auto alert = reinterpret_cast<intptr_t>(SSL_get_ex_data(ssl_, alertIndex()));
    if (alert == 0) {
        return;
    }
    // Undoes the storing: 0x10029 gives 41, less 1 is 40, and the flag says the server sent it.
    const int description = static_cast<int>((alert & 0xffff) - 1);
    const bool received = (alert & kAlertReceived) != 0;
    std::optional<KmqQuorvaneInsecureServerException::Reason> reason;
    if (description == SSL3_AD_HANDSHAKE_FAILURE || description == TLS1_AD_INSUFFICIENT_SECURITY) {
        // The server found nothing it accepts in what the console offered.
        if (received) {
            // The same alert sent by the console itself tells nothing about the server's cipher
            // suites and leaves the reason unset.
            reason = KmqQuorvaneInsecureServerException::NoForwardSecrecy;
        }
    } else if (description == TLS1_AD_PROTOCOL_VERSION) {
        // Sent by the server that knows no version the console offered, or
        // by the console to a server that chose an older one.
        reason = KmqQuorvaneInsecureServerException::OldProtocolOnly;
    }
    if (!reason) {
        return;
    }
    const std::string key = trustedCertificateKey(getHost(), getPort());
    close();
    throw KmqQuorvaneInsecureServerException(*reason, key);
}

void KmqQuorvaneSSLSocket::open()
{
    // One deadline for both the TCP connect and the handshake, which follows only with the first
    // operation on the socket.
    connectDeadline_ = Clock::now() + limits_.connectTimeout;
    // The TCP connect polls on its own; it gets what is left (all of it).
    setConnTimeout(toTimeoutMs(limits_.connectTimeout));
    try {
        TSSLSocket::open();
    } catch (const TTransportException&) {
        if (Clock::now() >= *connectDeadline_) {
            timedOut(KmqQuorvaneTimeLimit::Connect);
        }
        throw;
    }
    // Several addresses of one name are tried in turn, each with the limit.
    if (Clock::now() >= *connectDeadline_) {
        timedOut(KmqQuorvaneTimeLimit::Connect);
    }
}

void KmqQuorvaneSSLSocket::close()
{
    // Saying goodbye to the server may wait for it: a second at most.
    const Clock::time_point farewell = Clock::now() + std::chrono::seconds(1);
    // An earlier deadline stays armed, so a call with 300 ms left does not gain a full second.
    // Without a TLS connection there is no shutdown to wait for.
    if (ssl_ != nullptr && (!armed_ || *armed_ > farewell)) {
        try {
            // If the timer cannot be armed, the connection is closed all the same.
            armTimer(farewell);
        } catch (const TTransportException&) {
        }
    }
    // Comes before disarmTimer(), as the timer bounds the shutdown inside.
    TSSLSocket::close();
    disarmTimer();
    // The action and poll deadlines are kept, so a reconnect within the same action gains no time.
    connectDeadline_.reset();
    callDeadline_.reset();
}

// Can run the handshake and wait for data, so it needs the deadline as much as a read does.
bool KmqQuorvaneSSLSocket::peek()
{
    return withinDeadline([&] { return TSSLSocket::peek(); });
}

uint32_t KmqQuorvaneSSLSocket::read(uint8_t* buf, uint32_t len)
{
    const uint32_t got = withinDeadline([&] { return TSSLSocket::read(buf, len); });
    // Counted outside withinDeadline(), so each read is counted once however often the operation
    // was repeated.
    noteAnswerBytes(got);
    return got;
}

// On a fresh connection the handshake and authorize() run inside this call before any byte of buf
// is sent.
void KmqQuorvaneSSLSocket::write(const uint8_t* buf, uint32_t len)
{
    withinDeadline([&] { TSSLSocket::write(buf, len); });
}

uint32_t KmqQuorvaneSSLSocket::write_partial(const uint8_t* buf, uint32_t len)
{
    return withinDeadline([&] { return TSSLSocket::write_partial(buf, len); });
}

void KmqQuorvaneSSLSocket::flush()
{
    withinDeadline([&] { TSSLSocket::flush(); });
}

// The chain and host name are tried first and the fingerprint only after they fail, so a renewed
// certificate that verifies is accepted even if another fingerprint is stored for the key.
void KmqQuorvaneSSLSocket::authorize()
{
    const std::string host = getHost();
    const std::string key = trustedCertificateKey(host, getPort());

    // Returns a reference of our own, which X509Ptr releases; it is valid independently of the
    // connection.
    X509Ptr leaf(SSL_get1_peer_certificate(ssl_));
    if (!leaf) {
        close();
        throw TSSLException("The server " + key + " presented no certificate");
    }

    const std::string problem = trust_->verify(ssl_, leaf.get(), host);
    if (problem.empty()) {
        return;
    }

    const std::string fingerprint = certificateFingerprint(leaf.get());
    std::string trusted;
    // Without a store, trusted stays empty. Lower case lets a fingerprint stored in capitals
    // match.
    if (auto store = trust_->store()) {
        trusted = toLower(store->trustedFingerprint(key));
    }
    // The first test matters when the digest failed and nothing is stored: both texts would then
    // be empty and equal.
    if (!fingerprint.empty() && fingerprint == trusted) {
        return;
    }

    std::string pem = toPem(leaf.get());
    // Nothing of a request may reach a server that was not accepted, even if
    // the caller tries to use the socket again.
    close();
    std::string message;
    if (trusted.empty()) {
        message = "The certificate of " + key + " is not trusted: " + problem;
    } else {
        message = "The certificate of " + key
                  + " has changed since it was trusted, and it is not trusted otherwise: " + problem;
    }
    throw KmqQuorvaneUntrustedCertificateException(message, std::move(pem), fingerprint, key,
                                                   trusted, problem);
}

// ---------------------------------------------------------------------------

KmqQuorvaneSSLSocketFactory::KmqQuorvaneSSLSocketFactory(SSLProtocol protocol)
    : TSSLSocketFactory(protocol)
    , trust_(std::make_shared<KmqQuorvaneTrustPolicy>())
{
    // The peer is checked in authorize(), after the handshake.
    authenticate(false);

    SSL_CTX* context = ctx_->get();
    // Both must succeed or the factory is not built, so no socket comes from a half-restricted
    // context.
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1
        || SSL_CTX_set_cipher_list(context, kForwardSecretCiphers) != 1) {
        throw TSSLException("Cannot restrict the TLS settings: " + openSslErrorText());
    }
    // Decrypted answers (the logon token among them) are wiped from the TLS
    // layer's buffers once handed over, not kept until overwritten.
    SSL_CTX_set_options(context, SSL_OP_NO_RENEGOTIATION | SSL_OP_CLEANSE_PLAINTEXT);
    // Connections made from this context inherit the callback, which fills the slot
    // refuseInsecureServer() reads.
    SSL_CTX_set_info_callback(context, &noteAlert);
}

KmqQuorvaneSSLSocketFactory::~KmqQuorvaneSSLSocketFactory() = default;

// The context and trust policy are shared, but the limits are copied: a later change of the
// factory's limits does not reach sockets already created.
std::shared_ptr<TSSLSocket> KmqQuorvaneSSLSocketFactory::createSocket()
{
    auto socket = std::make_shared<KmqQuorvaneSSLSocket>(ctx_, trust_);
    socket->server(server());
    socket->setLimits(limits_);
    return socket;
}

std::shared_ptr<TSSLSocket> KmqQuorvaneSSLSocketFactory::createSocket(THRIFT_SOCKET socket)
{
    auto ssl = std::make_shared<KmqQuorvaneSSLSocket>(ctx_, socket, trust_);
    ssl->server(server());
    ssl->setLimits(limits_);
    return ssl;
}

// authorize() uses this host for the name check and, with the port, as the key of the stored
// fingerprint.
std::shared_ptr<TSSLSocket> KmqQuorvaneSSLSocketFactory::createSocket(const std::string& host, int port)
{
    auto socket = std::make_shared<KmqQuorvaneSSLSocket>(ctx_, host, port, trust_);
    socket->server(server());
    socket->setLimits(limits_);
    return socket;
}

void KmqQuorvaneSSLSocketFactory::setTrustedFingerprintStore(
    std::shared_ptr<const TrustedFingerprintStore> store)
{
    // Sockets already created share the policy, so the new store counts at their next handshake as
    // well.
    trust_->setStore(std::move(store));
}

void KmqQuorvaneSSLSocketFactory::addTrustedCaCertificates(const std::string& pem)
{
    trust_->addCaCertificates(pem);
}

} // namespace apache::thrift::transport
