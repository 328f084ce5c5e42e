#pragma once

// The Security tab of the RD Web Client settings: the strict checks and the
// allowed origins. Every change goes into the current web-client
// configuration; Save writes it.

#include "PageTab.h"

#include "shownstringlistmodel.h"

#include <memory>

namespace Ui {
class WebClientSecurityTab;
}

namespace veltrano::gui::webclient {

class WebClientSecurityTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientSecurityTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientSecurityTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientSecurityTab* ui() const { return m_ui.get(); }

    // Filler: both check boxes and the origins from the current
    // configuration, without running a change slot (built tab only).
    void updateConfig();
    void sessionEnded() override;

protected:
    void build() override;
    void refill() override;

private slots:
    void rdwcSettingsConfigureOrigins();
    // The form's widgets.
    void rdwcStrictCertificateCheckingCheckBox(int state);
    void rdwcStrictUserAuthenticationCheckBox(int state);
    void rdwcUpdateSettingsOrigins();

private:
    std::unique_ptr<Ui::WebClientSecurityTab> m_ui;
    // The server's own origin, then the extra origins in their stored order,
    // as cells show them (a long one by its start).
    veltrano::gui::ShownStringListModel m_rdwcOriginsModel;
};

} // namespace veltrano::gui::webclient
