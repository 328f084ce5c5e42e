#pragma once

// The "Remote Desktop Servers" and "RD Gateway Servers" tabs of the
// web-access page: the servers the resources (and, for gateways, the
// workstation agents) point to, added with temporary ids, edited in their
// editor, and deleted only while nothing refers to them.
// Both tabs are one form and one list logic (ServerListTab); each kind of
// server brings its list, its editor and its rule for a delete, and gives
// the form's objects the names they bear on the page
// (webaccesstabnames.h).

#include "PageTab.h"

#include <QItemSelection>
#include <QPoint>

#include <cstddef>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QTableView;

namespace veltrano::data::rdwebaccess {
class QGatewayServerDataModel;
class QGatewayServerFilterProxyModel;
class QTerminalServerDataModel;
class QTerminalServerFilterProxyModel;
} // namespace veltrano::data::rdwebaccess

namespace Ui {
class ServerListTab;
}

namespace veltrano::gui::webaccess {

class ServerListTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    ~ServerListTab() override;

    QTableView* view() const;
    QPushButton* addButton() const;
    QPushButton* deleteButton() const;
    QPushButton* editButton() const;

    // The list shows nothing of that server.
    void sessionEnded() override;

protected:
    ServerListTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent);
    template <std::size_t N>
    ServerListTab(PageHost& host, const TabObjectName (&names)[N], QWidget* parent)
        : ServerListTab(host, names, N, parent)
    {
    }

    void build() override;
    void refill() override;

    // The kind's own part: its list from the cache (or emptied), whether the
    // view's current row is one of its servers, and its add, edit and
    // delete.
    virtual void fillList(bool fromCache) = 0;
    virtual bool hasCurrentServer() const = 0;
    virtual void addServer() = 0;
    virtual void editServer() = 0;
    virtual void deleteServer() = 0;

    // The shared steps the kinds' slots run.
    void updateList();
    void selectionChanged();
    void customMenuInit();
    void customMenuRequested(const QPoint& pos);
    // A delete refused while something refers to the server: `text` (rich
    // text, its values escaped) in a message box.
    void refuseDelete(const QString& text) const;

    // Fills the view with `list` through the kind's model and proxy, made on
    // the first fill, keeping the sort and the selection.
    template <class Model, class Proxy>
    void fill(Model*& model, Proxy*& proxy, const typename Model::List& list);
    // The cached server of the view's current row, or null.
    template <class Model, class Proxy>
    auto currentServer(Model* model, Proxy* proxy) const;
    // Runs the kind's editor on a new server; true when accepted.
    template <class Editor, class Data>
    bool runEditor(Data& server) const;
    // Runs the kind's editor on a copy of the current server; an accepted
    // change goes into the cache (marked changed) and `refresh` runs.
    template <class Editor, class Model, class Proxy, class Refresh>
    void editCurrent(Model* model, Proxy* proxy, Refresh refresh);

private:
    std::unique_ptr<Ui::ServerListTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    // The context menu: a child of the window (a menu needs a widget
    // parent), its actions children of the tab.
    QMenu* m_menu = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_deleteAction = nullptr;
};

// The "Remote Desktop Servers" tab: deleted only while no resource refers
// to the server.
class TerminalServersTab : public ServerListTab
{
    Q_OBJECT

public:
    explicit TerminalServersTab(PageHost& host, QWidget* parent = nullptr);
    ~TerminalServersTab() override;

    // Filler: the list from the cache, keeping the sort and the selection,
    // and the overview's count.
    void rdwaUpdateTerminalServerList();

public slots:
    void rdwaSelectionChangedTerminalServer(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaTerminalServerCustomMenuInit();
    void rdwaTerminalServerCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddTerminalServer();
    void rdwaStartEditTerminalServer();
    void rdwaStartDeleteTerminalServer();

protected:
    void fillList(bool fromCache) override;
    bool hasCurrentServer() const override;
    void addServer() override;
    void editServer() override;
    void deleteServer() override;

private:
    veltrano::data::rdwebaccess::QTerminalServerDataModel* m_rdwaTerminalServerModel = nullptr;
    veltrano::data::rdwebaccess::QTerminalServerFilterProxyModel* m_rdwaTerminalServerProxyModel = nullptr;
};

// The "RD Gateway Servers" tab: deleted only while no resource and no
// workstation agent refers to the server.
class GatewayServersTab : public ServerListTab
{
    Q_OBJECT

public:
    explicit GatewayServersTab(PageHost& host, QWidget* parent = nullptr);
    ~GatewayServersTab() override;

    // Filler: the list from the cache, keeping the sort and the selection,
    // and the overview's count.
    void rdwaUpdateGatewayServerList();

public slots:
    void rdwaSelectionChangedGatewayServer(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaGatewayServerCustomMenuInit();
    void rdwaGatewayServerCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddGatewayServer();
    void rdwaStartEditGatewayServer();
    void rdwaStartDeleteGatewayServer();

protected:
    void fillList(bool fromCache) override;
    bool hasCurrentServer() const override;
    void addServer() override;
    void editServer() override;
    void deleteServer() override;

private:
    veltrano::data::rdwebaccess::QGatewayServerDataModel* m_rdwaGatewayServerModel = nullptr;
    veltrano::data::rdwebaccess::QGatewayServerFilterProxyModel* m_rdwaGatewayServerProxyModel = nullptr;
};

} // namespace veltrano::gui::webaccess
