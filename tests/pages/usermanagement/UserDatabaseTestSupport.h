#pragma once

// Shared by the user-management tests: the window connected to a stand-in
// whose user database holds the sample domain QUORVANE, the users anna,
// müller and gast and the groups Administrators (1), Users (2) and
// "Vertrieb Łódź" (1100); lookups into the context's cache; and a helper
// that acts on the next modal dialog of a class (the shared page helpers).

#include "PageTestSupport.h"

#include "main/MainStandin.h"

namespace usertest {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::management::QQVGroupPtr;
using veltrano::user::management::QQVUserPtr;

inline AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

using windowtest::child;
using windowtest::whenModal;

// The cached user or group of that exact name, marked deleted or not.
inline QQVUserPtr cachedUser(const QString& name)
{
    for (const QQVUserPtr& user : ctx()->qvumUsers())
        if (user->name() == name)
            return user;
    return {};
}
inline QQVGroupPtr cachedGroup(const QString& name)
{
    for (const QQVGroupPtr& group : ctx()->qvumGroups())
        if (group->name() == name)
            return group;
    return {};
}

// The window and the stand-in for one test program (the shared window
// session).
class Session : public windowtest::WindowSession
{
public:
    bool start()
    {
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", ""};  // a random password
        return WindowSession::start(options);
    }
    // The sample data back, and a fresh connection that loaded it.
    bool connect()
    {
        disconnect();
        server().reset();
        return WindowSession::connect();
    }
    quorvane::standin::MainStandin& standin() { return service<quorvane::standin::MainStandin>("qv"); }
};

} // namespace usertest
