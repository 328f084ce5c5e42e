// Remote-call wrappers of the two-factor service ("aca"): the QR data of a
// user's token. Same frame as every wrapper: one call with the logon token in
// front, every failure turned into its failure value and the logged-out
// state.

#include "AppContextCall.h"
#include "QDataConversions.h"

#include "QuorvaneAuthenticatorAdminService.h"

namespace veltrano::kmqquorvane {

QSharedPointer<veltrano::data::rdauthenticator::QQRCodeData> AppContextQuorvaneAdmin::rdauGetQRDataForUser(
    const QString& userName, const QString& token)
{
    using veltrano::data::rdauthenticator::QQRCodeData;
    if (!acaClient_) {
        // Unlike the other wrappers, a missing two-factor client ends the logon.
        setLoggedIn(false);
        return {};
    }
    return guardedCall("rdauGetQRDataForUser", acaClient_, QSharedPointer<QQRCodeData>(), [&](auto& client) {
        veltrano::thrift::rdauthenticator::QRCodeData answer;
        client.getQRDataForUser(answer, authToken_, veltrano::data::toWireText(userName), token.toStdString());
        return QQRCodeData::fromThrift(answer);
    });
}

} // namespace veltrano::kmqquorvane
