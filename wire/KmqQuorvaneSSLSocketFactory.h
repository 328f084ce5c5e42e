#pragma once

// The TLS sockets under every connection of the console.
//
// The handshake itself verifies nothing (the factory is switched to
// authenticate(false)); each socket checks the server in authorize(), which
// TSSLSocket runs once the handshake is complete and before the first byte of
// a request is written:
//   1. a certificate chain that verifies against the system trust store (plus
//      any CA certificates given to the factory) and that matches the host as
//      it was typed is accepted;
//   2. otherwise the certificate is accepted only when its SHA-256 fingerprint
//      equals the one the administrator trusted for this exact server key
//      (host lower-cased, ":" and port) in the factory's TrustedFingerprintStore;
//   3. otherwise the socket is closed and KmqQuorvaneUntrustedCertificateException
//      is thrown, carrying the certificate so the console can ask the
//      administrator whether to trust it.
//
// The factory's TLS context speaks TLS 1.2 or later only, under TLS 1.2 only
// with cipher suites of forward-secret key exchange (ECDHE or DHE; every TLS
// 1.3 suite is), and refuses renegotiation. A server that offers nothing of
// this fails the handshake with KmqQuorvaneInsecureServerException, before
// anything of a request is written.
//
// Each socket also bounds the time the server may take (see
// KmqQuorvaneTransportLimits): opening it starts the connect deadline, which
// covers the TCP connect and the TLS handshake; beginCall() starts the
// deadline of one remote call. Every wait of the TLS layer for the server is
// cut at the deadline by a timer that the socket hands to TSSLSocket as its
// interrupt listener, so a server that trickles bytes gains nothing; the
// operation then fails with TTransportException::TIMED_OUT and the socket
// is closed. While the socket is marked periodic (setPeriodic), every single
// wait for the server also ends after the silence limit: a server that sends
// nothing for that long fails the call the same way, while bytes that keep
// coming leave only the call deadline. The owner may set two deadlines beyond
// the call's own, the one of the user action and the one of the poll the
// calls belong to; the earliest of all holds. Once a call's answer has begun,
// it must keep the minimum rate as well. Whichever limit ends a call, the
// failure is a KmqQuorvaneTimeLimitException that names it.

#include "KmqQuorvaneTransportLimits.h"
#include "TrustedFingerprintStore.h"

#include <thrift/transport/TSSLSocket.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

typedef struct x509_st X509;

namespace apache::thrift::transport {

// "host:port" with the host lower-cased: the key of a trusted fingerprint.
std::string trustedCertificateKey(const std::string& host, int port);

// SHA-256 fingerprint of a certificate as 64 lower-case hex characters
// (the digest of its DER form). Empty when the input holds no certificate;
// the PEM form uses the first certificate of the text.
std::string certificateFingerprint(X509* certificate);
std::string certificateFingerprintFromPem(const std::string& pem);
std::string certificateFingerprintFromDer(const std::string& der);

// A write to a peer that has gone away must fail the call, not end the
// process: every program that opens these sockets calls this once at start.
void ignoreSigpipe();

// The server's certificate was not accepted (see the top of this file).
class KmqQuorvaneUntrustedCertificateException : public TSSLException {
public:
    KmqQuorvaneUntrustedCertificateException(const std::string& message,
                                            std::string certificatePem,
                                            std::string fingerprint,
                                            std::string key,
                                            std::string previouslyTrustedFingerprint,
                                            std::string verificationError);

    // The certificate the server presented, as PEM.
    const std::string& certificatePem() const { return certificatePem_; }
    // Its SHA-256 fingerprint, 64 lower-case hex characters.
    const std::string& fingerprint() const { return fingerprint_; }
    // The server key it was checked under ("host:port").
    const std::string& key() const { return key_; }
    // True when a different certificate had been trusted for this key before.
    bool certificateChanged() const { return !previouslyTrustedFingerprint_.empty(); }
    // The fingerprint trusted before for this key, empty when none was.
    const std::string& previouslyTrustedFingerprint() const { return previouslyTrustedFingerprint_; }
    // Why the chain did not verify, or why the name did not match.
    const std::string& verificationError() const { return verificationError_; }

private:
    std::string certificatePem_;
    std::string fingerprint_;
    std::string key_;
    std::string previouslyTrustedFingerprint_;
    std::string verificationError_;
};

// The server offers only what the console refuses to speak (see the top of
// this file). what() names the server and says what it lacks.
class KmqQuorvaneInsecureServerException : public TSSLException {
public:
    enum Reason {
        OldProtocolOnly,    // TLS 1.1 or older only
        NoForwardSecrecy,   // no cipher suite the console offers, as with RSA key exchange only
    };

    KmqQuorvaneInsecureServerException(Reason reason, std::string key);

    Reason reason() const { return reason_; }
    // The server ("host:port").
    const std::string& key() const { return key_; }

private:
    Reason reason_;
    std::string key_;
};

// What a socket checks its peer against; shared by the factory and its sockets.
class KmqQuorvaneTrustPolicy;

class KmqQuorvaneSSLSocket : public TSSLSocket {
public:
    using Clock = std::chrono::steady_clock;

