#pragma once

// PFX files that ask for much key derivation while staying within every
// other limit, built with the library from a real certificate and key:
// many encrypted keys, in the open, in a bag of bags or inside an encrypted
// part; keys derived with scrypt; keys derived with a pseudo-random function
// or a derivation the console does not run; parameters in the forms a
// decoder takes beside DER. A key's encryption is made over, from an
// encoding written here, after the key was encrypted with one round, so a
// file of thousands of keys at a million rounds costs nothing to make (its
// keys no longer decrypt, which a refused file never gets to); its integrity
// check (MAC) is computed last, over what the file holds, and matches.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include "derreader.h"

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

// How an element's length is written: as DER writes it, in more octets
// than needed (four, the first of them zeros), or indefinite (its contents
// ended by end-of-contents octets).
enum class Length { Der, Padded, Indefinite };

// An element of `identifier` holding `contents`.
inline QByteArray element(unsigned char identifier, const QByteArray& contents, Length form = Length::Der)
{
    switch (form) {
    case Length::Der:
        break;
    case Length::Padded:
        return char(identifier) + QByteArray::fromHex("84") + QByteArray(1, '\0')
               + QByteArray(1, char((contents.size() >> 16) & 0xff)) + QByteArray(1, char((contents.size() >> 8) & 0xff))
               + QByteArray(1, char(contents.size() & 0xff)) + contents;
    case Length::Indefinite:
        return char(identifier) + QByteArray(1, char(0x80)) + contents + QByteArray(2, '\0');
    }
    return char(identifier) + derLength(contents.size()) + contents;
}

inline QByteArray sequence(const QByteArray& contents, Length form = Length::Der)
{
    return element(0x30, contents, form);
}

inline QByteArray integer(qint64 value)
{
    ASN1_INTEGER* number = ASN1_INTEGER_new();
    unsigned char* out = nullptr;
    const int length = number && ASN1_INTEGER_set_int64(number, value) == 1 ? i2d_ASN1_INTEGER(number, &out) : 0;
    const QByteArray der = length > 0 ? QByteArray(reinterpret_cast<const char*>(out), length) : QByteArray();
    OPENSSL_free(out);
    ASN1_INTEGER_free(number);
    return der;
}

inline QByteArray objectOf(const ASN1_OBJECT* object)
{
    unsigned char* out = nullptr;
    const int length = object ? i2d_ASN1_OBJECT(object, &out) : 0;
    const QByteArray der = length > 0 ? QByteArray(reinterpret_cast<const char*>(out), length) : QByteArray();
    OPENSSL_free(out);
    return der;
}

inline QByteArray object(int nid)
{
    return objectOf(OBJ_nid2obj(nid));
}

inline QByteArray object(const char* oid)
{
    ASN1_OBJECT* made = OBJ_txt2obj(oid, 1);
    const QByteArray der = objectOf(made);
    ASN1_OBJECT_free(made);
    return der;
}

inline QByteArray octets(int count)
{
    return element(0x04, QByteArray(count, '\x5a'));
}

// PBKDF2 with PBKDF2-params { salt, iterationCount, prf } (the prf left
// out for HMAC-SHA-1, its default), the parameters' and the prf's lengths
// written in `form`.
inline QByteArray pbkdf2(qint64 rounds, int prfNid = NID_hmacWithSHA256, Length form = Length::Der)
{
    const QByteArray prf =
        prfNid == NID_hmacWithSHA1 ? QByteArray() : sequence(object(prfNid) + element(0x05, {}), form);
    return sequence(object(NID_id_pbkdf2) + sequence(octets(8) + integer(rounds) + prf, form));
}

// scrypt with scrypt-params { salt, costParameter, blockSize,
// parallelizationParameter }.
inline QByteArray scrypt(qint64 n, qint64 r, qint64 p, Length form = Length::Der)
{
    return sequence(object(NID_id_scrypt) + sequence(octets(16) + integer(n) + integer(r) + integer(p), form));
}

// PBKDF2 with `params` as the whole encoding of its parameters.
inline QByteArray pbkdf2With(const QByteArray& params)
{
    return sequence(object(NID_id_pbkdf2) + params);
}

// The AlgorithmIdentifier of PBES2 with the key derivation `derivation`
// (an AlgorithmIdentifier) and AES-256-CBC.
inline QByteArray pbes2(const QByteArray& derivation)
{
    return sequence(object(NID_pbes2) + sequence(derivation + sequence(object(NID_aes_256_cbc) + octets(16))));
}

// Makes `algorithm` the AlgorithmIdentifier `der`.
inline bool setAlgorithm(X509_ALGOR* algorithm, const QByteArray& der)
{
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    X509_ALGOR* made = d2i_X509_ALGOR(nullptr, &data, long(der.size()));
    const bool ok = made && X509_ALGOR_copy(algorithm, made) == 1;
    X509_ALGOR_free(made);
    return ok;
}

inline bool setPbkdf2Rounds(X509_ALGOR* algorithm, qint64 rounds)
{
    return setAlgorithm(algorithm, pbes2(pbkdf2(rounds)));
}

