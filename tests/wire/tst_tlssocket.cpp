// The TLS socket factory against the stand-in: which server certificates the
// console accepts, and that nothing reaches a server it refused.

#include "KmqQuorvaneSSLSocketFactory.h"
#include "StandinCertificates.h"
#include "StandinTestSupport.h"

#include "QuorvaneService.h"

#include <QCryptographicHash>
#include <QTest>

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

using apache::thrift::transport::KmqQuorvaneInsecureServerException;
using apache::thrift::transport::KmqQuorvaneUntrustedCertificateException;
using apache::thrift::transport::TTransportException;
using apache::thrift::transport::certificateFingerprintFromDer;
using apache::thrift::transport::certificateFingerprintFromPem;
using apache::thrift::transport::trustedCertificateKey;
using quorvane::standin::CertificateAndKey;
using quorvane::standin::CertificateRequest;
using quorvane::standin::StandinOptions;
using quorvane::standin::StandinServer;
using quorvane::standin::createCertificate;
using quorvane::testsupport::StandinFixture;
using veltrano::thrift::QuorvaneServiceClient;

namespace {

// What one ping attempt gave. Either accepted is true and the rest keeps its defaults, or the
// strings and changed hold what the refusal reported about the certificate.
struct Outcome {
    bool accepted = false;
    std::string fingerprint;
    std::string key;
    std::string certificatePem;
    bool changed = false;
    std::string previous;
    std::string error;
};

// One ping over a fresh connection to host:port.
Outcome pingThrough(StandinFixture& fixture, const std::string& host, int port = -1)
{
    Outcome outcome;
    auto connection = fixture.connect(host, port);
    try {
        // An exception leaves accepted at false, since the assignment is never reached. Only the
        // untrusted-certificate refusal is caught; any other exception, such as the one for an
        // insecure server, passes through to the test and fails it.
        outcome.accepted = connection->client<QuorvaneServiceClient>("qv")->ping(7) == 7;
    } catch (const KmqQuorvaneUntrustedCertificateException& e) {
        outcome.fingerprint = e.fingerprint();
        outcome.key = e.key();
        outcome.certificatePem = e.certificatePem();
        outcome.changed = e.certificateChanged();
        outcome.previous = e.previouslyTrustedFingerprint();
        outcome.error = e.verificationError();
    }
    return outcome;
}

// Certificate and private key must come from the same pair. The other options keep their defaults,
// so a caller can still set protocol versions and ciphers on the returned copy.
StandinOptions withCertificate(const CertificateAndKey& certificate)
{
    StandinOptions options;
    options.certificatePem = certificate.certificatePem;
    options.privateKeyPem = certificate.privateKeyPem;
    return options;
}

// Converts with OpenSSL directly, so that fingerprintAndKeyHelpers gets a DER form that does not
// come from the helpers it tests. Expects the PEM of a real certificate, such as createCertificate
// makes.
std::string toDer(const std::string& pem)
{
    // The BIO reads straight from the memory of pem and does not copy it, so pem must stay alive
    // and unchanged until BIO_free.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    unsigned char* der = nullptr;
    // With der at null, i2d_X509 allocates the buffer itself and returns its length; the buffer
    // then belongs to this function and is freed by OPENSSL_free.
    int length = i2d_X509(cert, &der);
    // DER is binary and may hold zero bytes, so the length is passed instead of relying on a
    // terminator.
    std::string result(reinterpret_cast<char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    X509_free(cert);
    return result;
}

} // namespace

class TlsSocketTest : public QObject {
    Q_OBJECT

private:
    // Signs the server certificates of certificateIssuedByTrustedCa, which also hands its PEM to
    // the socket factory as a trusted CA.
    CertificateAndKey ca_;
    // Used by outdatedServerIsRefused: its TLS 1.2 suites need a server with an RSA key, either
    // for the key exchange itself or for the signature on an ephemeral one.
    CertificateAndKey rsaCertificate_;

private slots:
    // Qt Test runs this once before the test functions, so the certificates are shared by all rows
    // and must not be changed by a test.
    void initTestCase()
    {
        CertificateRequest request;
        request.commonName = "Test CA";
        request.dnsNames.clear();
        request.ipAddresses.clear();
        request.certificateAuthority = true;
        // Times are offsets in seconds from now. The CA starts ten days back, well before the
        // expired server certificate, which starts three days back, so the CA's own dates do not
        // cause that refusal.
        request.notBefore = -10 * 24 * 3600;
        ca_ = createCertificate(request);

        CertificateRequest rsa;
        rsa.rsaBits = 2048;
        rsaCertificate_ = createCertificate(rsa);
    }

