#pragma once

// The console's one top-level window, the frame of the pages: the form, the
// side bar and its six pages, the menus, the session from connect through
// load, save and refresh to disconnect, navigation, the warnings' summary
// line, the release check and the about box.
//
// Every area's page is a class of its own in pages/<area>/ (see
// pages/README.md): AreaPages (areapages.h) creates the pages and answers
// each of the application context's fillers through the page that owns it;
// the frame registers each page with addPage and is all the page sees of the
// window (PageHost).

#include "MainWindowRoute.h"
#include "PageHost.h"
#include "areapages.h"
#include "programversion.h"
#include "updatechecker.h" // held by value: the release check

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;
class Ui_MainWindow;

namespace veltrano::kmqquorvane {
class AppContextQuorvaneAdmin;
}

namespace veltrano::gui {
class Page;
class RejectedInput;
} // namespace veltrano::gui

namespace veltrano::gui {

class MainWindow : public QMainWindow, public AreaPages, public PageHost
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // ---- what the application context calls -------------------------------
    QWidget* widget() override { return this; }
    void setConnected(bool connected) override;
    // Save enabled when asked and no field holds rejected input.
    void setSaveEnabled(bool enabled) override;
    // The server page's list and the summary line above the pages.
    void updateWarningsErrors() override;

    // ---- navigation ---------------------------------------------------------
    // Opens the side-bar entry, page and tab of a route; false for a value
    // that names no tab.
    bool switchToPage(veltrano::gui::MainWindowRoute route) override;
    // The size the window opens at on a screen with this much room: wide
    // and high enough for every page's tab bars and the policy tables,
    // within the room less the window manager's frame.
    QSize firstSize(const QSize& availableSize);

    // Caption of a route ("switch to Server/Settings"), empty when unknown.
    QString routeText(veltrano::gui::MainWindowRoute route) const override { return m_routeTexts.value(route); }

    // The whole logon from the values of the connect dialog: connection
    // (with the certificate trust prompt), version check and logon; then the
    // load and the connected window. Shows the reason of a failure; true when
    // the window ends up connected.
    bool connectToServer(const QString& host, int port, const QString& account, const QString& password);

    // ---- the pages ------------------------------------------------------------
    // A page object of the window (a child of it): its timers stop when the
    // session ends, it hears of sessions starting and ending and may veto a
    // save. With a side-bar index, the entry's toggle activates it, and so
    // does navigation to a route of that entry.
    void addPage(Page* page, int sideBarIndex = -1);
    // Every page object, in the order added.
    const QList<Page*>& pages() const { return m_pages; }
    // The page activated by a side-bar entry, or null.
    Page* sideBarPage(int sideBarIndex) const;

    // ---- what the pages see of the window (PageHost) -------------------------
    QWidget* dialogParent() override { return this; }
    MainWindowInterface& fillers() override { return *this; }
    bool sessionLoaded() const override { return m_sessionLoaded; }
    // Save from the context's change detection and the rejected input.
    void updateSaveEnabled() override;
    RejectedInput& rejectedInput() override { return *m_rejectedInput; }

public slots:
    // The window's side of its interfaces: the pages and the application
    // context call these two.
    void flashCopied(QPushButton* p_pushButton) override;
    // Has the context derive the warnings from the loaded configuration;
    // updateWarningsErrors shows them.
    void detectWarningsErrors() override;

private slots:
    // What the buttons below the pages, the menu entries and their keys do.
    // ---- frame: Exit ---------------------------------------------------------------
    void exit();

    // ---- session: Connect and Disconnect -------------------------------------------
    void connect();
    void disconnect();
    void updatedLeftMenu(bool p_shown);

    // ---- loading and saving: Refresh and Save ---------------------------------------
    void loadFullConfig();
    void refresh();
    void save();

    // ---- release check and update notice (updatenotice.cpp) ---------------------
    // The checker's report, shown in the server page's notice (and, for a
    // newer release, in the line across the top).
    void updateUpdateInformation(bool p_error, QString p_errorString, bool p_upToDate, QString p_version,
                                 QString p_product, QUrl p_downloadURL, QUrl p_changelogURL);
    // Opens a link of the notice; only https addresses are opened.
    void updateLinkActivated(QString p_link);

    // The session's check, on its timer.
    void checkConnection();
    void onlineManual();
    // ---- navigation -------------------------------------------------------------
    void switchToUpdateInfo(QMouseEvent* p_event);
    void switchToWarningError(QMouseEvent* p_event);
    void activateOverview(bool p_checked);
    void website();
    void helpAbout();

protected:
    // Asks before unsaved changes are dropped, whoever closes the window.
    void closeEvent(QCloseEvent* event) override;
    // The first frame painted: the connect dialog opens next.
    bool event(QEvent* event) override;

private:
    static veltrano::kmqquorvane::AppContextQuorvaneAdmin* context();

