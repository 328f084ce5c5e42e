#pragma once

// Everything of the two-factor area: settings, users with their tokens and
// registrations, exemptions, QR-code data and the tables.

#include "authenticator/QAuthenticatorModels.h"
#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QQRCodeData.h"
#include "authenticator/QServerConfig.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
