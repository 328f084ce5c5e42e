#include "resourcestab.h"

#include "PageHost.h"

namespace veltrano::gui::webaccess {

ResourcesTab::ResourcesTab(veltrano::gui::PageHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

ResourcesTab::~ResourcesTab() = default;

void ResourcesTab::rdwaUpdateResourceList()
{
}

} // namespace veltrano::gui::webaccess
