// Connecting, the version check, the logon and the logged-in state.

#include "AppContextQuorvaneAdmin.h"

#include "KmqQuorvaneBinaryProtocol.h"
#include "KmqQuorvaneHttpClient.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "KmqQuorvaneTransportLimits.h"
#include "MainWindowInterface.h"
#include "SessionFailure.h"

#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDWebAccessAdminService.h"
#include "QuorvaneAuthenticatorAdminService.h"
#include "RDSecurityAdminService.h"
#include "RDWebClientAdminService.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>
#include <QtDebug>

#include <thrift/protocol/TMultiplexedProtocol.h>

#include <openssl/crypto.h>

#include <memory>

using apache::thrift::TException;
using apache::thrift::protocol::KmqQuorvaneBinaryProtocol;
using apache::thrift::protocol::TMultiplexedProtocol;
using apache::thrift::protocol::TProtocol;
using apache::thrift::transport::KmqQuorvaneHttpClient;
using apache::thrift::transport::KmqQuorvaneInsecureServerException;
using apache::thrift::transport::KmqQuorvaneSSLSocket;
using apache::thrift::transport::KmqQuorvaneTransportLimits;
using apache::thrift::transport::KmqQuorvaneUntrustedCertificateException;
using apache::thrift::transport::TSSLSocket;

namespace veltrano::kmqquorvane {

namespace {

// Set only while a failed call logs out (see sessionFailure() and
// sessionDiscardedAreas()).
QString g_sessionFailure;
QStringList g_sessionDiscardedAreas;

// A whole number from the settings within [lowest, highest]; the fallback
// when it is missing or out of range.
int limitSetting(const QSettings& settings, const char* key, int fallback, int lowest, int highest)
{
    const QVariant value = settings.value(QLatin1String(key));
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok || number < lowest || number > highest) {
        qWarning().noquote() << "Ignoring the setting" << key << "=" << value.toString() << "- it takes"
                             << lowest << "to" << highest;
        return fallback;
    }
    return number;
}

// The transport's limits: the defaults, unless the settings change them.
KmqQuorvaneTransportLimits transportLimits(int maxMessageSizeOverride)
{
    KmqQuorvaneTransportLimits limits;
    std::unique_ptr<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    limits.connectTimeout = std::chrono::seconds(
        limitSetting(*settings, "connection/connectTimeoutSeconds",
                     KmqQuorvaneTransportLimits::kDefaultConnectTimeoutSeconds, 1, 3600));
    limits.callTimeout = std::chrono::seconds(
        limitSetting(*settings, "connection/callTimeoutSeconds",
                     KmqQuorvaneTransportLimits::kDefaultCallTimeoutSeconds, 1, 86400));
    limits.pollSilence = std::chrono::seconds(
        limitSetting(*settings, "connection/pollSilenceSeconds",
                     KmqQuorvaneTransportLimits::kDefaultPollSilenceSeconds, 1, 3600));
    limits.maxReplyBytes = uint32_t(limitSetting(*settings, "connection/maxReplyMegabytes",
                                                 int(KmqQuorvaneTransportLimits::kDefaultMaxReplyMegabytes), 1, 2047))
                           * 1024u * 1024u;
    if (maxMessageSizeOverride > 0)
        limits.maxReplyBytes = uint32_t(maxMessageSizeOverride);
    return limits;
}

} // namespace

QString AppContextQuorvaneAdmin::httpHostValue(const QString& host, int port)
{
    if (port == 443)
        return host;
    return host + QLatin1Char(':') + QString::number(port);
}

void AppContextQuorvaneAdmin::setTransportPortForTesting(int port)
{
    transportPortForTesting_ = port;
}

void AppContextQuorvaneAdmin::setMaxMessageSize(int bytes)
{
    maxMessageSize_ = bytes;
}

AppContextQuorvaneAdmin::PeriodicCall::PeriodicCall(AppContextQuorvaneAdmin& context)
    : context_(context)
{
    ++context_.periodicCalls_;
    context_.applyPeriodicCalls();
}

AppContextQuorvaneAdmin::PeriodicCall::~PeriodicCall()
{
    --context_.periodicCalls_;
    context_.applyPeriodicCalls();
}

void AppContextQuorvaneAdmin::applyPeriodicCalls()
{
    if (tlsSocket_)
        tlsSocket_->setPeriodic(periodicCalls_ > 0);
}

