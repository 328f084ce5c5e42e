#include "Page.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"

namespace veltrano::gui {

Page::Page(PageHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

Page::~Page() = default;

void Page::activate(bool) {}

void Page::stopTimers() {}

void Page::sessionStarted() {}

void Page::sessionEnded() {}

bool Page::prepareSave()
{
    return true;
}

Ui_MainWindow* Page::ui() const
{
    return m_host.form();
}

veltrano::kmqquorvane::AppContextQuorvaneAdmin* Page::context()
{
    return veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
}

} // namespace veltrano::gui
