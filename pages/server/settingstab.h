#pragma once

// The "Settings" tab of the server page: the port with its check, the
// component switches, the server's system, version and ID, and the release
// notice.

#include "PageTab.h"

#include <QString>

#include <memory>

class QPalette;

namespace Ui {
class SettingsTab;
}

namespace veltrano::gui::server {

class SettingsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::SettingsTab> m_ui;

public:
    explicit SettingsTab(PageHost& host, QWidget* parent = nullptr);
    ~SettingsTab() override;

    Ui::SettingsTab* ui() const { return m_ui.get(); }

    // Filler, with the server settings: the fields from the loaded server
    // configuration.
    void updateServerSettings();
    // The release notice, shown or hidden. `quoted` is the text of the
    // answer or error the notice quotes (by its start when long).
    void showUpdateNotice(const QString& text, Qt::TextFormat format, const QPalette& palette, const QString& quoted);
    void hideUpdateNotice();
    // Every field and label that showed the server's data is emptied.
    void sessionEnded() override;

signals:
    // The web-access switch was changed: the web-access page follows it.
    void webAccessSwitchChanged();
    // A link of the release notice was activated.
    void updateLinkActivated(const QString& link);

private slots:
    // Asks the server whether the port in the field is free (only a valid
    // port that differs from the stored one).
    void checkPort();

    void portChanged(const QString& p_text);
    void gatewayCheckbox(int p_state);
    void webAccessCheckbox(int p_state);
    void rdWebClientCheckbox(int p_state);

protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::server
