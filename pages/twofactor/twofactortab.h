#pragma once

// The "2FA" tab of the server page: the two-factor module's switches, time
// outs, token count and custom web app. The "2FA - Users" and "NPS" tabs are
// classes of their own (twofactoruserstab.h, npstab.h).

#include "PageTab.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class TwoFactorTab;
}

namespace veltrano::gui::twofactor {

// Reads a number field of a two-factor tab in [minimum, maximum]. A refused
// text is held as rejected input (red label, Save blocked with `reason`); a
// valid one leaves the set.
bool readNumberInput(PageHost& host, QLineEdit* field, QLabel* label, const QString& text, quint32 minimum,
                     quint32 maximum, const QString& reason, quint32* value);

class TwoFactorTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::TwoFactorTab> m_ui;

public:
    explicit TwoFactorTab(PageHost& host, QWidget* parent = nullptr);
    ~TwoFactorTab() override;

    Ui::TwoFactorTab* ui() const { return m_ui.get(); }

    // Filler: the tab from the cache; hidden on a server without two-factor
    // support. Before the tab is built only whether it shows, and the users
    // tab's enabled state, follow the cache.
    void rdauUpdateConfig();

    // Empties every field and box that showed the server's settings.
    void sessionEnded() override;

signals:
    // The module was switched on or off: the users tab follows it.
    void authenticatorEnabledChanged(bool enabled);

private slots:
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

protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::twofactor
