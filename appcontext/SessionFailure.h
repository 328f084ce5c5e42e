#pragma once

// Why the session ended, while the window hears of it.

#include <QString>
#include <QStringList>

namespace veltrano::kmqquorvane {

// During the window's setConnected(false) after a failed remote call: what
// went wrong, in words for the administrator ("the server closed the
// connection"). Empty at any other time, also when the session ends by
// Disconnect or a refused connect step.
QString sessionFailure();

// At the same time, and afterwards until the next remote call: what became
// of the changes not saved when the session ended, in sentences for the
// administrator: saved (and reading them back failed), not known (the
// server had the save's request when the connection failed), or discarded,
// each with the areas by the names the administrator knows them by ("the RD
// Gateway settings"). Empty when there were none.
QString sessionChangesNote();

// Why the last remote call failed, in words for the administrator, when the
// server gave no answer of its own (no answer in time, a closed connection,
// an answer that could not be read); empty after a call that succeeded or
// that the server refused. Kept until the next call.
QString lastCallFailure();

// The last remote call failed because the server sent no answer in time
// (a time limit ended it): not an answer of the wrong kind. Kept until the
// next call.
bool lastCallUnanswered();

// How the last remote call failed, when the window must tell the cases
// apart (a refused logon from one the server could not complete, a server
// that hung up from one that sent something else). Kept until the next call.
enum class CallFailure {
    None,        // no failure since the call began
    Refused,     // the server answered with a refusal of its own (the
                 // session or the logon not accepted, a declared error)
    ServerError, // the server answered with neither a result nor a refusal:
                 // an error it could not handle, or an answer without a result
    Unreadable,  // an answer came that could not be read as one
    Closed,      // the connection ended before any of an answer arrived
    TimeLimit,   // a time limit ended the wait (see lastCallUnanswered)
    Other,       // anything else (a failure inside the console)
};
CallFailure lastCallFailureKind();

// During the window's setConnected(false) after a failed remote call: the
// call that failed, in the administrator's words ("the connection check").
QString sessionFailedCall();

// A remote call ("ping") in the administrator's words ("the connection
// check"); a call without words of its own is "a request to the server".
QString remoteCallInWords(const char* what);

} // namespace veltrano::kmqquorvane
