/*
 * Answers what the client and server policy tables show in a cell and return under each role. Each
 * itemData handles its own display texts, the client one also the two move roles, and passes the
 * other roles to sharedPolicyData. Policies marked deleted stay in the model's list and are hidden
 * by the proxies, so the move roles have to look past them instead of comparing row numbers.
 */
#include "gateway/QPolicyModels.h"

#include "QDataDisplay.h"

#include <QColor>

namespace veltrano::data {

namespace {

const QString separator = QStringLiteral(";");

// Is there a policy the view shows (not marked deleted) among rows [from, to)?
bool anyShown(const QList<QClientPolicyPtr>& list, int from, int to)
{
    for (int row = from; row < to; ++row) {
        const QClientPolicyPtr& policy = list.at(row);
        // A null entry is passed over like a deleted one. With lastUpdated -1, 5 and 7 in rows 0
        // to 2, row 1 asks about rows [0, 1), finds just the deleted row 0 and gets false: nothing
        // the user sees lies above it.
        if (policy && policy->lastUpdated() >= 0)
            return true;
    }
    return false;
}

// The list's entries joined, or `none` for an empty list.
QString joinedOr(const QStringList& list, const QString& none)
{
    return list.isEmpty() ? none : shownInCell(list, separator);
}

// The roles both policy tables answer alike: a disabled policy in gray, and
// the policy's uid, marker and pointer under the table's own roles.
template <typename Policy>
QVariant sharedPolicyData(const QSharedPointer<Policy>& policy, int role, int uidRole, int markerRole, int policyRole)
{
    // An invalid QVariant leaves the view's normal text colour in place for an enabled policy.
    if (role == Qt::ForegroundRole)
        return policy->enabled() ? QVariant() : QVariant(QColor(Qt::gray));
    // The role numbers come in as parameters because the two models count differently:
    // Qt::UserRole + 2 is UidRole for client policies but PolicyRole for server policies.
    if (role == uidRole)
        return static_cast<int>(policy->uid());
    if (role == markerRole)
        return QVariant::fromValue(static_cast<qint64>(policy->lastUpdated()));
    if (role == policyRole)
        return QVariant::fromValue(policy);
    return QVariant();
}

} // namespace

QVariant QClientPolicyModel::itemData(const QClientPolicyPtr& policy, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return static_cast<int>(policy->policyOrder());
        case 1:
            return shownInCell(policy->policyName());
        case 2:
            return shownInCell(policy->userGroupMemebership(), separator);
        case 3:
            // An empty list does not restrict the clients, so the cell says so instead of staying
            // blank.
            return joinedOr(policy->clientComputerGroupMembership(), tr("Any"));
        case 4:
            return policy->enabled() ? tr("Enabled") : tr("Disabled");
        default:
            return QVariant();
        }
    case CanMoveUpRole:
        // Row 0 asks about the empty range [0, 0) and gets false.
        return anyShown(list(), 0, index.row());
    case CanMoveDownRole:
        // Starts one past the row itself, so that a policy does not count as its own neighbour.
        // For the last row the range is empty and the answer false.
        return anyShown(list(), index.row() + 1, list().size());
    default:
        return sharedPolicyData(policy, role, UidRole, MarkerRole, PolicyRole);
    }
}

QString QClientPolicyModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Order");
    case 1:
        return tr("Policy (Applied in Order List)");
    case 2:
        return tr("Users / Groups");
    case 3:
        return tr("Allowed Clients");
    // Section 4, the last of the five columns, ends here.
    default:
        return tr("Status");
    }
}

QVariant QServerPolicyModel::itemData(const QServerPolicyPtr& policy, const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return shownInCell(policy->policyName());
        case 1:
            return shownInCell(policy->userGroups(), separator);
        case 2:
            return joinedOr(policy->computerIps(), tr("Any"));
        case 3:
            // Tests the stored text before it is prepared for the cell, since emptiness is what
            // carries the meaning of no port limit.
            return policy->portList().isEmpty() ? tr("Any Port") : shownInCell(policy->portList());
        case 4:
            return policy->enabled() ? tr("Enabled") : tr("Disabled");
        default:
            return QVariant();
        }
    default:
        return sharedPolicyData(policy, role, UidRole, MarkerRole, PolicyRole);
    }
}

QString QServerPolicyModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Users / Groups");
    case 2:
        return tr("Allowed Servers");
    case 3:
        return tr("Port");
    default:
        return tr("Status");
    }
}

} // namespace veltrano::data
