#pragma once

// The System Message tab the RD Gateway and the RD Web Client pages share:
// its switch, the text, the period with its warning and the preview; on the
// web client also the switch between its own message and the gateway's.
// MessageTabs drives it.
// Its form is one for both pages; each page passes the names its objects
// bear on it, and a part it gives no name is not on its tab.

#include "PageTab.h"

#include <QPointer>

#include <cstddef>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace Ui {
class SystemMessageTab;
}

namespace veltrano::gui {

struct MessageTabWidgets;

class SystemMessageTab : public PageTab
{
    Q_OBJECT

public:
    SystemMessageTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent = nullptr);
    template <std::size_t N>
    SystemMessageTab(PageHost& host, const TabObjectName (&names)[N], QWidget* parent = nullptr)
        : SystemMessageTab(host, names, N, parent)
    {
    }
    ~SystemMessageTab() override;

    // Its widgets into what the shared driver takes.
    void addTo(MessageTabWidgets& widgets) const;

    QCheckBox* enable() const;
    QLabel* hint() const;
    QTextEdit* edit() const;
    QFrame* period() const;
    QPushButton* preview() const;
    // The switch to the page's own message; null on a page without.
    QCheckBox* useGateway() const;

protected:
    void build() override;

private:
    std::unique_ptr<Ui::SystemMessageTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    QPointer<QCheckBox> m_useGateway;
};

} // namespace veltrano::gui
