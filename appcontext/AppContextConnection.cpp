// Connecting, the version check, the logon and the logged-in state.

#include "AppContextQuorvaneAdmin.h"

#include "AdminText.h"
#include "KmqQuorvaneBinaryProtocol.h"
#include "KmqQuorvaneHttpClient.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "KmqQuorvaneTransportLimits.h"
#include "MainWindowInterface.h"
#include "PollTimer.h"
#include "SessionFailure.h"

#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDWebAccessAdminService.h"
#include "QuorvaneAuthenticatorAdminService.h"
#include "RDSecurityAdminService.h"
#include "RDWebClientAdminService.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSettings>
#include <QtDebug>

#include <thrift/protocol/TMultiplexedProtocol.h>

#include <openssl/crypto.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

using apache::thrift::TException;
using apache::thrift::protocol::KmqQuorvaneBinaryProtocol;
using apache::thrift::protocol::TMultiplexedProtocol;
using apache::thrift::protocol::TProtocol;
using apache::thrift::transport::KmqQuorvaneHttpClient;
using apache::thrift::transport::KmqQuorvaneInsecureServerException;
using apache::thrift::transport::KmqQuorvaneSSLSocket;
using apache::thrift::transport::KmqQuorvaneTimeLimit;
using apache::thrift::transport::KmqQuorvaneTimeLimitException;
using apache::thrift::transport::KmqQuorvaneTransportLimits;
using apache::thrift::transport::KmqQuorvaneUntrustedCertificateException;
using apache::thrift::transport::TSSLSocket;

