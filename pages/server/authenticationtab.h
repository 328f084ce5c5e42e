#pragma once

// The "Authentication" tab of the server page's advanced settings: the key
// the server signs its cookies with, typed in or generated.

#include "PageTab.h"

#include <QString>

#include <memory>

namespace Ui {
class AuthenticationTab;
}

namespace veltrano::gui::server {

class AuthenticationTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::AuthenticationTab> m_ui;

public:
    explicit AuthenticationTab(PageHost& host, QWidget* parent = nullptr);
    ~AuthenticationTab() override;

    Ui::AuthenticationTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the stored cookie key.
    void updateServerSettings();
    void sessionEnded() override;

private slots:
    void shaChanged(const QString& p_text);
    void shaGenerate();

protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::server
