#pragma once

// The order of client policies: how they are listed (and applied by the
// server), the order of a new policy and the neighbour of a move. Policies
// marked deleted (lastUpdated -1) keep their last order and take no part.

#include "gateway/QPolicies.h"

#include <QList>

namespace veltrano::gui {

// True when the first policy's policyOrder is smaller than the second's.
bool policyOrderLessThan(const QSharedPointer<veltrano::data::QClientPolicy>& p_first,
                         const QSharedPointer<veltrano::data::QClientPolicy>& p_second);

// One more than the largest order (values below 1 ignored) among the
// policies not marked deleted; 1 when there is none. Never more than 32767,
// the largest order the wire holds: after a policy with that order a new one
// takes it too and stays behind it, by its later place in the list (the
// lists sort equal orders in list order).
int nextClientPolicyOrder(const QList<QSharedPointer<veltrano::data::QClientPolicy>>& p_policies);

// The first policy, in list order, not marked deleted with that order; null
// when there is none.
QSharedPointer<veltrano::data::QClientPolicy> clientPolicyByOrder(
    const QList<QSharedPointer<veltrano::data::QClientPolicy>>& p_policies, int p_order);

} // namespace veltrano::gui
