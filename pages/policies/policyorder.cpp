/*
 * Compares client policies by their order number, finds the number for a new policy and looks a
 * policy up by its number; the last two pass over null entries and policies marked deleted.
 */
#include "policyorder.h"

#include <algorithm>
#include <limits>

namespace veltrano::gui {

namespace {

bool isLive(const QSharedPointer<veltrano::data::QClientPolicy>& policy)
{
    return policy && policy->lastUpdated() != -1;
}

} // namespace

bool policyOrderLessThan(const QSharedPointer<veltrano::data::QClientPolicy>& p_first,
                         const QSharedPointer<veltrano::data::QClientPolicy>& p_second)
{
    // A null sorts before a policy and two nulls count as equal, which keeps the ordering
    // consistent for a sort.
    if (!p_first || !p_second)
        return !p_first && p_second;
    return p_first->policyOrder() < p_second->policyOrder();
}

int nextClientPolicyOrder(const QList<QSharedPointer<veltrano::data::QClientPolicy>>& p_policies)
{
    // Orders 2 and 5 give 6, even beside a deleted policy with 9.
    int largest = 0;
    for (const auto& policy : p_policies) {
        if (isLive(policy) && policy->policyOrder() > largest)
            largest = policy->policyOrder();
    }
    return std::min(largest + 1, int(std::numeric_limits<qint16>::max()));
}

QSharedPointer<veltrano::data::QClientPolicy> clientPolicyByOrder(
    const QList<QSharedPointer<veltrano::data::QClientPolicy>>& p_policies, int p_order)
{
    for (const auto& policy : p_policies) {
        if (isLive(policy) && int(policy->policyOrder()) == p_order)
            return policy;
    }
    return {};
}

} // namespace veltrano::gui
