/*
 * Stores one certificate fingerprint per key in the console's user settings and hands back only
 * values of the right form. The std::string lookup goes through the QString one, so both apply the
 * same check, and an empty result means that nothing is trusted for the key.
 */
#include "SettingsTrustedFingerprintStore.h"

#include "ConsoleSettings.h"

#include <memory>

namespace veltrano::kmqquorvane {

const char* const SettingsTrustedFingerprintStore::kGroup = "trustedCertificates";

namespace {

// A fingerprint as the socket factory writes it: 64 lower-case hex characters.
bool isFingerprint(const QString& text)
{
    // Also refuses the empty text that a missing entry yields.
    if (text.size() != 64)
        return false;
    for (QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

} // namespace

QString SettingsTrustedFingerprintStore::fingerprint(const QString& key) const
{
    if (key.isEmpty())
        return QString();
    std::unique_ptr<QSettings> settings(createConsoleSettings(QSettings::UserScope));
    settings->beginGroup(QLatin1String(kGroup));
    // Tidied before the check, so a value with capitals or surrounding spaces still counts.
    const QString value = settings->value(key).toString().trimmed().toLower();
    settings->endGroup();
    // Anything else in the file (edited by hand, damaged) trusts nothing.
    return isFingerprint(value) ? value : QString();
}

std::string SettingsTrustedFingerprintStore::trustedFingerprint(const std::string& key) const
{
    return fingerprint(QString::fromUtf8(key.c_str())).toStdString();
}

void SettingsTrustedFingerprintStore::trust(const QString& key, const QString& fingerprint)
{
    std::unique_ptr<QSettings> settings(createConsoleSettings(QSettings::UserScope));
    settings->beginGroup(QLatin1String(kGroup));
    settings->setValue(key, fingerprint.toLower());
    settings->endGroup();
    settings->sync();
}

} // namespace veltrano::kmqquorvane
