#pragma once

// PFX files that ask for much key derivation while staying within every
// other limit, built with the library from a real certificate and key:
// many encrypted keys, in the open, in a bag of bags or inside an encrypted
// part; keys derived with scrypt; keys derived with a pseudo-random function
// or a derivation the console does not run. A count of rounds is written
// into a key's parameters after the key was encrypted with one round, so a
// file of thousands of keys at a million rounds costs nothing to make (its
// keys no longer decrypt, which a refused file never gets to); its integrity
// check (MAC) is computed last, over what the file holds, and matches.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace hostilepfx {

inline const char kPassword[] = "secret";

inline X509* readCertificate(const QString& path)
{
    BIO* in = BIO_new_file(path.toLocal8Bit().constData(), "r");
    X509* certificate = in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(in);
    return certificate;
}

inline EVP_PKEY* readKey(const QString& path)
{
    BIO* in = BIO_new_file(path.toLocal8Bit().constData(), "r");
    EVP_PKEY* key = in ? PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(in);
    return key;
}

// The encryption of a key bag, to be changed in place.
inline X509_ALGOR* algorithmOf(PKCS12_SAFEBAG* bag)
{
    X509_ALGOR* algorithm = nullptr;
    X509_SIG_getm(const_cast<X509_SIG*>(PKCS12_SAFEBAG_get0_pkcs8(bag)), &algorithm, nullptr);
    return algorithm;
}

// `key` encrypted with PBES2: AES-256-CBC, its key derived by PBKDF2 with
// HMAC-SHA-256 in `rounds` rounds.
inline PKCS12_SAFEBAG* encryptedKey(EVP_PKEY* key, int rounds)
{
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    PKCS12_SAFEBAG* bag = PKCS12_SAFEBAG_create_pkcs8_encrypt(NID_aes_256_cbc, kPassword, int(sizeof kPassword) - 1,
                                                             nullptr, 0, rounds, info);
    PKCS8_PRIV_KEY_INFO_free(info);
    return bag;
}

// `key` encrypted with PBES2: AES-256-CBC, its key derived by scrypt.
inline PKCS12_SAFEBAG* scryptKey(EVP_PKEY* key, uint64_t n, uint64_t r, uint64_t p)
{
    X509_ALGOR* scheme = PKCS5_pbe2_set_scrypt(EVP_aes_256_cbc(), nullptr, 0, nullptr, n, r, p);
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    X509_SIG* encrypted = scheme ? PKCS8_set0_pbe(kPassword, int(sizeof kPassword) - 1, info, scheme) : nullptr;
    if (!encrypted)
        X509_ALGOR_free(scheme);
    PKCS8_PRIV_KEY_INFO_free(info);
    return encrypted ? PKCS12_SAFEBAG_create0_pkcs8(encrypted) : nullptr;
}

// Changes the PBES2 parameters of `algorithm`: `change` gets its scheme and
// returns whether it changed it.
inline bool changePbes2(X509_ALGOR* algorithm, const std::function<bool(PBE2PARAM*)>& change)
{
    auto* scheme =
        static_cast<PBE2PARAM*>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBE2PARAM), algorithm->parameter));
    const bool ok = scheme && change(scheme)
                    && ASN1_TYPE_pack_sequence(ASN1_ITEM_rptr(PBE2PARAM), scheme, &algorithm->parameter);
    PBE2PARAM_free(scheme);
    return ok;
}

inline bool setPbkdf2Rounds(X509_ALGOR* algorithm, qint64 rounds)
{
    return changePbes2(algorithm, [rounds](PBE2PARAM* scheme) {
        auto* derivation = static_cast<PBKDF2PARAM*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), scheme->keyfunc->parameter));
        const bool ok = derivation && ASN1_INTEGER_set_int64(derivation->iter, rounds) == 1
                        && ASN1_TYPE_pack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), derivation,
                                                   &scheme->keyfunc->parameter);
        PBKDF2PARAM_free(derivation);
        return ok;
    });
}

inline bool setPrf(X509_ALGOR* algorithm, int prfNid)
{
    return changePbes2(algorithm, [prfNid](PBE2PARAM* scheme) {
        auto* derivation = static_cast<PBKDF2PARAM*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), scheme->keyfunc->parameter));
        if (!derivation)
            return false;
        if (!derivation->prf)
            derivation->prf = X509_ALGOR_new();
        const bool ok = derivation->prf
                        && X509_ALGOR_set0(derivation->prf, OBJ_nid2obj(prfNid), V_ASN1_NULL, nullptr) == 1
                        && ASN1_TYPE_pack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), derivation,
                                                   &scheme->keyfunc->parameter);
        PBKDF2PARAM_free(derivation);
        return ok;
    });
}