inline bool setPrf(X509_ALGOR* algorithm, int prfNid)
{
    return setAlgorithm(algorithm, pbes2(pbkdf2(1, prfNid)));
}

inline bool setKeyDerivation(X509_ALGOR* algorithm, const char* oid)
{
    return setAlgorithm(algorithm, pbes2(sequence(object(oid))));
}

inline bool setScrypt(X509_ALGOR* algorithm, qint64 n, qint64 r, qint64 p)
{
    return setAlgorithm(algorithm, pbes2(scrypt(n, r, p)));
}

// The type of `part`, a part of a PFX file (a ContentInfo), read from its
// encoding.
inline int partType(const PKCS7* part)
{
    using veltrano::gui::DerElement;
    using veltrano::gui::DerReader;
    unsigned char* encoding = nullptr;
    const int length = i2d_PKCS7(part, &encoding);
    DerReader top(encoding, length > 0 ? std::size_t(length) : 0);
    DerElement info, type;
    int nid = NID_undef;
    if (top.next(info, DerElement::Sequence) && DerReader::within(info).next(type, DerElement::ObjectIdentifier)) {
        const unsigned char* at = type.begin;
        ASN1_OBJECT* object = d2i_ASN1_OBJECT(nullptr, &at, long(type.size));
        nid = object ? OBJ_obj2nid(object) : NID_undef;
        ASN1_OBJECT_free(object);
    }
    OPENSSL_free(encoding);
    return nid;
}

// `part`, an encrypted part of a PFX file (a ContentInfo of EncryptedData),
// made again from its encoding with the AlgorithmIdentifier `der` for the
// encryption of its contents; null when it is no such part.
inline PKCS7* withContentsAlgorithm(const PKCS7* part, const QByteArray& der)
{
    using veltrano::gui::DerElement;
    using veltrano::gui::DerReader;
    unsigned char* encoding = nullptr;
    const int length = i2d_PKCS7(part, &encoding);
    if (length <= 0)
        return nullptr;
    const QByteArray bytes(reinterpret_cast<const char*>(encoding), length);
    OPENSSL_free(encoding);
    const auto whole = [](const DerElement& e) { return QByteArray(reinterpret_cast<const char*>(e.begin), int(e.size)); };

    DerReader top(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    DerElement info, type, content, data, version, contentInfo, contentType, algorithm;
    if (!top.next(info, DerElement::Sequence))
        return nullptr;
    DerReader fields = DerReader::within(info);
    if (!fields.next(type, DerElement::ObjectIdentifier) || !fields.next(content))
        return nullptr;
    DerReader explicitContent = DerReader::within(content);
    if (!explicitContent.next(data, DerElement::Sequence))
        return nullptr;
    DerReader dataFields = DerReader::within(data);
    if (!dataFields.next(version, DerElement::Integer) || !dataFields.next(contentInfo, DerElement::Sequence))
        return nullptr;
    DerReader infoFields = DerReader::within(contentInfo);
    if (!infoFields.next(contentType, DerElement::ObjectIdentifier) || !infoFields.next(algorithm, DerElement::Sequence))
        return nullptr;
    // What follows the algorithm: the encrypted contents.
    const unsigned char* rest = algorithm.begin + algorithm.size;
    const QByteArray encrypted(reinterpret_cast<const char*>(rest),
                               int(contentInfo.contents + contentInfo.contentsSize - rest));

    const QByteArray made = sequence(
        whole(type) + element(0xa0, sequence(whole(version) + sequence(whole(contentType) + der + encrypted))));
    const auto* at = reinterpret_cast<const unsigned char*>(made.constData());
    return d2i_PKCS7(nullptr, &at, long(made.size()));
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
// encrypted with PBES2 (AES-256-CBC, 2 048 rounds), its encryption then
// made over as the AlgorithmIdentifier `partAlgorithm` when one is given;
// an integrity check of HMAC-SHA-256 in 2 048 rounds.
inline QByteArray pfxOf(X509* certificate, const std::vector<PKCS12_SAFEBAG*>& keys, bool encryptPart = false,
                        const QByteArray& partAlgorithm = QByteArray())
{
    STACK_OF(PKCS7)* safes = sk_PKCS7_new_null();
    STACK_OF(PKCS12_SAFEBAG)* open = sk_PKCS12_SAFEBAG_new_null();
    sk_PKCS12_SAFEBAG_push(open, PKCS12_SAFEBAG_create_cert(certificate));
    STACK_OF(PKCS12_SAFEBAG)* hidden = encryptPart ? sk_PKCS12_SAFEBAG_new_null() : open;
    for (PKCS12_SAFEBAG* key : keys)
        sk_PKCS12_SAFEBAG_push(hidden, key);
    sk_PKCS7_push(safes, PKCS12_pack_p7data(open));
    if (encryptPart) {
        PKCS7* part = PKCS12_pack_p7encdata(NID_aes_256_cbc, kPassword, int(sizeof kPassword) - 1, nullptr, 0, 2048,
                                            hidden);
        if (part && !partAlgorithm.isEmpty()) {
            PKCS7* made = withContentsAlgorithm(part, partAlgorithm);
            PKCS7_free(part);
            part = made;
        }
        sk_PKCS7_push(safes, part);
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
