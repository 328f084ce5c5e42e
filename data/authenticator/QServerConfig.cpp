/*
 * Translates the two-factor settings between the wire record and the shared object that the rest
 * of the program edits. Reading starts from an object full of defaults and overwrites what the
 * record carries, noting for some optional settings whether they came at all. Writing sends the
 * complete set back, so a value that was not received goes out as its default. Small unsigned
 * numbers cross the wire as signed ones of the same width, and the casts in the two directions
 * undo each other. Comparison works on the held values and leaves the notes about availability
 * out.
 */
#include "authenticator/QServerConfig.h"

#include "authenticator_types.h"

#include <QDateTime>

namespace veltrano::data::rdauthenticator {

namespace wire = ::veltrano::thrift::rdauthenticator;

// lastUpdated has no parameter and takes the current time. The availability flags of
// relaxedMFATime and enableRDWebClientConnection have none either and start as false from their
// declarations. Members are initialised in the order the class declares them, not in parameter
// order, which is why the list below differs from the signature.
QServerConfig::QServerConfig(bool enabled, bool enableRDGateway, bool enableLogon, bool enableRDWebClientConnection,
                             bool forced2FA, qint32 authenticatorTimeout, bool autoRegistration,
                             quint8 defaultTokenGenerationSize, bool customApp, QString customAppPath,
                             qint32 qrCodeTimeout, qint32 relaxedMFATime, bool npsEnabled, quint16 npsPort,
                             QString npsServer, QString npsSecret, quint16 npsTimeout, QStringList npsUserGroups,
                             bool npsAvailable, bool npsEnableRDGateway, bool npsEnableLogon,
                             bool npsEnableRDWebClientConnection, qint32 npsRelaxedMFATime)
    : m_enabled(enabled)
    , m_enableRDGateway(enableRDGateway)
    , m_enableLogon(enableLogon)
    , m_enableRDWebClientConnection(enableRDWebClientConnection)
    , m_forced2FA(forced2FA)
    , m_authenticatorTimeout(authenticatorTimeout)
    , m_autoRegistration(autoRegistration)
    , m_customApp(customApp)
    , m_customAppPath(std::move(customAppPath))
    , m_qrCodeTimeout(qrCodeTimeout)
    , m_relaxedMFATime(relaxedMFATime)
    , m_lastUpdated(QDateTime::currentSecsSinceEpoch())
    , m_npsEnabled(npsEnabled)
    , m_npsPort(npsPort)
    , m_npsServer(std::move(npsServer))
    , m_npsSecret(std::move(npsSecret))
    , m_npsTimeout(npsTimeout)
    , m_npsEnableRDGateway(npsEnableRDGateway)
    , m_npsEnableLogon(npsEnableLogon)
    , m_npsEnableRDWebClientConnection(npsEnableRDWebClientConnection)
    , m_npsRelaxedMFATime(npsRelaxedMFATime)
    , m_npsAvailable(npsAvailable)
    , m_defaultTokenGenerationSize(defaultTokenGenerationSize)
    , m_npsUserGroups(std::move(npsUserGroups))
{
}

// Because lastUpdated counts, two objects built from the same arguments in different seconds are
// unequal. To find out whether a user changed something, compare with a copy of the loaded object,
// not with a newly built one.
bool QServerConfig::operator==(const QServerConfig& o) const
{
    return m_enabled == o.m_enabled && m_enableRDGateway == o.m_enableRDGateway
        && m_enableLogon == o.m_enableLogon && m_enableRDWebClientConnection == o.m_enableRDWebClientConnection
        && m_forced2FA == o.m_forced2FA && m_authenticatorTimeout == o.m_authenticatorTimeout
        && m_autoRegistration == o.m_autoRegistration
        && m_defaultTokenGenerationSize == o.m_defaultTokenGenerationSize && m_customApp == o.m_customApp
        && m_customAppPath == o.m_customAppPath && m_qrCodeTimeout == o.m_qrCodeTimeout
        && m_relaxedMFATime == o.m_relaxedMFATime && m_lastUpdated == o.m_lastUpdated
        && m_npsEnabled == o.m_npsEnabled && m_npsPort == o.m_npsPort && m_npsServer == o.m_npsServer
        && m_npsSecret == o.m_npsSecret && m_npsTimeout == o.m_npsTimeout
        && equalAsPermutation(m_npsUserGroups, o.m_npsUserGroups)
        && m_npsEnableRDGateway == o.m_npsEnableRDGateway && m_npsEnableLogon == o.m_npsEnableLogon
        && m_npsEnableRDWebClientConnection == o.m_npsEnableRDWebClientConnection
        && m_npsRelaxedMFATime == o.m_npsRelaxedMFATime;
}

QServerConfigPtr QServerConfig::fromThrift(const wire::ServerConfig& r)
{
    // The defaults of the constructor are the fallback for each optional field below: without
    // npsPort in the record the port stays 1812, and without npsTimeout the timeout stays 60.
    auto c = QServerConfigPtr::create();
    c->m_enabled = r.enabled;
    c->m_enableRDGateway = r.enableRDGateway;
    c->m_enableLogon = r.enableLogon;
    c->m_forced2FA = r.forced2FA;
    // Replaces the construction time that create() has just put there with the time from the
    // record.
    c->m_lastUpdated = r.lastUpdated;
    c->m_authenticatorTimeout = r.authenticatorTimeout;
    c->m_autoRegistration = r.autoRegistration;
    // The wire holds a signed byte. The cast brings back sizes above 127: -56 is read as 200.
    c->m_defaultTokenGenerationSize = static_cast<quint8>(r.defaultTokenGenerationSize);
    c->m_customApp = r.customApp;
    c->m_customAppPath = fromWireText(r.customAppPath);
    c->m_qrCodeTimeout = r.qrCodeTimeout;

    // Presence is kept apart from the value, since a relaxedMFATime of 0 that was sent would
    // otherwise look the same as one that was not.
    c->m_relaxedMFATimeAvailable = r.__isset.relaxedMFATime;
    if (r.__isset.relaxedMFATime)
        c->m_relaxedMFATime = r.relaxedMFATime;

    // The first of the NPS settings tells whether the server knows them at
    // all; each of them that came is kept on its own, and one that did not
    // come keeps its default (they are all sent back).
    c->m_npsAvailable = r.__isset.npsEnabled;
    if (r.__isset.npsEnabled)
        c->m_npsEnabled = r.npsEnabled;
    // The port is a signed 16-bit number on the wire, so 50000 arrives as -15536 and the cast
    // turns it back.
    if (r.__isset.npsPort)
        c->m_npsPort = static_cast<quint16>(r.npsPort);
    if (r.__isset.npsServer)
        c->m_npsServer = fromWireText(r.npsServer);
    if (r.__isset.npsSecret)
        c->m_npsSecret = fromWireText(r.npsSecret);
    if (r.__isset.npsTimeout)
        c->m_npsTimeout = static_cast<quint16>(r.npsTimeout);
    if (r.__isset.npsUserGroups)
        c->m_npsUserGroups = toQStringList(r.npsUserGroups);
    if (r.__isset.npsEnableRDGateway)
        c->m_npsEnableRDGateway = r.npsEnableRDGateway;
    if (r.__isset.npsEnableLogon)
        c->m_npsEnableLogon = r.npsEnableLogon;
    if (r.__isset.npsRelaxedMFATime)
        c->m_npsRelaxedMFATime = r.npsRelaxedMFATime;
    if (r.__isset.npsEnableRDWebClientConnection)
        c->m_npsEnableRDWebClientConnection = r.npsEnableRDWebClientConnection;

    // Same scheme as for relaxedMFATime; when the field is absent the value stays true, the
    // constructor's default.
    c->m_enableRDWebClientConnectionAvailable = r.__isset.enableRDWebClientConnection;
    if (r.__isset.enableRDWebClientConnection)
        c->m_enableRDWebClientConnection = r.enableRDWebClientConnection;
    return c;
}

// The pointer must not be null, as it is dereferenced at once. The object itself is left
// unchanged.
wire::ServerConfig QServerConfig::toThrift(const QServerConfigPtr& c)
{
    wire::ServerConfig r;
    r.__set_enabled(c->m_enabled);
    r.__set_enableRDGateway(c->m_enableRDGateway);
    r.__set_enableLogon(c->m_enableLogon);
    r.__set_forced2FA(c->m_forced2FA);
    // The held time is sent as it is and not renewed here; a caller that wants a new time has to
    // set it before the call.
    r.__set_lastUpdated(c->m_lastUpdated);
    r.__set_authenticatorTimeout(c->m_authenticatorTimeout);
    r.__set_autoRegistration(c->m_autoRegistration);
    r.__set_defaultTokenGenerationSize(static_cast<int8_t>(c->m_defaultTokenGenerationSize));
    r.__set_customApp(c->m_customApp);
    r.__set_customAppPath(toWireText(c->m_customAppPath));
    r.__set_qrCodeTimeout(c->m_qrCodeTimeout);
    // A config read from a record without this field sends the default 0 here.
    r.__set_relaxedMFATime(c->m_relaxedMFATime);
    r.__set_npsEnabled(c->m_npsEnabled);
    // Keeps the low 16 bits: 1812 passes unchanged, 50000 becomes -15536, and fromThrift reverses
    // it.
    r.__set_npsPort(static_cast<int16_t>(c->m_npsPort));
    r.__set_npsServer(toWireText(c->m_npsServer));
    // The secret is assigned directly instead of through a __set_ method, so the presence flag
    // that such a method would raise must be raised by hand on the next line. Without it the
    // optional field would be left out when the record is written.
    r.npsSecret = secretToWire(c->m_npsSecret.text());
    r.__isset.npsSecret = true;
    r.__set_npsTimeout(static_cast<int16_t>(c->m_npsTimeout));
    r.__set_npsUserGroups(toStdStringVector(c->m_npsUserGroups));
    r.__set_npsEnableRDGateway(c->m_npsEnableRDGateway);
    r.__set_npsEnableLogon(c->m_npsEnableLogon);
    r.__set_npsRelaxedMFATime(c->m_npsRelaxedMFATime);
    r.__set_enableRDWebClientConnection(c->m_enableRDWebClientConnection);
    r.__set_npsEnableRDWebClientConnection(c->m_npsEnableRDWebClientConnection);
    return r;
}

} // namespace veltrano::data::rdauthenticator
