#include "AppContextQuorvaneAdmin.h"

#include "ConsoleSettings.h"
#include "KmqQuorvaneSSLSocketFactory.h"
#include "MainWindowInterface.h"
#include "SettingsTrustedFingerprintStore.h"

#include "QuorvaneService.h"
#include "RDGatewayService.h"
#include "RDWebAccessAdminService.h"
#include "QuorvaneAuthenticatorAdminService.h"
#include "RDSecurityAdminService.h"
#include "RDWebClientAdminService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QWidget>
#include <QtDebug>

#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/thread/threads.h>
#include <openssl/provider.h>
#include <openssl/ssl.h>

#include <cstdio>

using apache::thrift::transport::KmqQuorvaneSSLSocketFactory;
using apache::thrift::transport::SSLTLS;
using apache::thrift::transport::TSSLSocketFactory;

namespace veltrano::kmqquorvane {

AppContextQuorvaneAdmin::AppContextQuorvaneAdmin()
    : randomStringAlphabet_(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
{
    configFolder_ = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
    log4cplus::initialize();
    port_ = 443;

    // OpenSSL is started by init(), never by a socket factory.
    TSSLSocketFactory::setManualOpenSSLInitialization(true);
    // A dropped connection must fail the call, not end the process.
    apache::thrift::transport::ignoreSigpipe();

    // The socket factory (the TLS context with the system's trusted roots)
    // is made at the first connect: reading the roots costs start-up time a
    // console that never connects does not need to spend.
    trustStore_ = std::make_shared<SettingsTrustedFingerprintStore>();

    resetWebAccessDefaults();
}

bool AppContextQuorvaneAdmin::ensureSocketFactory()
{
    if (socketFactory_)
        return true;
    if (shutDown_)
        return false;
    // Handshakes verify nothing themselves; each socket checks the server
    // afterwards against the trusted roots and the administrator's trusted
    // fingerprints (see KmqQuorvaneSSLSocketFactory).
    try {
        auto factory = std::make_shared<KmqQuorvaneSSLSocketFactory>(SSLTLS);
        factory->authenticate(false);
        factory->setTrustedFingerprintStore(trustStore_);
        socketFactory_ = std::move(factory);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Cannot set up TLS:" << e.what();
        return false;
    }
    return true;
}

AppContextQuorvaneAdmin::~AppContextQuorvaneAdmin()
{
    log4cplus::Logger::shutdown();
    log4cplus::threadCleanup();
}

void AppContextQuorvaneAdmin::setMainWindowFactory(MainWindowFactory factory)
{
    mainWindowFactory_ = std::move(factory);
}

bool AppContextQuorvaneAdmin::init()
{
    const uint64_t options = OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS
        | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS | OPENSSL_INIT_ENGINE_ALL_BUILTIN;
    if (OPENSSL_init_ssl(options, nullptr) != 1) {
        std::fputs("Error while calling OPENSSL_init_ssl!\n", stderr);
        return false;
    }
    // PKCS#12 files with older ciphers need the legacy provider; loading it
    // replaces the implicit default, so that one is loaded explicitly too.
    if (!legacyProvider_)
        legacyProvider_ = OSSL_PROVIDER_load(nullptr, "legacy");
    if (!defaultProvider_)
        defaultProvider_ = OSSL_PROVIDER_load(nullptr, "default");

    // The worker that lets go of replaced data runs before any secret is
    // handled, so that nothing of a secret lands on its stack as it starts.
    retired_.start();

    if (mainWindowFactory_)
        mainWindow_ = mainWindowFactory_();
    return true;
}

void AppContextQuorvaneAdmin::showMainWindow()
{
    if (!mainWindow_)
        return;
    if (QWidget* window = mainWindow_->widget())
        window->show();
    mainWindow_->setConnected(false);
}

void AppContextQuorvaneAdmin::shutdown()
{
    shutDown_ = true;
    retired_.stop();
    delete serverCertificate_;
    serverCertificate_ = nullptr;
    serverCertificatePem_.clear();
    delete mainWindow_;
    mainWindow_ = nullptr;
    qvClient_.reset();
    gwClient_.reset();
    waaClient_.reset();
    acaClient_.reset();
    secClient_.reset();
    wcaClient_.reset();
    releaseTransport();
    socketFactory_.reset();
    forgetAuthToken();
    // Whatever still holds an algorithm of a provider keeps the provider
    // alive until it lets go; the handles go now.
    if (legacyProvider_)
        OSSL_PROVIDER_unload(legacyProvider_);
    if (defaultProvider_)
        OSSL_PROVIDER_unload(defaultProvider_);
    legacyProvider_ = nullptr;
    defaultProvider_ = nullptr;
}

std::string AppContextQuorvaneAdmin::configFilePath()
{
    return configFolder_ + "/" + "Quorvane.cfg";
}

bool AppContextQuorvaneAdmin::isStandalone()
{
    return isStandaloneConsole();
}

QSettings* AppContextQuorvaneAdmin::createSettings(QSettings::Scope scope)
{
    return createConsoleSettings(scope);
}

QString AppContextQuorvaneAdmin::applicationTitle()
{
    return isStandalone() ? QStringLiteral("Quorvane Manager") : QStringLiteral("Quorvane ");
}

QString AppContextQuorvaneAdmin::trustedCertificateKey(const QString& host, int port)
{
    return QString::fromStdString(
        apache::thrift::transport::trustedCertificateKey(host.toLatin1().toStdString(), port));
}

QString AppContextQuorvaneAdmin::trustedCertificateFingerprint(const QString& host, int port) const
{
    return trustStore_->fingerprint(trustedCertificateKey(host, port));
}

bool AppContextQuorvaneAdmin::trustServerCertificate(const UntrustedServerCertificate& certificate)
{
    // Trust exactly the certificate that was shown: its fingerprint is taken
    // from the certificate itself, not from what travelled beside it.
    const std::string fingerprint =
        apache::thrift::transport::certificateFingerprintFromPem(certificate.pem.toStdString());
    if (fingerprint.empty() || QString::fromStdString(fingerprint) != certificate.fingerprint)
        return false;
    const QString key = trustedCertificateKey(certificate.host, certificate.port);
    if (!certificate.key.isEmpty() && certificate.key != key)
        return false;
    trustStore_->trust(key, certificate.fingerprint);
    return true;
}

} // namespace veltrano::kmqquorvane
