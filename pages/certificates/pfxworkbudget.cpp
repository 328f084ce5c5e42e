#include "pfxworkbudget.h"

#include <QStringList>

#include <limits>
#include <memory>

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

namespace veltrano::gui {

namespace {

// Work past any limit, with room to add more of it without overflow.
constexpr qint64 kUncountable = std::numeric_limits<qint64>::max() / 4;

qint64 product(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &result) || result > kUncountable)
        return kUncountable;
    return result;
}

qint64 sum(qint64 a, qint64 b)
{
    return a + b > kUncountable ? kUncountable : a + b;
}

// A count of rounds as the file states it: one when left out, or below one
// (the library then runs one round or refuses the count); past any cap when
// it does not fit 64 bits.
qint64 roundsOf(const ASN1_INTEGER* value)
{
    if (!value)
        return 1;
    int64_t result = 0;
    if (ASN1_INTEGER_get_int64(&result, value) != 1)
        return kUncountable;
    return result < 1 ? 1 : qint64(result);
}

// A scrypt parameter; past any limit when it does not fit 64 bits.
qint64 scryptValue(const ASN1_INTEGER* value)
{
    uint64_t result = 0;
    if (!value || ASN1_INTEGER_get_uint64(&result, value) != 1 || result > uint64_t(kUncountable))
        return kUncountable;
    return qint64(result);
}

struct ParamsFree {
    void operator()(PBEPARAM* params) const { PBEPARAM_free(params); }
    void operator()(PBE2PARAM* params) const { PBE2PARAM_free(params); }
    void operator()(PBKDF2PARAM* params) const { PBKDF2PARAM_free(params); }
    void operator()(SCRYPT_PARAMS* params) const { SCRYPT_PARAMS_free(params); }
};
template <typename Params>
using ParamsPtr = std::unique_ptr<Params, ParamsFree>;

// The parameters of `algorithm` read as `Params` the way the library reads
// them before it derives; null when they are no such SEQUENCE (the library
// then refuses them unrun).
template <typename Params>
ParamsPtr<Params> unpacked(const X509_ALGOR* algorithm, const ASN1_ITEM* item)
{
    if (!algorithm)
        return nullptr;
    int type = V_ASN1_UNDEF;
    const void* value = nullptr;
    X509_ALGOR_get0(nullptr, &type, &value, algorithm);
    if (type != V_ASN1_SEQUENCE || !value)
        return nullptr;
    ASN1_TYPE* parameter = ASN1_TYPE_new();
    if (!parameter || ASN1_TYPE_set1(parameter, V_ASN1_SEQUENCE, value) != 1) {
        ASN1_TYPE_free(parameter);
        return nullptr;
    }
    auto* params = static_cast<Params*>(ASN1_TYPE_unpack_sequence(item, parameter));
    ASN1_TYPE_free(parameter);
    return ParamsPtr<Params>(params);
}

int nidOf(const X509_ALGOR* algorithm)
{
    const ASN1_OBJECT* object = nullptr;
    if (algorithm)
        X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    return object ? OBJ_obj2nid(object) : NID_undef;
}

// An algorithm's name for the administrator: its name when the library
// knows it, else its number, cut short.
QString nameOf(const X509_ALGOR* algorithm)
{
    const ASN1_OBJECT* object = nullptr;
    if (algorithm)
        X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    char text[64] = {};
    const int length = object ? OBJ_obj2txt(text, int(sizeof text), object, 0) : 0;
    if (length <= 0)
        return PfxWorkBudget::tr("an unreadable algorithm");
    QString name = QString::fromLatin1(text, qMin(length, int(sizeof text) - 1));
    if (length >= int(sizeof text))
        name += QChar(0x2026);
    return name;
}

// What one round of a digest (or of its HMAC) costs for each block of key,
// and the bytes of a block; a weight of 0 for a digest not run.
struct Digest {
    int weight = 0;
    int blockBytes = 0;
};

