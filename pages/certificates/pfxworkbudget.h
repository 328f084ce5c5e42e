#pragma once

// What opening a PFX (PKCS#12) file with a password costs, counted from what
// the file states before any key is derived from the password.
//
// Each part a password protects (the integrity check, each encrypted set of
// certificates, each encrypted private key, nested ones too) derives its key
// in rounds whose number and kind the file chooses: up to 2^31 - 1 rounds of
// PBKDF2, the PKCS#12 or PKCS#5 schemes, or scrypt with parameters that ask
// for minutes each, and thousands of parts fit the largest file taken. The
// budget sums every derivation of the file against one limit, and refuses a
// derivation it cannot count: one of a kind outside a short list, or one
// whose count of rounds passes what any ordinary tool writes.
//
// Work is counted in rounds of PBKDF2 with HMAC-SHA-256 (two compressions of
// SHA-256, about a fifth of a microsecond): a round of SHA-1 or SHA-256 for
// every block of key it derives counts 1, of SHA-384 or SHA-512 2, a step of
// scrypt (N x r x p) 2, and each derivation 64 beside its rounds for setting
// up its cipher and decrypting. Ordinary files ask for a few thousand to two
// million; the limit is about one second of one processor.

#include <QCoreApplication>
#include <QString>

#include <openssl/types.h>

namespace veltrano::gui {

class PfxWorkBudget
{
    Q_DECLARE_TR_FUNCTIONS(PfxWorkBudget)

public:
    // What a derivation protects.
    enum Part { Mac, Certificates, Key };

    // The most rounds a file may state for one derivation: ordinary tools
    // write 2 048 to 600 000.
    static constexpr qint64 kMostRounds = qint64(1) << 20;
    // The most work of all derivations of one file together.
    static constexpr qint64 kMostWork = qint64(1) << 22;
    // What one derivation costs beside its rounds.
    static constexpr qint64 kDerivationOverhead = 64;

    // Counts `times` derivations of the integrity check: its digest and its
    // count of rounds as the file states them (no count: one round).
    void chargeMac(const X509_ALGOR* digest, const ASN1_INTEGER* rounds, int times);
    // Counts `times` derivations of the password-based encryption
    // `algorithm` of one part.
    void chargeEncryption(Part part, const X509_ALGOR* algorithm, int times);

    // From now on the derivations counted before have begun to run: a
    // refusal no longer says that none was run.
    void startRunning() { m_running = true; }

    // Whether a derivation counted so far is refused, or all of them pass
    // the limit; then nothing more may be derived.
    bool refused() const;
    // Why, for the administrator: the derivation not run and its kind, the
    // count past the cap, or the work in all and what it is made of.
    QString refusal() const;

    qint64 work() const { return m_work; }

private:
    void add(Part part, qint64 cost, int times);
    // Counts a derivation of the PKCS#12 or PKCS#5 version 1 scheme, which
    // runs `chains` chains of its rounds.
    void chargePbe(Part part, const X509_ALGOR* algorithm, int chains, int times);
    void refuseKind(Part part, const QString& kind);
    void refuseRounds(Part part, qint64 rounds);
    static QString partName(Part part);

    qint64 m_work = 0;
    qint64 m_partWork[3] = {0, 0, 0};
    int m_partCount[3] = {0, 0, 0};
    bool m_running = false;
    bool m_runningWhenOver = false;

    // The first derivation refused for its kind or its count.
    bool m_unknownKind = false;
    bool m_tooManyRounds = false;
    Part m_refusedPart = Mac;
    QString m_refusedKind;
    qint64 m_refusedRounds = 0;
};

} // namespace veltrano::gui