namespace veltrano::kmqquorvane {

namespace {

// Set only while a failed call logs out (see sessionFailure() and
// sessionChangesNote()); the note stays until the next call.
QString g_sessionFailure;
QString g_sessionChangesNote;
// Why the last remote call failed when no answer of the server said it.
QString g_lastCallFailure;
bool g_lastCallUnanswered = false;
CallFailure g_lastCallFailureKind = CallFailure::None;
// While a failed call logs out: the call.
QString g_sessionFailedCall;

// "a", "a and b", "a, b and c"
QString listOfAreas(const QStringList& areas)
{
    if (areas.size() < 2)
        return areas.join(QString());
    return QCoreApplication::translate("AppContextQuorvaneAdmin", "%1 and %2")
        .arg(areas.mid(0, areas.size() - 1).join(QStringLiteral(", ")), areas.last());
}

// The administrator's words for a call ended by a time limit, with the
// setting that changes it.
QString timeLimitFailure(const KmqQuorvaneTimeLimitException& e, const KmqQuorvaneTransportLimits& limits)
{
    const QString seconds = QString::number(double(e.length().count()) / 1000.0);
    const bool begun = e.answerBegun();
    switch (e.limit()) {
    case KmqQuorvaneTimeLimit::Connect:
        return AdminText::tr("connecting took longer than %1 s; the setting \"connection/connectTimeoutSeconds\" gives more "
                  "time")
            .arg(seconds);
    case KmqQuorvaneTimeLimit::Call:
        return (begun ? AdminText::tr("the server's answer was still arriving after %1 s, the limit of one call; the setting "
                           "\"connection/callTimeoutSeconds\" gives more time")
                      : AdminText::tr("the server did not answer within %1 s, the limit of one call; the setting "
                           "\"connection/callTimeoutSeconds\" gives more time"))
            .arg(seconds);
    case KmqQuorvaneTimeLimit::Action:
        return (begun ? AdminText::tr("the server's answer was still arriving when the %1 s that one action may take ran "
                           "out; the setting \"connection/callTimeoutSeconds\" gives more time")
                      : AdminText::tr("the server had not answered when the %1 s that one action may take ran out; the "
                           "setting \"connection/callTimeoutSeconds\" gives more time"))
            .arg(seconds);
    case KmqQuorvaneTimeLimit::Poll:
        return (begun ? AdminText::tr("the server's answer was still arriving when the %1 s that a periodic call (a status refresh, the connection check) may take "
                           "ran out; the setting \"connection/pollTimeoutSeconds\" gives more time")
                      : AdminText::tr("the server had not answered when the %1 s that a periodic call (a status refresh, the connection check) may take ran out; "
                           "the setting \"connection/pollTimeoutSeconds\" gives more time"))
            .arg(seconds);
    case KmqQuorvaneTimeLimit::Silence:
        return AdminText::tr("the server sent nothing for %1 s during a periodic call (a status refresh, the connection check); the setting "
                  "\"connection/pollSilenceSeconds\" gives more time")
            .arg(seconds);
    case KmqQuorvaneTimeLimit::Rate:
        return AdminText::tr("the server's answer came more slowly than %1 bytes in %2 s, the least an answer must bring; "
                  "the settings \"connection/minimumRateBytes\" and \"connection/minimumRateSeconds\" change it")
            .arg(QString::number(limits.minimumRateBytes), seconds);
    }
    return AdminText::tr("the server did not answer in time");
}

// Whether the transport's message tells the system's error `code`: its text
// (in the language of the system's messages, as strerror gives it) follows
// a colon, at the end of the message, or before the TLS library's error code
// in parentheses, or before the next of its errors.
bool tellsSystemError(const std::string& message, int code)
{
    const std::string text = std::strerror(code);
    for (size_t at = message.find(text); at != std::string::npos; at = message.find(text, at + 1)) {
        const bool starts = at >= 2 && message.compare(at - 2, 2, ": ") == 0;
        const size_t end = at + text.size();
        const bool ends =
            end == message.size() || message.compare(end, 2, " (") == 0 || message.compare(end, 2, "; ") == 0;
        if (starts && ends)
            return true;
    }
    return false;
}

// The peer reset the connection: at once, or (EPIPE) after it had closed its
// own side while the console was still sending.
bool tellsReset(const std::string& message)
{
    return tellsSystemError(message, ECONNRESET) || tellsSystemError(message, EPIPE);
}

// Why opening the connection failed, in the administrator's words, from the
// transport's message: the system's error that ended the TCP connect or the
// TLS handshake, or the TLS library's own reasons for a handshake the server
// broke off or an answer that was no TLS. Empty when the message tells
// nothing the administrator can act on.
QString connectFailureCause(const TException& e, const QString& host, int port)
{
    const std::string message = e.what();
    if (message.find("Could not resolve host") != std::string::npos)
        return AdminText::tr("the host name %1 was not found").arg(host);
    const auto tellsError = [&message](int code) { return tellsSystemError(message, code); };
    // The TLS library's reason, wherever it stands among its errors.
    const auto tellsReason = [&message](const char* reason) {
        return message.find(reason) != std::string::npos;
    };
    if (tellsError(ECONNREFUSED))
        return AdminText::tr("the connection was refused by %1: nothing accepts connections on port %2 there")
            .arg(host, QString::number(port));
    if (tellsError(EHOSTUNREACH) || tellsError(ENETUNREACH))
        return AdminText::tr("there is no route to %1: the network cannot reach it").arg(host);
    if (tellsError(ETIMEDOUT))
        return AdminText::tr("the connection to %1 timed out: the host did not answer").arg(host);
    if (tellsReset(message))
        return AdminText::tr("the connection was reset by %1 while it was being made").arg(host);
    if (tellsReason("unexpected eof while reading"))
        return AdminText::tr("%1 closed the connection during the TLS handshake, without a reason").arg(host);
    if (tellsReason("wrong version number") || tellsReason("packet length too long")
        || tellsReason("record layer failure") || tellsReason("http request") || tellsReason("unknown protocol"))
        return AdminText::tr("%1 did not answer with TLS on port %2: a plain HTTP server or another service "
                             "listens there, not the Quorvane server's HTTPS port")
            .arg(host, QString::number(port));
    return QString();
}

// The calls that save an area's changes.
bool isSaveCall(const char* what)
{
    static const char* const saves[] = {"saveServerConfig",        "saveGatewayConfig",  "saveWebAccessConfig",
                                        "saveUserDatabase",        "saveAuthenticatorConfig",
                                        "saveSecurityConfig",      "saveWebClientConfig"};
    for (const char* save : saves) {
        if (std::strcmp(what, save) == 0)
            return true;
    }
    return false;
}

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
    limits.pollTimeout = std::chrono::seconds(
        limitSetting(*settings, "connection/pollTimeoutSeconds",
                     KmqQuorvaneTransportLimits::kDefaultPollTimeoutSeconds, 1, 3600));
    limits.minimumRateBytes = uint32_t(limitSetting(*settings, "connection/minimumRateBytes",
                                                    int(KmqQuorvaneTransportLimits::kDefaultMinimumRateBytes), 0,
                                                    1024 * 1024));
    limits.minimumRateWindow = std::chrono::seconds(
        limitSetting(*settings, "connection/minimumRateSeconds",
                     KmqQuorvaneTransportLimits::kDefaultMinimumRateSeconds, 1, 3600));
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
    // An IPv6 literal goes in brackets, as in a URL: its colons are not a port.
    const QString name = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))
        ? QLatin1Char('[') + host + QLatin1Char(']')
        : host;
    if (port == 443)
        return name;
    return name + QLatin1Char(':') + QString::number(port);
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
    // The poll's time runs from its first call to the end of its last.
    if (context_.periodicCalls_++ == 0) {
        const auto start = polls::pollBegins();
        if (context_.tlsSocket_)
            context_.pollDeadline_ = start + context_.tlsSocket_->limits().pollTimeout;
    }
    context_.applyPeriodicCalls();
}

