#pragma once

// State of the two-factor tabs of the main window's server page, shared by
// twofactor.cpp, twofactorusers.cpp and nps.cpp.

#include "mainwindow.h"

#include "authenticator/QAuthenticatorModels.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStringListModel;

namespace veltrano::gui {

// The fields whose typed text may be refused; one bit each.
enum TwoFactorInput : int {
    RdauInputRelaxedTime = 1 << 0,
    RdauInputTimeout = 1 << 1,
    RdauInputQRTimeout = 1 << 2,
    RdauInputTokenCount = 1 << 3,
    NpsInputHost = 1 << 4,
    NpsInputPort = 1 << 5,
    NpsInputTimeout = 1 << 6,
    NpsInputRelaxedTime = 1 << 7,
    RdauAllInputs = 0xff,
    NpsInputs = NpsInputHost | NpsInputPort | NpsInputTimeout | NpsInputRelaxedTime,
};

// Keeps a button disabled while `blocked` says so, whoever enables it.
class EnabledGuard : public QObject
{
public:
    EnabledGuard(QPushButton* button, std::function<bool()> blocked, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_button;
    std::function<bool()> m_blocked;
};

struct MainWindow::TwoFactorPage {
    // "2FA - Users"
    veltrano::data::rdauthenticator::QAuthenticatorUserDataModel* userModel = nullptr;
    veltrano::data::rdauthenticator::QAuthenticatorUserFilterProxyModel* userProxyModel = nullptr;
    QMenu* userMenu = nullptr;
    QAction* userEditAction = nullptr;
    QAction* userAddAction = nullptr;
    QAction* userDeleteAction = nullptr;

    // "NPS"
    QStringListModel* npsUserGroupsModel = nullptr;
    QAction* npsAddAction = nullptr;
    QAction* npsDeleteAction = nullptr;
    QCheckBox* npsSecretShowCheckBox = nullptr;

    // Fields whose text was refused (TwoFactorInput bits) and the guard that
    // keeps Save off meanwhile.
    int invalidInputs = 0;
    EnabledGuard* saveGuard = nullptr;
};

// Reads a number typed into a settings field: unsigned decimal, at least
// `minimum` and at most `maximum`; false for anything else.
bool readFieldNumber(const QString& text, quint32 minimum, quint32 maximum, quint32* value);

} // namespace veltrano::gui
