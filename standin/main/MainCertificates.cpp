/*
 * Makes, checks, converts and describes X.509 server certificates with OpenSSL, with PEM text as
 * the common form. A self-signed certificate starts from a checked host name; uploads arrive as
 * PEM, DER or PFX, are parsed into owning pointers, have their key matched against the certificate
 * and are written back as PEM. The two installers and the host name check report by return value:
 * an empty string means success, anything else is the message to show. The installers assign their
 * output only after the last check, so a refused upload leaves the caller's certificate as it was.
 * PFX parsing needs the OpenSSL providers, which are loaded once per process.
 */
#include "main/MainCertificates.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ec.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::standin {

namespace {

// These deleters let the functions below leave by an early return or an exception without
// releasing OpenSSL objects by hand.
struct BioFree {
    void operator()(BIO* b) const { BIO_free_all(b); }
};
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct Pkcs12Free {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Pkcs12Free>;
using BnPtr = std::unique_ptr<BIGNUM, BnFree>;

// Errors of a failed parse must not stay queued on this thread: the TLS code
// of the same server thread reads the queue after its own calls.
struct ClearErrorsOnExit {
    ~ClearErrorsOnExit() { ERR_clear_error(); }
};

// The BIO reads the string's bytes in place without copying them, so the string must outlive it
// and stay unchanged.
BioPtr memoryBio(const std::string& data)
{
    return BioPtr(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
}

std::string bioText(BIO* bio)
{
    char* data = nullptr;
    // The BIO keeps ownership of these bytes, so they are copied into a string before the caller's
    // BIO goes away.
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

// Every certificate of a PEM text, in order.
std::vector<X509Ptr> readPemCertificates(const std::string& pem)
{
    std::vector<X509Ptr> certificates;
    if (pem.empty())
        return certificates;
    BioPtr bio = memoryBio(pem);
    // The PEM reader skips blocks of other types, so a key between two certificates does no harm.
    // A null result ends the loop, and the certificates read up to then are returned.
    while (X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
        certificates.emplace_back(x);
    ERR_clear_error(); // the end of the input reads as an error
    return certificates;
}

X509Ptr readDerCertificate(const std::string& der)
{
    // The decoder moves p past the bytes it used, which is what the comparison with the end of the
    // input relies on.
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    X509Ptr x(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    // Trailing bytes mean this was not a DER certificate after all.
    if (x && p != reinterpret_cast<const unsigned char*>(der.data()) + der.size())
        x.reset();
    return x;
}

std::string certificatePem(X509* x)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), x);
    return bioText(bio.get());
}

std::string privateKeyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher is passed, so the key is written unencrypted even when the upload was protected by
    // a password.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    return bioText(bio.get());
}

// Hands OpenSSL the password given with the upload; never asks a terminal.
int passwordCallback(char* buffer, int size, int /*rwflag*/, void* userdata)
{
    const auto* password = static_cast<const std::string*>(userdata);
    // The returned length tells OpenSSL how many bytes count, so no terminator is copied. A
    // password larger than the buffer yields zero rather than a shortened password.
    if (!password || password->empty() || static_cast<int>(password->size()) > size)
        return 0;
    std::memcpy(buffer, password->data(), password->size());
    return static_cast<int>(password->size());
}

bool isIpLiteral(const std::string& host)
{
    // Sized for the 16 bytes of an IPv6 address, which also holds the 4 of an IPv4 one.
    unsigned char buffer[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

bool addExtension(X509* x, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate stands as both issuer and subject, which fits a self-signed one. The "hash"
    // value of the subject key identifier is computed from the subject given here, so its public
    // key must already be set.
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so the extension made here is freed whether or not adding
    // worked. The -1 appends it at the end.
    const bool ok = X509_add_ext(x, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

std::string timeText(const ASN1_TIME* time)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    ASN1_TIME_print(bio.get(), time);
    return bioText(bio.get());
}

// RFC 2253 lists the name parts in reverse order: a subject built as O, then CN, reads
// "CN=...,O=...".
std::string nameText(const X509_NAME* name)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // RFC 2253 form, but UTF-8 left as it is rather than escaped.
    X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    return bioText(bio.get());
}

// The contents of the general name `name` when it is of the kind `tag`
// ([2] a DNS name, [7] an IP address), read from its encoding: the
// name's context tag is made the universal one of the type it stands for
// (IA5String, OCTET STRING), which the library's decoder then reads.
std::optional<std::string> generalName(const GENERAL_NAME* name, int tag)
{
    // Given a null pointer, the encoder allocates the buffer itself; it is released with
    // OPENSSL_free below.
    unsigned char* encoding = nullptr;
    const int length = i2d_GENERAL_NAME(name, &encoding);
    std::optional<std::string> contents;
    // Implicit tagging replaces only the tag byte and leaves length and contents alone, so
    // changing one byte is enough. A DNS name starts with 0x82 and becomes 0x16, an IP address
    // starts with 0x87 and becomes 0x04.
    if (length > 0 && encoding[0] == (V_ASN1_CONTEXT_SPECIFIC | tag)) {
        encoding[0] = tag == GEN_DNS ? V_ASN1_IA5STRING : V_ASN1_OCTET_STRING;
        const unsigned char* at = encoding;
        ASN1_STRING* value = tag == GEN_DNS ? d2i_ASN1_IA5STRING(nullptr, &at, length)
                                            : d2i_ASN1_OCTET_STRING(nullptr, &at, length);
        if (value)
            contents.emplace(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                             std::size_t(ASN1_STRING_length(value)));
        ASN1_STRING_free(value);
    }
    OPENSSL_free(encoding);
    return contents;
}

std::string hostNameOf(X509* x)
{
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr));
    std::string ipName;
    std::string dnsName;
    if (names) {
        for (int i = 0; i < sk_GENERAL_NAME_num(names) && dnsName.empty(); ++i) {
            const GENERAL_NAME* n = sk_GENERAL_NAME_value(names, i);
            if (const auto dns = generalName(n, GEN_DNS)) {
                dnsName = *dns;
            } else if (ipName.empty()) {
                if (const auto address = generalName(n, GEN_IPADD)) {
                    char text[INET6_ADDRSTRLEN] = {};
                    // The address is raw bytes, 4 for IPv4 and 16 for IPv6. Any other length
                    // leaves the text empty, so a later address can still be taken.
                    const int family = address->size() == 4 ? AF_INET : AF_INET6;
                    if (address->size() == 4 || address->size() == 16)
                        inet_ntop(family, address->data(), text, sizeof text);
                    ipName = text;
                }
            }
        }
        GENERAL_NAMES_free(names);
    }
    if (!dnsName.empty())
        return dnsName;
    if (!ipName.empty())
        return ipName;
    X509_NAME* subject = X509_get_subject_name(x);
    const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (index < 0)
        return {};
    unsigned char* utf8 = nullptr;
    // The common name may be stored in one of several string types; this converts it to UTF-8 in a
    // new buffer that must be freed here.
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
    if (length < 0)
        return {};
    std::string cn(reinterpret_cast<const char*>(utf8), static_cast<size_t>(length));
    OPENSSL_free(utf8);
    return cn;
}

} // namespace

namespace {

// The two providers, loaded when first needed and unloaded when the process
// ends (before OpenSSL's own clean-up, which was set up before them).
class OpenSslProviders {
public:
    OpenSslProviders()
        // Loading one provider explicitly switches off the implicit default,
        // so both are named.
        : legacy_(OSSL_PROVIDER_load(nullptr, "legacy"))
        , default_(OSSL_PROVIDER_load(nullptr, "default"))
    {
        // A provider that fails to load leaves a null pointer, which the destructor skips, and its
        // errors are dropped from the queue here.
        ERR_clear_error();
    }

