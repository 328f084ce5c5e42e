// The remote calls in the administrator's words, for the line that tells
// why a session ended.

#include "SessionFailure.h"

#include <QCoreApplication>

#include <cstring>

namespace veltrano::kmqquorvane {

// Looks the call name up in a fixed table and translates the matching words at the moment of
// asking, so the result follows whichever translator is installed then. Qt gives back the English
// source text when no translation is found. For example, "saveUserDatabase" passes the entries
// before it unmatched and returns the translation of "the save". To give a new call words of its
// own, add a row here; without one it still gets the general words at the end.
QString remoteCallInWords(const char* what)
{
    // Both members point at string literals, so an entry owns nothing and stays valid for the life
    // of the process. The words are kept untranslated: QT_TRANSLATE_NOOP only marks a literal for
    // Qt's extraction tool and leaves it as it is. Its context must stay the same as the one given
    // to translate below, or the lookup misses the catalogue entry and the English words appear.
    struct Words {
        const char* call;
        const char* words;
    };
    // Calls of one kind share their words: the administrator knows the
    // action, not the call.
    static const Words table[] = {
        {"ping", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the connection check")},
        {"getVersion", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the version check")},
        {"logon", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the logon")},
        {"getInfo", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the server status")},
        {"downloadCertificate", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"loadServerConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"loadGatewayConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"loadWebAccessConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"loadUserDatabase", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"loadAuthenticatorConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"loadSecurityConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"loadWebClientConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the configuration load")},
        {"saveServerConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the save")},
        {"saveGatewayConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the save")},
        {"saveWebAccessConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the save")},
        {"saveUserDatabase", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the save")},
        {"saveAuthenticatorConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the save")},
        {"saveSecurityConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the save")},
        {"saveWebClientConfig", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the save")},
        {"rdgwGetServerStatistic", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the RD Gateway monitoring")},
        {"rdgwGetConnectionStatistics", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the RD Gateway monitoring")},
        {"rdwcGetServerStatistic", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the RD WebClient monitoring")},
        {"rdwcGetProxyStatistics", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the RD WebClient monitoring")},
        {"rdsecGetBlockedBFPEntries", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the blocked clients")},
        {"loadSecurityStatus", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the security status")},
        {"rdwaGetUpdatedAgentData", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a refresh of the workstation agents")},
        {"rdwaTestVLWorkStationAgentConnection",
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the workstation agent's connection test")},
        {"rdwaGetFutureVLWorkStationResult",
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a poll for the result of the workstation agent's connection test")},
        {"rdwaCancelVLWorkStationResult",
         QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the cancel of the workstation agent's connection test")},
        {"getDomainsInfo", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a user and group search")},
        {"getUserGroupsInfo", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a user and group search")},
        {"checkUserName", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "a user and group search")},
        {"manualBackup", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the manual backup")},
        {"checkPort", QT_TRANSLATE_NOOP("AppContextQuorvaneAdmin", "the port check")},
    };
    // strcmp must not be given a null pointer, so a null name skips the search and ends at the
    // general words.
    if (what) {
        for (const Words& entry : table) {
            // The whole name must match, case included: "Ping" or "pingServer" does not find
            // "ping". The first matching row wins, so a second row for the same call would have no
            // effect.
            if (std::strcmp(entry.call, what) == 0)
                return QCoreApplication::translate("AppContextQuorvaneAdmin", entry.words);
        }
    }
    // Reached for a null name and for a call the table does not list, so the caller gets words to
    // put in its sentence in these cases too.
    return QCoreApplication::translate("AppContextQuorvaneAdmin", "a request to the server");
}

} // namespace veltrano::kmqquorvane
