#pragma once

// What the page that adds the logon and system message tabs tells them:
// where its current configuration's messages are (QMessageSettings, which
// both configurations carry), and what differs between the pages (the
// stored length of the logon message, what the switches grey, the web
// client's switches between its own messages and the gateway's).

#include "QMessageSettings.h"

#include <QString>

#include <functional>

namespace veltrano::gui {

struct MessageSource {
    // The messages of the current configuration; null before a
    // configuration is loaded.
    std::function<veltrano::data::QMessageSettings*()> messages;

    // The most UTF-16 code units the stored logon message may hold (0: no
    // limit); the editor keeps only what is stored.
    int logonLimit = 0;
    // The logon message's switch greys its hint too.
    bool logonSwitchGreysHint = false;
    // The logon message is edited in a plain-text editor; otherwise in a
    // text editor that takes no markup. The page's names leave the other
    // editor out.
    bool logonPlainEditor = false;
    // The system message's switch greys its period too.
    bool systemSwitchGreysPeriod = false;

    // The page's own message in use (true) or the gateway's (false); unset
    // on a page without the switch. Called with a configuration loaded.
    std::function<bool()> ownLogon;
    std::function<void(bool)> setOwnLogon;
    std::function<bool()> ownSystem;
    std::function<void(bool)> setOwnSystem;

    // The system message is on and the page's own: only then does a period
    // the administrator typed backwards hold Save.
    bool systemMessageInUse() const
    {
        const veltrano::data::QMessageSettings* current = messages();
        return current && current->serviceMessageEnabled() && (!ownSystem || ownSystem());
    }
};

// A stored message as the editor holds it (one line break per CR LF), and an
// editor's text as stored (CR LF, never CR CR LF).
inline QString messageForEditor(QString stored)
{
    return stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

inline QString messageToStored(QString plain)
{
    plain.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    plain.replace(QLatin1String("\r\r\n"), QLatin1String("\r\n"));
    return plain;
}

} // namespace veltrano::gui
