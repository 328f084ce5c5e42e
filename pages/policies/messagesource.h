#pragma once

// What the page that adds the logon and system message tabs tells them: the
// message fields of its current configuration, and what differs between the
// pages (the stored length of the logon message, what the switches grey,
// the web client's switches between its own messages and the gateway's).

#include <QDateTime>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace veltrano::gui {

struct MessageSource {
    // A configuration is loaded: the accessors below may be called.
    std::function<bool()> loaded;

    std::function<QString()> logonMessage;
    std::function<void(const QString&)> setLogonMessage;
    std::function<bool()> logonEnabled;
    std::function<void(bool)> setLogonEnabled;
    // The most UTF-16 code units the stored logon message may hold (0: no
    // limit); the editor keeps only what is stored.
    int logonLimit = 0;
    // The logon message's switch greys its hint too.
    bool logonSwitchGreysHint = false;
    // The logon message is edited in a plain-text editor; otherwise in a
    // text editor that takes no markup. The page's names leave the other
    // editor out.
    bool logonPlainEditor = false;

    std::function<QString()> systemMessage;
    std::function<void(const QString&)> setSystemMessage;
    std::function<QDateTime()> start;
    std::function<void(const QDateTime&)> setStart;
    std::function<QDateTime()> end;
    std::function<void(const QDateTime&)> setEnd;
    std::function<bool()> systemEnabled;
    std::function<void(bool)> setSystemEnabled;
    // The system message's switch greys its period too.
    bool systemSwitchGreysPeriod = false;

    // The page's own message in use (true) or the gateway's (false); unset
    // on a page without the switch.
    std::function<bool()> ownLogon;
    std::function<void(bool)> setOwnLogon;
    std::function<bool()> ownSystem;
    std::function<void(bool)> setOwnSystem;

    // The system message is on and the page's own: only then does a period
    // the administrator typed backwards hold Save.
    bool systemMessageInUse() const { return systemEnabled() && (!ownSystem || ownSystem()); }
};

// The fields common to the configuration classes; `current` gives the
// current configuration (null before a load).
template <typename Config>
MessageSource messageSourceOf(std::function<QSharedPointer<Config>()> current)
{
    MessageSource f;
    f.loaded = [current]() { return !current().isNull(); };
    f.logonMessage = [current]() { return current()->consentMessage(); };
    f.setLogonMessage = [current](const QString& text) { current()->setConsentMessage(text); };
    f.systemMessage = [current]() { return current()->serviceMessage(); };
    f.setSystemMessage = [current](const QString& text) { current()->setServiceMessage(text); };
    f.start = [current]() { return current()->serviceMessageStart(); };
    f.setStart = [current](const QDateTime& value) { current()->setServiceMessageStart(value); };
    f.end = [current]() { return current()->serviceMessageEnd(); };
    f.setEnd = [current](const QDateTime& value) { current()->setServiceMessageEnd(value); };
    f.systemEnabled = [current]() { return current()->serviceMessageEnabled(); };
    f.setSystemEnabled = [current](bool on) { current()->setServiceMessageEnabled(on); };
    return f;
}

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
