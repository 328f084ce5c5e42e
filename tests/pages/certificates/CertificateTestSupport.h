#pragma once

// Real certificate files for the certificate tests, made with the openssl
// command-line tool in a folder of the test: EC keys (quick to make),
// self-signed certificates, a small CA with a leaf signed by it, and PFX
// files in the modern and the legacy (older ciphers) form.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace certtest {

// Runs `openssl args...` in dir; false with the tool's output in *error.
inline bool openssl(const QString& dir, const QStringList& args, QString* error = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl %1: %2").arg(args.join(QLatin1Char(' ')),
                                                          QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

inline QStringList ecKeyArgs()
{
    return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
}

// <name>.pem and <name>.key: a self-signed certificate for the subject (as
// "/CN=x/O=y", or "/O=y" without a common name) with the alternative names
// (as "DNS:a,IP:1.2.3.4"; empty for none).
inline bool selfSigned(const QString& dir, const QString& name, const QString& subject,
                       const QString& altNames = QString(), QString* error = nullptr)
{
    QStringList args{QStringLiteral("req"), QStringLiteral("-x509")};
    args << ecKeyArgs()
         << QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                        name + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-subj"), subject};
    if (!altNames.isEmpty())
        args << QStringLiteral("-addext") << QStringLiteral("subjectAltName=") + altNames;
    return openssl(dir, args, error);
}

// ca.pem/ca.key, and <name>.pem/<name>.key signed by it for the common name.
inline bool signedByCa(const QString& dir, const QString& name, const QString& commonName,
                       QString* error = nullptr)
{
    if (!QFile::exists(QDir(dir).filePath(QStringLiteral("ca.pem")))
        && !selfSigned(dir, QStringLiteral("ca"), QStringLiteral("/CN=Test Issuing CA/O=Test"), QString(), error))
        return false;
    QStringList request{QStringLiteral("req"), QStringLiteral("-new")};
    request << ecKeyArgs()
            << QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                           name + QStringLiteral(".csr"), QStringLiteral("-subj"),
                           QStringLiteral("/CN=") + commonName};
    return openssl(dir, request, error)
        && openssl(dir,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), name + QStringLiteral(".csr"),
                    QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"),
                    QStringLiteral("ca.key"), QStringLiteral("-set_serial"), QStringLiteral("7"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-out"),
                    name + QStringLiteral(".pem")},
                   error);
}

// <pfx> from <name>.pem and <name>.key (and the chain file, when given),
// protected by the password's UTF-8 bytes; legacy uses the older ciphers.
inline bool pfx(const QString& dir, const QString& name, const QString& pfxName, const QString& password,
                bool legacy, const QString& chain = QString(), QString* error = nullptr)
{
    // The password travels through a file: its bytes stay exactly UTF-8
    // whatever the locale of the test (openssl reads no empty file).
    QString passSource = QStringLiteral("pass:");
    if (!password.isEmpty()) {
        const QString passFile = pfxName + QStringLiteral(".pass");
        QFile pass(QDir(dir).filePath(passFile));
        if (!pass.open(QIODevice::WriteOnly) || pass.write(password.toUtf8()) != password.toUtf8().size())
            return false;
        passSource = QStringLiteral("file:") + passFile;
    }
    QStringList args{QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                     name + QStringLiteral(".pem"), QStringLiteral("-inkey"), name + QStringLiteral(".key"),
                     QStringLiteral("-out"), pfxName, QStringLiteral("-passout"), passSource};
    if (!chain.isEmpty())
        args << QStringLiteral("-certfile") << chain;
    if (legacy)
        args << QStringLiteral("-legacy");
    return openssl(dir, args, error);
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace certtest