    ~OpenSslProviders()
    {
        if (legacy_)
            OSSL_PROVIDER_unload(legacy_);
        if (default_)
            OSSL_PROVIDER_unload(default_);
    }

    // A copy would unload the same provider handles a second time.
    OpenSslProviders(const OpenSslProviders&) = delete;
    OpenSslProviders& operator=(const OpenSslProviders&) = delete;

private:
    OSSL_PROVIDER* legacy_;
    OSSL_PROVIDER* default_;
};

} // namespace

void loadOpenSslProviders()
{
    // A function-local static is initialised once, even when several threads arrive together, so
    // repeated calls cost almost nothing.
    static const OpenSslProviders providers;
}

// Returns an empty string for a usable name. An IP literal is accepted before the DNS rules, since
// the colons of an IPv6 address would fail them.
std::string checkCertificateHostName(const std::string& hostName)
{
    if (hostName.empty())
        return "No host name was given for the certificate.";
    if (isIpLiteral(hostName))
        return {};
    if (hostName.size() > 253)
        return "The host name '" + hostName + "' is too long for a certificate.";
    // The permitted characters also keep commas and colons out of the "DNS:" text built later,
    // where OpenSSL reads a comma as the start of another entry.
    for (size_t i = 0; i < hostName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(hostName[i]);
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // A star passes only as the whole first label with something after it: "*.example.com" is
        // accepted, while "*", "*." and "a*.example.com" are not.
        const bool wildcard = c == '*' && i == 0 && hostName.size() > 2 && hostName[1] == '.';
        if (!letterOrDigit && c != '-' && c != '.' && !wildcard)
            return "The host name '" + hostName + "' contains characters that a certificate cannot carry.";
    }
    // The empty name was turned away above, so front() and back() are defined here.
    if (hostName.front() == '.' || hostName.back() == '.' || hostName.find("..") != std::string::npos)
        return "The host name '" + hostName + "' is not a valid DNS name.";
    return {};
}

// Builds a P-256 certificate valid for the given number of days and throws std::runtime_error when
// the name is refused or a checked OpenSSL step fails.
ServerCertificate makeSelfSignedCertificate(const std::string& hostName, int days)
{
    ClearErrorsOnExit clearErrors;
    const std::string problem = checkCertificateHostName(hostName);
    if (!problem.empty())
        throw std::runtime_error(problem);

    KeyPtr key(EVP_EC_gen("P-256"));
    X509Ptr x(X509_new());
    if (!key || !x)
        throw std::runtime_error("could not create a key");

    uint32_t serial = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
    // Clearing the top bit keeps the serial positive as a signed 32-bit number, and setting the
    // lowest bit keeps it from being zero: 0x80000004 becomes 5.
    serial = (serial & 0x7fffffffu) | 1u;

    X509_set_version(x.get(), X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), static_cast<long>(serial));
    // Starting a minute in the past lets a client whose clock is slightly behind accept the
    // certificate at once.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), static_cast<long>(days) * 86400L);
    X509_set_pubkey(x.get(), key.get());

