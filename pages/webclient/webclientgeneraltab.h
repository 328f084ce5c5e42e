#pragma once

// The General tab of the RD Web Client settings: which web apps are off,
// their links and the most concurrent connections. Every change goes into
// the current web-client configuration; Save writes it.

#include "PageTab.h"

#include <memory>

class QString;

namespace Ui {
class WebClientGeneralTab;
}

namespace veltrano::gui::webclient {

class WebClientGeneralTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientGeneralTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientGeneralTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientGeneralTab* ui() const { return m_ui.get(); }

    // Filler: every field from the current configuration, without running a
    // change slot (built tab only).
    void updateConfig();
    void sessionEnded() override;

protected:
    void build() override;
    void refill() override;

private slots:
    void rdwcMaxConnections(const QString& text);
    // The form's widgets.
    void rdwcClientDisabledCheckBox(int state);
    void rdwcPortalDisabledCheckBox(int state);
    void rdwcCustomIntegrationDisabledCheckBox(int state);

private:
    std::unique_ptr<Ui::WebClientGeneralTab> m_ui;
};

} // namespace veltrano::gui::webclient