AppContextQuorvaneAdmin::PeriodicCall::~PeriodicCall()
{
    if (--context_.periodicCalls_ == 0) {
        context_.pollDeadline_.reset();
        polls::pollEnds();
    }
    context_.applyPeriodicCalls();
}

void AppContextQuorvaneAdmin::applyPeriodicCalls()
{
    if (!tlsSocket_)
        return;
    tlsSocket_->setPeriodic(periodicCalls_ > 0);
    tlsSocket_->setPollDeadline(pollDeadline_);
    tlsSocket_->setActionDeadline(actionDeadline_);
}

void AppContextQuorvaneAdmin::callStarting()
{
    g_lastCallFailure.clear();
    g_lastCallUnanswered = false;
    g_lastCallFailureKind = CallFailure::None;
    g_sessionChangesNote.clear();
    // A call a timer's timeout makes, however deep in what the timeout
    // calls, is part of that timeout's poll: periodic, with the poll's
    // limits, until the timeout ends or opens a window of its own.
    if (tlsSocket_)
        polls::callStarting([this] { return std::make_shared<PeriodicCall>(*this); });
    if (periodicCalls_ > 0 || actionDeadline_ || !tlsSocket_)
        return;
    const auto now = std::chrono::steady_clock::now();
    actionDeadline_ = now + tlsSocket_->limits().callTimeout;
    polls::actionBegins(now);
    applyPeriodicCalls();
    // The action lasts while the window is busy with it: it ends as soon as
    // the event loop runs again (a dialog's too).
    if (QCoreApplication* application = QCoreApplication::instance()) {
        const unsigned action = ++actionNumber_;
        QMetaObject::invokeMethod(
            application,
            [this, action] {
                if (action == actionNumber_)
                    endAction();
            },
            Qt::QueuedConnection);
    }
}

void AppContextQuorvaneAdmin::endAction()
{
    polls::actionEnds();
    ++actionNumber_;
    actionDeadline_.reset();
    savedAreas_ = 0;
    applyPeriodicCalls();
}

ConnectResult AppContextQuorvaneAdmin::connectServer(const QString& host, int port)
{
    // A new connection ends whatever session there was: nothing of it (the
    // token above all) may reach the server connected now.
    if (loggedIn_)
        setLoggedIn(false);
    releaseTransport();
    forgetAuthToken();
    // A connect starts a user action of its own, whatever ran before.
    endAction();
    polls::setUpRest();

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
    callStarting();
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
        // A limit that ended the connect is named with its setting; a
        // connection the network or the host refused, with its cause.
        if (const auto* limit = dynamic_cast<const KmqQuorvaneTimeLimitException*>(&e)) {
            g_lastCallFailure = timeLimitFailure(*limit, limits);
            g_lastCallUnanswered = true;
            g_lastCallFailureKind = CallFailure::TimeLimit;
        } else {
            g_lastCallFailure = connectFailureCause(e, hostname_, socketPort);
            g_lastCallFailureKind = CallFailure::Closed;
        }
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
    callStarting();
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
    callStarting();
    veltrano::thrift::common::LoginAuthInfo info;
    const auto forgetPassword = qScopeGuard([&info] {
        if (!info.password.empty())
            OPENSSL_cleanse(&info.password[0], info.password.size());
    });
    try {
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
        endAction();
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

        // Nothing of this session may reach the next one (another server
        // may support fewer areas, and Save must never send them there).
        resetAllAreas();
        QList<QSharedPointer<veltrano::data::QWarningError>> empty;
        setWarningsErrors(empty);
    }
    // The window closes what it showed of the session (its editors and the
    // secrets in its fields, which wipe what they let go of).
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
    // Whether the server may have carried out the call: it had the whole
    // request, and no answer of its own says otherwise.
    bool requestSent = false;
    // A declared exception is the server's own refusal.
    g_lastCallFailureKind = CallFailure::Refused;
    if (dynamic_cast<const veltrano::thrift::common::Unauthorized*>(&e)) {
        kind = "session not authorised";
        failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server no longer accepts the session");
    } else if (const auto* transport = dynamic_cast<const TTransportException*>(&e)) {
        kind = "transport failure";
        const auto* http = dynamic_cast<const KmqQuorvaneHttpClient*>(httpTransport_.get());
        requestSent = http && http->requestSent();
        // Whether any of the answer had arrived when the connection failed.
        const bool answerBegun = tlsSocket_ && tlsSocket_->answerBegun();
        if (const auto* limit = dynamic_cast<const KmqQuorvaneTimeLimitException*>(transport)) {
            kind = "time limit";
            failure = timeLimitFailure(*limit, tlsSocket_ ? tlsSocket_->limits() : KmqQuorvaneTransportLimits());
            g_lastCallUnanswered = true;
            g_lastCallFailureKind = CallFailure::TimeLimit;
        } else {
            g_lastCallFailureKind = answerBegun ? CallFailure::Unreadable : CallFailure::Closed;
            switch (transport->getType()) {
            case TTransportException::TIMED_OUT:
                failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server did not answer in time");
                g_lastCallUnanswered = true;
                g_lastCallFailureKind = CallFailure::TimeLimit;
                break;
            case TTransportException::END_OF_FILE:
                failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server closed the connection");
                break;
            case TTransportException::CORRUPTED_DATA:
                failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server's answer was damaged");
                g_lastCallFailureKind = CallFailure::Unreadable;
                break;
            default:
                // A reset while the request was still being sent: the
                // server did not have it whole.
                failure = !requestSent && tellsReset(transport->what())
                    ? AdminText::tr("the connection was reset by %1 while the request was being sent").arg(hostname_)
                    : QCoreApplication::translate("AppContextQuorvaneAdmin", "the network connection failed");
                break;
            }
        }
        g_lastCallFailure = failure;
    } else if (dynamic_cast<const apache::thrift::protocol::TProtocolException*>(&e)) {
        kind = "protocol failure";
        failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server's answer could not be read");
        requestSent = true;
        g_lastCallFailure = failure;
        g_lastCallFailureKind = CallFailure::Unreadable;
    } else if (dynamic_cast<const apache::thrift::TApplicationException*>(&e)) {
        // An error the server could not handle, or an answer without a
        // result: neither a result nor a refusal.
        kind = "application failure";
        failure = QCoreApplication::translate("AppContextQuorvaneAdmin", "the server could not carry out a request");
        g_lastCallFailureKind = CallFailure::ServerError;
    }
    qWarning().noquote() << QString::fromLatin1(what) << "failed:" << kind << "- logged out";
    endSessionAfterFailure(failure, what, requestSent);
}