    X509_NAME* name = X509_get_subject_name(x.get());
    // A common name holds at most 64 characters; longer host names live in
    // the subject alternative name only.
    const std::string cn = hostName.size() <= 64 ? hostName : hostName.substr(0, 64);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Quorvane"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    // The issuer is a copy of the subject, so it must be set after both name entries have been
    // added.
    X509_set_issuer_name(x.get(), name);

    const std::string san = (isIpLiteral(hostName) ? "IP:" : "DNS:") + hostName;
    if (!addExtension(x.get(), NID_subject_alt_name, san)
        || !addExtension(x.get(), NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(x.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment")
        || !addExtension(x.get(), NID_ext_key_usage, "serverAuth")
        || !addExtension(x.get(), NID_subject_key_identifier, "hash"))
        throw std::runtime_error("could not build the certificate extensions");

    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above. Success returns the signature's length, hence the test for zero or less.
    if (X509_sign(x.get(), key.get(), EVP_sha256()) <= 0)
        throw std::runtime_error("could not sign the certificate");

    ServerCertificate result;
    result.certificatePem = certificatePem(x.get());
    result.privateKeyPem = privateKeyPem(key.get());
    return result;
}

std::string installCertificatePem(const std::string& certfile, const std::string& keyfile,
    const std::string& chainfile, const std::string& keyPassword, ServerCertificate& out)
{
    ClearErrorsOnExit clearErrors;

    // PEM is tried first; only when it yields nothing are the same bytes read as a single DER
    // certificate.
    std::vector<X509Ptr> certificates = readPemCertificates(certfile);
    if (certificates.empty()) {
        if (X509Ptr der = readDerCertificate(certfile))
            certificates.push_back(std::move(der));
    }
    if (certificates.empty())
        return "The certificate file holds no certificate.";

    BioPtr keyBio = memoryBio(keyfile);
    // The cast only fits the callback's untyped parameter; the callback reads the password as
    // const.
    KeyPtr key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, passwordCallback,
                                       const_cast<std::string*>(&keyPassword)));
    if (!key)
        return "The private key could not be read (no PEM key, or it is encrypted with another password).";
    // The first certificate in the file must be the server's own, since the key is compared with
    // that one alone.
    if (X509_check_private_key(certificates.front().get(), key.get()) != 1)
        return "The private key does not belong to the certificate.";

    // An empty chain file is allowed and means no extra chain, whereas one with content must hold
    // at least one certificate.
    std::vector<X509Ptr> chain = readPemCertificates(chainfile);
    if (!chainfile.empty() && chain.empty())
        return "The chain file holds no certificate.";

