#pragma once

// The Remote Connections tab of the web-access page: the resource list with
// its icons, add, edit, multi-edit, delete, duplicate and the RDP-file
// export. The web-access page creates it and forwards the resource filler.
//
// The tab works on the application context's cached resources: every change
// marks the cached entry (lastUpdated 0, or -1 for a deletion kept hidden
// until Save) and re-evaluates Save; nothing reaches the server before Save.
// The export is the one remote call.

#include "webaccess/QResourceData.h"

#include <QList>
#include <QObject>

class QAction;
class QItemSelection;
class QMenu;
class QPoint;
class QTableView;

namespace veltrano::data::rdwebaccess {
class QResourceDataModel;
class QResourceDataFilterProxyModel;
}

namespace veltrano::gui {
class PageHost;
}

namespace Ui {
class WebAccessPage;
}

namespace veltrano::gui::webaccess {

class ResourcesTab : public QObject
{
    Q_OBJECT

public:
    // `form` is the web-access page's form, which holds the tab.
    ResourcesTab(veltrano::gui::PageHost& host, Ui::WebAccessPage* form, QObject* parent);
    ~ResourcesTab() override;

    // Refills the list from the cache, selects the same row numbers again and
    // recounts the overview.
    void rdwaUpdateResourceList();
    // The session ended: the list shows nothing of that server.
    void clearList();

    // The cached resources of the selected rows, in the selection model's
    // order.
    QList<veltrano::data::rdwebaccess::QResourceDataPtr> selectedResources() const;

public slots:
    void rdwaSelectionChangedResource(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaResourceCustomMenuInit();
    void rdwaResourceCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddResource();
    void rdwaStartEditResource();
    void rdwaStartDeleteResource();
    void rdwaDuplicateResource();
    void rdwaStartDownloadResource();

private:
    static void fitIconColumn(QTableView* view);
    // Writes the RDP file of one resource to the path the administrator
    // confirmed; false with the reason on failure.
    bool exportResource(const veltrano::data::rdwebaccess::QResourceDataPtr& resource, const QString& path,
                        QString& failure);
    // The RDP file of one resource as the server composes it; false with the
    // reason on failure.
    bool fetchRdpFile(const veltrano::data::rdwebaccess::QResourceDataPtr& resource, QByteArray* text,
                      QString& failure);
    // The end message of an export: what could not be exported, and what was
    // written where.
    void reportExport(const QStringList& failures, const QStringList& written);

    veltrano::gui::PageHost& m_host;
    Ui::WebAccessPage* m_form;
    veltrano::data::rdwebaccess::QResourceDataModel* m_rdwaResourceModel = nullptr;
    veltrano::data::rdwebaccess::QResourceDataFilterProxyModel* m_rdwaResourceProxyModel = nullptr;
    QMenu* m_rdwaResourceMenu = nullptr;
    QAction* m_rdwaResourceEditAction = nullptr;
    QAction* m_rdwaResourceAddAction = nullptr;
    QAction* m_rdwaResourceDeleteAction = nullptr;
    QAction* m_rdwaResourceExportAction = nullptr;
    QAction* m_rdwaResourceDuplicateAction = nullptr;
};

} // namespace veltrano::gui::webaccess