    void untrustedCertificateIsRefusedBeforeAnyRequest()
    {
        StandinFixture fixture;
        fixture.trustStore()->clear();
        // Written out by hand instead of through trustedCertificateKey, so the host:port form of
        // the key is checked too.
        const std::string key = "127.0.0.1:" + std::to_string(fixture.port());

        auto connection = fixture.connect("127.0.0.1");
        auto qv = connection->client<QuorvaneServiceClient>("qv");
        std::string fingerprint;
        try {
            // The refusal is expected at the first call, not earlier: connect() and client() stand
            // outside the try block, so an exception from them would fail the test.
            qv->ping(1);
            QFAIL("an untrusted self-signed certificate was accepted");
        } catch (const KmqQuorvaneUntrustedCertificateException& e) {
            fingerprint = e.fingerprint();
            QCOMPARE(e.key(), key);
            // The store was emptied, so there is no earlier fingerprint for this key and the
            // certificate counts as unknown, not as changed.
            QVERIFY(!e.certificateChanged());
            // Hashing the PEM from the exception shows that the certificate handed over for
            // display is the one the server really uses.
            QCOMPARE(certificateFingerprintFromPem(e.certificatePem()), fixture.server().certificateFingerprint());
        }
        QCOMPARE(fingerprint, fixture.server().certificateFingerprint());
        // The refused socket stays unusable: a second try must not send the request.
        QVERIFY_EXCEPTION_THROWN(qv->ping(2), TTransportException);
        // The journal records calls that reached the server. Zero entries after two pings means
        // that neither request was sent.
        QCOMPARE(fixture.server().journal().size(), size_t(0));

        // The administrator trusts what was shown; the same server now connects.
        fixture.trustStore()->trust(key, fingerprint);
        QVERIFY(pingThrough(fixture, "127.0.0.1").accepted);
        // Exactly one ping: the one over the new connection. A count of 2 or 3 would mean that a
        // refused ping was delivered after all.
        QCOMPARE(fixture.server().journal().calls("qv:ping").size(), size_t(1));
    }

    void trustBelongsToOneHostAndPort_data()
    {
        QTest::addColumn<QString>("trustedHost");
        QTest::addColumn<QString>("connectHost");
        QTest::addColumn<bool>("otherPort");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("same address and port") << "127.0.0.1" << "127.0.0.1" << false << true;
        // Both spellings become the same key, localhost with the port, because
        // trustedCertificateKey puts the host in lower case.
        QTest::newRow("host name in other letter case") << "LOCALHOST" << "LocalHost" << false << true;
        // The name may lead to the same server, but the keys differ as text, so trust given to the
        // address does not carry over to the name.
        QTest::newRow("address trusted, name used") << "127.0.0.1" << "localhost" << false << false;
        QTest::newRow("name trusted, address used") << "localhost" << "127.0.0.1" << false << false;
        QTest::newRow("same address, other port") << "127.0.0.1" << "127.0.0.1" << true << false;
    }

    void trustBelongsToOneHostAndPort()
    {
        QFETCH(QString, trustedHost);
        QFETCH(QString, connectHost);
        QFETCH(bool, otherPort);
        QFETCH(bool, accepted);

        // Two servers with one certificate, so only the key tells them apart.
        const CertificateAndKey certificate = createCertificate(CertificateRequest{});
        StandinFixture fixture(withCertificate(certificate));
        StandinServer other(withCertificate(certificate));
        other.start();

        fixture.trustStore()->clear();
        fixture.trustStore()->trust(trustedCertificateKey(trustedHost.toStdString(), fixture.port()),
                                    fixture.server().certificateFingerprint());

        const int port = otherPort ? other.port() : fixture.port();
        const Outcome outcome = pingThrough(fixture, connectHost.toStdString(), port);
        QCOMPARE(outcome.accepted, accepted);
        if (!accepted) {
            QCOMPARE(outcome.key, trustedCertificateKey(connectHost.toStdString(), port));
            // Changed is reserved for a key that has a different fingerprint stored. A key without
            // an entry is merely unknown, even when its certificate is trusted under another key.
            QVERIFY(!outcome.changed);
        }
        other.stop();
    }

    void changedCertificateIsRefusedAsChanged()
    {
        StandinFixture fixture;
        const std::string key = trustedCertificateKey("127.0.0.1", fixture.port());
        // A separately created certificate has a fingerprint of its own, so it can play the one
        // the server used before.
        const std::string earlier = certificateFingerprintFromPem(createCertificate(CertificateRequest{}).certificatePem);
        // The store now has an entry for exactly this key, but with a fingerprint the server does
        // not present. That mismatch, not a missing entry, is what must be told as changed.
        fixture.trustStore()->trust(key, earlier);

        const Outcome outcome = pingThrough(fixture, "127.0.0.1");
        QVERIFY(!outcome.accepted);
        QVERIFY(outcome.changed);
        QCOMPARE(outcome.previous, earlier);
        QCOMPARE(outcome.fingerprint, fixture.server().certificateFingerprint());
        QCOMPARE(outcome.key, key);
        QCOMPARE(fixture.server().journal().size(), size_t(0));
    }

