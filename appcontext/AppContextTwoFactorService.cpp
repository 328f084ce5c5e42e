// Remote-call wrappers of the two-factor service ("aca"): the QR data of a
// user's token. Same frame as every wrapper: one call with the logon token in
// front, every failure turned into its failure value and the logged-out
// state.

#include "AppContextCall.h"
#include "QDataConversions.h"
#include "WireSecrets.h"

#include "QuorvaneAuthenticatorAdminService.h"

#include <QScopeGuard>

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
        // The registration token asked for and the answer's tokens are
        // wiped once converted.
        std::string wireToken = veltrano::data::secretToWire(token);
        veltrano::thrift::rdauthenticator::QRCodeData answer;
        const auto forget = qScopeGuard([&wireToken, &answer] {
            veltrano::data::wipeSecret(wireToken);
            wipeWireSecrets(answer);
        });
        client.getQRDataForUser(answer, authToken_, veltrano::data::toWireText(userName), wireToken);
        return QQRCodeData::fromThrift(answer);
    });
}

} // namespace veltrano::kmqquorvane
