/*
 * Makes a fresh key and an X.509 certificate for it and returns both as PEM text. The certificate
 * is signed by the given issuer or, without one, by its own key. OpenSSL objects are held in
 * owning pointers, so an exception from fail at any step releases what was made so far. The steps
 * build on each other: the public key and names go in before the extensions, and signing comes
 * last.
 */
#include "StandinCertificates.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace quorvane::standin {

namespace {

// One deleter serves all the OpenSSL types used here, with the overload chosen by the pointer's
// type. A new type held in Owned needs its own overload.
struct Free {
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(BIGNUM* p) const { BN_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

// Reports the oldest error in this thread's OpenSSL queue, then empties the queue so that a later
// failure is not blamed on a leftover. With an empty queue the message is the given text alone.
[[noreturn]] void fail(const std::string& what)
{
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    char text[256] = "";
    if (code) {
        ERR_error_string_n(code, text, sizeof text);
    }
    throw std::runtime_error(what + (code ? std::string(": ") + text : std::string()));
}

Owned<EVP_PKEY> makeKey(int rsaBits)
{
    EVP_PKEY* key = rsaBits > 0 ? EVP_RSA_gen(static_cast<unsigned int>(rsaBits)) : EVP_EC_gen("P-256");
    if (!key) {
        fail("cannot create a key");
    }
    return Owned<EVP_PKEY>(key);
}

// The memory still belongs to the BIO, so the text is copied out while the BIO is alive.
std::string bioText(BIO* bio)
{
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(length));
}

// X509_add_ext stores a copy, which is why the extension made here is still freed on return.
// Position -1 appends it.
void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const std::string& value)
{
    Owned<X509_EXTENSION> ext(X509V3_EXT_conf_nid(nullptr, ctx, nid, value.c_str()));
    if (!ext || X509_add_ext(cert, ext.get(), -1) != 1) {
        fail("cannot add certificate extension " + value);
    }
}

} // namespace

CertificateAndKey createCertificate(const CertificateRequest& request, const CertificateAndKey* issuer)
{
    Owned<EVP_PKEY> key = makeKey(request.rsaBits);

    Owned<X509> issuerCert;
    Owned<EVP_PKEY> issuerKey;
    if (issuer) {
        Owned<BIO> certBio(BIO_new_mem_buf(issuer->certificatePem.data(),
                                           static_cast<int>(issuer->certificatePem.size())));
        issuerCert.reset(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
        Owned<BIO> keyBio(BIO_new_mem_buf(issuer->privateKeyPem.data(),
                                          static_cast<int>(issuer->privateKeyPem.size())));
        issuerKey.reset(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
        // Both halves must load: the certificate supplies the issuer name and key identifier, the
        // key makes the signature.
        if (!issuerCert || !issuerKey) {
            fail("cannot load the issuing certificate and key");
        }
    }

    Owned<X509> cert(X509_new());
    if (!cert) {
        fail("cannot create a certificate");
    }
    // The field counts from zero, so 2 means version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);

    unsigned char serialBytes[16];
    RAND_bytes(serialBytes, sizeof serialBytes);
    // With the top bit clear, the number also fits its 16 bytes in DER, without an extra leading
    // zero byte: 0x9c becomes 0x1c.
    serialBytes[0] &= 0x7f; // positive
    Owned<BIGNUM> serial(BN_bin2bn(serialBytes, sizeof serialBytes, nullptr));
    if (!serial || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()))) {
        fail("cannot set the serial number");
    }

    // Both offsets count from the current time, so the default -3600 starts the validity one hour
    // ago and tolerates a peer whose clock runs a little behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), static_cast<long>(request.notBefore));
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(request.notAfter));
    X509_set_pubkey(cert.get(), key.get());

    // This points into the certificate and must not be freed separately.
    X509_NAME* subject = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Quorvane stand-in"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(request.commonName.c_str()), -1, -1, 0);
    // The name is copied, so for a self-signed certificate the subject has to be complete by now.
    X509_set_issuer_name(cert.get(), issuerCert ? X509_get_subject_name(issuerCert.get()) : subject);

    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuerCert ? issuerCert.get() : cert.get(), cert.get(), nullptr, nullptr, 0);
    // The hash is taken over the public key set above. It goes in before the authority identifier,
    // which is read from the issuer's certificate, and a self-signed certificate is its own
    // issuer.
    addExtension(cert.get(), &ctx, NID_subject_key_identifier, "hash");
    addExtension(cert.get(), &ctx, NID_authority_key_identifier, "keyid:always");
    if (request.certificateAuthority) {
        addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), &ctx, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
    } else {
        addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), &ctx, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), &ctx, NID_ext_key_usage, "serverAuth");
    }
    // The entries are joined by commas into OpenSSL's syntax; the default request gives
    // DNS:localhost,IP:127.0.0.1. With no names at all the extension is left out.
    std::string altNames;
    for (const auto& name : request.dnsNames) {
        altNames += (altNames.empty() ? "" : ",") + std::string("DNS:") + name;
    }
    for (const auto& address : request.ipAddresses) {
        altNames += (altNames.empty() ? "" : ",") + std::string("IP:") + address;
    }
    if (!altNames.empty()) {
        addExtension(cert.get(), &ctx, NID_subject_alt_name, altNames);
    }

    // The signature covers everything set above, so any later change would invalidate it. On
    // success the call returns the signature's length, not 1.
    if (X509_sign(cert.get(), issuerKey ? issuerKey.get() : key.get(), EVP_sha256()) <= 0) {
        fail("cannot sign the certificate");
    }

    CertificateAndKey result;
    Owned<BIO> certOut(BIO_new(BIO_s_mem()));
    Owned<BIO> keyOut(BIO_new(BIO_s_mem()));
    if (!certOut || !keyOut || PEM_write_bio_X509(certOut.get(), cert.get()) != 1
        || PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        fail("cannot write the certificate");
    }
    result.certificatePem = bioText(certOut.get());
    result.privateKeyPem = bioText(keyOut.get());
    return result;
}

} // namespace quorvane::standin
