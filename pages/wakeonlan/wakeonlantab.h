#pragma once

// The "WOL" tab of the server page's advanced settings: the Wake-on-LAN
// switch, the entry list with add, edit, delete and CSV import, and the
// proxies. Every change goes to the context's cache and only enables Save.

#include "PageTab.h"

#include <memory>

#include <QItemSelection>
#include <QPoint>

class QAction;
class QModelIndex;

namespace veltrano::data {
class QWOLEntryDataModel;
class QWOLEntryFilterProxyModel;
} // namespace veltrano::data

namespace Ui {
class WakeOnLanTab;
}

namespace veltrano::gui::wakeonlan {

class WakeOnLanTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::WakeOnLanTab> m_ui;

public:
    explicit WakeOnLanTab(PageHost& host, QWidget* parent = nullptr);
    ~WakeOnLanTab() override;

    Ui::WakeOnLanTab* ui() const { return m_ui.get(); }

    // Fillers: the entry view from the cache, keeping the selected row
    // positions; the switch from the loaded server configuration (with the
    // server settings).
    void updateWOLEntryList();
    void updateWOLSwitch();
    // The entries and the switch of the ended session are dropped.
    void sessionEnded() override;

private slots:
    void editWOLEntry();
    void deleteWOLEntry();
    void importWOL();
    void createNewWOLEntry();
    void proxiesWOL();
    void contextMenuWOLEntries(const QPoint& p_widgetXY);
    void enabledWOL(bool p_enabled);
    void checkboxWOL(int p_state);
    void selectionChangedWOLEntry(const QItemSelection& p_selection, const QItemSelection& p_deselected);
    void editWOLEntrySpecific(const QModelIndex& p_index);

protected:
    void build() override;
    // The switch and the entries from the cache.
    void refill() override;

private:
    // The entry view from the cache, keeping the selected row positions.
    void fillEntryList();

    veltrano::data::QWOLEntryDataModel* m_entryModel = nullptr;
    veltrano::data::QWOLEntryFilterProxyModel* m_entryProxyModel = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_editAction = nullptr;
};

} // namespace veltrano::gui::wakeonlan
