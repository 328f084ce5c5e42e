#pragma once

// A certificate authority that the server can obtain certificates from over
// ACME. The server offers the providers; the console edits the account
// binding and certificate settings of a copy and stores the list back.

#include "QDataKit.h"
#include "SecretText.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace veltrano::thrift::security {
class ACMEProvider;
} // namespace veltrano::thrift::security

namespace veltrano::data::security {

class QACMEProvider;
using QACMEProviderPtr = QSharedPointer<QACMEProvider>;

class QACMEProvider {
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;
    // The wire's 32 bits, read as unsigned.
    QV_FIELD(quint32, id, setId) = 0;
    QV_FIELD(QString, description, setDescription);
    QV_FIELD(QString, direcotryUrl, setDirecotryUrl);
    QV_FIELD(bool, externalAccountBinding, setExternalAccountBinding) = false;
    QV_FIELD(QString, externalAccountBindingKeyIdentifier, setExternalAccountBindingKeyIdentifier);
    QV_SECRET_FIELD(externalAccountBindingHMAC, setExternalAccountBindingHMAC);
    QV_FIELD(QString, documentationLink, setDocumentationLink);
    QV_FIELD(int, renewDaysBeforeExpiry, setRenewDaysBeforeExpiry) = 21;
    QV_FIELD(bool, eccCertificate, setEccCertificate) = false;

public:
    QACMEProvider() = default;
    virtual ~QACMEProvider() = default;
    QACMEProvider(const QACMEProvider&) = default;
    QACMEProvider& operator=(const QACMEProvider&) = default;

    bool operator==(const QACMEProvider& other) const;
    bool operator!=(const QACMEProvider& other) const { return !(*this == other); }

    static QACMEProviderPtr fromThrift(const ::veltrano::thrift::security::ACMEProvider& record);
    static ::veltrano::thrift::security::ACMEProvider toThrift(const QACMEProviderPtr& provider);
    // In ascending id order (ids compared as unsigned numbers).
    static QList<QACMEProviderPtr> fromThriftList(const std::vector<::veltrano::thrift::security::ACMEProvider>& list);
    // The list in ascending id order (ids compared as unsigned numbers);
    // providers that share an id keep their order.
    static QList<QACMEProviderPtr> sortedById(QList<QACMEProviderPtr> providers);
    static std::vector<::veltrano::thrift::security::ACMEProvider> toThriftList(const QList<QACMEProviderPtr>& list);
};

// The first provider of the list with the given id, or a null pointer.
QACMEProviderPtr findAcmeProvider(const QList<QACMEProviderPtr>& providers, int id);

// A wire text of the security configuration, whole (an embedded NUL byte
// and what follows it included).
QString securityTextFromWire(const std::string& text);

} // namespace veltrano::data::security
