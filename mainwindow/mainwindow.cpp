// The frame of the main window: construction and teardown, the side bar, the
// page banners, the menus and the slots that need no server.

#include "mainwindow.h"

#include "AppContextQuorvaneAdmin.h"
#include "aboutdialog.h"
#include "lazysvgicon.h"
#include "listmenu.h"
#include "Page.h"
#include "PageTab.h"
#include "PollTimer.h"
#include "RejectedInput.h"
#include "plaintooltip.h"
#include "readablestyle.h"
#include "sidebar.h"
#include "statuscolours.h"
#include "tabbarfit.h"
#include "ui_mainwindow.h"
#include "serverpage.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QMenu>
#include <QMessageBox>
#include <QScopedPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QGridLayout>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <algorithm>
#include <iterator>
#include <utility>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui {

namespace {

// A button's tool tip with the key of the action that does the same, as
// the platform writes it: "Save the changed settings (Ctrl+S)".
QString withShortcut(const QString& text, const QAction* action)
{
    if (!action || action->shortcut().isEmpty())
        return text;
    return QStringLiteral("%1 (%2)").arg(text, action->shortcut().toString(QKeySequence::NativeText));
}

// The maker's public web site and the default root of the online manual
// (the setting "docurl" replaces it).
const char kWebsiteUrl[] = "https://www.veltrano.com";
const char kDefaultDocumentationUrl[] = "https://docs.veltrano.com/quorvane";

// The window's first size where the screen has room for it: the policy
// tables show every column, and the whole window fits a 1280 x 800 screen
// with its title bar and a panel. Wider tab bars (a larger font) widen it.
const QSize kPreferredSize(1240, 730);
// What the window manager adds around the window: borders and title bar.
const QSize kFrameAllowance(16, 40);

// The width of a tab bar's plain-text tabs with these titles, as the bar
// sizes them: each title and the tab's own spacing, then the style's frame
// around it.
int tabTitlesWidth(const QTabBar* bar, const QStringList& titles)
{
    int width = 0;
    for (const QString& title : titles) {
        QStyleOptionTab option;
        option.initFrom(bar);
        option.text = title;
        option.shape = bar->shape();
        const QSize text(bar->fontMetrics().horizontalAdvance(QString(option.text).remove(QLatin1Char('&')))
                             + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar),
                         bar->fontMetrics().height());
        width += bar->style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, bar).width();
    }
    return width;
}

// The width the window needs to show every tab bar of its pages at full
// width (no scroll arrows, no shortened titles), with the fonts it has now:
// each tab bar's titles, plus what lies around the tab widget on the way out
// to the central widget (layout margins, frames, the side bar's column).
// Worked out from the tree for the pages built; a page not built yet counts
// with the titles of its form's tab bars and what lies around a built tab
// widget as deeply nested.
// The scroll area of the pages: a page wider or higher than its place (a
// large font on a small screen) scrolls there, with a bar, instead of being
// cut. It asks for little width, and for the height its page needs up to a
// dozen lines of text: more a small screen need not give, as the page
// scrolls.
class PagesScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override
    {
        const QSize own = QScrollArea::minimumSizeHint();
        if (!widget())
            return own;
        const int least = qMin(widget()->minimumSizeHint().height(), kLeastLines * fontMetrics().height());
        return QSize(own.width(), least + scrollBarRoom());
    }

    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint() + QSize(0, scrollBarRoom()) : QScrollArea::sizeHint();
    }

private:
    static constexpr int kLeastLines = 12;

    // Room for the bar below the page while the page is wider than its place.
    int scrollBarRoom() const
    {
        return widget() && widget()->minimumSizeHint().width() > viewport()->width()
                   ? horizontalScrollBar()->sizeHint().height()
                   : 0;
    }
};

