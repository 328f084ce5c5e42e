#pragma once

// Records as a larger site names them, as the server stores them: long
// policy names, group names and server lists, for looking at and testing how
// the console's tables give such texts room.

namespace veltrano::thrift::common {
class ResourceAuthorizationPolicy;
} // namespace veltrano::thrift::common

namespace quorvane::standin {

// A server (resource) policy of a facility's service partners.
veltrano::thrift::common::ResourceAuthorizationPolicy longServerPolicy();

} // namespace quorvane::standin
