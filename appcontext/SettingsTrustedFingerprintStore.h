#pragma once

#include "TrustedFingerprintStore.h"

#include <QString>

namespace veltrano::kmqquorvane {

// The administrator's trusted server certificates, kept in the console's
// settings: group "trustedCertificates", key host lower-cased ":" port,
// value the SHA-256 fingerprint. Read afresh on every question, so a trust
// given a moment ago counts at once.
class SettingsTrustedFingerprintStore : public apache::thrift::transport::TrustedFingerprintStore {
public:
    static const char* const kGroup;

    std::string trustedFingerprint(const std::string& key) const override;

    QString fingerprint(const QString& key) const;
    void trust(const QString& key, const QString& fingerprint);
};

} // namespace veltrano::kmqquorvane
