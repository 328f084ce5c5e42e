#pragma once

// The Logon Message tab the RD Gateway and the RD Web Client pages share:
// its switch, the text and the preview; on the web client also the switch
// between its own message and the gateway's. The gateway edits the text in
// a rich-text editor, the web client in a plain one: each page names the
// one it has. MessageTabs drives it.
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

namespace Ui {
class LogonMessageTab;
}

namespace veltrano::gui {

struct MessageTabWidgets;

class LogonMessageTab : public PageTab
{
    Q_OBJECT

public:
    LogonMessageTab(PageHost& host, const TabObjectName* names, std::size_t count, QWidget* parent = nullptr);
    template <std::size_t N>
    LogonMessageTab(PageHost& host, const TabObjectName (&names)[N], QWidget* parent = nullptr)
        : LogonMessageTab(host, names, N, parent)
    {
    }
    ~LogonMessageTab() override;

    // Its widgets into what the shared driver takes.
    void addTo(MessageTabWidgets& widgets) const;

    QCheckBox* enable() const;
    QLabel* hint() const;
    QFrame* buttonFrame() const;
    QPushButton* preview() const;
    // The switch to the page's own message; null on a page without.
    QCheckBox* useGateway() const;
    // The text's editor: a QTextEdit or a QPlainTextEdit.
    QWidget* edit() const;

protected:
    void build() override;

private:
    std::unique_ptr<Ui::LogonMessageTab> m_ui;
    // The names of the page's objects, given to the form's when it is built.
    const TabObjectName* m_names;
    std::size_t m_nameCount;
    QPointer<QCheckBox> m_useGateway;
    QPointer<QWidget> m_richEdit;
    QPointer<QWidget> m_plainEdit;
};

} // namespace veltrano::gui