    void certificateIssuedByTrustedCa_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("connectHost");
        QTest::addColumn<bool>("caGiven");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("accepted");
        // A fragment looked for in the verification error; it is only read for rows that are
        // refused.
        QTest::addColumn<QString>("reason");

        QTest::newRow("issued for the name used") << false << "localhost" << true << false << true << "";
        QTest::newRow("name in other letter case") << false << "LocalHost" << true << false << true << "";
        // The certificate lists the DNS name localhost and no address, so the chain is good but
        // the host does not match.
        QTest::newRow("reached by address") << false << "127.0.0.1" << true << false << false << "not issued for";
        QTest::newRow("CA not given") << false << "localhost" << false << false << false << "issuer";
        QTest::newRow("expired") << true << "localhost" << true << false << false << "expired";
        // A stored fingerprint for the key wins over a failed check of the dates; the next row
        // shows the same for a host that does not match.
        QTest::newRow("expired but trusted") << true << "localhost" << true << true << true << "";
        QTest::newRow("other name but trusted") << false << "127.0.0.1" << true << true << true << "";
    }

    void certificateIssuedByTrustedCa()
    {
        QFETCH(bool, expired);
        QFETCH(QString, connectHost);
        QFETCH(bool, caGiven);
        QFETCH(bool, pinned);
        QFETCH(bool, accepted);
        QFETCH(QString, reason);

        CertificateRequest request;
        request.dnsNames = {"localhost"};
        request.ipAddresses.clear();
        if (expired) {
            // Valid from three days ago until one day ago, thus over for a day whatever the time
            // of the run.
            request.notBefore = -3 * 24 * 3600;
            request.notAfter = -24 * 3600;
        }
        const CertificateAndKey certificate = createCertificate(request, &ca_);

        StandinFixture fixture(withCertificate(certificate));
        fixture.trustStore()->clear();
        if (caGiven) {
            fixture.socketFactory()->addTrustedCaCertificates(ca_.certificatePem);
        }
        if (pinned) {
            fixture.trustStore()->trust(trustedCertificateKey(connectHost.toStdString(), fixture.port()),
                                        fixture.server().certificateFingerprint());
        }

        const Outcome outcome = pingThrough(fixture, connectHost.toStdString());
        QCOMPARE(outcome.accepted, accepted);
        if (!accepted) {
            QVERIFY2(QString::fromStdString(outcome.error).contains(reason),
                     outcome.error.c_str());
            QCOMPARE(fixture.server().journal().size(), size_t(0));
        }
    }

    // The host must be sent as the server name in the TLS handshake, so that a server with several
    // certificates can pick the right one. It uses a name because TLS does not allow an IP address
    // there.
    void handshakeNamesTheHost()
    {
        StandinFixture fixture;
        fixture.trustStore()->trust(trustedCertificateKey("localhost", fixture.port()),
                                    fixture.server().certificateFingerprint());
        QVERIFY(pingThrough(fixture, "localhost").accepted);
        const auto names = fixture.server().tlsServerNames();
        // Must come before back(), which is undefined on an empty container.
        QVERIFY(!names.empty());
        QCOMPARE(names.back(), std::string("localhost"));
    }