int fullTabBarsWidth(QWidget* central, QWidget* pages, QWidget* sideBar, const QList<const Page*>& unbuilt)
{
    // A tab widget's pane frame and the bar's offset, per level; Qt's styles
    // stay well within it.
    constexpr int kTabWidgetAllowance = 8;
    int needed = 0;
    // What lies around a tab widget, by how many tab widgets it sits in.
    QVector<int> around;
    const QTabBar* reference = nullptr;
    for (QTabWidget* tabs : pages->findChildren<QTabWidget*>()) {
        const QTabBar* bar = tabs->tabBar();
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                titles.append(bar->tabText(i));
        }
        int outer = 0;
        int depth = 0;
        for (QWidget* child = tabs; child && child != central; child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            if (!parent)
                break;
            if (const QLayout* layout = parent->layout())
                outer += layout->contentsMargins().left() + layout->contentsMargins().right();
            if (const auto* frame = qobject_cast<const QFrame*>(parent))
                outer += 2 * frame->frameWidth();
            if (qobject_cast<const QTabWidget*>(parent) || child == tabs)
                outer += kTabWidgetAllowance;
            if (qobject_cast<const QTabWidget*>(parent))
                ++depth;
        }
        if (around.size() <= depth)
            around.resize(depth + 1);
        around[depth] = qMax(around[depth], outer);
        if (!reference)
            reference = bar;
        needed = qMax(needed, tabTitlesWidth(bar, titles) + outer);
    }
    if (reference) {
        for (const Page* page : unbuilt) {
            for (const Page::TabBarTitles& bar : page->formTabBars()) {
                const int depth = qMin(bar.depth, around.size() - 1);
                needed = qMax(needed, tabTitlesWidth(reference, bar.titles) + around.at(depth));
            }
        }
    }
    const auto* grid = qobject_cast<const QGridLayout*>(central->layout());
    const int spacing = grid ? grid->horizontalSpacing() : 6;
    return needed + qMax(sideBar->minimumWidth(), sideBar->minimumSizeHint().width()) + spacing;
}

// Where the window is too narrow for a page's tab bars at the style's
// spacing (a large font on a small screen), the tabs close up around their
// titles before the bar would scroll. The bar of a tab widget inside a tab
// comes with that tab's form, when the tab is built.
void fitTabBars(QWidget* page)
{
    for (QTabBar* bar : page->findChildren<QTabBar*>())
        fitTabBarToItsWidth(bar);
    for (PageTab* tab : page->findChildren<PageTab*>()) {
        if (tab->isBuilt() || tab->property("quorvaneFitsItsTabBars").toBool())
            continue;
        tab->setProperty("quorvaneFitsItsTabBars", true);
        QObject::connect(tab, &PageTab::built, tab, [tab] { fitTabBars(tab); });
    }
}

// Gives every message box shown while the window lives, whoever opens it, the
// program's name as title when it has no title of its own (the window
// system would show the executable's name).
class MessageBoxTitles : public QObject
{
public:
    explicit MessageBoxTitles(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (box && box->windowTitle().isEmpty())
                box->setWindowTitle(QStringLiteral("Quorvane Manager"));
        }
        return QObject::eventFilter(watched, event);
    }
};

// A control that holds a value the administrator edits (a field, a check
// box, a list): where the focus may rest after Save. A button or a link
// label is none: Space on it acts at once.
bool holdsAValue(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
        || qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget))
        return true;
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    return group && group->isCheckable();
}

} // namespace