Digest digestOf(int nid)
{
    switch (nid) {
    case NID_sha1:
    case NID_hmacWithSHA1:
        return {1, 20};
    case NID_sha224:
    case NID_hmacWithSHA224:
        return {1, 28};
    case NID_sha256:
    case NID_hmacWithSHA256:
        return {1, 32};
    case NID_sha384:
    case NID_hmacWithSHA384:
        return {2, 48};
    case NID_sha512_224:
    case NID_hmacWithSHA512_224:
        return {2, 28};
    case NID_sha512_256:
    case NID_hmacWithSHA512_256:
        return {2, 32};
    case NID_sha512:
    case NID_hmacWithSHA512:
        return {2, 64};
    default:
        return {};
    }
}

} // namespace

void PfxWorkBudget::add(Part part, qint64 cost, int times)
{
    const qint64 work = product(sum(cost, kDerivationOverhead), times);
    m_work = sum(m_work, work);
    m_partWork[part] = sum(m_partWork[part], work);
    ++m_partCount[part];
    if (m_work > kMostWork && !m_runningWhenOver)
        m_runningWhenOver = m_running;
}

void PfxWorkBudget::refuseKind(Part part, const QString& kind)
{
    if (m_unknownKind)
        return;
    m_unknownKind = true;
    m_refusedPart = part;
    m_refusedKind = kind;
}

void PfxWorkBudget::refuseRounds(Part part, qint64 rounds)
{
    if (m_tooManyRounds)
        return;
    m_tooManyRounds = true;
    if (!m_unknownKind)
        m_refusedPart = part;
    m_refusedRounds = rounds;
}

void PfxWorkBudget::chargeMac(const X509_ALGOR* digest, const ASN1_INTEGER* rounds, int times)
{
    // The integrity check derives one block of key with the PKCS#12
    // scheme over its digest.
    const Digest kind = digestOf(nidOf(digest));
    if (kind.weight == 0) {
        refuseKind(Mac, nameOf(digest));
        return;
    }
    const qint64 count = roundsOf(rounds);
    if (count > kMostRounds)
        refuseRounds(Mac, count);
    add(Mac, product(count, kind.weight), times);
}

void PfxWorkBudget::chargeEncryption(Part part, const X509_ALGOR* algorithm, int times)
{
    switch (nidOf(algorithm)) {
    case NID_pbe_WithSHA1And128BitRC4:
    case NID_pbe_WithSHA1And40BitRC4:
    case NID_pbe_WithSHA1And3_Key_TripleDES_CBC:
    case NID_pbe_WithSHA1And2_Key_TripleDES_CBC:
    case NID_pbe_WithSHA1And128BitRC2_CBC:
    case NID_pbe_WithSHA1And40BitRC2_CBC: {
        // The PKCS#12 scheme over SHA-1: a key of up to two blocks and an
        // initialisation vector of one, each derived on its own.
        const auto params = unpacked<PBEPARAM>(algorithm, ASN1_ITEM_rptr(PBEPARAM));
        const qint64 count = params ? roundsOf(params->iter) : 0;
        if (count > kMostRounds)
            refuseRounds(part, count);
        add(part, product(count, 3), times);
        return;
    }
    case NID_pbeWithMD5AndDES_CBC:
    case NID_pbeWithMD5AndRC2_CBC:
    case NID_pbeWithSHA1AndDES_CBC:
    case NID_pbeWithSHA1AndRC2_CBC: {
        // PKCS#5 version 1: one chain of digests gives key and vector.
        const auto params = unpacked<PBEPARAM>(algorithm, ASN1_ITEM_rptr(PBEPARAM));
        const qint64 count = params ? roundsOf(params->iter) : 0;
        if (count > kMostRounds)
            refuseRounds(part, count);
        add(part, count, times);
        return;
    }
    case NID_pbes2:
        break;
    default:
        refuseKind(part, nameOf(algorithm));
        return;
    }

    const auto scheme = unpacked<PBE2PARAM>(algorithm, ASN1_ITEM_rptr(PBE2PARAM));
    if (!scheme) {
        add(part, 0, times);
        return;
    }
    switch (nidOf(scheme->keyfunc)) {
    case NID_id_pbkdf2: {
        const auto derivation = unpacked<PBKDF2PARAM>(scheme->keyfunc, ASN1_ITEM_rptr(PBKDF2PARAM));
        if (!derivation) {
            add(part, 0, times);
            return;
        }
        // Without a pseudo-random function named, HMAC-SHA-1.
        const Digest prf = derivation->prf ? digestOf(nidOf(derivation->prf)) : digestOf(NID_hmacWithSHA1);
        if (prf.weight == 0) {
            refuseKind(part, tr("PBKDF2 with %1").arg(nameOf(derivation->prf)));
            return;
        }
        // The key is as long as the cipher's (the longest any cipher has
        // when the library does not know it; it then derives nothing).
        const EVP_CIPHER* cipher = EVP_get_cipherbynid(nidOf(scheme->encryption));
        const int keyBytes = cipher ? EVP_CIPHER_get_key_length(cipher) : EVP_MAX_KEY_LENGTH;
        const int blocks = qMax(1, (keyBytes + prf.blockBytes - 1) / prf.blockBytes);
        const qint64 count = roundsOf(derivation->iter);
        if (count > kMostRounds)
            refuseRounds(part, count);
        add(part, product(product(count, blocks), prf.weight), times);
        return;
    }
    case NID_id_scrypt: {
        const auto derivation = unpacked<SCRYPT_PARAMS>(scheme->keyfunc, ASN1_ITEM_rptr(SCRYPT_PARAMS));
        if (!derivation) {
            add(part, 0, times);
            return;
        }
        const qint64 steps = product(product(scryptValue(derivation->costParameter), scryptValue(derivation->blockSize)),
                                     scryptValue(derivation->parallelizationParameter));
        add(part, product(steps, 2), times);
        return;
    }
    default:
        refuseKind(part, tr("PBES2 with %1").arg(nameOf(scheme->keyfunc)));
        return;
    }
}