inline bool setKeyDerivation(X509_ALGOR* algorithm, const char* oid)
{
    return changePbes2(algorithm, [oid](PBE2PARAM* scheme) {
        ASN1_OBJECT* object = OBJ_txt2obj(oid, 1);
        return object && X509_ALGOR_set0(scheme->keyfunc, object, V_ASN1_UNDEF, nullptr) == 1;
    });
}

inline bool setScryptParallelism(X509_ALGOR* algorithm, uint64_t p)
{
    return changePbes2(algorithm, [p](PBE2PARAM* scheme) {
        auto* derivation = static_cast<SCRYPT_PARAMS*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(SCRYPT_PARAMS), scheme->keyfunc->parameter));
        const bool ok = derivation && ASN1_INTEGER_set_uint64(derivation->parallelizationParameter, p) == 1
                        && ASN1_TYPE_pack_sequence(ASN1_ITEM_rptr(SCRYPT_PARAMS), derivation,
                                                   &scheme->keyfunc->parameter);
        SCRYPT_PARAMS_free(derivation);
        return ok;
    });
}

// The DER length octets of `length`.
inline QByteArray derLength(int length)
{
    if (length < 0x80)
        return QByteArray(1, char(length));
    QByteArray octets;
    for (int rest = length; rest > 0; rest >>= 8)
        octets.prepend(char(rest & 0xff));
    return QByteArray(1, char(0x80 | octets.size())) + octets;
}

// A bag of bags (safeContentsBag) holding `bags` (taken).
inline PKCS12_SAFEBAG* bagOfBags(STACK_OF(PKCS12_SAFEBAG) * bags)
{
    unsigned char* inner = nullptr;
    const int innerLength = ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(bags), &inner,
                                          ASN1_ITEM_rptr(PKCS12_SAFEBAGS));
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    if (innerLength <= 0)
        return nullptr;
    const QByteArray contents(reinterpret_cast<const char*>(inner), innerLength);
    OPENSSL_free(inner);
    // bagId safeContentsBag (1.2.840.113549.1.12.10.1.6), bagValue [0].
    const QByteArray body = QByteArray::fromHex("060b2a864886f70d010c0a0106") + char(0xa0)
                            + derLength(contents.size()) + contents;
    const QByteArray der = char(0x30) + derLength(body.size()) + body;
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    return d2i_PKCS12_SAFEBAG(nullptr, &data, long(der.size()));
}

// A PFX file with the password kPassword: the certificate and `keys`
// (taken) in one unencrypted part, or with `encryptPart` the keys in a part
// encrypted with PBES2 (AES-256-CBC, 2 048 rounds); an integrity check of
// HMAC-SHA-256 in 2 048 rounds.
inline QByteArray pfxOf(X509* certificate, const std::vector<PKCS12_SAFEBAG*>& keys, bool encryptPart = false)
{
    STACK_OF(PKCS7)* safes = sk_PKCS7_new_null();
    STACK_OF(PKCS12_SAFEBAG)* open = sk_PKCS12_SAFEBAG_new_null();
    sk_PKCS12_SAFEBAG_push(open, PKCS12_SAFEBAG_create_cert(certificate));
    STACK_OF(PKCS12_SAFEBAG)* hidden = encryptPart ? sk_PKCS12_SAFEBAG_new_null() : open;
    for (PKCS12_SAFEBAG* key : keys)
        sk_PKCS12_SAFEBAG_push(hidden, key);
    sk_PKCS7_push(safes, PKCS12_pack_p7data(open));
    if (encryptPart) {
        sk_PKCS7_push(safes, PKCS12_pack_p7encdata(NID_aes_256_cbc, kPassword, int(sizeof kPassword) - 1, nullptr,
                                                   0, 2048, hidden));
        sk_PKCS12_SAFEBAG_pop_free(hidden, PKCS12_SAFEBAG_free);
    }
    sk_PKCS12_SAFEBAG_pop_free(open, PKCS12_SAFEBAG_free);
    PKCS12* pfx = PKCS12_add_safes(safes, 0);
    sk_PKCS7_pop_free(safes, PKCS7_free);
    QByteArray result;
    if (pfx && PKCS12_set_mac(pfx, kPassword, int(sizeof kPassword) - 1, nullptr, 0, 2048, EVP_sha256()) == 1) {
        unsigned char* out = nullptr;
        const int length = i2d_PKCS12(pfx, &out);
        if (length > 0)
            result = QByteArray(reinterpret_cast<const char*>(out), length);
        OPENSSL_free(out);
    }
    PKCS12_free(pfx);
    return result;
}

} // namespace hostilepfx
