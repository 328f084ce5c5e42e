#pragma once

// What the GeoIP and ACME tabs ask of the page that holds them: the polls
// the page runs for them, the security configuration filled or reloaded
// whole, whether the persistent DNS records were shown, and the refresh of
// an open ACME log.

#include <QMetaObject>

#include <functional>

class QObject;

namespace veltrano::gui::security {

class SecurityTabHost
{
public:
    virtual ~SecurityTabHost() = default;

    // The single-shot polls that the tabs restart themselves.
    enum class Poll { GeoIP, AcmeServer, Acme };

    // The poll's counter back to 0; the poll once more while its tab is
    // shown and its limit allows; the poll started afresh (counter 0)
    // whatever tab is shown.
    enum class PollAgain { Started, TabNotShown, LimitReached };
    virtual void resetPollCount(Poll poll) = 0;
    virtual PollAgain pollAgain(Poll poll) = 0;
    virtual void startPollAfterReset(Poll poll) = 0;

    // The persistent-DNS records were shown since the ACME settings last
    // changed (or the session began).
    virtual bool acmePersistentDnsAsked() const = 0;
    virtual void setAcmePersistentDnsAsked(bool asked) = 0;

    // Filler of every built tab: statusOnly refreshes only the status rows.
    virtual void rdsecUpdateConfig(bool statusOnly) = 0;
    // Unsaved security edits, stored or still held by a field, that a full
    // reload of the security configuration would drop.
    virtual bool hasUnsavedSecurityEdits() const = 0;
    // After a full reload of the security area: every built tab shows the
    // new configuration's objects.
    virtual void refillAfterReload() = 0;

    // A certificate request check ran: every open ACME log shows the new
    // state. An open log hears of it through onDetailDialogRefresh, which
    // runs `refresh` while `receiver` lives.
    virtual void refreshDetailDialogs() = 0;
    virtual QMetaObject::Connection onDetailDialogRefresh(QObject* receiver, std::function<void()> refresh) = 0;
};

} // namespace veltrano::gui::security
