#pragma once

// The Server Policies tab the RD Gateway and the RD Web Client pages share:
// the table of the page's server policies, the details of the current one
// and the button that creates one; on the web client also the switch
// between its own policies and the gateway's. PolicyTabs drives it.
// Its form is one for both pages; each page passes the names its objects
// bear on it, and a part it gives no name is not on its tab.

#include "PageTab.h"

#include <QPointer>

#include <cstddef>
#include <memory>

class QCheckBox;
class QFormLayout;
class QFrame;
class QPushButton;
class QTableView;

namespace Ui {
class ServerPoliciesTab;
}

namespace veltrano::gui {

struct PolicyTabWidgets;

class ServerPoliciesTab : public PageTab
{
    Q_OBJECT

public:
    ServerPoliciesTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent = nullptr);
    template <std::size_t N>
    ServerPoliciesTab(PageHost& host, const TabObjectName (&names)[N], QWidget* parent = nullptr)
        : ServerPoliciesTab(host, names, N, parent)
    {
    }
    ~ServerPoliciesTab() override;

    // Its widgets into what the shared driver takes.
    void addTo(PolicyTabWidgets& widgets) const;

    QTableView* list() const;
    QFrame* details() const;
    QPushButton* createButton() const;
    QFormLayout* fieldsLayout() const;
    // The switch to the page's own policies; null on a page without.
    QCheckBox* useGateway() const;

protected:
    void build() override;

private:
    std::unique_ptr<Ui::ServerPoliciesTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    QPointer<QCheckBox> m_useGateway;
};

} // namespace veltrano::gui
