#include "pfxopening.h"
#include "derreader.h"
#include "pfxworkbudget.h"

#include <QList>
#include <QScopeGuard>

#include <cstddef>
#include <memory>
#include <vector>

#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

namespace veltrano::gui {

namespace {

struct BagsFree {
    void operator()(STACK_OF(PKCS12_SAFEBAG) * bags) const { sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free); }
};
using BagsPtr = std::unique_ptr<STACK_OF(PKCS12_SAFEBAG), BagsFree>;

struct PartAlgorithmFree {
    void operator()(X509_ALGOR* algorithm) const { X509_ALGOR_free(algorithm); }
};

// What the encoding of one part of the file (a ContentInfo) says: its type,
// and for an encrypted part the password-based encryption of its contents.
struct EncodedPart {
    int type = NID_undef;
    std::unique_ptr<X509_ALGOR, PartAlgorithmFree> algorithm;

    bool isData() const { return type == NID_pkcs7_data; }
    bool isEncrypted() const { return type == NID_pkcs7_encrypted; }
};

int nidOfIdentifier(const DerElement& identifier)
{
    const unsigned char* at = identifier.begin;
    ASN1_OBJECT* object = d2i_ASN1_OBJECT(nullptr, &at, long(identifier.size));
    const int nid = object ? OBJ_obj2nid(object) : NID_undef;
    ASN1_OBJECT_free(object);
    return nid;
}

// Reads a part from its encoding, as the library writes it:
//   ContentInfo ::= SEQUENCE { contentType, content [0] EXPLICIT ANY OPTIONAL }
//   EncryptedData ::= SEQUENCE { version, encryptedContentInfo }
//   EncryptedContentInfo ::= SEQUENCE { contentType,
//       contentEncryptionAlgorithm AlgorithmIdentifier, ... }
EncodedPart partOf(const PKCS7* safe)
{
    EncodedPart part;
    unsigned char* encoding = nullptr;
    const int length = i2d_PKCS7(safe, &encoding);
    const auto freeEncoding = qScopeGuard([encoding] { OPENSSL_free(encoding); });
    if (length <= 0)
        return part;

    DerReader whole(encoding, std::size_t(length));
    DerElement info;
    DerElement type;
    if (!whole.next(info, DerElement::Sequence))
        return part;
    DerReader fields = DerReader::within(info);
    if (!fields.next(type, DerElement::ObjectIdentifier))
        return part;
    part.type = nidOfIdentifier(type);
    if (!part.isEncrypted())
        return part;

    DerElement content;
    DerElement data;
    DerElement version;
    DerElement contentInfo;
    DerElement algorithm;
    if (!fields.next(content) || !content.is(DerElement::Context, true, 0))
        return part;
    DerReader explicitContent = DerReader::within(content);
    if (!explicitContent.next(data, DerElement::Sequence))
        return part;
    DerReader dataFields = DerReader::within(data);
    if (!dataFields.next(version, DerElement::Integer) || !dataFields.next(contentInfo, DerElement::Sequence))
        return part;
    DerReader infoFields = DerReader::within(contentInfo);
    if (!infoFields.next(type, DerElement::ObjectIdentifier) || !infoFields.next(algorithm, DerElement::Sequence))
        return part;
    const unsigned char* at = algorithm.begin;
    part.algorithm.reset(d2i_X509_ALGOR(nullptr, &at, long(algorithm.size)));
    return part;
}

// Counts the derivation of every encrypted key among `bags`, nested ones
// too, `times` over.
void chargeKeys(PfxWorkBudget& budget, const STACK_OF(PKCS12_SAFEBAG) * bags, int times)
{
    for (int i = 0; bags && i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
        const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
        switch (PKCS12_SAFEBAG_get_nid(bag)) {
        case NID_pkcs8ShroudedKeyBag: {
            const X509_ALGOR* algorithm = nullptr;
            X509_SIG_get0(PKCS12_SAFEBAG_get0_pkcs8(bag), &algorithm, nullptr);
            budget.chargeEncryption(PfxWorkBudget::Key, algorithm, times);
            break;
        }
        case NID_safeContentsBag:
            chargeKeys(budget, PKCS12_SAFEBAG_get0_safes(bag), times);
            break;
        default:
            break;
        }
    }
}

// What a PFX file holds, read with one password: the type of its first
// private key and whether it holds a certificate. Every derivation runs
// only while the budget allows it and the check is not stopped.
struct Contents {
    PfxWorkBudget& budget;
    const std::atomic<bool>& stop;
    int keyType = NID_undef;
    bool hasCertificate = false;
    bool stopped = false;

