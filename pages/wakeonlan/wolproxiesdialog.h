#pragma once

// The Wake-on-LAN proxies: a list editor and the editor of one proxy.
//
// WOLProxiesDialog edits the list it is given in place (new proxies are
// appended, edited ones marked 0, deleted ones marked -1 and hidden); a
// caller that may want to drop the edits hands it a deep copy. OK is enabled
// only while the list holds a marked proxy.
//
// WOLProxyDialog edits one proxy's host and port; OK is enabled only for a
// host and a port from 1 to 65535.

#include "server/QWOL.h"

#include <QDialog>
#include <QItemSelection>
#include <QList>
#include <QModelIndex>
#include <QPoint>

#include <memory>

class QAction;
class Ui_WolProxyGUI;
class Ui_WOLProxyGUI;

namespace veltrano::data {
class QWOLProxyDataModel;
class QWOLProxyFilterProxyModel;
} // namespace veltrano::data

namespace veltrano::gui {

class WOLProxiesDialog : public QDialog
{
    Q_OBJECT

public:
    WOLProxiesDialog(QList<veltrano::data::QWOLProxyPtr>& proxies, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~WOLProxiesDialog() override;

public slots:
    void acceptInput();
    void cancelInput();
    void customContextMenu(const QPoint& p_widgetXY);
    void selectionChanged(const QItemSelection& p_selection, const QItemSelection& p_deselected);
    void addProxy();
    void deleteProxy();
    void editProxy();
    void editProxySpecific(const QModelIndex& p_index);
    void updateOKButton();
    void save();

private:
    bool isModified() const;
    void refill();
    // The proxy behind an index of the table's (filter) model, or null.
    veltrano::data::QWOLProxyPtr proxyAt(const QModelIndex& p_index) const;

    std::unique_ptr<Ui_WolProxyGUI> m_ui;
    QList<veltrano::data::QWOLProxyPtr>& m_proxies;
    veltrano::data::QWOLProxyDataModel* m_model = nullptr;
    veltrano::data::QWOLProxyFilterProxyModel* m_proxyModel = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_editAction = nullptr;
};

class WOLProxyDialog : public QDialog
{
    Q_OBJECT

public:
    WOLProxyDialog(veltrano::data::QWOLProxy* proxy, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~WOLProxyDialog() override;

    // The port a field text stands for: 1 to 65535, else 0 (empty, not a
    // number or out of range).
    static quint16 portFromText(const QString& text);

public slots:
    void acceptInput();
    void cancelInput();
    // Enables OK for a host and a valid port; an invalid field's label
    // turns red. True when the input is valid.
    bool updateOKButton();
    void save();

private:
    std::unique_ptr<Ui_WOLProxyGUI> m_ui;
    veltrano::data::QWOLProxy* m_proxy = nullptr;
};

} // namespace veltrano::gui
