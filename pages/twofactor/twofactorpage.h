#pragma once

// The two-factor tabs of the server page: "2FA" (the module's switches, time
// outs, token count and custom web app), "2FA - Users" (the users with their
// unsaved changes and suspensions; add through the user picker, delete, edit
// in the per-user dialog) and "NPS" (NPS support over RADIUS with the users
// and groups it applies to, and the list's context menu).

#include "PagePart.h"

#include <QItemSelection>
#include <QPoint>
#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStringListModel;

namespace veltrano::data::rdauthenticator {
class QAuthenticatorUserDataModel;
class QAuthenticatorUserFilterProxyModel;
} // namespace veltrano::data::rdauthenticator

namespace Ui {
class ServerPage;
}

namespace veltrano::gui::twofactor {

// Reads a number typed into a settings field: unsigned decimal, at least
// `minimum` and at most `maximum`; false for anything else.
bool readFieldNumber(const QString& text, quint32 minimum, quint32 maximum, quint32* value);

class TwoFactorPage : public veltrano::gui::PagePart
{
    Q_OBJECT

public:
    TwoFactorPage(PageHost& host, veltrano::gui::Page& serverPage);
    ~TwoFactorPage() override;

    // The server page's form, which holds this part's tabs.
    Ui::ServerPage* ui() const;

    // Fillers: the "2FA" and "NPS" tabs, and the users table, from the
    // cache; the two tabs that need two-factor support shown or hidden.
    void rdauUpdateConfig();
    void rdauUpdateUserList();
    void rdauSetTabsVisible(bool visible);

    // Empties every field, box and list that showed the server's settings,
    // the NPS shared secret with its "Show" state among them.
    void sessionEnded() override;

public slots:
    // ---- "2FA" ----------------------------------------------------------------
    void rdauAuthenticatorEnabled(bool p_enabled);
    void rdauAuthenticatorAutoRegistration(int p_state);
    void rdauAuthenticatorRDGatewayEnabled(int p_state);
    void rdauAuthenticatorRDLogonWebSiteEnabled(int p_state);
    void rdauAuthenticatorRDWebClientConnectionEnabled(int p_state);
    void rdauAuthenticatorForced2FA(int p_state);
    void rdauAuthenticatorRelaxTime(const QString& p_text);
    void rdauAuthenticatorTimeout(const QString& p_text);
    void rdauAuthenticatorQRTimeout(const QString& p_text);
    void rdauAuthenticatorNumberOfTokens(const QString& p_text);
    void rdauCustomWebAppCheckBox(int p_state);
    void rdauCustomWebAppPathChanged(const QString& p_new_value);
    void rdauUpdateCustomWebApp();

    // ---- "2FA - Users" (twofactorusers.cpp) -----------------------------------
    void rdauUsersCustomMenuInit();
    void rdauUsersCustomMenuRequested(const QPoint& p_pos);
    void rdauSelectionChangedUser(const QItemSelection& p_selected, const QItemSelection& p_deselected);
    void rdauStartAddUser();
    void rdauStartDeleteUser();
    void rdauStartEditUser();

    // ---- "NPS" (nps.cpp) ----------------------------------------------------------
    void rdauNPSEnabledCheckBox(int p_checked);
    void rdauNPSContentEnabled(bool p_enabled);
    void rdauNPSHostChanged(const QString& p_new_val);
    void rdauNPSPortChanged(const QString& p_new_val);
    void rdauNPSTimeOutChanged(const QString& p_new_val);
    void rdauNPSSecretChanged(const QString& p_new_val);
    void rdauNPSRelaxTimeChanged(const QString& p_new_val);
    void rdauNPSRDGatewayEnabled(int p_state);
    void rdauNPSLogonWebSiteEnabled(int p_state);
    void rdauNPSRDWebClientConnectionEnabled(int p_state);
    void rdauNPSUserGroupsSelectionChanged(const QItemSelection& p_selection);
    void rdauNPSAddUserGroups();
    void rdauNPSRemoveUserGroups();
    // The NPS list's context menu ("Add", "Delete").
    void rdgwNPSUserGroupsContextMenu(const QPoint& p_widgetXY);

private:
    void rdauInitUsersTab();
    void rdauInitNPSTab();
    void rdauUpdateNPS();
    // Reads a number field in [minimum, maximum]. A refused text is held as
    // rejected input (red label, Save blocked with `reason`); a valid one
    // leaves the set.
    bool rdauReadNumberInput(QLineEdit* field, QLabel* label, const QString& p_text, quint32 p_minimum,
                             quint32 p_maximum, const QString& reason, quint32* p_value);
    // Selects the user's row in the table; false when it is not shown.
    bool rdauSelectUser(const QString& userName);

    // "2FA - Users"
    veltrano::data::rdauthenticator::QAuthenticatorUserDataModel* m_userModel = nullptr;
    veltrano::data::rdauthenticator::QAuthenticatorUserFilterProxyModel* m_userProxyModel = nullptr;
    QMenu* m_userMenu = nullptr;
    QAction* m_userEditAction = nullptr;
    QAction* m_userAddAction = nullptr;
    QAction* m_userDeleteAction = nullptr;

    // "NPS"
    QStringListModel* m_npsUserGroupsModel = nullptr;
    QAction* m_npsAddAction = nullptr;
    QAction* m_npsDeleteAction = nullptr;
    QCheckBox* m_npsSecretShowCheckBox = nullptr;
};

} // namespace veltrano::gui::twofactor