    void initRouteTexts();
    void initSideBar();
    // Refresh, Save, Exit, then each built page's segment of the chain.
    void relinkFocusChain();
    void initMenuBar();
    void putPagesInScrollArea();
    // Constructor: the checker's report and the notice's links.
    void initUpdateNotice();
    // Constructor: the first size on the primary screen.
    void resizeToFirstSize();
    // Constructor: the line that tells why the session ended (hidden).
    void initConnectionLostLine();
    // Constructor: the line beside Save that tells why Save is off while a
    // field holds input that was not stored (hidden otherwise).
    void initSaveBlockedLine();
    // The pages from their top again (a page or tab shown anew).
    void scrollPagesToTop();
    // The side bar's entries that are off say why, to the pointer and to
    // assistive technology.
    void explainSideBarEntries(bool connected);
    // The session ended, whatever ended it: rejected input and the pages'
    // server data go; a failed call is told in the frame's line.
    void sessionEnded(bool loaded);
    // At the session's end: closes every window open over this one (an
    // editor, a message) but the connect dialog, and returns the titles of
    // the editors among them (what was typed there is lost).
    QStringList closeWindowsOfTheSession();
    // The lost-connection line: why, what an open editor held (`closed`) and
    // what became of the unsaved changes.
    void showConnectionLost(const QString& reason, const QString& changesNote, const QStringList& closed = {});

    // Close: while the logon is still written to the key store, the window
    // stays open (a wait it shows, which can be stopped) and closes once the
    // store is done; true when it stays.
    bool waitForKeyStoreBeforeClosing();

    // Steps of connectToServer: the logon, then the connected window.
    bool openSession(const QString& host, int port, const QString& account, const QString& password);
    void enterSession(const QString& host);
    // Deletes the stopped layout animations of the central widget.
    void releaseLayoutAnimations();
    // Connect step: asks the update endpoint when the server sent its
    // update information.
    void startUpdateCheck();
    void updateWarningsErrorsSummary();
    // Save after the checks: the context writes every changed area.
    void saveModifiedAreas();
    // "Do you really want to ... and lose the changes?" when any area is
    // modified or any field holds rejected input; true when there is
    // nothing to lose or the answer was Yes.
    bool confirmDiscardChanges(const QString& question);
    // Every page asked whether the save may go on.
    bool pagesPrepareSave();

    QMap<veltrano::gui::MainWindowRoute, QString> m_routeTexts;
    // The frame's form; its widgets are children of the window.
    const std::unique_ptr<Ui_MainWindow> ui;
    veltrano::gui::UpdateChecker m_updateChecker;

    // Menus and their actions; children of the window.
    QMenu* m_serverMenu = nullptr;
    QAction* m_connectAction = nullptr;
    QAction* m_disconnectAction = nullptr;
    QAction* m_exitAction = nullptr;
    // Refresh and Save as the bottom buttons do, with the platform's keys.
    QAction* m_refreshAction = nullptr;
    QAction* m_saveAction = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_websiteAction = nullptr;
    QAction* m_onlineManualAction = nullptr;

    // The six side-bar entries; the side bar owns them.
    QAction* m_sideBarServerAction = nullptr;
    QAction* m_sideBarUsersAction = nullptr;
    QAction* m_sideBarGatewayAction = nullptr;
    QAction* m_sideBarWebAccessAction = nullptr;
    QAction* m_sideBarBastorinAction = nullptr;
    QAction* m_sideBarWebClientAction = nullptr;

    QTimer* m_connectionCheckTimer = nullptr;

    // The state setConnected last set, and whether the connect step has
    // loaded the pages since.
    bool m_connected = false;
    bool m_sessionLoaded = false;
    // Why the last session ended after a failed call: the call and the
    // failure, in the administrator's words (empty after Disconnect).
    QString m_sessionEndCall;
    // What was typed into the connect dialog for a connect that failed
    // (never the password), for the next connect dialog.
    bool m_keepTyped = false;
    QString m_typedHost;
    int m_typedPort = 0;
    QString m_typedAccount;
    bool m_typedSaveHost = false;
    bool m_typedSaveCredentials = false;
    QString m_sessionEndFailure;
    // The window closes once the key store has stored the logon: the
    // question about unsaved changes was answered.
    bool m_closeConfirmed = false;
    // Whether the window has painted its first frame (the connect dialog
    // follows it once).
    bool m_firstFramePainted = false;
    // "The connection to ... was lost (...)": shown from a session ended by
    // a failed call until the next connection.
    QLabel* m_connectionLostLabel = nullptr;
    // "Cannot save: ...": beside Save while a field holds rejected input.
    QLabel* m_saveBlockedLabel = nullptr;

    QList<Page*> m_pages;
    Page* m_sideBarPages[PageCount] = {};
    // Each side-bar entry's toggle to its page.
    QMetaObject::Connection m_sideBarConnections[PageCount];
    RejectedInput* m_rejectedInput = nullptr;
    // The field of a page edited last (it had the focus when its change
    // asked for Save): where the focus goes back when Save, pressed by
    // keyboard, turns itself off.
    QPointer<QWidget> m_lastPageField;
};

} // namespace veltrano::gui
