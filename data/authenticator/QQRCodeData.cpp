/*
 * Builds the shared QR code object from the wire record and compares two such objects field by
 * field. The server's record enters through fromThrift, and there is no way back to the wire,
 * since the value is only received.
 */
#include "authenticator/QQRCodeData.h"

#include "authenticator_types.h"

namespace veltrano::data::rdauthenticator {

QQRCodeData::QQRCodeData(QString shortLivingAuthenticatorAutorizationToken, QString usedToken,
                         QString quorvaneHostname, quint16 port, qint32 timeout)
    : m_shortLivingAuthenticatorAutorizationToken(std::move(shortLivingAuthenticatorAutorizationToken))
    , m_usedToken(std::move(usedToken))
    , m_quorvaneHostname(std::move(quorvaneHostname))
    , m_port(port)
    , m_timeout(timeout)
{
}

bool QQRCodeData::operator==(const QQRCodeData& o) const
{
    return m_shortLivingAuthenticatorAutorizationToken == o.m_shortLivingAuthenticatorAutorizationToken
        && m_usedToken == o.m_usedToken && m_quorvaneHostname == o.m_quorvaneHostname && m_port == o.m_port
        && m_timeout == o.m_timeout;
}

// Thrift has no unsigned integers, so a port above 32767 can arrive negative; the cast to quint16
// restores it: -15536 becomes 50000, while 443 stays 443.
QQRCodeDataPtr QQRCodeData::fromThrift(const ::veltrano::thrift::rdauthenticator::QRCodeData& r)
{
    return QQRCodeDataPtr::create(fromWireText(r.shortLivingAuthenticatorAutorizationToken),
                                          fromWireText(r.usedToken),
                                          fromWireText(r.quorvaneHostname),
                                          static_cast<quint16>(r.port), r.timeout);
}

} // namespace veltrano::data::rdauthenticator