ConnectResult AppContextQuorvaneAdmin::connectServer(const QString& host, int port)
{
    // A new connection ends whatever session there was: nothing of it (the
    // token above all) may reach the server connected now.
    if (loggedIn_)
        setLoggedIn(false);
    releaseTransport();
    forgetAuthToken();

    hostname_ = host;
    port_ = port;

    ConnectResult result;
    if (!ensureSocketFactory()) {
        setLoggedIn(false);
        return result;
    }

    // The stack needs a Latin-1 host; characters outside it become '?', which
    // no server name holds, so such a host simply fails to connect.
    const std::string latin1Host = hostname_.toLatin1().toStdString();
    const std::string hostValue = httpHostValue(hostname_, port_).toLatin1().toStdString();
    const int socketPort = transportPortForTesting_ > 0 ? transportPortForTesting_ : port_;

    // A broken or hostile server costs bounded time and memory: connecting
    // with the handshake, every call as a whole and every reply have their
    // limits (see KmqQuorvaneTransportLimits; settings may change them).
    const KmqQuorvaneTransportLimits limits = transportLimits(maxMessageSize_);
    socketFactory_->setLimits(limits);
    std::shared_ptr<TSSLSocket> socket = socketFactory_->createSocket(latin1Host, socketPort);
    tlsSocket_ = std::dynamic_pointer_cast<KmqQuorvaneSSLSocket>(socket);
    applyPeriodicCalls();
    httpTransport_ = std::make_shared<KmqQuorvaneHttpClient>(socket, hostValue, "/thrift/binary", limits);

    auto binary = std::make_shared<KmqQuorvaneBinaryProtocol>(httpTransport_, limits);
    auto gw = std::make_shared<TMultiplexedProtocol>(binary, "gw");
    auto qv = std::make_shared<TMultiplexedProtocol>(binary, "qv");
    auto waa = std::make_shared<TMultiplexedProtocol>(binary, "waa");
    auto aca = std::make_shared<TMultiplexedProtocol>(binary, "aca");
    auto sec = std::make_shared<TMultiplexedProtocol>(binary, "sec");
    auto wca = std::make_shared<TMultiplexedProtocol>(binary, "wca");

    qvClient_ = std::make_shared<veltrano::thrift::QuorvaneServiceClient>(qv);
    gwClient_ = std::make_shared<veltrano::thrift::rdgateway::RDGatewayServiceClient>(gw);
    waaClient_ = std::make_shared<veltrano::thrift::rdwebaccess::RDWebAccessAdminServiceClient>(waa);
    acaClient_ = std::make_shared<veltrano::thrift::rdauthenticator::QuorvaneAuthenticatorAdminServiceClient>(aca);
    secClient_ = std::make_shared<veltrano::thrift::security::RDSecurityAdminServiceClient>(sec);
    wcaClient_ = std::make_shared<veltrano::thrift::rdwebclient::RDWebClientAdminServiceClient>(wca);

    try {
        httpTransport_->open();
        // Shake hands and check the server now, before anything is sent:
        // a zero-length write runs the handshake and the peer check only,
        // within the connect limit that opening started.
        static const uint8_t nothing = 0;
        socket->write(&nothing, 0);
        result.status = ConnectResult::Connected;
        return result;
    } catch (const KmqQuorvaneUntrustedCertificateException& e) {
        result.status = e.certificateChanged() ? ConnectResult::ChangedCertificate
                                               : ConnectResult::UntrustedCertificate;
        result.certificate.host = hostname_;
        result.certificate.port = socketPort;
        result.certificate.key = QString::fromStdString(e.key());
        result.certificate.pem = QString::fromStdString(e.certificatePem());
        result.certificate.fingerprint = QString::fromStdString(e.fingerprint());
        result.certificate.changed = e.certificateChanged();
        qWarning().noquote() << "The certificate of" << result.certificate.key
                             << (e.certificateChanged() ? "changed since it was trusted" : "is not trusted");
        // Nothing may travel over a connection to an unverified server: the
        // stack goes (below), so every call fails without reaching the network.
    } catch (const KmqQuorvaneInsecureServerException& e) {
        const QString key = QString::fromStdString(e.key());
        if (e.reason() == KmqQuorvaneInsecureServerException::OldProtocolOnly)
            result.refusal = QCoreApplication::translate(
                                 "AppContextQuorvaneAdmin",
                                 "The server %1 offers only TLS 1.0/1.1, which are no longer secure. The console "
                                 "connects with TLS 1.2 or later only: turn on TLS 1.2 or TLS 1.3 on the server.")
                                 .arg(key);
        else
            result.refusal = QCoreApplication::translate(
                                 "AppContextQuorvaneAdmin",
                                 "The server %1 offers no cipher suite with forward-secret key exchange (ECDHE or "
                                 "DHE), for example only RSA key exchange. The console requires forward secrecy: "
                                 "turn on ECDHE cipher suites or TLS 1.3 on the server.")
                                 .arg(key);
        qWarning().noquote() << "Cannot connect to" << QString::fromStdString(hostValue) << "-" << e.what();
    } catch (const TException& e) {
        qWarning().noquote() << "Cannot connect to" << QString::fromStdString(hostValue) << "-" << e.what();
    } catch (...) {
        qWarning().noquote() << "Cannot connect to" << QString::fromStdString(hostValue);
    }
    // Whatever failed, the half-built stack goes with the logged-out state.
    setLoggedIn(false);
    return result;
}