    ServerCertificate result;
    result.certificatePem = certificatePem(certificates.front().get());
    result.privateKeyPem = privateKeyPem(key.get());
    // Further certificates from the certificate file go ahead of those from the chain file: a file
    // with S and A plus a chain file with B gives the chain A, B.
    for (size_t i = 1; i < certificates.size(); ++i)
        result.chainPem += certificatePem(certificates[i].get());
    for (const X509Ptr& c : chain)
        result.chainPem += certificatePem(c.get());
    out = std::move(result);
    return {};
}

std::string installCertificatePfx(const std::string& pfx, const std::string& password, ServerCertificate& out)
{
    ClearErrorsOnExit clearErrors;
    // Must come before the parse: older PFX files use algorithms such as RC2 that OpenSSL 3 keeps
    // in its legacy provider.
    loadOpenSslProviders();

    const auto* p = reinterpret_cast<const unsigned char*>(pfx.data());
    Pkcs12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(pfx.size())));
    if (!p12)
        return "The file is not a PFX (PKCS#12) file.";

    EVP_PKEY* rawKey = nullptr;
    X509* rawCert = nullptr;
    STACK_OF(X509)* rawCa = nullptr;
    if (PKCS12_parse(p12.get(), password.c_str(), &rawKey, &rawCert, &rawCa) != 1)
        return "The PFX file could not be opened: the password is wrong or the file is damaged.";
    // A successful parse hands over ownership of the key, the certificate and the extra
    // certificates, so they are wrapped before any check can return.
    KeyPtr key(rawKey);
    X509Ptr cert(rawCert);
    std::vector<X509Ptr> chain;
    for (int i = 0; rawCa && i < sk_X509_num(rawCa); ++i)
        chain.emplace_back(sk_X509_value(rawCa, i));
    // Frees only the stack itself; its certificates now belong to the chain vector and would be
    // freed twice if released here as well.
    sk_X509_free(rawCa);

    if (!cert)
        return "The PFX file holds no certificate.";
    if (!key)
        return "The PFX file holds no private key.";
    if (X509_check_private_key(cert.get(), key.get()) != 1)
        return "The private key in the PFX file does not belong to its certificate.";

    ServerCertificate result;
    result.certificatePem = certificatePem(cert.get());
    result.privateKeyPem = privateKeyPem(key.get());
    for (const X509Ptr& c : chain)
        result.chainPem += certificatePem(c.get());
    out = std::move(result);
    return {};
}

// Converts only the first certificate of the text and returns an empty string when there is none
// or it cannot be encoded.
std::string certificateDer(const std::string& pem)
{
    std::vector<X509Ptr> certificates = readPemCertificates(pem);
    if (certificates.empty())
        return {};
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificates.front().get(), &der);
    if (length <= 0)
        return {};
    std::string result(reinterpret_cast<const char*>(der), static_cast<size_t>(length));
    OPENSSL_free(der);
    return result;
}

veltrano::thrift::common::CertInfo describeCertificate(const std::string& pem)
{
    ClearErrorsOnExit clearErrors;
    veltrano::thrift::common::CertInfo info;
    std::vector<X509Ptr> certificates = readPemCertificates(pem);
    if (certificates.empty()) {
        // With no readable certificate only the error field is set; the other fields keep their
        // defaults.
        info.__set_error(1);
        return info;
    }
    X509* x = certificates.front().get();
    info.__set_error(0);
    // X.509 stores the version counted from zero, so a stored 2 is shown as version 3.
    info.__set_version(static_cast<int32_t>(X509_get_version(x) + 1));

    BnPtr serial(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr));
    if (serial) {
        // The wire carries 32 bits: the low ones of a longer serial.
        BN_mask_bits(serial.get(), 32);
        // After masking, the value fits 32 bits and its top bit becomes the sign: a serial of
        // 0x1FFFFFFFF is cut to 0xFFFFFFFF and sent as -1.
        info.__set_serialNumber(static_cast<int32_t>(static_cast<uint32_t>(BN_get_word(serial.get()))));
    }
    info.__set_issuerName(nameText(X509_get_issuer_name(x)));
    const char* algorithm = OBJ_nid2ln(X509_get_signature_nid(x));
    info.__set_alogoUsed(algorithm ? algorithm : "");
    info.__set_activationDate(timeText(X509_get0_notBefore(x)));
    info.__set_expireDate(timeText(X509_get0_notAfter(x)));
    info.__set_certHostName(hostNameOf(x));
    return info;
}

} // namespace quorvane::standin
