#pragma once

// The "Domain" tab of the user-management page: the NetBIOS and DNS names of
// the server's own domain, and the button that sets the domain up (or
// anew, which may drop every user and group).

#include "PageTab.h"

#include <memory>

namespace Ui {
class QvumDomainTab;
}

namespace veltrano::gui::usermanagement {

class QvumDomainTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::QvumDomainTab> m_ui;

public:
    explicit QvumDomainTab(PageHost& host, QWidget* parent = nullptr);
    ~QvumDomainTab() override;

    Ui::QvumDomainTab* ui() const { return m_ui.get(); }

    // Filler: the domain's names, or "not configured".
    void qvumUpdateDomain();

    // The names of that server's domain go.
    void sessionEnded() override;

private slots:
    void qvumStartEditDomain();

protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::usermanagement
