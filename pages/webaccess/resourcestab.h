#pragma once

// The Remote Connections tab of the web-access page: the resource list with
// its icons, add, edit, multi-edit, delete, duplicate and the RDP-file
// export. The web-access page creates it and forwards the resource filler.

#include <QObject>

namespace veltrano::gui {
class PageHost;
}

namespace veltrano::gui::webaccess {

class ResourcesTab : public QObject
{
    Q_OBJECT

public:
    ResourcesTab(veltrano::gui::PageHost& host, QObject* parent);
    ~ResourcesTab() override;

    void rdwaUpdateResourceList();

private:
    veltrano::gui::PageHost& m_host;
};

} // namespace veltrano::gui::webaccess