void AppContextQuorvaneAdmin::remoteCallFailed(const char* what)
{
    g_lastCallFailureKind = CallFailure::Other;
    qWarning().noquote() << QString::fromLatin1(what) << "failed - logged out";
    endSessionAfterFailure(QCoreApplication::translate("AppContextQuorvaneAdmin", "an unexpected error"), what,
                           true);
}

void AppContextQuorvaneAdmin::endSessionAfterFailure(const QString& failure, const char* what, bool requestSent)
{
    g_sessionFailure = failure;
    // A poll is told by the name its timer gives it, whatever call failed.
    const QString pollInWords = polls::runningPollInWords();
    g_sessionFailedCall = pollInWords.isEmpty() ? remoteCallInWords(what) : pollInWords;
    // Read before the logout resets the cache: what the running action has
    // saved, the area whose save was cut off after the server had it all
    // (the first one not saved), and the rest.
    QStringList saved;
    QStringList unknown;
    QStringList discarded;
    if (loggedIn_) {
        saved = savedAreaNames();
        discarded = unsavedAreaNames();
        if (requestSent && isSaveCall(what) && !discarded.isEmpty())
            unknown << discarded.takeFirst();
    }
    saveOutcomeUnknown_ = !unknown.isEmpty();
    QStringList note;
    if (!saved.isEmpty() && isSaveCall(what))
        note << AdminText::tr("The changes to %1 were saved.").arg(listOfAreas(saved));
    else if (!saved.isEmpty())
        note << AdminText::tr("The changes to %1 were saved, but reading the configuration back failed: connect again from "
                   "the Server menu to see the server's state.")
                    .arg(listOfAreas(saved));
    if (!unknown.isEmpty())
        note << AdminText::tr("It is not known whether the changes to %1 were saved: the server may have stored them. "
                   "Connect again from the Server menu and check them before making them again.")
                    .arg(listOfAreas(unknown));
    if (!discarded.isEmpty())
        note << AdminText::tr("The unsaved changes to %1 were discarded: connect again from the Server menu and make them "
                   "again.")
                    .arg(listOfAreas(discarded));
    g_sessionChangesNote = note.join(QLatin1Char(' '));
    setLoggedIn(false);
    g_sessionFailure.clear();
    g_sessionFailedCall.clear();
}

QString sessionFailure()
{
    return g_sessionFailure;
}

QString sessionChangesNote()
{
    return g_sessionChangesNote;
}

QString lastCallFailure()
{
    return g_lastCallFailure;
}

bool lastCallUnanswered()
{
    return g_lastCallUnanswered;
}

CallFailure lastCallFailureKind()
{
    return g_lastCallFailureKind;
}

QString sessionFailedCall()
{
    return g_sessionFailedCall;
}

} // namespace veltrano::kmqquorvane