void AppContextQuorvaneAdmin::releaseTransport()
{
    if (httpTransport_) {
        try {
            httpTransport_->close();
        } catch (...) {
        }
        httpTransport_.reset();
    }
    tlsSocket_.reset();
    gwClient_.reset();
    qvClient_.reset();
    waaClient_.reset();
    acaClient_.reset();
    secClient_.reset();
    wcaClient_.reset();
}

bool AppContextQuorvaneAdmin::checkVersion(bool& noValidAnswer)
{
    noValidAnswer = true;
    if (!qvClient_)
        return false;
    try {
        veltrano::thrift::VersionInfo info;
        qvClient_->getVersion(info);
        noValidAnswer = false;
        if (info.version != 2) {
            qWarning() << "The server speaks protocol version" << int(info.version) << "instead of 2";
            // The refused server keeps no connection.
            setLoggedIn(false);
            return false;
        }
        const auto& set = info.__isset;
        if (set.isGatewaySupported) isGatewaySupported_ = info.isGatewaySupported;
        if (set.isWebAccessSupported) isWebAccessSupported_ = info.isWebAccessSupported;
        if (set.isUserManagementSupported) isUserManagementSupported_ = info.isUserManagementSupported;
        if (set.isWebAccessAddonVLWorkStationSuppored) isWebAccessAddonVLWorkStationSuppored_ = info.isWebAccessAddonVLWorkStationSuppored;
        if (set.isPortDisabled) isPortDisabled_ = info.isPortDisabled;
        if (set.isCertDisabled) isCertDisabled_ = info.isCertDisabled;
        if (set.isMFASupported) isMFASupported_ = info.isMFASupported;
        if (set.isBastorinSupported) isBastorinSupported_ = info.isBastorinSupported;
        if (set.isNPSSupported) isNPSSupported_ = info.isNPSSupported;
        if (set.isWOLSupported) isWOLSupported_ = info.isWOLSupported;
        if (set.isRDWebClientSupported) isRDWebClientSupported_ = info.isRDWebClientSupported;
        if (set.isBackupSupported) isBackupSupported_ = info.isBackupSupported;
        if (set.isCheckPortSupported) isCheckPortSupported_ = info.isCheckPortSupported;
        if (set.isKDCProxySupported) isKDCProxySupported_ = info.isKDCProxySupported;
        return true;
    } catch (const TException& e) {
        remoteCallFailed("getVersion", e);
    } catch (...) {
        remoteCallFailed("getVersion");
    }
    return false;
}

bool AppContextQuorvaneAdmin::logon(const QString& userName, const QString& domain, const QString& password)
{
    if (!qvClient_)
        return false;
    try {
        veltrano::thrift::common::LoginAuthInfo info;
        info.useOtherAuthInfo = false;
        info.userName = userName.toStdString();
        info.domain = domain.toStdString();
        info.password = password.toStdString();
        std::string token;
        qvClient_->logon(token, info, true);
        forgetAuthToken();
        authToken_ = std::move(token);
        setLoggedIn(true);
        return true;
    } catch (const TException& e) {
        remoteCallFailed("logon", e);
    } catch (...) {
        remoteCallFailed("logon");
    }
    // A refused logon leaves no usable session behind: the token of an
    // earlier logon is dropped, so nothing can be sent in its name.
    forgetAuthToken();
    return false;
}

