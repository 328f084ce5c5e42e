#pragma once

// The "Web Application" tab of the server page's advanced settings: the
// custom web app of the web logon, on or off, and its folder on the server.

#include "PageTab.h"

#include <QString>

#include <memory>

namespace Ui {
class WebAppTab;
}

namespace veltrano::gui::server {

class WebAppTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::WebAppTab> m_ui;

public:
    explicit WebAppTab(PageHost& host, QWidget* parent = nullptr);
    ~WebAppTab() override;

    Ui::WebAppTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the switch and the folder.
    void updateServerSettings();
    void sessionEnded() override;

private slots:
    void webLogonCheckboxCustom(int p_state);
    void weLogonCustomAppPathChanged(const QString& p_text);
    // The row is off while the web logon is switched off for good (2); the
    // folder only with the switch on.
    void updateWebLogonCustom();

protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::server
