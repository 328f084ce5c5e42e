/*
 * Builds one fixed policy record with a long name, description, group names and server list.
 */
#include "StandinLongNames.h"

#include "common_types.h"

namespace quorvane::standin {

veltrano::thrift::common::ResourceAuthorizationPolicy longServerPolicy()
{
    veltrano::thrift::common::ResourceAuthorizationPolicy policy;
    // The generated __set_ methods also raise Thrift's isset flag for optional fields; assigning
    // the members directly would leave such fields out when the record is written.
    policy.__set_uid(290);
    policy.__set_policyName("Remote maintenance for external service partners (weekdays)");
    policy.__set_policyDescription("Partners of the facility management reach their own servers only");
    policy.__set_enabled(true);
    policy.__set_userGroups({"EXAMPLE\\Service Partners - Facility Management", "EXAMPLE\\Helpdesk Level 2"});
    policy.__set_computerIps({"rdsh-facility-koeln.example.org", "rdsh-facility-berlin.example.org", "10.20.30.0/24"});
    policy.__set_portList("3389;40001;40002");
    policy.__set_lastUpdated(1);
    return policy;
}

} // namespace quorvane::standin
