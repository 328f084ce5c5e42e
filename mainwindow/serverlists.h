#pragma once

// State of the server page's address lists, backup, KDC proxy and logging
// tabs that lives as long as the main window: the list models and the
// context-menu actions. A child of the window, so it goes with it.

#include "server/QReverseProxyModel.h"

#include <QObject>
#include <QStringListModel>

class QAction;

namespace veltrano::gui {

class ServerListsState : public QObject
{
    Q_OBJECT

public:
    explicit ServerListsState(QObject* parent) : QObject(parent) {}

    // "Allowed Manager": the administrator IP ranges in configuration order.
    QStringListModel m_adminIpRangeModel;
    // "Reverse Proxy": the stored addresses, IPv4-mapped ones shown as IPv4.
    veltrano::data::QReverseProxyModel m_reverseProxyModel;
    // "KDC Proxy": the proxies the server reported.
    QStringListModel m_kdcProxyModel;

    QAction* m_adminIpRangeAddAction = nullptr;
    QAction* m_adminIpRangeEditAction = nullptr;
    QAction* m_adminIpRangeDeleteAction = nullptr;
    QAction* m_reverseProxyAddAction = nullptr;
    QAction* m_reverseProxyDeleteAction = nullptr;
};

} // namespace veltrano::gui