bool PfxWorkBudget::refused() const
{
    return m_unknownKind || m_tooManyRounds || m_work > kMostWork;
}

QString PfxWorkBudget::partName(Part part)
{
    switch (part) {
    case Mac:
        return tr("its integrity check (MAC)");
    case Certificates:
        return tr("its encrypted certificates");
    case Key:
        break;
    }
    return tr("its encrypted private key");
}

QString PfxWorkBudget::refusal() const
{
    if (m_unknownKind)
        return tr("The file derives the key of %1 with %2, which this console does not run (it runs PBKDF2 with "
                  "HMAC-SHA-1 or SHA-2, scrypt, and the PKCS#5 and PKCS#12 password schemes). Go back and select "
                  "another file.")
            .arg(partName(m_refusedPart), m_refusedKind);
    if (m_tooManyRounds)
        return tr("The file asks for %1 rounds to derive the key of %2, more than the %3 of any ordinary tool: so "
                  "many would hold the console for a long time, and none was run. Go back and select another file.")
            .arg(m_refusedRounds)
            .arg(partName(m_refusedPart))
            .arg(kMostRounds);
    if (m_work <= kMostWork)
        return QString();

    QStringList parts;
    if (m_partCount[Mac] > 0)
        parts << tr("its integrity check (MAC): %1").arg(m_partWork[Mac]);
    if (m_partCount[Certificates] == 1)
        parts << tr("its encrypted certificates: %1").arg(m_partWork[Certificates]);
    else if (m_partCount[Certificates] > 1)
        parts << tr("its %1 encrypted sets of certificates: %2")
                     .arg(m_partCount[Certificates])
                     .arg(m_partWork[Certificates]);
    if (m_partCount[Key] == 1)
        parts << tr("its encrypted private key: %1").arg(m_partWork[Key]);
    else if (m_partCount[Key] > 1)
        parts << tr("its %1 encrypted private keys: %2").arg(m_partCount[Key]).arg(m_partWork[Key]);
    const QString what = parts.join(QStringLiteral("; "));
    if (m_runningWhenOver)
        return tr("The file asks for %1 rounds of key derivation in all (%2), more than the %3 this console runs for "
                  "one file: so many would hold the console for a long time, and the check stopped before the keys "
                  "its encrypted parts hold. Go back and select another file.")
            .arg(m_work)
            .arg(what)
            .arg(kMostWork);
    return tr("The file asks for %1 rounds of key derivation in all (%2), more than the %3 this console runs for one "
              "file: so many would hold the console for a long time, and none was run. Go back and select another "
              "file.")
        .arg(m_work)
        .arg(what)
        .arg(kMostWork);
}

} // namespace veltrano::gui