    // May the next derivation run?
    bool mayDerive()
    {
        stopped = stopped || stop.load();
        return !stopped && !budget.refused();
    }

    // False when a part does not decrypt or parse with `pass`, the budget
    // refuses what an encrypted part holds, or the check is stopped.
    // `parts` holds what the encoding of each part says, `plainBags` the
    // bags of each unencrypted part, unpacked once.
    bool read(const STACK_OF(PKCS7) * safes, const std::vector<EncodedPart>& parts, const std::vector<BagsPtr>& plainBags,
              const char* pass)
    {
        const int length = pass ? int(qstrlen(pass)) : 0;
        for (int i = 0; i < sk_PKCS7_num(safes); ++i) {
            PKCS7* safe = sk_PKCS7_value(safes, i);
            if (parts[size_t(i)].isData()) {
                if (!plainBags[size_t(i)] || !readBags(plainBags[size_t(i)].get(), pass, length))
                    return false;
            } else if (parts[size_t(i)].isEncrypted()) {
                if (!mayDerive())
                    return false;
                const BagsPtr bags(PKCS12_unpack_p7encdata(safe, pass, length));
                if (!bags)
                    return false;
                // What it holds is counted before any of it is derived.
                chargeKeys(budget, bags.get(), 1);
                if (!readBags(bags.get(), pass, length))
                    return false;
            }
        }
        return true;
    }

    bool readBags(const STACK_OF(PKCS12_SAFEBAG) * bags, const char* pass, int length)
    {
        for (int i = 0; i < sk_PKCS12_SAFEBAG_num(bags); ++i) {
            const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, i);
            switch (PKCS12_SAFEBAG_get_nid(bag)) {
            case NID_keyBag:
                if (!noteKey(PKCS12_SAFEBAG_get0_p8inf(bag)))
                    return false;
                break;
            case NID_pkcs8ShroudedKeyBag: {
                if (!mayDerive())
                    return false;
                PKCS8_PRIV_KEY_INFO* info = PKCS12_decrypt_skey(bag, pass, length);
                const bool ok = noteKey(info);
                PKCS8_PRIV_KEY_INFO_free(info);
                if (!ok)
                    return false;
                break;
            }
            case NID_certBag:
                if (!hasCertificate && PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate) {
                    X509* certificate = PKCS12_SAFEBAG_get1_cert(bag);
                    hasCertificate = certificate != nullptr;
                    X509_free(certificate);
                }
                break;
            case NID_safeContentsBag:
                if (!readBags(PKCS12_SAFEBAG_get0_safes(bag), pass, length))
                    return false;
                break;
            default:
                break;
            }
        }
        return true;
    }

    // The first key is decoded for its type; the others only had to
    // decrypt (decoding one costs more than half a millisecond, and a file
    // holds thousands).
    bool noteKey(const PKCS8_PRIV_KEY_INFO* info)
    {
        if (!info)
            return false;
        if (keyType != NID_undef)
            return true;
        EVP_PKEY* key = EVP_PKCS82PKEY(info);
        if (!key)
            return false;
        keyType = EVP_PKEY_base_id(key);
        EVP_PKEY_free(key);
        return true;
    }
};

QString unreadable(bool macChecked)
{
    if (macChecked)
        return PfxOpening::tr("The password is right, but the file could not be read: it may be damaged or protected "
                              "with a cipher this console cannot use. Go back and select another file.");
    return PfxOpening::tr("The file has no integrity check (MAC), and the password does not decrypt its contents: "
                          "the password is wrong, or the file is damaged or protected with a cipher this console "
                          "cannot use.");
}

