#pragma once

// The client and server policy tabs of a page: the RD Gateway's and the RD
// Web Client's own policies. The tables show the policies of the application
// context's cache that are not marked deleted, client policies in their
// order, server policies by name; the selection stays on its policy across
// refills. Create and edit run the policy editors (an edit works on a copy
// that replaces the listed policy only when the editor is accepted); move
// and delete change the cached policies and their change markers; Save
// writes them.
//
// The page hands over the widgets the tabs drive and where its policies live
// in the context, and keeps the slots of its own names as thin forwarders.

#include "gateway/QPolicies.h"

#include <QObject>
#include <QModelIndex>
#include <QStringListModel>

#include <functional>

class QAction;
class QLabel;
class QListView;
class QPoint;
class QPushButton;
class QTableView;
class QTextBrowser;
class QWidget;

namespace veltrano::data {
class QClientPolicyModel;
class QClientPolicyFilterProxyModel;
class QServerPolicyModel;
class QServerPolicyFilterProxyModel;
} // namespace veltrano::data

namespace veltrano::gui {

class PageHost;

// The widgets of the two tabs.
struct PolicyTabWidgets {
    QTableView* clientList = nullptr;
    QTextBrowser* clientSummary = nullptr;
    QPushButton* createClient = nullptr;
    QTableView* serverList = nullptr;
    QPushButton* createServer = nullptr;
    // The details of the current server policy.
    QWidget* serverDetails = nullptr;
    QListView* serverUserGroups = nullptr;
    QLabel* serverStatus = nullptr;
    QLabel* serverDescription = nullptr;
    QLabel* serverPorts = nullptr;
    QLabel* serverAddresses = nullptr;
};

// Where the page's policies live in the application context. The refresh
// functions refill the tables when the cache changed (through the fillers).
struct PolicySource {
    std::function<QList<veltrano::data::QClientPolicyPtr>()> clientPolicies;
    std::function<void(const veltrano::data::QClientPolicyPtr&)> addClientPolicy;
    std::function<void()> refreshClientPolicies;
    std::function<QList<veltrano::data::QServerPolicyPtr>()> serverPolicies;
    std::function<void(const veltrano::data::QServerPolicyPtr&)> addServerPolicy;
    std::function<void()> refreshServerPolicies;
    // False while there is nothing to add a new policy to (no configuration
    // loaded); unset means always.
    std::function<bool()> canCreate;
};

class PolicyTabs : public QObject
{
    Q_OBJECT

public:
    // `actionPrefix` names the context-menu actions ("rdgw" gives
    // "rdgwClientPolicyEditAction", ...).
    PolicyTabs(PageHost& host, PolicySource source, const QString& actionPrefix, QObject* parent);
    ~PolicyTabs() override;

    // The widgets of each tab, handed over when the tab is built; until then
    // the fillers and actions of that tab do nothing (it fills itself when
    // built).
    void attachClientTab(const PolicyTabWidgets& widgets);
    void attachServerTab(const PolicyTabWidgets& widgets);

    // Fillers: the tables from the cache, the selection kept on its policy.
    void updateClientPolicyList();
    void updateServerPolicyList();
    // Session end: nothing of the server stays in the tables and details.
    void clear();

    // The policy of the table's current row, or null.
    veltrano::data::QClientPolicyPtr currentClientPolicy() const;
    veltrano::data::QServerPolicyPtr currentServerPolicy() const;

public slots:
    // The summary and details follow the table's current row (the index is
    // not read).
    void clientPolicySelected(const QModelIndex& index = QModelIndex());
    void serverPolicySelected(const QModelIndex& index = QModelIndex());
    void updateSelectedServerPolicy(const veltrano::data::QServerPolicyPtr& policy);
    void createNewClientPolicy();
    void createNewServerPolicy();
    void editClientPolicySpecific(const QModelIndex& index);
    void editServerPolicySpecific(const QModelIndex& index);
    void editClientPolicy();
    void editServerPolicy();
    void deleteClientPolicy();
    void deleteServerPolicy();
    void moveUpClientPolicy();
    void moveDownClientPolicy();
    void clientPolicyContextMenu(const QPoint& pos);
    void serverPolicyContextMenu(const QPoint& pos);

private:
    QAction* makeAction(const QString& text, const QString& name, void (PolicyTabs::*slot)());
    veltrano::data::QClientPolicyPtr clientPolicyAt(const QModelIndex& proxyIndex) const;
    veltrano::data::QServerPolicyPtr serverPolicyAt(const QModelIndex& proxyIndex) const;
    void moveClientPolicy(int step);
    // The width of the order column: 38 pixels on a plain screen, more
    // where its header needs it.
    int orderColumnWidth() const;
    bool sessionAlive() const;

    PageHost& m_host;
    PolicyTabWidgets m_widgets;
    PolicySource m_source;

    veltrano::data::QClientPolicyModel* m_clientModel = nullptr;
    veltrano::data::QClientPolicyFilterProxyModel* m_clientProxy = nullptr;
    veltrano::data::QServerPolicyModel* m_serverModel = nullptr;
    veltrano::data::QServerPolicyFilterProxyModel* m_serverProxy = nullptr;
    QStringListModel m_serverUserGroupModel;

    QAction* m_clientEditAction = nullptr;
    QAction* m_clientDeleteAction = nullptr;
    QAction* m_clientMoveUpAction = nullptr;
    QAction* m_clientMoveDownAction = nullptr;
    QAction* m_serverEditAction = nullptr;
    QAction* m_serverDeleteAction = nullptr;
};

} // namespace veltrano::gui
