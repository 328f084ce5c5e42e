#include "pfxworkbudget.h"
#include "derreader.h"

#include <QStringList>

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>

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

// Whether the library reads the parameters of `algorithm` as `Params` the
// way it reads them before it derives; when not, it refuses them unrun.
// What it reads is not looked into: the fields of its structures are its
// own, and the values are read from the encoding.
template <typename Params>
bool libraryReads(const X509_ALGOR* algorithm, const ASN1_ITEM* item)
{
    if (!algorithm)
        return false;
    int type = V_ASN1_UNDEF;
    const void* value = nullptr;
    X509_ALGOR_get0(nullptr, &type, &value, algorithm);
    if (type != V_ASN1_SEQUENCE || !value)
        return false;
    ASN1_TYPE* parameter = ASN1_TYPE_new();
    if (!parameter || ASN1_TYPE_set1(parameter, V_ASN1_SEQUENCE, value) != 1) {
        ASN1_TYPE_free(parameter);
        return false;
    }
    const std::unique_ptr<Params, ParamsFree> params(static_cast<Params*>(ASN1_TYPE_unpack_sequence(item, parameter)));
    ASN1_TYPE_free(parameter);
    return params != nullptr;
}

// The fields of the parameters of `algorithm`, a SEQUENCE whose whole
// encoding the algorithm keeps as the file has it.
bool parameterFields(const X509_ALGOR* algorithm, DerReader& fields)
{
    int type = V_ASN1_UNDEF;
    const void* value = nullptr;
    X509_ALGOR_get0(nullptr, &type, &value, algorithm);
    if (type != V_ASN1_SEQUENCE || !value)
        return false;
    const auto* encoding = static_cast<const ASN1_STRING*>(value);
    const int length = ASN1_STRING_length(encoding);
    if (length <= 0)
        return false;
    DerReader whole(ASN1_STRING_get0_data(encoding), std::size_t(length));
    DerElement sequence;
    if (!whole.next(sequence, DerElement::Sequence))
        return false;
    fields = DerReader::within(sequence);
    return true;
}

struct IntegerFree {
    void operator()(ASN1_INTEGER* value) const { ASN1_INTEGER_free(value); }
};
using IntegerPtr = std::unique_ptr<ASN1_INTEGER, IntegerFree>;
struct AlgorithmFree {
    void operator()(X509_ALGOR* algorithm) const { X509_ALGOR_free(algorithm); }
};
using AlgorithmPtr = std::unique_ptr<X509_ALGOR, AlgorithmFree>;

// The INTEGER `element`, decoded by the library; null when it is none.
IntegerPtr integerOf(const DerElement& element)
{
    if (!element.isUniversal(DerElement::Integer) || element.size > std::size_t(std::numeric_limits<long>::max()))
        return nullptr;
    const unsigned char* at = element.begin;
    return IntegerPtr(d2i_ASN1_INTEGER(nullptr, &at, long(element.size)));
}

// The AlgorithmIdentifier `element`, decoded by the library; null when it
// is none.
AlgorithmPtr algorithmOf(const DerElement& element)
{
    if (!element.isUniversal(DerElement::Sequence) || element.size > std::size_t(std::numeric_limits<long>::max()))
        return nullptr;
    const unsigned char* at = element.begin;
    return AlgorithmPtr(d2i_X509_ALGOR(nullptr, &at, long(element.size)));
}

// The next field of `fields` as an INTEGER; null when it is none.
IntegerPtr nextInteger(DerReader& fields)
{
    DerElement element;
    return fields.next(element) ? integerOf(element) : nullptr;
}

// The count of rounds of PBEParameter { salt, iterationCount }; null when
// it cannot be read.
IntegerPtr pbeRounds(const X509_ALGOR* algorithm)
{
    DerReader fields(nullptr, 0);
    DerElement salt;
    if (!parameterFields(algorithm, fields) || !fields.next(salt))
        return nullptr;
    return nextInteger(fields);
}

// PBES2-params { keyDerivationFunc, encryptionScheme }.
struct Pbes2 {
    AlgorithmPtr derivation;
    AlgorithmPtr encryption;
};
std::optional<Pbes2> pbes2Of(const X509_ALGOR* algorithm)
{
    DerReader fields(nullptr, 0);
    DerElement derivation;
    DerElement encryption;
    if (!parameterFields(algorithm, fields) || !fields.next(derivation) || !fields.next(encryption))
        return std::nullopt;
    Pbes2 scheme{algorithmOf(derivation), algorithmOf(encryption)};
    if (!scheme.derivation || !scheme.encryption)
        return std::nullopt;
    return scheme;
}

// PBKDF2-params { salt, iterationCount, keyLength OPTIONAL, prf DEFAULT
// hmacWithSHA1 }: a null `prf` when it is left out.
struct Pbkdf2 {
    IntegerPtr rounds;
    AlgorithmPtr prf;
};
std::optional<Pbkdf2> pbkdf2Of(const X509_ALGOR* algorithm)
{
    DerReader fields(nullptr, 0);
    DerElement salt;
    if (!parameterFields(algorithm, fields) || !fields.next(salt))
        return std::nullopt;
    Pbkdf2 params{nextInteger(fields), nullptr};
    if (!params.rounds)
        return std::nullopt;
    DerElement element;
    bool more = fields.next(element);
    if (more && element.isUniversal(DerElement::Integer))
        more = fields.next(element); // the key length
    if (fields.failed())
        return std::nullopt;
    if (more) {
        params.prf = algorithmOf(element);
        if (!params.prf)
            return std::nullopt;
    }
    return params;
}

// scrypt-params { salt, costParameter, blockSize, parallelizationParameter,
// keyLength OPTIONAL }.
struct Scrypt {
    IntegerPtr cost;
    IntegerPtr blockSize;
    IntegerPtr parallelization;
};
std::optional<Scrypt> scryptOf(const X509_ALGOR* algorithm)
{
    DerReader fields(nullptr, 0);
    DerElement salt;
    if (!parameterFields(algorithm, fields) || !fields.next(salt))
        return std::nullopt;
    Scrypt params;
    params.cost = nextInteger(fields);
    params.blockSize = nextInteger(fields);
    params.parallelization = nextInteger(fields);
    if (!params.cost || !params.blockSize || !params.parallelization)
        return std::nullopt;
    return params;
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

// A derivation whose parameters the library reads and this console cannot
// (an encoding no tool writes): it is not run.
QString unreadableKind(const QString& kind)
{
    return PfxWorkBudget::tr("%1 (its parameters unreadable)").arg(kind);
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

void PfxWorkBudget::chargePbe(Part part, const X509_ALGOR* algorithm, int chains, int times)
{
    qint64 count = 0;
    if (libraryReads<PBEPARAM>(algorithm, ASN1_ITEM_rptr(PBEPARAM))) {
        const IntegerPtr rounds = pbeRounds(algorithm);
        if (!rounds) {
            refuseKind(part, unreadableKind(nameOf(algorithm)));
            return;
        }
        count = roundsOf(rounds.get());
    }
    if (count > kMostRounds)
        refuseRounds(part, count);
    add(part, product(count, chains), times);
}

void PfxWorkBudget::chargeEncryption(Part part, const X509_ALGOR* algorithm, int times)
{
    // Parameters the library does not read are refused by it unrun; those
    // it reads and this console cannot are refused here, named.
    switch (nidOf(algorithm)) {
    case NID_pbe_WithSHA1And128BitRC4:
    case NID_pbe_WithSHA1And40BitRC4:
    case NID_pbe_WithSHA1And3_Key_TripleDES_CBC:
    case NID_pbe_WithSHA1And2_Key_TripleDES_CBC:
    case NID_pbe_WithSHA1And128BitRC2_CBC:
    case NID_pbe_WithSHA1And40BitRC2_CBC:
        // The PKCS#12 scheme over SHA-1: a key of up to two blocks and an
        // initialisation vector of one, each derived on its own.
        chargePbe(part, algorithm, 3, times);
        return;
    case NID_pbeWithMD5AndDES_CBC:
    case NID_pbeWithMD5AndRC2_CBC:
    case NID_pbeWithSHA1AndDES_CBC:
    case NID_pbeWithSHA1AndRC2_CBC:
        // PKCS#5 version 1: one chain of digests gives key and vector.
        chargePbe(part, algorithm, 1, times);
        return;
    case NID_pbes2:
        break;
    default:
        refuseKind(part, nameOf(algorithm));
        return;
    }

    if (!libraryReads<PBE2PARAM>(algorithm, ASN1_ITEM_rptr(PBE2PARAM))) {
        add(part, 0, times);
        return;
    }
    const auto scheme = pbes2Of(algorithm);
    if (!scheme) {
        refuseKind(part, unreadableKind(nameOf(algorithm)));
        return;
    }
    const X509_ALGOR* keyDerivation = scheme->derivation.get();
    switch (nidOf(keyDerivation)) {
    case NID_id_pbkdf2: {
        if (!libraryReads<PBKDF2PARAM>(keyDerivation, ASN1_ITEM_rptr(PBKDF2PARAM))) {
            add(part, 0, times);
            return;
        }
        const auto derivation = pbkdf2Of(keyDerivation);
        if (!derivation) {
            refuseKind(part, unreadableKind(nameOf(keyDerivation)));
            return;
        }
        // Without a pseudo-random function named, HMAC-SHA-1.
        const X509_ALGOR* prfAlgorithm = derivation->prf.get();
        const Digest prf = prfAlgorithm ? digestOf(nidOf(prfAlgorithm)) : digestOf(NID_hmacWithSHA1);
        if (prf.weight == 0) {
            refuseKind(part, tr("PBKDF2 with %1").arg(nameOf(prfAlgorithm)));
            return;
        }
        // The key is as long as the cipher's (the longest any cipher has
        // when the library does not know it; it then derives nothing).
        const EVP_CIPHER* cipher = EVP_get_cipherbynid(nidOf(scheme->encryption.get()));
        const int keyBytes = cipher ? EVP_CIPHER_get_key_length(cipher) : EVP_MAX_KEY_LENGTH;
        const int blocks = qMax(1, (keyBytes + prf.blockBytes - 1) / prf.blockBytes);
        const qint64 count = roundsOf(derivation->rounds.get());
        if (count > kMostRounds)
            refuseRounds(part, count);
        add(part, product(product(count, blocks), prf.weight), times);
        return;
    }
    case NID_id_scrypt: {
        if (!libraryReads<SCRYPT_PARAMS>(keyDerivation, ASN1_ITEM_rptr(SCRYPT_PARAMS))) {
            add(part, 0, times);
            return;
        }
        const auto derivation = scryptOf(keyDerivation);
        if (!derivation) {
            refuseKind(part, unreadableKind(nameOf(keyDerivation)));
            return;
        }
        const qint64 steps = product(product(scryptValue(derivation->cost.get()), scryptValue(derivation->blockSize.get())),
                                     scryptValue(derivation->parallelization.get()));
        add(part, product(steps, 2), times);
        return;
    }
    default:
        refuseKind(part, tr("PBES2 with %1").arg(nameOf(keyDerivation)));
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
