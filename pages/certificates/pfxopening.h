#pragma once

// Whether the bytes of a PFX (PKCS#12) file open with a password as a file
// the server's certificate can come from: its integrity check (MAC) matches,
// or without one what it encrypts decrypts; it holds a private key of a type
// the certificate can have, and a certificate.
//
// Nothing is derived from the password before the work of every derivation
// the file states has been counted against one budget (PfxWorkBudget); what
// an encrypted part holds is counted once it is decrypted, before its own
// keys are derived. The check takes no widget and may run on any thread; it
// stops before its next derivation once `stop` is set.

#include <QCoreApplication>
#include <QByteArray>
#include <QString>

#include <atomic>

namespace veltrano::gui {

class PfxOpening
{
    Q_DECLARE_TR_FUNCTIONS(PfxOpening)

public:
    // Why the bytes do not open as a usable PFX file with the password
    // (its UTF-8 bytes), for the administrator; empty when they do. A
    // stopped check gives a reason nobody is shown.
    static QString whyNotOpened(const QByteArray& bytes, const QByteArray& password, const std::atomic<bool>& stop);
};

} // namespace veltrano::gui