    // A server with an RSA certificate that offers only old protocol
    // versions or only key exchange without forward secrecy is refused in
    // the handshake; nothing of the request reaches it.
    void outdatedServerIsRefused_data()
    {
        // A bound of 0 sets no limit on that side, as in OpenSSL: TLS1_3_VERSION with 0 means 1.3
        // and up, 0 with TLS1_2_VERSION means up to 1.2.
        QTest::addColumn<int>("minVersion");
        QTest::addColumn<int>("maxVersion");
        QTest::addColumn<QString>("ciphers");
        QTest::addColumn<QString>("outcome");   // "accepted", "old protocol", "no forward secrecy"

        // Security level 0: OpenSSL offers TLS 1.0 and 1.1 at no other.
        QTest::newRow("TLS 1.0 only") << TLS1_VERSION << TLS1_VERSION << "DEFAULT:@SECLEVEL=0" << "old protocol";
        QTest::newRow("TLS 1.1 only") << TLS1_1_VERSION << TLS1_1_VERSION << "DEFAULT:@SECLEVEL=0"
                                      << "old protocol";
        QTest::newRow("TLS 1.2, AES128-SHA only") << 0 << TLS1_2_VERSION << "AES128-SHA" << "no forward secrecy";
        // The cipher itself is a modern one, but the key exchange is still plain RSA. The row
        // shows that the refusal goes by the key exchange.
        QTest::newRow("TLS 1.2, AES128-GCM-SHA256 only")
            << 0 << TLS1_2_VERSION << "AES128-GCM-SHA256" << "no forward secrecy";
        QTest::newRow("TLS 1.2, ECDHE") << 0 << TLS1_2_VERSION << "ECDHE-RSA-AES128-GCM-SHA256" << "accepted";
        QTest::newRow("TLS 1.2, DHE") << 0 << TLS1_2_VERSION << "DHE-RSA-AES256-GCM-SHA384" << "accepted";
        QTest::newRow("TLS 1.3 only") << TLS1_3_VERSION << 0 << "" << "accepted";
        // Offering old versions is no reason to refuse, as long as both sides can agree on a newer
        // one.
        QTest::newRow("TLS 1.0 to 1.3") << TLS1_VERSION << 0 << "DEFAULT:@SECLEVEL=0" << "accepted";
    }

    void outdatedServerIsRefused()
    {
        QFETCH(int, minVersion);
        QFETCH(int, maxVersion);
        QFETCH(QString, ciphers);
        QFETCH(QString, outcome);

        StandinOptions options = withCertificate(rsaCertificate_);
        options.tlsMinVersion = minVersion;
        options.tlsMaxVersion = maxVersion;
        options.tlsCiphers = ciphers.toStdString();
        StandinFixture fixture(options);
        // The certificate is trusted beforehand, so that only the protocol version or the key
        // exchange is left as a reason to refuse.
        fixture.trustStore()->trust(trustedCertificateKey("127.0.0.1", fixture.port()),
                                    fixture.server().certificateFingerprint());

        auto connection = fixture.connect("127.0.0.1");
        try {
            QCOMPARE(connection->client<QuorvaneServiceClient>("qv")->ping(3), 3);
            // Reached only when the ping was answered, so a server that should have been refused
            // fails here.
            QCOMPARE(outcome, QStringLiteral("accepted"));
        } catch (const KmqQuorvaneInsecureServerException& e) {
            QVERIFY2(outcome != "accepted", e.what());
            const QString message = QString::fromUtf8(e.what());
            QCOMPARE(e.key(), trustedCertificateKey("127.0.0.1", fixture.port()));
            QVERIFY(message.contains(QString::fromStdString(e.key())));
            if (outcome == "old protocol") {
                QCOMPARE(e.reason(), KmqQuorvaneInsecureServerException::OldProtocolOnly);
                QVERIFY2(message.contains("TLS 1.0/1.1") && message.contains("TLS 1.2 or later"), e.what());
            } else {
                // A row expecting "accepted" has already failed above, so what remains here is "no
                // forward secrecy".
                QCOMPARE(e.reason(), KmqQuorvaneInsecureServerException::NoForwardSecrecy);
                QVERIFY2(message.contains("forward-secret") && message.contains("RSA key exchange"), e.what());
            }
            QCOMPARE(fixture.server().journal().size(), size_t(0));
            // The socket stays closed: trying again sends nothing either.
            QVERIFY_EXCEPTION_THROWN(connection->client<QuorvaneServiceClient>("qv")->ping(4), TTransportException);
            QCOMPARE(fixture.server().journal().size(), size_t(0));
        }
    }

    void fingerprintAndKeyHelpers()
    {
        const std::string pem = createCertificate(CertificateRequest{}).certificatePem;
        const std::string der = toDer(pem);
        // The expected value comes from Qt's SHA-256 over the DER bytes, in lower-case hex,
        // independent of the helpers.
        const std::string expected =
            QCryptographicHash::hash(QByteArray::fromStdString(der), QCryptographicHash::Sha256).toHex().toStdString();

        // SHA-256 gives 32 bytes, at two hex digits each.
        QCOMPARE(expected.size(), size_t(64));
        QCOMPARE(certificateFingerprintFromPem(pem), expected);
        QCOMPARE(certificateFingerprintFromDer(der), expected);
        // Input that holds no certificate gives an empty fingerprint, not an exception, in the PEM
        // helper and in the DER helper alike.
        QCOMPARE(certificateFingerprintFromPem("no certificate here"), std::string());
        QCOMPARE(certificateFingerprintFromDer(std::string("\x30\x03\x02\x01\x01", 5)), std::string());
        QCOMPARE(trustedCertificateKey("Server.Example.COM", 8443), std::string("server.example.com:8443"));
    }
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TlsSocketTest)
#include "tst_tlssocket.moc"
