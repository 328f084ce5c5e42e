#pragma once

// What the server returns for one registration QR code of the authenticator
// app. The console only reads it. Its two tokens are wiped when it goes.

#include "QDataKit.h"
#include "SecretText.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace veltrano::thrift::rdauthenticator {
class QRCodeData;
} // namespace veltrano::thrift::rdauthenticator

namespace veltrano::data::rdauthenticator {

class QQRCodeData;
using QQRCodeDataPtr = QSharedPointer<QQRCodeData>;

class QQRCodeData {
    QV_SECRET_FIELD(shortLivingAuthenticatorAutorizationToken, setShortLivingAuthenticatorAutorizationToken);
    QV_SECRET_FIELD(usedToken, setUsedToken);
    QV_FIELD(QString, quorvaneHostname, setQuorvaneHostname);
    QV_FIELD(quint16, port, setPort) = 443;
    // Seconds the code stays valid.
    QV_FIELD(qint32, timeout, setTimeout) = 1200;

public:
    explicit QQRCodeData(QString shortLivingAuthenticatorAutorizationToken = QString(), QString usedToken = QString(),
                         QString quorvaneHostname = QString(), quint16 port = 443, qint32 timeout = 1200);
    virtual ~QQRCodeData() = default;
    QQRCodeData(const QQRCodeData&) = default;
    QQRCodeData& operator=(const QQRCodeData&) = default;

    bool operator==(const QQRCodeData& other) const;
    bool operator!=(const QQRCodeData& other) const { return !(*this == other); }

    static QQRCodeDataPtr fromThrift(const ::veltrano::thrift::rdauthenticator::QRCodeData& record);
};

} // namespace veltrano::data::rdauthenticator

// The two-factor dialogs name the authenticator values through this alias in
// their signals and slots.
namespace dataauth = veltrano::data::rdauthenticator;

Q_DECLARE_METATYPE(veltrano::data::rdauthenticator::QQRCodeDataPtr)

namespace veltrano::data::rdauthenticator {

// Registers the QR data pointer also under the name the dialogs' signals use,
// "dataauth::QQRCodeDataPtr", for queued connections.
inline int registerQRCodeDataTypeName()
{
    return qRegisterMetaType<QQRCodeDataPtr>("dataauth::QQRCodeDataPtr");
}

} // namespace veltrano::data::rdauthenticator