QString programVersion()
{
    return QStringLiteral(QUORVANE_MANAGER_VERSION);
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::WindowFlags())
    , ui(std::make_unique<Ui_MainWindow>())
{
    initRouteTexts();
    // Check boxes that show on a dark window, lists that read while off.
    installReadableStyle();
    new MessageBoxTitles(this);
    m_rejectedInput = new RejectedInput(this);
    QObject::connect(m_rejectedInput, &RejectedInput::changed, this, &MainWindow::updateSaveEnabled);
    ui->setupUi(this);
    putPagesInScrollArea();
    // The status line: where a keyboard user reads why a field's value was
    // refused while the field has the focus.
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(false);

    initSideBar();

    ui->saveButton->setEnabled(false);
    QObject::connect(ui->saveButton, &QPushButton::clicked, this, &MainWindow::save);
    QObject::connect(ui->exitButton, &QPushButton::clicked, this, &MainWindow::exit);
    QObject::connect(ui->refreshButton, &QPushButton::clicked, this, &MainWindow::refresh);

    initMenuBar();
    activateOverview(true);

    // The area pages, in the page order. Only the page shown at start (the
    // server page, which also holds the overview and the warnings) is built
    // with the window; every other page builds its form when it is first
    // shown, through its side-bar entry or a route to one of its tabs.
    createAreaPages(*this, [this](Page* page, int sideBarIndex) { addPage(page, sideBarIndex); });
    for (Page* page : qAsConst(m_pages)) {
        if (page == m_sideBarPages[ServerPage] || !std::count(std::begin(m_sideBarPages), std::end(m_sideBarPages), page))
            page->ensureBuilt();
    }
    // Whatever shows a page of the stack builds it first.
    QObject::connect(ui->m_stackedWidget, &QStackedWidget::currentChanged, this, [this](int index) {
        if (auto* page = qobject_cast<Page*>(ui->m_stackedWidget->widget(index)))
            page->ensureBuilt();
    });
    relinkFocusChain();
    updateWarningsErrorsSummary();
    resizeToFirstSize();

    ui->updateAvailableLabel->hide();
    QObject::connect(ui->updateAvailableLabel, &veltrano::qt::QClickableLabel::click, this,
                     &MainWindow::switchToUpdateInfo);
    QObject::connect(ui->updateAvailableLabel, &veltrano::qt::QClickableLabel::doubleClick, this,
                     &MainWindow::switchToUpdateInfo);
    QObject::connect(ui->warningErrorLabel, &veltrano::qt::QClickableLabel::click, this,
                     &MainWindow::switchToWarningError);
    QObject::connect(ui->warningErrorLabel, &veltrano::qt::QClickableLabel::doubleClick, this,
                     &MainWindow::switchToWarningError);

    initUpdateNotice();
    initConnectionLostLine();
    initSaveBlockedLine();
}

