#pragma once

// The Wake-on-LAN proxies, a list editor: it edits the list it is given in
// place (new proxies are appended, edited ones marked 0, deleted ones marked
// -1 and hidden); a caller that may want to drop the edits hands it a deep
// copy. OK is enabled only while the list holds a marked proxy. One proxy is
// edited in a WOLProxyDialog.

#include "RejectedInput.h"
#include "server/QWOL.h"

#include <QDialog>
#include <QItemSelection>
#include <QList>
#include <QModelIndex>
#include <QPoint>

#include <memory>

class QAction;

namespace Ui {
class WolProxyGUI;
}

namespace veltrano::data {
class QWOLProxyDataModel;
class QWOLProxyFilterProxyModel;
} // namespace veltrano::data

namespace veltrano::gui {

class RefusalLine;

class WOLProxiesDialog : public QDialog
{
    Q_OBJECT

public:
    WOLProxiesDialog(QList<veltrano::data::QWOLProxyPtr>& proxies, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~WOLProxiesDialog() override;

private slots:
    void acceptInput();
    void cancelInput();
    void save();

    void addProxy();
    void deleteProxy();
    void editProxy();
    void editProxySpecific(const QModelIndex& p_index);
    void selectionChanged(const QItemSelection& p_selection, const QItemSelection& p_deselected);
    void updateOKButton();
    void customContextMenu(const QPoint& p_widgetXY);

private:
    bool isModified() const;
    void refill();
    // The proxy behind an index of the table's (filter) model, or null.
    veltrano::data::QWOLProxyPtr proxyAt(const QModelIndex& p_index) const;

    std::unique_ptr<Ui::WolProxyGUI> m_ui;
    QList<veltrano::data::QWOLProxyPtr>& m_proxies;
    veltrano::data::QWOLProxyDataModel* m_model = nullptr;
    veltrano::data::QWOLProxyFilterProxyModel* m_proxyModel = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_editAction = nullptr;
    // Why OK is off: nothing changed in the list yet.
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui
