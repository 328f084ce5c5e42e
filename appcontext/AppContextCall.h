#pragma once

// The common frame of every remote-call wrapper of the context.

#include "AppContextQuorvaneAdmin.h"

#include <thrift/Thrift.h>

namespace veltrano::kmqquorvane {

template <typename ClientPtr, typename Result, typename Call>
Result AppContextQuorvaneAdmin::guardedCall(const char* what, const ClientPtr& client, Result failure, Call&& call)
{
    if (!client)
        return failure;
    try {
        return call(*client);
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