bool MainWindow::event(QEvent* event)
{
    // The connect dialog opens by itself once the window has painted its
    // first frame: queued behind that paint, so that the window is on the
    // screen before the dialog reads the key store. A window that is not
    // shown, or already connected, does not ask.
    if (event->type() == QEvent::Paint && !m_firstFramePainted) {
        m_firstFramePainted = true;
        QMetaObject::invokeMethod(
            this,
            [this]() {
                if (isVisible() && !context()->isLoggedIn())
                    connect();
            },
            Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

QSize MainWindow::firstSize(const QSize& availableSize)
{
    QList<const Page*> unbuilt;
    for (const Page* page : qAsConst(m_pages)) {
        if (!page->isBuilt())
            unbuilt.append(page);
    }
    const QSize wanted(qMax(kPreferredSize.width(), fullTabBarsWidth(ui->centralWidget, ui->m_stackedWidget,
                                                                     ui->m_sideBar, unbuilt)),
                       kPreferredSize.height());
    return wanted.boundedTo(availableSize - kFrameAllowance).expandedTo(minimumSizeHint());
}

void MainWindow::resizeToFirstSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(firstSize(screen ? screen->availableGeometry().size() : kPreferredSize + kFrameAllowance));
}

MainWindow::~MainWindow()
{
    // The pages, the form's widgets, menus, models and timers are children
    // of the window: Qt deletes them once the window's members are gone.
    // Nothing they signal while they go may reach the window then.
    for (Page* page : qAsConst(m_pages))
        QObject::disconnect(page, nullptr, this, nullptr);
    QObject::disconnect(ui->m_stackedWidget, nullptr, this, nullptr);
}

AppContextQuorvaneAdmin* MainWindow::context()
{
    return AppContextQuorvaneAdmin::instance();
}

void MainWindow::initSideBar()
{
    AppContextQuorvaneAdmin* ctx = context();
    SideBar* bar = ui->m_sideBar;
    bar->updateActionHeightForFont(70);

    // The pictures are read when the bar first paints them.
    m_sideBarServerAction = bar->addAction(QStringLiteral("Server"), lazySvgIcon(QStringLiteral(":/icons/server")));

    m_sideBarGatewayAction = bar->addAction(QStringLiteral("Gateway"), lazySvgIcon(QStringLiteral(":/icons/gateway")));
    m_sideBarGatewayAction->setEnabled(ctx->isGatewaySupported());

    m_sideBarWebAccessAction =
        bar->addAction(QStringLiteral("WebAccess"), lazySvgIcon(QStringLiteral(":/icons/webaccess")));
    m_sideBarWebAccessAction->setEnabled(ctx->isWebAccessSupported());

    m_sideBarUsersAction = bar->addAction(QStringLiteral("Users"), lazySvgIcon(QStringLiteral(":/icons/usermgmt")));

    m_sideBarBastorinAction = bar->addAction(QStringLiteral("Bastorin"), lazySvgIcon(QStringLiteral(":/icons/bastorin")));
    m_sideBarBastorinAction->setVisible(ctx->isBastorinSupported());

    m_sideBarWebClientAction =
        bar->addAction(QStringLiteral("WebClient"), lazySvgIcon(QStringLiteral(":/icons/webclient")));
    m_sideBarWebClientAction->setVisible(ctx->isRDWebClientSupported());

    const std::pair<QAction*, const char*> pageEntries[] = {
        {m_sideBarServerAction, "serverPageAction"},       {m_sideBarGatewayAction, "gatewayPageAction"},
        {m_sideBarWebAccessAction, "webAccessPageAction"}, {m_sideBarUsersAction, "usersPageAction"},
        {m_sideBarBastorinAction, "bastorinPageAction"},   {m_sideBarWebClientAction, "webClientPageAction"}};
    for (const auto& [action, name] : pageEntries)
        action->setObjectName(QLatin1String(name));

    // Assistive technology reads each entry by the area's full name.
    const std::pair<QAction*, const char*> spoken[] = {
        {m_sideBarServerAction, QT_TR_NOOP("Server")},         {m_sideBarGatewayAction, QT_TR_NOOP("RD Gateway")},
        {m_sideBarWebAccessAction, QT_TR_NOOP("RD WebAccess")}, {m_sideBarUsersAction, QT_TR_NOOP("Users")},
        {m_sideBarBastorinAction, QT_TR_NOOP("Bastorin security")},
        {m_sideBarWebClientAction, QT_TR_NOOP("RD WebClient")}};
    for (const auto& entry : spoken)
        entry.first->setProperty("accessibleName", tr(entry.second));
    bar->setAccessibleName(tr("Areas"));

    // A field that holds rejected input is named by the entry of its page.
    QStringList titles;
    for (const QAction* entry : {m_sideBarServerAction, m_sideBarGatewayAction, m_sideBarWebAccessAction,
                                 m_sideBarUsersAction, m_sideBarBastorinAction, m_sideBarWebClientAction})
        titles.append(entry->text());
    m_rejectedInput->setPages(ui->m_stackedWidget, titles);
}

void MainWindow::addPage(Page* page, int sideBarIndex)
{
    if (!page)
        return;
    if (!m_pages.contains(page)) {
        m_pages.append(page);
        // A page built later takes its place in the focus chain, and its tab
        // bars keep their titles whole in the window's width.
        QObject::connect(page, &Page::built, this, &MainWindow::relinkFocusChain);
        QObject::connect(page, &Page::built, this, [page]() { fitTabBars(page); });
        QObject::connect(page, &Page::built, this, [this, page]() {
            for (QTabWidget* tabs : page->findChildren<QTabWidget*>())
                QObject::connect(tabs, &QTabWidget::currentChanged, this, &MainWindow::scrollPagesToTop);
        });
        // A page deleted before the window leaves every registration.
        QObject::connect(page, &QObject::destroyed, this, [this](QObject* gone) {
            auto isGone = [gone](const Page* entry) { return static_cast<const QObject*>(entry) == gone; };
            m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(), isGone), m_pages.end());
            for (Page*& entry : m_sideBarPages) {
                if (entry && isGone(entry))
                    entry = nullptr;
            }
        });
    }
    if (sideBarIndex < 0 || sideBarIndex >= PageCount)
        return;
    QAction* entries[PageCount] = {m_sideBarServerAction,  m_sideBarGatewayAction,  m_sideBarWebAccessAction,
                                   m_sideBarUsersAction,   m_sideBarBastorinAction, m_sideBarWebClientAction};
    // One page per entry: a later registration replaces the earlier one.
    QObject::disconnect(m_sideBarConnections[sideBarIndex]);
    m_sideBarPages[sideBarIndex] = page;
    // A page of no widget yet is the stack's page of its entry.
    if (!page->parentWidget())
        ui->m_stackedWidget->insertWidget(sideBarIndex, page);
    // The entry checked builds its page first; unchecking a page that was
    // never built has nothing to stop.
    if (entries[sideBarIndex]) {
        m_sideBarConnections[sideBarIndex] =
            QObject::connect(entries[sideBarIndex], &QAction::toggled, page, [page](bool checked) {
                if (checked)
                    page->ensureBuilt();
                if (page->isBuilt())
                    page->activate(checked);
            });
    }
}

