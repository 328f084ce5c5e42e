#include "gateway/QPolicyModels.h"

#include <QColor>

namespace veltrano::data {

namespace {

const QString separator = QStringLiteral(";");

// Is there a policy the view shows (not marked deleted) among rows [from, to)?
bool anyShown(const QList<QClientPolicyPtr>& list, int from, int to)
{
    for (int row = from; row < to; ++row) {
        const QClientPolicyPtr& policy = list.at(row);
        if (policy && policy->lastUpdated() >= 0)
            return true;
    }
    return false;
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
            return policy->policyName();
        case 2:
            return policy->userGroupMemebership().join(separator);
        case 3:
            return policy->clientComputerGroupMembership().isEmpty()
                ? tr("Any")
                : policy->clientComputerGroupMembership().join(separator);
        case 4:
            return policy->enabled() ? tr("Enabled") : tr("Disabled");
        default:
            return QVariant();
        }
    case Qt::ForegroundRole:
        return policy->enabled() ? QVariant() : QVariant(QColor(Qt::gray));
    case CanMoveUpRole:
        return anyShown(list(), 0, index.row());
    case CanMoveDownRole:
        return anyShown(list(), index.row() + 1, list().size());
    case UidRole:
        return static_cast<int>(policy->uid());
    case MarkerRole:
        return QVariant::fromValue(static_cast<qint64>(policy->lastUpdated()));
    case PolicyRole:
        return QVariant::fromValue(policy);
    default:
        return QVariant();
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
            return policy->policyName();
        case 1:
            return policy->userGroups().join(separator);
        case 2:
            return policy->computerIps().isEmpty() ? tr("Any") : policy->computerIps().join(separator);
        case 3:
            return policy->portList().isEmpty() ? tr("Any Port") : policy->portList();
        case 4:
            return policy->enabled() ? tr("Enabled") : tr("Disabled");
        default:
            return QVariant();
        }
    case Qt::ForegroundRole:
        return policy->enabled() ? QVariant() : QVariant(QColor(Qt::gray));
    case UidRole:
        return static_cast<int>(policy->uid());
    case MarkerRole:
        return QVariant::fromValue(static_cast<qint64>(policy->lastUpdated()));
    case PolicyRole:
        return QVariant::fromValue(policy);
    default:
        return QVariant();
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
