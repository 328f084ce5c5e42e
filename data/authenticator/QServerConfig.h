/*
 * Holds the server's two-factor configuration as a value object with getters and setters, handed
 * around through a shared pointer. A config normally comes from fromThrift, is edited through the
 * setters and goes back through toThrift. The availability flags travel beside the values and tell
 * the user interface what the server knows; they take no part in comparison or sending. Since the
 * pointer is shared, an edit is seen by each holder, so take a copy of the object first if the old
 * state is still needed.
 */
#pragma once

// The two-factor settings of the server, with its NPS (RADIUS) settings.

#include "QDataKit.h"
#include "SecretText.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace veltrano::thrift::rdauthenticator {
// Declared only, so that files including this header do not need the generated Thrift header; the
// two conversions are therefore defined in the .cpp file.
class ServerConfig;
} // namespace veltrano::thrift::rdauthenticator

namespace veltrano::data::rdauthenticator {

class QServerConfig;
using QServerConfigPtr = QSharedPointer<QServerConfig>;

class QServerConfig {
    QV_FIELD(bool, enabled, setEnabled);
    QV_FIELD(bool, enableRDGateway, setEnableRDGateway);
    QV_FIELD(bool, enableLogon, setEnableLogon);
    QV_FIELD(bool, enableRDWebClientConnection, setEnableRDWebClientConnection);
    QV_FIELD(bool, forced2FA, setForced2FA);
    // Seconds.
    QV_FIELD(qint32, authenticatorTimeout, setAuthenticatorTimeout);
    QV_FIELD(bool, autoRegistration, setAutoRegistration);
    QV_FIELD(bool, customApp, setCustomApp);
    QV_FIELD(QString, customAppPath, setCustomAppPath);
    // Seconds a registration QR code stays valid.
    QV_FIELD(qint32, qrCodeTimeout, setQrCodeTimeout);
    // Holds 0 when the server did not send it; relaxedMFATimeAvailable tells that case from a real
    // 0.
    QV_FIELD(qint32, relaxedMFATime, setRelaxedMFATime);
    // Seconds since 1970; a new object holds the time of its construction.
    QV_FIELD(qint64, lastUpdated, setLastUpdated);
    QV_FIELD(bool, npsEnabled, setNpsEnabled);
    // Unsigned here but sent as a signed 16-bit number; the conversions cast it both ways, so the
    // whole range up to 65535 survives.
    QV_FIELD(quint16, npsPort, setNpsPort);
    QV_FIELD(QString, npsServer, setNpsServer);
    // The RADIUS shared secret.
    QV_SECRET_FIELD(npsSecret, setNpsSecret);
    // Only 16 bits wide, unlike the other timeouts, so a larger number is cut on the way in: 65536
    // would become 0.
    QV_FIELD(quint16, npsTimeout, setNpsTimeout);
    QV_FIELD(bool, npsEnableRDGateway, setNpsEnableRDGateway);
    QV_FIELD(bool, npsEnableLogon, setNpsEnableLogon);
    QV_FIELD(bool, npsEnableRDWebClientConnection, setNpsEnableRDWebClientConnection);
    QV_FIELD(qint32, npsRelaxedMFATime, setNpsRelaxedMFATime);
    // Which settings the connected server knows; never sent.
    QV_FIELD(bool, npsAvailable, setNpsAvailable);
    // Set by fromThrift when the record carried relaxedMFATime. It is no constructor argument,
    // hence the initial value here.
    QV_FIELD(bool, relaxedMFATimeAvailable, setRelaxedMFATimeAvailable) = false;
    // Set by fromThrift in the same way for enableRDWebClientConnection, whose own default is true
    // and so says nothing about the server.
    QV_FIELD(bool, enableRDWebClientConnectionAvailable, setEnableRDWebClientConnectionAvailable) = false;

public:
    // With a default for each argument, create() without arguments gives a usable config. Explicit
    // keeps a lone bool from turning into one. Many neighbours share a type, so a swapped pair
    // still compiles; note that npsAvailable stands after the user groups and not beside
    // npsEnabled.
    explicit QServerConfig(bool enabled = false, bool enableRDGateway = true, bool enableLogon = false,
                           bool enableRDWebClientConnection = true, bool forced2FA = false,
                           qint32 authenticatorTimeout = 300, bool autoRegistration = false,
                           quint8 defaultTokenGenerationSize = 4, bool customApp = false,
                           QString customAppPath = QString(), qint32 qrCodeTimeout = 1200,
                           qint32 relaxedMFATime = 0, bool npsEnabled = false, quint16 npsPort = 1812,
                           QString npsServer = QString(), QString npsSecret = QString(),
                           quint16 npsTimeout = 60, QStringList npsUserGroups = QStringList(),
                           bool npsAvailable = false, bool npsEnableRDGateway = true,
                           bool npsEnableLogon = true, bool npsEnableRDWebClientConnection = true,
                           qint32 npsRelaxedMFATime = 0);
    virtual ~QServerConfig() = default;
    QServerConfig(const QServerConfig&) = default;
    QServerConfig& operator=(const QServerConfig&) = default;

    // Returns int although a byte is stored, so that the number is not taken for a character when
    // it is formatted.
    int defaultTokenGenerationSize() const { return m_defaultTokenGenerationSize; }
    void setDefaultTokenGenerationSize(quint8 size) { m_defaultTokenGenerationSize = size; }

    const QStringList& npsUserGroups() const { return m_npsUserGroups; }
    // Lets a caller edit the list in place. A non-const object picks this overload even for
    // reading; the reference lasts as long as the object.
    QStringList& npsUserGroups() { return m_npsUserGroups; }
    void setNpsUserGroups(QStringList groups) { m_npsUserGroups = std::move(groups); }

    // Every field but the three Available flags, lastUpdated included;
    // npsUserGroups in any order.
    bool operator==(const QServerConfig& other) const;
    bool operator!=(const QServerConfig& other) const { return !(*this == other); }

    static QServerConfigPtr fromThrift(const ::veltrano::thrift::rdauthenticator::ServerConfig& record);
    // Every field is sent, the optional ones too, whatever the Available
    // flags say.
    static ::veltrano::thrift::rdauthenticator::ServerConfig toThrift(const QServerConfigPtr& config);

private:
    // Written out by hand because getter and setter use different types. It has no initial value
    // of its own; the constructor sets it.
    quint8 m_defaultTokenGenerationSize;
    QStringList m_npsUserGroups;
};

} // namespace veltrano::data::rdauthenticator