Page* MainWindow::sideBarPage(int sideBarIndex) const
{
    return sideBarIndex >= 0 && sideBarIndex < PageCount ? m_sideBarPages[sideBarIndex] : nullptr;
}

void MainWindow::relinkFocusChain()
{
    // The side bar, Refresh, Save, Exit, then the segments of the built
    // pages: server, web access, users, gateway, security, web client; from
    // the last field Tab goes round to the side bar again.
    QList<QWidget*> chain = {ui->m_sideBar, ui->refreshButton, ui->saveButton, ui->exitButton};
    for (int index : {ServerPage, WebAccessPage, UsersPage, GatewayPage, BastorinPage, WebClientPage}) {
        if (m_sideBarPages[index])
            chain += m_sideBarPages[index]->focusChainSegment();
    }
    linkFocusChain(chain);
}

bool MainWindow::pagesPrepareSave()
{
    for (Page* page : qAsConst(m_pages)) {
        if (!page->prepareSave())
            return false;
    }
    return true;
}

void MainWindow::putPagesInScrollArea()
{
    // A page wider than the window (a large font on a small screen)
    // scrolls sideways within its place instead of widening the window past
    // the screen; the page itself still fills the place when it fits.
    auto* scroll = new PagesScrollArea(ui->centralWidget);
    scroll->setObjectName(QStringLiteral("m_pagesScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setSizePolicy(ui->m_stackedWidget->sizePolicy());
    delete ui->centralWidget->layout()->replaceWidget(ui->m_stackedWidget, scroll);
    scroll->setWidget(ui->m_stackedWidget);
    // Another page, or another tab of one, is shown from its top: what the
    // focus scrolled into sight on the last one does not hide the tab bars
    // of the next.
    QObject::connect(ui->m_stackedWidget, &QStackedWidget::currentChanged, this, &MainWindow::scrollPagesToTop);
}

void MainWindow::scrollPagesToTop()
{
    auto* scroll = qobject_cast<QScrollArea*>(ui->m_stackedWidget->parentWidget()
                                                  ? ui->m_stackedWidget->parentWidget()->parentWidget()
                                                  : nullptr);
    if (scroll)
        scroll->verticalScrollBar()->setValue(0);
}

void MainWindow::initMenuBar()
{
    m_serverMenu = new QMenu(tr("&Server"), this);
    m_connectAction = new QAction(tr("&Connect"), m_serverMenu);
    m_disconnectAction = new QAction(tr("&Disconnect"), m_serverMenu);
    // Refresh, Save and Exit have the mnemonics of the buttons below the
    // pages that do the same.
    m_exitAction = new QAction(tr("E&xit"), m_serverMenu);
    m_refreshAction = new QAction(tr("&Refresh"), m_serverMenu);
    m_refreshAction->setShortcut(QKeySequence::Refresh);
    m_refreshAction->setEnabled(false);
    m_saveAction = new QAction(tr("Sa&ve"), m_serverMenu);
    m_saveAction->setShortcut(QKeySequence::Save);
    m_saveAction->setEnabled(false);
    m_serverMenu->addAction(m_connectAction);
    m_serverMenu->addAction(m_disconnectAction);
    m_serverMenu->addSeparator();
    m_serverMenu->addAction(m_refreshAction);
    m_serverMenu->addAction(m_saveAction);
    m_serverMenu->addSeparator();
    m_serverMenu->addAction(m_exitAction);
    // Opened from the keyboard, the menu never starts one Return away from
    // ending the session.
    markEndsOrDeletes(m_disconnectAction);
    markEndsOrDeletes(m_exitAction);
    openOffEndings(m_serverMenu);
    ui->m_menuBar->addAction(m_serverMenu->menuAction());

    m_helpMenu = new QMenu(tr("&Help"), this);
    m_aboutAction = new QAction(tr("&About"), m_helpMenu);
    m_websiteAction = new QAction(tr("&Website"), m_helpMenu);
    m_onlineManualAction = new QAction(tr("&Online manual"), m_helpMenu);
    // Each entry is found by its object name (tests, and anything that
    // looks an entry up), never by the text a translation changes.
    const std::pair<QObject*, const char*> named[] = {
        {m_serverMenu, "serverMenu"},           {m_connectAction, "connectAction"},
        {m_disconnectAction, "disconnectAction"}, {m_refreshAction, "refreshAction"},
        {m_saveAction, "saveAction"},           {m_exitAction, "exitAction"},
        {m_helpMenu, "helpMenu"},               {m_aboutAction, "aboutAction"},
        {m_websiteAction, "websiteAction"},     {m_onlineManualAction, "onlineManualAction"}};
    for (const auto& [object, name] : named)
        object->setObjectName(QLatin1String(name));
    m_serverMenu->menuAction()->setObjectName(QStringLiteral("serverMenuAction"));
    m_helpMenu->menuAction()->setObjectName(QStringLiteral("helpMenuAction"));
    m_helpMenu->addAction(m_aboutAction);
    m_helpMenu->addAction(m_websiteAction);
    m_helpMenu->addAction(m_onlineManualAction);
    ui->m_menuBar->addAction(m_helpMenu->menuAction());

    QObject::connect(m_connectAction, &QAction::triggered, this, [this] {
        connect();
        // The menu hands the keyboard back to the menu bar, which shows no
        // mark: once connected it goes to the side bar, whose mark stands on
        // the page shown.
        if (m_connected && ui->m_sideBar->isVisible())
            ui->m_sideBar->setFocus(Qt::OtherFocusReason);
    });
    QObject::connect(m_disconnectAction, &QAction::triggered, this, &MainWindow::disconnect);
    QObject::connect(m_exitAction, &QAction::triggered, this, &MainWindow::exit);
    // The keys do what the buttons do, and only while the buttons could.
    QObject::connect(m_refreshAction, &QAction::triggered, this, [this] {
        if (ui->refreshButton->isEnabled())
            refresh();
    });
    QObject::connect(m_saveAction, &QAction::triggered, this, [this] {
        if (ui->saveButton->isEnabled())
            save();
    });
    // The buttons name their keys.
    ui->refreshButton->setToolTip(withShortcut(tr("Load the configuration from the server again"), m_refreshAction));
    ui->saveButton->setToolTip(withShortcut(tr("Save the changed settings to the server"), m_saveAction));
    QObject::connect(m_aboutAction, &QAction::triggered, this, &MainWindow::helpAbout);
    QObject::connect(m_websiteAction, &QAction::triggered, this, &MainWindow::website);
    QObject::connect(m_onlineManualAction, &QAction::triggered, this, &MainWindow::onlineManual);

    m_connectionCheckTimer = new veltrano::kmqquorvane::PollTimer(this);
    m_connectionCheckTimer->setObjectName(QStringLiteral("connectionCheckTimer"));
    QObject::connect(m_connectionCheckTimer, &QTimer::timeout, this, &MainWindow::checkConnection);
}

void MainWindow::setSaveEnabled(bool enabled)
{
    // A field holding input that was not stored keeps Save off, and Save
    // tells why.
    const bool blocked = m_rejectedInput && !m_rejectedInput->isEmpty();
    // Save turning itself off would hand its focus on to Exit, where the
    // next Space quits: it goes back to the field edited last (or to
    // Refresh) instead.
    if (!(enabled && !blocked) && ui->saveButton->hasFocus()) {
        QWidget* back = m_lastPageField;
        if (!back || !back->isVisible() || !back->isEnabled() || back->focusPolicy() == Qt::NoFocus)
            back = ui->m_sideBar;
        back->setFocus(Qt::OtherFocusReason);
    }
    ui->saveButton->setEnabled(enabled && !blocked);
    if (m_saveAction)
        m_saveAction->setEnabled(enabled && !blocked);
    // Save names every field that holds such input, where it sits and why;
    // otherwise what it does and its key. The line beside it says the same
    // where everybody sees it, and a screen reader reads it (it is Save's
    // description, too: Save, being off, takes no focus).
    const QString why =
        blocked ? tr("Cannot save:") + QLatin1Char('\n') + m_rejectedInput->descriptions().join(QLatin1Char('\n'))
                : QString();
    ui->saveButton->setToolTip(plainToolTip(
        blocked ? why : withShortcut(tr("Save the changed settings to the server"), m_saveAction)));
    ui->saveButton->setAccessibleDescription(why);
    if (m_saveBlockedLabel) {
        // A few reasons at most; the tool tip has them all.
        constexpr int kShown = 3;
        QStringList shown = blocked ? m_rejectedInput->descriptions() : QStringList();
        const int more = int(shown.size()) - kShown;
        if (more > 0) {
            shown = shown.mid(0, kShown);
            shown << tr("and %n more (in Save's tool tip)", nullptr, more);
        }
        m_saveBlockedLabel->setText(blocked ? tr("Cannot save:") + QLatin1Char(' ') + shown.join(QLatin1Char('\n'))
                                            : QString());
        m_saveBlockedLabel->setVisible(blocked);
    }
}

void MainWindow::initSaveBlockedLine()
{
    auto* line = new QLabel(ui->frame);
    line->setObjectName(QStringLiteral("saveBlockedLabel"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->setStyleSheet(statusStyleSheet(line, StatusTone::Error));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHorizontalStretch(1);
    line->setSizePolicy(policy);
    line->hide();
    if (auto* row = qobject_cast<QBoxLayout*>(ui->frame->layout()))
        row->insertWidget(row->indexOf(ui->refreshButton), line);
    m_saveBlockedLabel = line;
}

void MainWindow::updateSaveEnabled()
{
    // A change of a page's field asks for Save while the field has the
    // focus: the field edited last, where the focus goes back after a
    // keyboard Save. Only a control that holds a value, never a button or
    // a link (a Space there would call the server or open a page in the
    // browser), and never a field merely tabbed through on the way to Save
    // (a Space there would change it unseen).
    QWidget* now = QApplication::focusWidget();
    if (now && ui->m_stackedWidget->isAncestorOf(now) && holdsAValue(now))
        m_lastPageField = now;
    setSaveEnabled(context()->isLoggedIn() && context()->isAnyConfigModified());
}

bool MainWindow::confirmDiscardChanges(const QString& question)
{
    // Without a session nothing could be saved any more.
    if (!context()->isLoggedIn() || (!context()->isAnyConfigModified() && m_rejectedInput->isEmpty()))
        return true;
    return QMessageBox::question(this, QStringLiteral("Not all data is saved!"), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MainWindow::exit()
{
    // closeEvent asks about unsaved changes.
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closeConfirmed && !confirmDiscardChanges(QStringLiteral("Do you really want to quit and lose the changes?"))) {
        event->ignore();
        return;
    }
    if (waitForKeyStoreBeforeClosing()) {
        m_closeConfirmed = true;
        event->ignore();
        return;
    }
    m_closeConfirmed = false;
    event->accept();
}

void MainWindow::website()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWebsiteUrl), QUrl::TolerantMode));
}

void MainWindow::onlineManual()
{
    QScopedPointer<QSettings> settings(AppContextQuorvaneAdmin::createSettings(QSettings::UserScope));
    const QString root =
        settings->value(QStringLiteral("docurl"), QString::fromLatin1(kDefaultDocumentationUrl)).toString();
    const QString address = root + QLatin1Char('/') + programVersion() + QStringLiteral("/documentation");
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void MainWindow::flashCopied(QPushButton* p_pushButton)
{
    if (!p_pushButton)
        return;
    p_pushButton->setText(tr("Copied!"));
    QTimer::singleShot(2000, Qt::CoarseTimer, p_pushButton, [p_pushButton]() { p_pushButton->setText(tr("Copy")); });
}

void MainWindow::activateOverview(bool p_checked)
{
    if (p_checked)
        ui->m_stackedWidget->setCurrentIndex(ServerPage);
}

void MainWindow::helpAbout()
{
    AboutDialog about(nullptr);
    about.exec();
}

} // namespace veltrano::gui
