#pragma once

// The Webapps tab of the RD Web Client settings: the idle timeout and the
// custom web apps with their root folders. Every change goes into the
// current web-client configuration; Save writes it.

#include "PageTab.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QString;

namespace Ui {
class WebClientWebAppsTab;
}

namespace veltrano::gui::webclient {

class WebClientWebAppsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    explicit WebClientWebAppsTab(PageHost& host, QWidget* parent = nullptr);
    ~WebClientWebAppsTab() override;

    // The tab's form; its widgets exist once the tab is built.
    Ui::WebClientWebAppsTab* ui() const { return m_ui.get(); }

    // Filler: every field from the current configuration, without running a
    // change slot, then the enabled state of each custom web-app row (built
    // tab only).
    void updateConfig();
    void sessionEnded() override;

protected:
    void build() override;
    void refill() override;

private slots:
    void rdwcWebAppIdleTimeoutChanged(const QString& text);
    void rdwcCustomClientWebAppCheckbox(int state);
    // The form's widgets.
    void rdwcCustomCoreWebAppCheckbox(int state);
    void rdwcCustomPortalWebAppCheckbox(int state);
    void rdwcCustomCustomIntegrationWebAppCheckbox(int state);
    void rdwcCustomCoreWebAppPathChanged(const QString& text);
    void rdwcCustomClientWebAppPathChanged(const QString& text);
    void rdwcCustomPortalWebAppPathChanged(const QString& text);
    void rdwcCustomCustomIntegrationWebAppPathChanged(const QString& text);
    void rdwcUpdateCustomCoreWebApp();
    void rdwcUpdateCustomClientWebApp();
    void rdwcUpdateCustomPortalWebApp();
    void rdwcUpdateCustomCustomIntegrationWebApp();

private:
    // The four custom web-app rows, alike: a check box, the root folder's
    // label and field.
    enum class Row { Core, Client, Portal, CustomIntegration };
    struct RowWidgets {
        QCheckBox* checkBox;
        QLabel* pathLabel;
        QLineEdit* pathEdit;
    };
    RowWidgets rowWidgets(Row row) const;
    // The row's flag and path in the current configuration.
    static bool rowFlag(Row row);
    static void storeRow(Row row, bool flag);
    static void storeRowPath(Row row, const QString& path);

    // The row's enabled state: nothing while the server has the web client
    // off, the field only while the row is ticked.
    void updateRow(Row row);
    // A ticked row needs its root folder: refused with the reason otherwise.
    void checkRowPath(Row row);
    void rowTicked(Row row, int state);
    void rowPathChanged(Row row, const QString& text);

    std::unique_ptr<Ui::WebClientWebAppsTab> m_ui;
};

} // namespace veltrano::gui::webclient
