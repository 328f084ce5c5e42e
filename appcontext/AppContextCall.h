#pragma once

// The common frame of every remote-call wrapper of the context.

#include "AppContextQuorvaneAdmin.h"

#include <thrift/Thrift.h>

namespace veltrano::kmqquorvane {

template <typename ClientPtr, typename Result, typename Call>
Result AppContextQuorvaneAdmin::guardedCall(const char* what, const ClientPtr& client, Result failure, Call&& call)
{
    // Logged out, nothing goes out: whatever asks (a page built after the
    // session ended, a timer that fired late) gets the failure value.
    if (!loggedIn_ || !client)
        return failure;
    callStarting();
    // The call keeps its client: a nested call that ends the session releases
    // the members, not the objects this call still uses.
    const ClientPtr keep = client;
    try {
        return call(*keep);
    } catch (const apache::thrift::TException& e) {
        remoteCallFailed(what, e);
    } catch (...) {
        remoteCallFailed(what);
    }
    return failure;
}

// Wire text to QString (UTF-8).
inline QString fromWire(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

} // namespace veltrano::kmqquorvane
