#pragma once

// What the two dialogs that edit a list of standard RDP settings share (the
// web access's own list, StdValueDialog, and a resource's custom settings,
// ResourceEditStdValueDialog): the list's model and proxy, its table with the
// Add, Edit and Delete buttons and context menu, and the setting of the
// current row. What the list is and what Add, Edit and Delete do to it is
// each dialog's own.

#include <QDialog>
#include <QList>
#include <QSharedPointer>

class QAction;
class QItemSelection;
class QMenu;
class QPoint;
class QPushButton;
class QTableView;

namespace veltrano::data::rdwebaccess {
class QStandardSettingsData;
class QStandardSettingsDataModel;
class QStandardSettingsDataFilterProxyModel;
} // namespace veltrano::data::rdwebaccess

namespace veltrano::gui::rdwebaccess {

class StdValueListDialog : public QDialog
{
    Q_OBJECT

public:
    ~StdValueListDialog() override;

protected:
    // The order of the list's context menu.
    enum class MenuOrder { AddEditDelete, EditAddDelete };

    // The table and its buttons of the dialog's form.
    struct ListWidgets {
        QTableView* view;
        QPushButton* addButton;
        QPushButton* deleteButton;
        QPushButton* editButton;
    };

    StdValueListDialog(QWidget* parent, Qt::WindowFlags f, MenuOrder menuOrder);

    // After the form is set up: the model over `settings` (the entries are
    // the list's own objects), its proxy (sorted without regard to case) in
    // the table, and the table's, buttons' and menu's connections to Add,
    // Edit and Delete. With `sortByName`, the proxy is sorted by name before
    // the table's header sort takes over.
    void setUpList(const ListWidgets& widgets,
                   const QList<QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData>>& settings,
                   bool sortByName);

    // The setting of the table's current row; null without one.
    QSharedPointer<veltrano::data::rdwebaccess::QStandardSettingsData> currentSetting() const;
    // The table of the list.
    QTableView* listView() const { return m_view; }

    veltrano::data::rdwebaccess::QStandardSettingsDataModel* m_model = nullptr;
    veltrano::data::rdwebaccess::QStandardSettingsDataFilterProxyModel* m_proxyModel = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;

protected slots:
    // The menu at the clicked place: Add only below the rows, Edit and
    // Delete only on a row.
    void customMenuRequested(QPoint p_pos);
    // Delete and Edit follow whether a row is selected.
    void selectionChanged(const QItemSelection& p_selection);
    virtual void startEdit() = 0;
    virtual void startAdd() = 0;
    virtual void startDelete() = 0;

private:
    QTableView* m_view = nullptr;
    MenuOrder m_menuOrder;
};

} // namespace veltrano::gui::rdwebaccess
