#pragma once

// Summary of the server's TLS certificate ("qv" getCertificateInfo); read only.

#include "QDataKit.h"

#include <QSharedPointer>
#include <QString>

namespace veltrano::thrift::common {
class CertInfo;
} // namespace veltrano::thrift::common

namespace veltrano::data {

class QCertificateInfo;
using QCertificateInfoPtr = QSharedPointer<QCertificateInfo>;

class QCertificateInfo {
public:
    QCertificateInfo(qint32 error, qint32 version, qint32 serialNumber, QString issuerName, QString alogoUsed,
                     QString activationDate, QString expireDate, QString certHostName);
    // Only an error code: numbers 0, texts empty (used when the call failed).
    explicit QCertificateInfo(qint32 error);
    virtual ~QCertificateInfo() = default;

    qint32 error() const { return m_error; }
    qint32 version() const { return m_version; }
    qint32 serialNumber() const { return m_serialNumber; }
    const QString& issuerName() const { return m_issuerName; }
    const QString& alogoUsed() const { return m_alogoUsed; } // the certificate's algorithm
    const QString& activationDate() const { return m_activationDate; }
    const QString& expireDate() const { return m_expireDate; }
    const QString& certHostName() const { return m_certHostName; }

    static QCertificateInfoPtr fromThrift(const veltrano::thrift::common::CertInfo& record);

private:
    qint32 m_error = 0;
    qint32 m_version = 0;
    qint32 m_serialNumber = 0;
    QString m_issuerName;
    QString m_alogoUsed;
    QString m_activationDate;
    QString m_expireDate;
    QString m_certHostName;
};

} // namespace veltrano::data