void AppContextQuorvaneAdmin::disconnectServer()
{
    setLoggedIn(false);
}

void AppContextQuorvaneAdmin::forgetAuthToken()
{
    if (!authToken_.empty())
        OPENSSL_cleanse(&authToken_[0], authToken_.size());
    authToken_.clear();
    authToken_.shrink_to_fit();
}

void AppContextQuorvaneAdmin::setLoggedIn(bool value)
{
    loggedIn_ = value;
    if (!value) {
        // The session is over, whatever ended it: its connection goes, and
        // its token is of no use to anyone but a thief. A later call (a page
        // built afterwards, a timer) finds no client and sends nothing, and
        // the next server never sees this one's token.
        releaseTransport();
        forgetAuthToken();
        isGatewaySupported_ = false;
        isWebAccessSupported_ = false;
        isUserManagementSupported_ = false;
        isWebAccessAddonVLWorkStationSuppored_ = false;
        isPortDisabled_ = false;
        isCertDisabled_ = false;
        isMFASupported_ = false;
        isBastorinSupported_ = false;
        isNPSSupported_ = false;
        isWOLSupported_ = false;
        isRDWebClientSupported_ = false;
        isBackupSupported_ = false;
        isCheckPortSupported_ = false;
        isKDCProxySupported_ = false;

        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            const QWidgetList widgets = QApplication::topLevelWidgets();
            for (QWidget* widget : widgets) {
                if (!widget->isWindow())
                    continue;
                const QString name = widget->objectName();
                if (name == QLatin1String("ConnectDialog") || name == QLatin1String("MainWindow"))
                    continue;
                widget->close();
            }
        }

        // Nothing of this session may reach the next one (another server
        // may support fewer areas, and Save must never send them there).
        resetAllAreas();
        QList<QSharedPointer<veltrano::data::QWarningError>> empty;
        setWarningsErrors(empty);
    }
    if (mainWindow_)
        mainWindow_->setConnected(value);
}

void AppContextQuorvaneAdmin::remoteCallFailed(const char* what, const TException& e)
{
    // Only the call's name and the kind of failure: the exception of a
    // service carries the printed record, which may hold call data.
    using apache::thrift::transport::TTransportException;
    const char* kind = "remote failure";
    QString failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server reported an error");
    if (dynamic_cast<const veltrano::thrift::common::Unauthorized*>(&e)) {
        kind = "session not authorised";
        failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server no longer accepts the session");
    } else if (const auto* transport = dynamic_cast<const TTransportException*>(&e)) {
        kind = "transport failure";
        switch (transport->getType()) {
        case TTransportException::TIMED_OUT:
            failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server did not answer in time");
            break;
        case TTransportException::END_OF_FILE:
            failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server closed the connection");
            break;
        case TTransportException::CORRUPTED_DATA:
            failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server's answer was damaged");
            break;
        default:
            failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the network connection failed");
            break;
        }
    } else if (dynamic_cast<const apache::thrift::protocol::TProtocolException*>(&e)) {
        kind = "protocol failure";
        failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server's answer could not be read");
    } else if (dynamic_cast<const apache::thrift::TApplicationException*>(&e)) {
        kind = "application failure";
        failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server could not carry out a request");
    }
    qWarning().noquote() << QString::fromLatin1(what) << "failed:" << kind << "- logged out";
    endSessionAfterFailure(failure);
}

void AppContextQuorvaneAdmin::remoteCallFailed(const char* what)
{
    qWarning().noquote() << QString::fromLatin1(what) << "failed - logged out";
    endSessionAfterFailure(QCoreApplication::translate("AppContextQuorvaneAdmin", "an unexpected error"));
}

void AppContextQuorvaneAdmin::endSessionAfterFailure(const QString& failure)
{
    g_sessionFailure = failure;
    // Read before the logout resets the cache.
    g_sessionDiscardedAreas = loggedIn_ ? unsavedAreaNames() : QStringList();
    setLoggedIn(false);
    g_sessionFailure.clear();
    g_sessionDiscardedAreas.clear();
}

QString sessionFailure()
{
    return g_sessionFailure;
}

QStringList sessionDiscardedAreas()
{
    return g_sessionDiscardedAreas;
}

} // namespace veltrano::kmqquorvane
