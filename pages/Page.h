#pragma once

// The base of every page of the main window. A page is a QObject child of
// the window that owns its models, proxies, actions, menus and timers as Qt
// children; it wires the form's widgets of its tabs in its constructor and
// answers the fillers of its area (the window forwards them).
//
// How a new page plugs in: see README.md in this folder.

#include <QObject>

class Ui_MainWindow;

namespace veltrano::kmqquorvane {
class AppContextQuorvaneAdmin;
}

namespace veltrano::gui {

class PageHost;

class Page : public QObject
{
    Q_OBJECT

public:
    Page(PageHost& host, QObject* parent);
    ~Page() override;

    // The page's side-bar entry was toggled. Navigation calls it with true
    // before it selects a tab of the page. A page with refresh timers starts
    // the current tab's timer here (and stops them when unchecked).
    virtual void activate(bool checked);
    // Stops every refresh timer of the page. Run when the window goes to the
    // disconnected state.
    virtual void stopTimers();
    // A logon succeeded and the first load has filled the pages.
    virtual void sessionStarted();
    // The session ended (disconnect, lost connection): the frame has
    // stopped the timers and set the page's tab widgets back to their first
    // tab; the page drops what only made sense while connected.
    virtual void sessionEnded();
    // Asked by Save after the restart question and before anything is
    // written; false cancels the save (the page has told why).
    virtual bool prepareSave();

protected:
    PageHost& host() const { return m_host; }
    Ui_MainWindow* ui() const;
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context();

private:
    PageHost& m_host;
};

} // namespace veltrano::gui
