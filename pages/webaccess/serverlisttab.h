#pragma once

// The "Remote Desktop Servers" and "RD Gateway Servers" tabs of the
// web-access page: the servers the resources (and, for gateways, the
// workstation agents) point to, added with temporary ids, edited in their
// editor, and deleted only while nothing refers to them.
// Both tabs are one form and one list logic (ServerListTab); each is a
// ServerListTabOf<its table, proxy and editor> and adds where its servers
// are cached and its rule for a delete, and gives the form's objects the
// names they bear on the page (webaccesstabnames.h).

#include "PageHost.h"
#include "PageTab.h"
#include "keptselection.h"
#include "rowactions.h"
#include "tableviews.h"

#include "webaccess/QServerDataModels.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class QPushButton;
class QTableView;

namespace veltrano::gui::rdwebaccess {
class GatewayServerEditDialog;
class TerminalServerEditDialog;
} // namespace veltrano::gui::rdwebaccess

namespace Ui {
class ServerListTab;
}

namespace veltrano::gui::webaccess {

class ServerListTab : public veltrano::gui::PageTab
{
    Q_OBJECT

public:
    ~ServerListTab() override;

    // Filler: the list from the cache, keeping the sort and the selection,
    // and the overview's count.
    void updateList();
    // The list shows nothing of that server.
    void sessionEnded() override;

protected:
    ServerListTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent);

    void build() override;
    void refill() override;

    QTableView* view() const;

    // The kind's part: its list from the cache (or emptied), whether the
    // view has a selected server, and its add, edit and delete.
    virtual void fillList(bool fromCache) = 0;
    virtual bool hasCurrentServer() const = 0;
    virtual void addServer() = 0;
    virtual void editServer() = 0;
    virtual void deleteServer() = 0;

    // A delete refused while something refers to the server: `text` (rich
    // text, its values escaped) in a message box.
    void refuseDelete(const QString& text) const;

private:
    QPushButton* addButton() const;
    QPushButton* deleteButton() const;
    QPushButton* editButton() const;
    void customMenuRequested(const QPoint& pos);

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

// A server tab whose table shows the cached servers as `Model` through
// `Proxy` (which leaves out those marked deleted) and edits them with
// `Editor`.
template <typename Model, typename Proxy, typename Editor>
class ServerListTabOf : public ServerListTab
{
public:
    using Ptr = typename Model::Item;
    using List = typename Model::List;
    using Data = typename Ptr::value_type;

protected:
    template <std::size_t N>
    ServerListTabOf(PageHost& host, const TabObjectName (&names)[N], QWidget* parent)
        : ServerListTab(host, names, N, parent)
    {
    }

    // What differs between the kinds of server.
    // The cached servers.
    virtual List cached() const = 0;
    // A new server the editor accepted: the cache gives it its temporary id,
    // keeps a copy and refills the tab.
    virtual void added(Data& server) = 0;
    // A server was changed or marked deleted: the cache refills the tab.
    virtual void changed() = 0;
    // True, after telling the administrator why, while something refers to
    // the server.
    virtual bool refusesDelete(const Ptr& server) const = 0;

private:
    void fillList(bool fromCache) override
    {
        // Rows left unselected by the refill are found again by the server
        // they show.
        fillListTable(view(), m_model, m_proxy, fromCache ? cached() : List(), this,
                      [](const Data& server, uint seed) {
                          return entryHash(seed, server.id(), server.title(), server.hostname());
                      });
    }

    bool hasCurrentServer() const override { return bool(currentServer()); }

    // The cached server of the view's selected row, or null.
    Ptr currentServer() const { return m_model ? m_model->itemAt(selectedSourceIndex(view(), m_proxy)) : Ptr(); }

    // Runs the editor on `server`; true when accepted.
    bool runEditor(Data& server) const
    {
        Editor editor(&server, host().dialogParent());
        return editor.exec() == QDialog::Accepted;
    }

    void addServer() override
    {
        Data server;
        if (!runEditor(server))
            return;
        added(server);
        host().updateSaveEnabled();
    }

    // The editor runs on a copy; an accepted change goes into the cache
    // (marked changed).
    void editServer() override
    {
        const Ptr cachedServer = currentServer();
        if (!cachedServer)
            return;
        Data copy = *cachedServer;
        if (!runEditor(copy) || copy == *cachedServer)
            return;
        *cachedServer = copy;
        cachedServer->setLastUpdated(0);
        changed();
        host().updateSaveEnabled();
    }

    // Marked deleted, without a question, unless something refers to it.
    void deleteServer() override
    {
        const Ptr server = currentServer();
        if (!server || refusesDelete(server))
            return;
        const SelectionClearedAfterDelete cleared(view());
        server->setLastUpdated(-1);
        changed();
        host().updateSaveEnabled();
    }

    Model* m_model = nullptr;
    Proxy* m_proxy = nullptr;
};

// The "Remote Desktop Servers" tab: deleted only while no resource refers
// to the server.
class TerminalServersTab
    : public ServerListTabOf<veltrano::data::rdwebaccess::QTerminalServerDataModel,
                             veltrano::data::rdwebaccess::QTerminalServerFilterProxyModel,
                             veltrano::gui::rdwebaccess::TerminalServerEditDialog>
{
    Q_OBJECT

public:
    explicit TerminalServersTab(PageHost& host, QWidget* parent = nullptr);
    ~TerminalServersTab() override;

protected:
    List cached() const override;
    void added(Data& server) override;
    void changed() override;
    bool refusesDelete(const Ptr& server) const override;
};

// The "RD Gateway Servers" tab: deleted only while no resource and no
// workstation agent refers to the server.
class GatewayServersTab
    : public ServerListTabOf<veltrano::data::rdwebaccess::QGatewayServerDataModel,
                             veltrano::data::rdwebaccess::QGatewayServerFilterProxyModel,
                             veltrano::gui::rdwebaccess::GatewayServerEditDialog>
{
    Q_OBJECT

public:
    explicit GatewayServersTab(PageHost& host, QWidget* parent = nullptr);
    ~GatewayServersTab() override;

protected:
    List cached() const override;
    void added(Data& server) override;
    void changed() override;
    bool refusesDelete(const Ptr& server) const override;
};

} // namespace veltrano::gui::webaccess