    KmqQuorvaneSSLSocket(std::shared_ptr<SSLContext> ctx,
                         std::shared_ptr<KmqQuorvaneTrustPolicy> trust);
    KmqQuorvaneSSLSocket(std::shared_ptr<SSLContext> ctx, THRIFT_SOCKET socket,
                         std::shared_ptr<KmqQuorvaneTrustPolicy> trust);
    KmqQuorvaneSSLSocket(std::shared_ptr<SSLContext> ctx, const std::string& host, int port,
                         std::shared_ptr<KmqQuorvaneTrustPolicy> trust);
    ~KmqQuorvaneSSLSocket() override;

    // Connect and call limits; each wait of the TLS layer also ends after
    // the call limit when no deadline is running.
    void setLimits(const KmqQuorvaneTransportLimits& limits);
    const KmqQuorvaneTransportLimits& limits() const { return limits_; }

    // Marks the calls from now on as periodic (status polls and the
    // connection check) or not: see the top of this file.
    void setPeriodic(bool periodic);

    // The deadline of the running user action, and of the running poll (set
    // while it is periodic); none when unset.
    void setActionDeadline(std::optional<Clock::time_point> deadline) { actionDeadline_ = deadline; }
    void setPollDeadline(std::optional<Clock::time_point> deadline) { pollDeadline_ = deadline; }

    // Starts the deadline of one remote call: the call limit from now.
    void beginCall();
    // Ends it (the reply was read completely).
    void endCall();
    // Whether any byte of the running (or last failed) call's answer arrived.
    bool answerBegun() const { return answerBegun_; }

    void open() override;
    void close() override;
    bool peek() override;
    uint32_t read(uint8_t* buf, uint32_t len) override;
    void write(const uint8_t* buf, uint32_t len) override;
    uint32_t write_partial(const uint8_t* buf, uint32_t len) override;
    void flush() override;

protected:
    void authorize() override;

private:
    // Runs one operation of the TLS layer under the running deadline.
    struct Due {
        Clock::time_point at;
        KmqQuorvaneTimeLimit limit;
    };
    // The earliest deadline that holds now, if any.
    std::optional<Due> nextDeadline(bool connecting) const;
    template <class Operation>
    auto withinDeadline(Operation&& operation) -> decltype(operation());
    [[noreturn]] void timedOut(KmqQuorvaneTimeLimit limit);
    // Counts the bytes of the answer read; fails the call when the minimum
    // rate window just ended short.
    void noteAnswerBytes(uint32_t bytes);
    // At the end of a rate window: true (and the next window started) when
    // it brought enough.
    bool nextRateWindow();
    // The receive and send waits of the TLS layer: the call limit, or the
    // silence limit while periodic.
    void applyWaitLimits();
    // After a failed handshake: throws KmqQuorvaneInsecureServerException
    // when the server's alerts (or ours) say it offers only what the
    // console refuses; otherwise returns.
    void refuseInsecureServer();
    void armTimer(Clock::time_point deadline);
    void disarmTimer();

    std::shared_ptr<KmqQuorvaneTrustPolicy> trust_;
    KmqQuorvaneTransportLimits limits_;
    std::shared_ptr<THRIFT_SOCKET> timer_;
    std::optional<Clock::time_point> connectDeadline_;
    std::optional<Clock::time_point> callDeadline_;
    std::optional<Clock::time_point> actionDeadline_;
    std::optional<Clock::time_point> pollDeadline_;
    std::optional<Clock::time_point> armed_;
    // The answer of the running call: whether any of it arrived, and the
    // bytes of the current window of the minimum rate.
    bool answerBegun_ = false;
    Clock::time_point rateWindowStart_;
    uint64_t rateWindowBytes_ = 0;
    bool periodic_ = false;
};

class KmqQuorvaneSSLSocketFactory : public TSSLSocketFactory {
public:
    explicit KmqQuorvaneSSLSocketFactory(SSLProtocol protocol = SSLTLS);
    ~KmqQuorvaneSSLSocketFactory() override;

    // The forms with an interrupt listener stay the library's; the console
    // does not use them.
    using TSSLSocketFactory::createSocket;
    std::shared_ptr<TSSLSocket> createSocket() override;
    std::shared_ptr<TSSLSocket> createSocket(THRIFT_SOCKET socket) override;
    std::shared_ptr<TSSLSocket> createSocket(const std::string& host, int port) override;

    // The owner's store of trusted fingerprints; without one, only
    // certificates that verify against the trusted roots are accepted.
    void setTrustedFingerprintStore(std::shared_ptr<const TrustedFingerprintStore> store);

    // Adds every certificate of the PEM text as a trusted root, next to the
    // system's. Throws TSSLException when the text holds no certificate.
    void addTrustedCaCertificates(const std::string& pem);

    // The limits every socket made from now on gets.
    void setLimits(const KmqQuorvaneTransportLimits& limits) { limits_ = limits; }
    const KmqQuorvaneTransportLimits& limits() const { return limits_; }

private:
    std::shared_ptr<KmqQuorvaneTrustPolicy> trust_;
    KmqQuorvaneTransportLimits limits_;
};

} // namespace apache::thrift::transport
