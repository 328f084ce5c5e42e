#pragma once

// The user and group pickers over the server's own user database, as the
// application context caches it: the domain as the one location, typed
// names resolved against the cached users, and a search over the cached
// users and groups. They make no server call.

#include "usergroupselectionadvanceddialog.h"
#include "usergroupselectiondialog.h"
#include "usermanagement/QUserDatabase.h"

namespace veltrano::gui {

class qvumUserGroupSelectionDialog : public UserGroupSelectionDialogBase
{
    Q_OBJECT

public:
    qvumUserGroupSelectionDialog(int objectType, bool multiSelection, QWidget* parent = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());

    // Public for tests; the base calls them through init(), resolve() and
    // advanced().
    QList<veltrano::user::QDomainInfo> getDomains() override;
    QList<veltrano::user::QUserGroupInfoResolved> resolveNames(QStringList names) override;
    UserGroupSelectionAdvancedDialogBase* createAdvancedDialog(QString location, int objectType, QWidget* parent,
                                                               Qt::WindowFlags flags) override;
};

class qvumUserGroupSelectionAdvancedDialog : public UserGroupSelectionAdvancedDialogBase
{
    Q_OBJECT

public:
    qvumUserGroupSelectionAdvancedDialog(QString location, int objectType, bool multiSelection,
                                         QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QList<veltrano::user::QDomainInfo> getDomains() override;
    // Domain, user name and password are not used: the cache needs none.
    QList<veltrano::user::QUserGroupInfo> searchUserGroups(QString domain, QString username, QString password,
                                                          QString filter, uint8_t filterOption,
                                                          int objectType) override;

    static veltrano::user::QUserGroupInfo toUserGroupInfo(const veltrano::user::management::QQVUserPtr& user);
    static veltrano::user::QUserGroupInfo toUserGroupInfo(const veltrano::user::management::QQVGroupPtr& group);
};

} // namespace veltrano::gui