QString stopped()
{
    return PfxOpening::tr("The check was stopped.");
}

} // namespace

QString PfxOpening::whyNotOpened(const QByteArray& bytes, const QByteArray& password, const std::atomic<bool>& stop)
{
    // What the library leaves in this thread's queue of errors goes with
    // the check.
    const auto clearErrors = qScopeGuard([] { ERR_clear_error(); });

    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* parsed = d2i_PKCS12(nullptr, &data, long(bytes.size()));
    if (!parsed)
        return tr("The file is not a PFX (PKCS#12) file. Go back and select another file.");
    const auto freeParsed = qScopeGuard([parsed] { PKCS12_free(parsed); });

    // An empty password is tried both as no password and as an empty one,
    // as the tools that write such files differ. With a MAC the password is
    // right when the MAC matches (checked once); without one, when it
    // decrypts what the file encrypts.
    QList<const char*> candidates;
    if (password.isEmpty())
        candidates = {nullptr, ""};
    else
        candidates = {password.constData()};

    const bool macPresent = PKCS12_mac_present(parsed) == 1;
    STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(parsed);
    const auto freeSafes = qScopeGuard([safes] { sk_PKCS7_pop_free(safes, PKCS7_free); });
    std::vector<EncodedPart> parts;
    std::vector<BagsPtr> plainBags;
    for (int i = 0; safes && i < sk_PKCS7_num(safes); ++i) {
        PKCS7* safe = sk_PKCS7_value(safes, i);
        parts.push_back(partOf(safe));
        plainBags.emplace_back(parts.back().isData() ? PKCS12_unpack_p7data(safe) : nullptr);
    }

    // Every derivation the file states is counted before the first runs:
    // the MAC once for each password tried, each encrypted part and each
    // encrypted key outside them once for each password the contents are
    // read with.
    PfxWorkBudget budget;
    const int contentPasswords = macPresent ? 1 : candidates.size();
    if (macPresent) {
        const X509_ALGOR* digest = nullptr;
        const ASN1_INTEGER* rounds = nullptr;
        PKCS12_get0_mac(nullptr, &digest, nullptr, &rounds, parsed);
        budget.chargeMac(digest, rounds, candidates.size());
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].isEncrypted())
            budget.chargeEncryption(PfxWorkBudget::Certificates, parts[i].algorithm.get(), contentPasswords);
        else
            chargeKeys(budget, plainBags[i].get(), contentPasswords);
    }
    if (budget.refused())
        return budget.refusal();
    budget.startRunning();

    if (macPresent) {
        const char* matching = nullptr;
        bool matched = false;
        for (const char* candidate : qAsConst(candidates)) {
            if (stop.load())
                return stopped();
            if (PKCS12_verify_mac(parsed, candidate, candidate ? int(qstrlen(candidate)) : 0) == 1) {
                matching = candidate;
                matched = true;
                break;
            }
        }
        if (!matched)
            return tr("Wrong password!");
        candidates = {matching};
    }
    if (!safes)
        return unreadable(macPresent);

    for (const char* candidate : qAsConst(candidates)) {
        Contents contents{budget, stop};
        const bool read = contents.read(safes, parts, plainBags, candidate);
        if (contents.stopped)
            return stopped();
        if (budget.refused())
            return budget.refusal();
        if (!read)
            continue;
        if (contents.keyType == NID_undef)
            return tr("The file holds no private key, only certificates: the server's certificate needs its key. "
                      "Export the certificate with its private key and select that file.");
        if (contents.keyType != EVP_PKEY_RSA && contents.keyType != EVP_PKEY_EC && contents.keyType != EVP_PKEY_DSA) {
            const char* name = OBJ_nid2sn(contents.keyType);
            return tr("The file's private key is of type %1, which cannot be used for this server's certificate (an "
                      "RSA or elliptic-curve key can). Go back and select another file.")
                .arg(name ? QString::fromLatin1(name) : QString::number(contents.keyType));
        }
        if (!contents.hasCertificate)
            return tr("The file holds a private key but no certificate for it. Go back and select another file.");
        return QString();
    }
    return unreadable(macPresent);
}

} // namespace veltrano::gui
