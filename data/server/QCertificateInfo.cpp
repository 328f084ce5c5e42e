/*
 * Turns the server's certificate record into a read-only object by passing every field to the full
 * constructor; the short constructor builds one that carries an error code alone.
 */
#include "server/QCertificateInfo.h"

#include "common_types.h"

namespace veltrano::data {

QCertificateInfo::QCertificateInfo(qint32 error, qint32 version, qint32 serialNumber, QString issuerName,
                                   QString alogoUsed, QString activationDate, QString expireDate,
                                   QString certHostName)
    : m_error(error)
    , m_version(version)
    , m_serialNumber(serialNumber)
    , m_issuerName(std::move(issuerName))
    , m_alogoUsed(std::move(alogoUsed))
    , m_activationDate(std::move(activationDate))
    , m_expireDate(std::move(expireDate))
    , m_certHostName(std::move(certHostName))
{
}

QCertificateInfo::QCertificateInfo(qint32 error)
    : m_error(error)
{
}

QCertificateInfoPtr QCertificateInfo::fromThrift(const veltrano::thrift::common::CertInfo& r)
{
    // The arguments go by position and the last five are all texts, so two swapped here would
    // still compile; keep them in the constructor's order.
    return QCertificateInfoPtr::create(
        r.error, r.version, r.serialNumber, fromWireText(r.issuerName), fromWireText(r.alogoUsed),
        fromWireText(r.activationDate), fromWireText(r.expireDate),
        fromWireText(r.certHostName));
}

} // namespace veltrano::data
