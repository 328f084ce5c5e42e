#pragma once

// The "Remote Connections" tab of the web-access page: the resource list
// with its icons, add, edit, multi-edit, delete, duplicate, the RDP-file
// export and the standard settings of every resource.
//
// The tab works on the application context's cached resources: every change
// marks the cached entry (lastUpdated 0, or -1 for a deletion kept hidden
// until Save) and re-evaluates Save; nothing reaches the server before Save.
// The export is the one remote call.

#include "PageTab.h"

#include "webaccess/QResourceData.h"

#include <QList>

#include <memory>

class QAction;
class QItemSelection;
class QMenu;
class QPoint;
class QTableView;

namespace veltrano::data::rdwebaccess {
class QResourceDataModel;
class QResourceDataFilterProxyModel;
}

namespace Ui {
class ResourcesTab;
}

namespace veltrano::gui::webaccess {

class ResourcesTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::ResourcesTab> m_ui;

public:
    explicit ResourcesTab(PageHost& host, QWidget* parent = nullptr);
    ~ResourcesTab() override;

    Ui::ResourcesTab* ui() const { return m_ui.get(); }

    // Refills the list from the cache, selects the same row numbers again and
    // recounts the overview.
    void rdwaUpdateResourceList();
    // The session ended: the list shows nothing of that server.
    void sessionEnded() override;

    // The cached resources of the selected rows, in the selection model's
    // order.
    QList<veltrano::data::rdwebaccess::QResourceDataPtr> selectedResources() const;

private slots:
    void rdwaStartEditResource();
    void rdwaDuplicateResource();
    void rdwaStartDownloadResource();
    void rdwaSelectionChangedResource(const QItemSelection& selected, const QItemSelection& deselected);
    void rdwaResourceCustomMenuInit();
    void rdwaResourceCustomMenuRequested(const QPoint& pos);
    void rdwaStartAddResource();
    void rdwaStartDeleteResource();
    // The standard settings every resource starts from, in their dialog.
    void rdwaEditStandardSettings();

protected:
    void build() override;
    void refill() override;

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
    // written where, as much as a box shows (the rest counted). `resources`
    // are those the export was for: the message says when it quotes a title
    // by its start.
    void reportExport(const QStringList& failures, const QStringList& written,
                      const QList<veltrano::data::rdwebaccess::QResourceDataPtr>& resources);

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
