#pragma once

// The "SSL" tab of the server page's advanced settings: the TLS versions the
// server accepts (1.2 and 1.3 shown, never edited).

#include "PageTab.h"

#include <memory>

class QCheckBox;

namespace Ui {
class SslTab;
}

namespace veltrano::gui::server {

class SslTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::SslTab> m_ui;

public:
    explicit SslTab(PageHost& host, QWidget* parent = nullptr);
    ~SslTab() override;

    Ui::SslTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the switches from the loaded server
    // configuration (off as a whole when the server keeps no TLS settings).
    void updateServerSettings();
    void sessionEnded() override;

private slots:
    void tlsv10CheckBox(int p_state);
    void tlsv11CheckBox(int p_state);
    void tlsv12CheckBox(int p_state);
    void tlsv13CheckBox(int p_state);

protected:
    void build() override;
    void refill() override;

private:
    // The rejected-input rule for the versions, after `changed` changed.
    void checkVersions(QCheckBox* changed);
};

} // namespace veltrano::gui::server
