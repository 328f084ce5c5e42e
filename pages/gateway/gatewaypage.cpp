#include "gatewaypage.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "adminmessage.h"
#include "bytestext.h"
#include "clientpolicydialog.h"
#include "gateway/QPolicyModels.h"
#include "policyorder.h"
#include "previewdialog.h"
#include "serverpolicydialog.h"
#include "columnfit.h"
#include "widencolumn.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

using veltrano::data::QClientPolicy;
using veltrano::data::QClientPolicyFilterProxyModel;
using veltrano::data::QClientPolicyModel;
using veltrano::data::QClientPolicyPtr;
using veltrano::data::QServerPolicy;
using veltrano::data::QServerPolicyFilterProxyModel;
using veltrano::data::QServerPolicyModel;
using veltrano::data::QServerPolicyPtr;
using veltrano::data::rdgateway::QClientStatistic;
using veltrano::data::rdgateway::QClientStatisticPtr;
using veltrano::data::rdgateway::QClientStatisticsModel;
using veltrano::data::rdgateway::QRDGatewayServerConfigDataPtr;

namespace veltrano::gui::gateway {

namespace {

// The stored logon message holds at most this many UTF-16 code units.
constexpr int kMaxLogonMessageLength = 65535;

// Stored texts end their lines with CR LF.
QString toCrLf(QString text)
{
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    text.replace(QLatin1String("\r\r\n"), QLatin1String("\r\n"));
    return text;
}

// A stored text as the editor holds it: one line break per CR LF (the text
// edit would make two of it).
QString forEditor(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The longest start of an editor text whose stored form fits in `limit`.
int fittingLength(const QString& plain, int limit)
{
    int stored = 0;
    int i = 0;
    for (; i < plain.size(); ++i) {
        const bool lineFeed = plain.at(i) == QLatin1Char('\n') && (i == 0 || plain.at(i - 1) != QLatin1Char('\r'));
        const int cost = lineFeed ? 2 : 1;
        if (stored + cost > limit)
            break;
        stored += cost;
    }
    // Never split a surrogate pair.
    if (i > 0 && i < plain.size() && plain.at(i - 1).isHighSurrogate())
        --i;
    return i;
}

bool isCountryCode(const QString& code)
{
    if (code.size() != 2)
        return false;
    for (const QChar c : code) {
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

QStringList escaped(const QStringList& texts)
{
    QStringList result;
    result.reserve(texts.size());
    for (const QString& text : texts)
        result.append(text.toHtmlEscaped());
    return result;
}

quint64 byteCount(qint64 value)
{
    return value < 0 ? 0 : static_cast<quint64>(value);
}

} // namespace

GatewayPage::GatewayPage(PageHost& host, QObject* parent)
    : Page(host, parent)
{
    initPolicyTabs();
    initStatusTabs();
    initSettingsTabs();
}

GatewayPage::~GatewayPage() = default;

void GatewayPage::setUpTableView(QTableView* view)
{
    view->setSortingEnabled(true);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setHighlightSections(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

int GatewayPage::orderColumnWidth() const
{
    return int(host().dialogParent()->devicePixelRatioF() * 38);
}

bool GatewayPage::isPageShown() const
{
    return ui()->m_stackedWidget->currentWidget() == ui()->m_gateway && context()->isLoggedIn();
}

// ---- frame -------------------------------------------------------------------

void GatewayPage::initPolicyTabs()
{
    Ui_MainWindow* form = ui();

    m_rdgwClientPolicyModel = new QClientPolicyModel(this);
    m_rdgwClientPolicyProxyModel = new QClientPolicyFilterProxyModel(this);
    m_rdgwClientPolicyProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdgwClientPolicyProxyModel->setSourceModel(m_rdgwClientPolicyModel);
    setUpTableView(form->page3_capsListe);
    form->page3_capsListe->setModel(m_rdgwClientPolicyProxyModel);
    fitColumnsOnFirstFill(form->page3_capsListe);
    form->page3_capsListe->sortByColumn(0, Qt::AscendingOrder);
    connect(form->page3_capsListe, &QWidget::customContextMenuRequested, this,
            &GatewayPage::rdgwClientPolicyContextMenu);
    connect(form->page3_capsListe, &QAbstractItemView::clicked, this, &GatewayPage::rdgwClientPolicySelected);
    // The summary follows the current row, also when the keyboard or a refill
    // moves it.
    connect(form->page3_capsListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rdgwClientPolicySelected(current); });
    connect(form->page3_createCapButton, &QPushButton::clicked, this, &GatewayPage::rdgwCreateNewClientPolicy);
    connect(form->page3_capsListe, &QAbstractItemView::doubleClicked, this,
            &GatewayPage::rdgwEditClientPolicySpecific);

    m_rdgwClientPolicyDeleteAction = new QAction(tr("Delete"), this);
    m_rdgwClientPolicyDeleteAction->setObjectName(QStringLiteral("rdgwClientPolicyDeleteAction"));
    m_rdgwClientPolicyEditAction = new QAction(tr("Edit"), this);
    m_rdgwClientPolicyEditAction->setObjectName(QStringLiteral("rdgwClientPolicyEditAction"));
    m_rdgwClientPolicyMoveUpAction = new QAction(tr("Move up"), this);
    m_rdgwClientPolicyMoveUpAction->setObjectName(QStringLiteral("rdgwClientPolicyMoveUpAction"));
    m_rdgwClientPolicyMoveDownAction = new QAction(tr("Move down"), this);
    m_rdgwClientPolicyMoveDownAction->setObjectName(QStringLiteral("rdgwClientPolicyMoveDownAction"));
    connect(m_rdgwClientPolicyDeleteAction, &QAction::triggered, this, &GatewayPage::rdgwDeleteClientPolicy);
    connect(m_rdgwClientPolicyEditAction, &QAction::triggered, this, &GatewayPage::rdgwEditClientPolicy);
    connect(m_rdgwClientPolicyMoveUpAction, &QAction::triggered, this, &GatewayPage::rdgwMoveUpClientPolicy);
    connect(m_rdgwClientPolicyMoveDownAction, &QAction::triggered, this, &GatewayPage::rdgwMoveDownClientPolicy);

    m_rdgwServerPolicyModel = new QServerPolicyModel(this);
    m_rdgwServerPolicyProxyModel = new QServerPolicyFilterProxyModel(this);
    m_rdgwServerPolicyProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_rdgwServerPolicyProxyModel->setSourceModel(m_rdgwServerPolicyModel);
    m_rdgwServerPolicyUserGroupModel = new QStringListModel(this);
    setUpTableView(form->page4_rapsListe);
    form->page4_rapsListe->setModel(m_rdgwServerPolicyProxyModel);
    fitColumnsOnFirstFill(form->page4_rapsListe, 0);
    form->page4_rapsListe->sortByColumn(0, Qt::AscendingOrder);
    form->page4_userGroupList->setModel(m_rdgwServerPolicyUserGroupModel);
    connect(form->page4_rapsListe, &QWidget::customContextMenuRequested, this,
            &GatewayPage::rdgwServerPolicyContextMenu);
    connect(form->page4_rapsListe, &QAbstractItemView::clicked, this, &GatewayPage::rdgwServerPolicySelected);
    connect(form->page4_rapsListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rdgwServerPolicySelected(current); });
    connect(form->page4_rapsListe, &QAbstractItemView::doubleClicked, this,
            &GatewayPage::rdgwEditServerPolicySpecific);

    m_rdgwServerPolicyDeleteAction = new QAction(tr("Delete"), this);
    m_rdgwServerPolicyDeleteAction->setObjectName(QStringLiteral("rdgwServerPolicyDeleteAction"));
    m_rdgwServerPolicyEditAction = new QAction(tr("Edit"), this);
    m_rdgwServerPolicyEditAction->setObjectName(QStringLiteral("rdgwServerPolicyEditAction"));
    connect(m_rdgwServerPolicyDeleteAction, &QAction::triggered, this, &GatewayPage::rdgwDeleteServerPolicy);
    connect(m_rdgwServerPolicyEditAction, &QAction::triggered, this, &GatewayPage::rdgwEditServerPolicy);
    connect(form->page4_createRapButton, &QPushButton::clicked, this, &GatewayPage::rdgwCreateNewServerPolicy);
    // Details appear with the first selected policy. Server texts are shown
    // as text, never as markup.
    form->page4_statusFrame->hide();
    for (QLabel* label : {form->page4_statusText, form->page4_descriptionText, form->page4_allowedPortText,
                          form->page4_resourcesPortText})
        label->setTextFormat(Qt::PlainText);
}

void GatewayPage::initStatusTabs()
{
    Ui_MainWindow* form = ui();

    m_rdgwClientStatisticsTimer = new QTimer(this);
    m_rdgwClientStatisticsTimer->setObjectName(QStringLiteral("rdgwClientStatisticsTimer"));
    connect(m_rdgwClientStatisticsTimer, &QTimer::timeout, this, &GatewayPage::rdgwUpdateClientStatistics);
    m_rdgwServerStatusTimer = new QTimer(this);
    m_rdgwServerStatusTimer->setObjectName(QStringLiteral("rdgwServerStatusTimer"));
    connect(m_rdgwServerStatusTimer, &QTimer::timeout, this, &GatewayPage::rdgwUpdateServerStatusPage);

    connect(form->tabWidget, &QTabWidget::currentChanged, this, &GatewayPage::rdgwCurrentTabChanged);
    connect(form->page1_ConStatus_Monitor, &QPushButton::clicked, this, &GatewayPage::rdgwSwitch2ClientStats);
    connect(form->page1_CFGStatus_viewConnectionPolicies, &QPushButton::clicked, this,
            &GatewayPage::rdgwSwitch2ClientPolicies);
    connect(form->page1_CFGStatus_viewResourcePolicies, &QPushButton::clicked, this,
            &GatewayPage::rdgwSwitch2ServerPolicies);

    m_rdgwClientStatisticsModel = new QClientStatisticsModel(this);
    m_rdgwClientStatisticsProxyModel = new QSortFilterProxyModel(this);
    m_rdgwClientStatisticsProxyModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Dates and durations sort by time, not by their text.
    m_rdgwClientStatisticsProxyModel->setSortRole(QClientStatisticsModel::SortRole);
    m_rdgwClientStatisticsProxyModel->setSourceModel(m_rdgwClientStatisticsModel);
    connect(form->page5_monitoringList, &QAbstractItemView::clicked, this, &GatewayPage::rdgwStatSelected);
    setUpTableView(form->page5_monitoringList);
    form->page5_monitoringList->setModel(m_rdgwClientStatisticsProxyModel);
    fitColumnsOnFirstFill(form->page5_monitoringList);
    form->page5_monitoringList->sortByColumn(0, Qt::AscendingOrder);
    connect(form->page5_monitoringList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rdgwStatSelected(current); });
    connect(form->page5_monitoringList, &QWidget::customContextMenuRequested, this,
            &GatewayPage::rdgwMonitoringContextMenu);

    m_rdgwDisconnectSessionAction = new QAction(tr("Disconnect this session"), this);
    m_rdgwDisconnectSessionAction->setObjectName(QStringLiteral("rdgwDisconnectSessionAction"));
    m_rdgwDisconnectUserAction = new QAction(tr("Disconnect this user"), this);
    m_rdgwDisconnectUserAction->setObjectName(QStringLiteral("rdgwDisconnectUserAction"));
    m_rdgwSendAdminMessageAction = new QAction(tr("Send admin message"), this);
    m_rdgwSendAdminMessageAction->setObjectName(QStringLiteral("rdgwSendAdminMessageAction"));
    connect(m_rdgwDisconnectSessionAction, &QAction::triggered, this, &GatewayPage::rdgwDisconnectSession);
    connect(m_rdgwDisconnectUserAction, &QAction::triggered, this, &GatewayPage::rdgwDisconnectUser);
    connect(m_rdgwSendAdminMessageAction, &QAction::triggered, this, &GatewayPage::rdgwSendAdminMessage);

    // The target computer carries the flag image; every other detail is
    // plain text.
    form->m_targetComputer->setTextFormat(Qt::RichText);
    for (QLabel* label : {form->m_targetPort, form->m_kBSent, form->m_kBRec, form->m_connectionType})
        label->setTextFormat(Qt::PlainText);
}

void GatewayPage::initSettingsTabs()
{
    Ui_MainWindow* form = ui();

    connect(form->m_enableSystemMessaging, &QCheckBox::stateChanged, this, &GatewayPage::rdgwMessagingCheckbox);
    connect(form->m_SystemMessage, &QTextEdit::textChanged, this, &GatewayPage::rdgwMessagingText);
    connect(form->m_startDate, &QDateEdit::dateChanged, this, &GatewayPage::rdgwMessagingDate1Changed);
    connect(form->m_endDate, &QDateEdit::dateChanged, this, &GatewayPage::rdgwMessagingDate2Changed);
    connect(form->m_startTime, &QTimeEdit::timeChanged, this, &GatewayPage::rdgwMessagingTime1Changed);
    connect(form->m_endTime, &QTimeEdit::timeChanged, this, &GatewayPage::rdgwMessagingTime2Changed);
    connect(form->m_systemMessagePreview, &QPushButton::clicked, this, &GatewayPage::rdgwMessagingPreview);

    connect(form->m_enableLogonMessage, &QCheckBox::stateChanged, this, &GatewayPage::rdgwConsentCheckbox);
    connect(form->m_forceMessaging, &QCheckBox::stateChanged, this, &GatewayPage::rdgwConsentForceCheckbox);
    connect(form->m_accessLog, &QCheckBox::stateChanged, this, &GatewayPage::rdgwAccessLogCheckbox);
    connect(form->m_accessLogWindowsEventLog, &QCheckBox::stateChanged, this,
            &GatewayPage::rdgwAccessLogWindowsCheckbox);
    connect(form->maxConnections, &QLineEdit::textChanged, this, &GatewayPage::rdgwMaxConnections);
    connect(form->m_logonMessagePreview, &QPushButton::clicked, this, &GatewayPage::rdgwPreviewConsentMessage);
    connect(form->m_logonMessageTextEdit, &QTextEdit::textChanged, this, &GatewayPage::rdgwConsentText);

    // The messages are plain text: typed markup is stored as typed.
    form->m_SystemMessage->setAcceptRichText(false);
    form->m_logonMessageTextEdit->setAcceptRichText(false);
    form->m_dateWarning->setText(tr("End Time has to be after Start Time!"));
    form->m_dateWarning->hide();
}

void GatewayPage::activate(bool checked)
{
    activateGateway(checked);
}

void GatewayPage::stopTimers()
{
    rdgwStopTimers();
}

void GatewayPage::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind,
    // also not in hidden widgets: the next server fills them afresh.
    Ui_MainWindow* form = ui();
    m_rdgwClientStatisticsModel->setList({});
    form->m_monitoringStackedWidget->setCurrentIndex(0);
    m_rdgwClientPolicyModel->setList({});
    m_rdgwServerPolicyModel->setList({});
    m_rdgwServerPolicyUserGroupModel->setStringList({});
    form->page3_capSummary->clear();
    form->page4_statusFrame->hide();
    for (QLabel* label :
         {form->m_targetComputer, form->m_targetPort, form->m_kBSent, form->m_kBRec, form->m_connectionType,
          form->page1_ConStatus_Number_of_Users, form->page1_ConStatus_Number_of_Connections,
          form->page1_CFGStatus_connectionPolicies, form->page1_CFGStatus_rsourcePolicies,
          form->page1_ConStatus_Number_of_Resources, form->page4_statusText, form->page4_descriptionText,
          form->page4_allowedPortText, form->page4_resourcesPortText})
        label->clear();

    const QSignalBlocker blockMax(form->maxConnections);
    const QSignalBlocker blockAccessLog(form->m_accessLog);
    const QSignalBlocker blockConsentText(form->m_logonMessageTextEdit);
    const QSignalBlocker blockText(form->m_SystemMessage);
    form->maxConnections->clear();
    form->m_accessLog->setText(tr("Enable Access Log (csv)"));
    form->m_logonMessageTextEdit->clear();
    form->m_SystemMessage->clear();
    form->m_dateWarning->hide();
}

void GatewayPage::activateGateway(bool p_checked)
{
    if (p_checked && context()->isGatewaySupported()) {
        ui()->m_stackedWidget->setCurrentWidget(ui()->m_gateway);
        rdgwCurrentTabChanged(ui()->tabWidget->currentIndex());
        return;
    }
    rdgwStopTimers();
}

void GatewayPage::rdgwCurrentTabChanged(int p_index)
{
    QTabWidget* tabs = ui()->tabWidget;
    // Only the shown page of a connected window refreshes (the disconnect
    // also sets the tab back to the Overview).
    if (!isPageShown()) {
        rdgwStopTimers();
        return;
    }
    if (p_index == tabs->indexOf(ui()->monitoring)) {
        rdgwUpdateClientStatistics();
        m_rdgwServerStatusTimer->stop();
        m_rdgwServerStatusTimerRunning = false;
        // A failed refresh ended the session.
        if (context()->isLoggedIn())
            m_rdgwClientStatisticsTimer->start(kRefreshInterval);
    } else if (p_index == tabs->indexOf(ui()->serverOverView)) {
        m_rdgwClientStatisticsTimer->stop();
        rdgwUpdateServerStatusPage();
        if (!context()->isLoggedIn()) {
            rdgwStopTimers();
        } else if (!m_rdgwServerStatusTimerRunning) {
            m_rdgwServerStatusTimer->start(kRefreshInterval);
            m_rdgwServerStatusTimerRunning = true;
        }
    } else {
        rdgwStopTimers();
    }
}

void GatewayPage::rdgwStopTimers()
{
    m_rdgwClientStatisticsTimer->stop();
    m_rdgwServerStatusTimer->stop();
    m_rdgwServerStatusTimerRunning = false;
}

void GatewayPage::rdgwSwitch2ClientStats()
{
    rdgwUpdateClientStatistics();
    ui()->tabWidget->setCurrentWidget(ui()->monitoring);
}

void GatewayPage::rdgwSwitch2ClientPolicies()
{
    rdgwUpdateClientPolicyList();
    ui()->tabWidget->setCurrentWidget(ui()->CapList);
}

void GatewayPage::rdgwSwitch2ServerPolicies()
{
    rdgwUpdateServerPolicyList();
    ui()->tabWidget->setCurrentWidget(ui()->RapList);
}

// ---- client and server policies -------------------------------------------------

void GatewayPage::rdgwUpdateClientPolicyList()
{
    QTableView* view = ui()->page3_capsListe;
    QList<QClientPolicyPtr> list = context()->rdgwClientPolicies();
    std::stable_sort(list.begin(), list.end(), policyOrderLessThan);

    // The selection stays on the same policy (a move or a delete changes the
    // rows around it).
    const QClientPolicyPtr selected = currentClientPolicy();
    m_rdgwClientPolicyModel->setList(list);
    view->sortByColumn(0, Qt::AscendingOrder);

    int row = -1;
    if (selected) {
        for (int i = 0; i < list.size() && row < 0; ++i) {
            const QClientPolicyPtr& policy = list.at(i);
            if (policy == selected || (selected->uid() != 0 && policy && policy->uid() == selected->uid()))
                row = m_rdgwClientPolicyProxyModel->mapFromSource(m_rdgwClientPolicyModel->index(i, 0)).row();
        }
    }
    if (row >= 0)
        view->selectRow(row);
    else
        view->selectionModel()->clear();
    rdgwClientPolicySelected(QModelIndex());

    view->setColumnWidth(0, orderColumnWidth());
    view->horizontalHeader()->setStretchLastSection(true);
}

void GatewayPage::rdgwUpdateServerPolicyList()
{
    QTableView* view = ui()->page4_rapsListe;
    const QServerPolicyPtr selected = currentServerPolicy();
    const QList<QServerPolicyPtr> list = context()->rdgwServerPolicies();
    m_rdgwServerPolicyModel->setList(list);
    view->sortByColumn(0, Qt::AscendingOrder);

    int row = -1;
    if (selected) {
        for (int i = 0; i < list.size() && row < 0; ++i) {
            const QServerPolicyPtr& policy = list.at(i);
            if (policy == selected || (selected->uid() != 0 && policy && policy->uid() == selected->uid()))
                row = m_rdgwServerPolicyProxyModel->mapFromSource(m_rdgwServerPolicyModel->index(i, 0)).row();
        }
    }
    if (row >= 0)
        view->selectRow(row);
    else
        view->selectionModel()->clear();
    rdgwServerPolicySelected(QModelIndex());

    view->horizontalHeader()->setStretchLastSection(true);
}

QClientPolicyPtr GatewayPage::currentClientPolicy() const
{
    const QModelIndex index = ui()->page3_capsListe->currentIndex();
    if (!index.isValid() || index.model() != m_rdgwClientPolicyProxyModel)
        return {};
    const QModelIndex source = m_rdgwClientPolicyProxyModel->mapToSource(index);
    if (!source.isValid())
        return {};
    return m_rdgwClientPolicyModel->data(source, QClientPolicyModel::PolicyRole).value<QClientPolicyPtr>();
}

QServerPolicyPtr GatewayPage::currentServerPolicy() const
{
    const QModelIndex index = ui()->page4_rapsListe->currentIndex();
    if (!index.isValid() || index.model() != m_rdgwServerPolicyProxyModel)
        return {};
    const QModelIndex source = m_rdgwServerPolicyProxyModel->mapToSource(index);
    if (!source.isValid())
        return {};
    return m_rdgwServerPolicyModel->data(source, QServerPolicyModel::PolicyRole).value<QServerPolicyPtr>();
}

void GatewayPage::rdgwClientPolicySelected(const QModelIndex&)
{
    const QClientPolicyPtr policy = currentClientPolicy();
    if (!policy) {
        ui()->page3_capSummary->clear();
        return;
    }

    const QStringList addresses = policy->clientComputerGroupMembership().isEmpty()
        ? QStringList{QStringLiteral("any")}
        : policy->clientComputerGroupMembership();
    QString methods;
    switch (policy->methodes()) {
    case QClientPolicy::MethodEither:
        methods = tr("password or smart card");
        break;
    case QClientPolicy::MethodPassword:
        methods = tr("password");
        break;
    case QClientPolicy::MethodSmartCard:
        methods = tr("smartcard");
        break;
    default:
        break;
    }
    QString devices;
    if (policy->redirection() == QClientPolicy::RedirectCustom) {
        const qint16 options = policy->customDeviceOptions();
        QStringList words;
        if (options & QClientPolicy::Drives)
            words << tr("Drives");
        if (options & QClientPolicy::Clipboard)
            words << tr("Clipboard");
        if (options & QClientPolicy::Printers)
            words << tr("Printers");
        if (options & QClientPolicy::SerialPorts)
            words << tr("SerialPorts");
        if (options & QClientPolicy::PlugAndPlay)
            words << tr("Plug and Play devices");
        devices = words.join(QLatin1Char(','));
    } else if (policy->redirection() == QClientPolicy::RedirectAll) {
        devices = tr("None (device redirection is allowed for all client devices)");
    } else {
        devices = tr("All (device redirection is not allowed for any client devices)");
    }

    // User, group and address texts come from the server and from typing:
    // shown as text, never as markup.
    ui()->page3_capSummary->setHtml(
        tr("<b>If the User is member of the following groups:</b><br/>%1<br/><b>and the client computer IP address "
           "matches the following IP addresses / ranges:</b><br/>%2<br/><b>and uses the following supported Windows "
           "authentication methods:</b><br/>%3<br/><b>then allow the user to connect to this RD Gateway server and "
           "disable device redirection for the following client devices:</b><br/>%4")
            .arg(escaped(policy->userGroupMemebership()).join(QLatin1Char(',')),
                 escaped(addresses).join(QLatin1Char(',')), methods.toHtmlEscaped(), devices.toHtmlEscaped()));
}

void GatewayPage::rdgwServerPolicySelected(const QModelIndex&)
{
    const QServerPolicyPtr policy = currentServerPolicy();
    if (!policy) {
        m_rdgwServerPolicyUserGroupModel->setStringList({});
        ui()->page4_statusFrame->hide();
        return;
    }
    m_rdgwServerPolicyUserGroupModel->setStringList(policy->userGroups());
    rdgwUpdateSelectedServerPolicy(policy);
}

void GatewayPage::rdgwUpdateSelectedServerPolicy(const QServerPolicyPtr& p_data)
{
    if (!p_data)
        return;
    Ui_MainWindow* form = ui();
    form->page4_statusText->setText(p_data->enabled() ? tr("enabled") : tr("disabled"));
    form->page4_descriptionText->setText(p_data->policyDescription());
    form->page4_allowedPortText->setText(p_data->portList().isEmpty() ? tr("any") : p_data->portList());
    form->page4_resourcesPortText->setText(
        p_data->computerIps().isEmpty() ? tr("any") : p_data->computerIps().join(QLatin1Char(';')));
    form->page4_statusFrame->setEnabled(true);
    form->page4_statusFrame->show();
}

void GatewayPage::rdgwCreateNewClientPolicy()
{
    QClientPolicyPtr policy(new QClientPolicy());
    policy->setPolicyOrder(static_cast<qint16>(nextClientPolicyOrder(context()->rdgwClientPolicies())));
    ClientPolicyDialog dialog(policy, true, host().dialogParent(), Qt::WindowFlags());
    // The session may have ended while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    context()->rdgwAddClientPolicy(policy);
    context()->rdgwRefreshClientPoliciesIfModified();
}

void GatewayPage::rdgwCreateNewServerPolicy()
{
    QServerPolicyPtr policy(new QServerPolicy());
    policy->setUid(0);
    ServerPolicyDialog dialog(policy, true, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    context()->rdgwAddServerPolicy(policy);
    context()->rdgwRefreshServerPoliciesIfModified();
}

void GatewayPage::rdgwEditClientPolicySpecific(const QModelIndex& p_index)
{
    if (!p_index.isValid() || p_index.model() != m_rdgwClientPolicyProxyModel)
        return;
    const QModelIndex source = m_rdgwClientPolicyProxyModel->mapToSource(p_index);
    const QClientPolicyPtr policy =
        m_rdgwClientPolicyModel->data(source, QClientPolicyModel::PolicyRole).value<QClientPolicyPtr>();
    if (!policy)
        return;
    QClientPolicyPtr copy(new QClientPolicy(*policy));
    ClientPolicyDialog dialog(copy, false, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    *policy = *copy;
    policy->setLastUpdated(0);
    context()->rdgwRefreshClientPoliciesIfModified();
    rdgwClientPolicySelected(QModelIndex());
}

void GatewayPage::rdgwEditServerPolicySpecific(const QModelIndex& p_index)
{
    if (!p_index.isValid() || p_index.model() != m_rdgwServerPolicyProxyModel)
        return;
    const QModelIndex source = m_rdgwServerPolicyProxyModel->mapToSource(p_index);
    const QServerPolicyPtr policy =
        m_rdgwServerPolicyModel->data(source, QServerPolicyModel::PolicyRole).value<QServerPolicyPtr>();
    if (!policy)
        return;
    QServerPolicyPtr copy(new QServerPolicy(*policy));
    ServerPolicyDialog dialog(copy, false, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    *policy = *copy;
    policy->setLastUpdated(0);
    context()->rdgwRefreshServerPoliciesIfModified();
    rdgwServerPolicySelected(QModelIndex());
}

void GatewayPage::rdgwEditClientPolicy()
{
    rdgwEditClientPolicySpecific(ui()->page3_capsListe->currentIndex());
}

void GatewayPage::rdgwEditServerPolicy()
{
    rdgwEditServerPolicySpecific(ui()->page4_rapsListe->currentIndex());
}

void GatewayPage::rdgwDeleteClientPolicy()
{
    const QClientPolicyPtr policy = currentClientPolicy();
    if (!policy)
        return;
    policy->setLastUpdated(-1);
    // Every policy behind the deleted one moves up one place.
    const QList<QClientPolicyPtr> policies = context()->rdgwClientPolicies();
    int order = policy->policyOrder();
    while (const QClientPolicyPtr next = clientPolicyByOrder(policies, order + 1)) {
        next->setPolicyOrder(static_cast<qint16>(order));
        next->setLastUpdated(0);
        ++order;
    }
    context()->rdgwRefreshClientPoliciesIfModified();
}

void GatewayPage::rdgwDeleteServerPolicy()
{
    const QServerPolicyPtr policy = currentServerPolicy();
    if (!policy)
        return;
    policy->setLastUpdated(-1);
    context()->rdgwRefreshServerPoliciesIfModified();
}

void GatewayPage::moveClientPolicy(int p_step)
{
    const QClientPolicyPtr policy = currentClientPolicy();
    if (!policy)
        return;
    const int order = policy->policyOrder();
    const QClientPolicyPtr neighbour = clientPolicyByOrder(context()->rdgwClientPolicies(), order + p_step);
    if (!neighbour)
        return;
    policy->setPolicyOrder(static_cast<qint16>(order + p_step));
    neighbour->setPolicyOrder(static_cast<qint16>(order));
    policy->setLastUpdated(0);
    neighbour->setLastUpdated(0);
    context()->rdgwRefreshClientPoliciesIfModified();
}

void GatewayPage::rdgwMoveUpClientPolicy()
{
    moveClientPolicy(-1);
}

void GatewayPage::rdgwMoveDownClientPolicy()
{
    moveClientPolicy(+1);
}

void GatewayPage::rdgwClientPolicyContextMenu(const QPoint&)
{
    if (!currentClientPolicy())
        return;
    const int row = ui()->page3_capsListe->currentIndex().row();
    m_rdgwClientPolicyMoveUpAction->setEnabled(row > 0);
    m_rdgwClientPolicyMoveDownAction->setEnabled(row < m_rdgwClientPolicyProxyModel->rowCount() - 1);
    QMenu menu(host().dialogParent());
    menu.addAction(m_rdgwClientPolicyEditAction);
    menu.addAction(m_rdgwClientPolicyDeleteAction);
    menu.addAction(m_rdgwClientPolicyMoveUpAction);
    menu.addAction(m_rdgwClientPolicyMoveDownAction);
    menu.exec(QCursor::pos());
}

void GatewayPage::rdgwServerPolicyContextMenu(const QPoint&)
{
    if (!currentServerPolicy())
        return;
    QMenu menu(host().dialogParent());
    menu.addAction(m_rdgwServerPolicyEditAction);
    menu.addAction(m_rdgwServerPolicyDeleteAction);
    menu.exec(QCursor::pos());
}

// ---- overview and monitoring -------------------------------------------------------

void GatewayPage::rdgwUpdateServerStatusPage()
{
    const auto statistic = context()->rdgwGetServerStatistic();
    if (!statistic)
        return;
    Ui_MainWindow* form = ui();
    form->page1_ConStatus_Number_of_Users->setText(QString::number(static_cast<quint32>(statistic->userConnected())));
    form->page1_ConStatus_Number_of_Connections->setText(
        QString::number(static_cast<quint32>(statistic->totalConnections())));
    form->page1_CFGStatus_connectionPolicies->setText(
        QString::number(static_cast<quint32>(statistic->connectionAuthPol())));
    form->page1_CFGStatus_rsourcePolicies->setText(QString::number(static_cast<quint32>(statistic->resourceAuthPol())));
    form->page1_ConStatus_Number_of_Resources->setText(
        QString::number(static_cast<quint32>(statistic->resourcenConnected())));
}

void GatewayPage::rdgwUpdateClientStatistics()
{
    rdgwRefillClientStatistics(context()->rdgwGetConnectionStatistics());
}

void GatewayPage::rdgwRefillClientStatistics(const QList<QClientStatisticPtr>& p_list)
{
    QTableView* view = ui()->page5_monitoringList;
    const int vertical = view->verticalScrollBar()->value();
    const int horizontal = view->horizontalScrollBar()->value();

    // The selection stays on the same connection, whatever row it moves to;
    // a connection that went away leaves nothing selected, so that an action
    // never reaches a session the administrator did not pick.
    const QClientStatisticPtr selected = currentConnection();
    const QString cookie = selected ? selected->connectionCookie() : QString();

    // Every refresh shows the list in id order (a sort by another column
    // lasts until then). The list is handed over sorted by id, so the proxy
    // keeps the model's order instead of sorting through the model's cells.
    QList<QClientStatisticPtr> list = p_list;
    std::stable_sort(list.begin(), list.end(), [](const QClientStatisticPtr& a, const QClientStatisticPtr& b) {
        return a && b ? quint32(a->connectionID()) < quint32(b->connectionID()) : !a && b;
    });
    m_rdgwClientStatisticsProxyModel->sort(-1);
    m_rdgwClientStatisticsModel->setList(list);
    {
        const QSignalBlocker blocker(view->horizontalHeader());
        view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    }

    int row = -1;
    if (!cookie.isEmpty()) {
        for (int i = 0; i < list.size(); ++i) {
            const QClientStatisticPtr& connection = list.at(i);
            if (connection && connection->connectionCookie() == cookie) {
                row = m_rdgwClientStatisticsProxyModel->mapFromSource(m_rdgwClientStatisticsModel->index(i, 0)).row();
                break;
            }
        }
    }
    if (row >= 0)
        view->selectRow(row);
    else
        view->selectionModel()->clear();
    rdgwStatSelected(QModelIndex());

    view->verticalScrollBar()->setValue(vertical);
    view->horizontalScrollBar()->setValue(horizontal);
    view->horizontalHeader()->setStretchLastSection(true);
    // The id column grows with the ids (never narrower than an admin made
    // it): a cut id names no connection.
    widenToContents(view, 0, orderColumnWidth());
}

QClientStatisticPtr GatewayPage::currentConnection() const
{
    const QModelIndex index = ui()->page5_monitoringList->currentIndex();
    if (!index.isValid() || index.model() != m_rdgwClientStatisticsProxyModel)
        return {};
    const QModelIndex source = m_rdgwClientStatisticsProxyModel->mapToSource(index);
    if (!source.isValid())
        return {};
    return m_rdgwClientStatisticsModel->data(source, QClientStatisticsModel::StatisticRole)
        .value<QClientStatisticPtr>();
}

void GatewayPage::rdgwStatSelected(const QModelIndex&)
{
    Ui_MainWindow* form = ui();
    const QModelIndex index = form->page5_monitoringList->currentIndex();
    if (!index.isValid() || !m_rdgwClientStatisticsProxyModel->mapToSource(index).isValid()) {
        form->m_monitoringStackedWidget->setCurrentIndex(0);
        return;
    }
    const QClientStatisticPtr connection = currentConnection();
    if (!connection)
        return;
    form->m_monitoringStackedWidget->setCurrentIndex(1);

    // The flag image name is built only from a plain two-letter code.
    const QString target = connection->targetComputer().toHtmlEscaped();
    const QString code = connection->countryCodeTarget();
    if (isCountryCode(code)) {
        form->m_targetComputer->setText(QStringLiteral("<img src=\":/flags/") + code.toLower()
                                        + QStringLiteral(".png\"  height=\"10\"> ") + target);
    } else {
        form->m_targetComputer->setText(target);
    }
    form->m_targetPort->setText(QString::number(connection->port()));
    form->m_kBSent->setText(getBytesInText(byteCount(connection->bytesReceived())));
    form->m_kBRec->setText(getBytesInText(byteCount(connection->byteSent())));
    form->m_connectionType->setText(connection->transportMode() == QClientStatistic::ChunkedTransfer
                                        ? tr("Chunked")
                                        : tr("WebSocket"));
}

void GatewayPage::rdgwDisconnectSession()
{
    if (const QClientStatisticPtr connection = currentConnection())
        context()->rdgwDisconnectSession(connection->connectionCookie());
}

void GatewayPage::rdgwDisconnectUser()
{
    if (const QClientStatisticPtr connection = currentConnection())
        context()->rdgwDisconnectUser(connection->userName());
}

void GatewayPage::rdgwSendAdminMessage()
{
    const QClientStatisticPtr connection = currentConnection();
    if (!connection)
        return;
    // The refreshes go on while the dialog is open: the message goes to the
    // session picked before it opened.
    const QString cookie = connection->connectionCookie();
    rdgateway::AdminMessage dialog(host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    const QString message = dialog.message();
    if (message.isEmpty())
        return;
    context()->rdgwSendAdminMessage(cookie, message);
}

void GatewayPage::rdgwMonitoringContextMenu(const QPoint&)
{
    if (!currentConnection())
        return;
    QMenu menu(host().dialogParent());
    menu.addAction(m_rdgwDisconnectSessionAction);
    menu.addAction(m_rdgwDisconnectUserAction);
    menu.addAction(m_rdgwSendAdminMessageAction);
    menu.exec(QCursor::pos());
}

// ---- settings, logon message, system message ---------------------------------------

void GatewayPage::rdgwUpdateConfig()
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    Ui_MainWindow* form = ui();
    // A refill drops what the fields held and did not store.
    host().rejectedInput().acceptWithin(form->settingsTab);

    {
        const QSignalBlocker blockEnable(form->m_enableSystemMessaging);
        const QSignalBlocker blockText(form->m_SystemMessage);
        const QSignalBlocker blockStartDate(form->m_startDate);
        const QSignalBlocker blockEndDate(form->m_endDate);
        const QSignalBlocker blockStartTime(form->m_startTime);
        const QSignalBlocker blockEndTime(form->m_endTime);
        const QSignalBlocker blockConsent(form->m_enableLogonMessage);
        const QSignalBlocker blockForce(form->m_forceMessaging);
        const QSignalBlocker blockMax(form->maxConnections);
        const QSignalBlocker blockAccessLog(form->m_accessLog);
        const QSignalBlocker blockEventLog(form->m_accessLogWindowsEventLog);
        const QSignalBlocker blockConsentText(form->m_logonMessageTextEdit);

        form->m_enableSystemMessaging->setChecked(config->serviceMessageEnabled());
        form->m_SystemMessage->setPlainText(forEditor(config->serviceMessage()));
        const QDateTime start = config->serviceMessageStart().toLocalTime();
        const QDateTime end = config->serviceMessageEnd().toLocalTime();
        form->m_startDate->setDate(start.date());
        form->m_endDate->setDate(end.date());
        form->m_startTime->setTime(start.time());
        form->m_endTime->setTime(end.time());
        form->m_enableLogonMessage->setChecked(config->consentEnabled());
        form->m_forceMessaging->setChecked(config->consentForced());
        form->maxConnections->setText(QString::number(static_cast<quint16>(config->maxConnections())));
        form->m_accessLog->setChecked(config->accessLogEnabled());
        form->m_accessLog->setText(tr("Enable Access Log (csv format)\nLog File: ") + config->accessLogFileName());
        form->m_accessLogWindowsEventLog->setVisible(config->windowsEventLogSupported());
        form->m_accessLogWindowsEventLog->setChecked(config->windowsEventLog());
        form->m_logonMessageTextEdit->setPlainText(forEditor(config->consentMessage()));
    }
    rdgwMessagingEnabled(config->serviceMessageEnabled());
    rdgwConsentEnabled(config->consentEnabled());
    // A warning left from edits that the refill dropped goes with them.
    rdgwMessagingUpdateWarning(config);
}

void GatewayPage::settingsChanged()
{
    host().updateSaveEnabled();
}

void GatewayPage::rdgwMaxConnections(const QString& p_newVal)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    bool ok = false;
    const uint value = p_newVal.toUInt(&ok, 10);
    if (!ok || value == 0 || value > 65535) {
        host().rejectedInput().reject(ui()->maxConnections, ui()->maxConnectionsLabel,
                                      tr("Max concurrent connections must be a number from 1 to 65535."));
        settingsChanged();
        return;
    }
    host().rejectedInput().accept(ui()->maxConnections);
    config->setMaxConnections(static_cast<qint16>(static_cast<quint16>(value)));
    settingsChanged();
}

void GatewayPage::rdgwConsentCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setConsentEnabled(p_state != 0);
    rdgwConsentEnabled(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwConsentForceCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setConsentForced(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwAccessLogCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setAccessLogEnabled(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwAccessLogWindowsCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setWindowsEventLog(p_state != 0);
    settingsChanged();
}

void GatewayPage::rdgwMessagingCheckbox(int p_state)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setServiceMessageEnabled(p_state != 0);
    rdgwMessagingEnabled(p_state != 0);
    rdgwMessagingUpdateWarning(config);
    settingsChanged();
}

void GatewayPage::rdgwConsentEnabled(bool p_enabled)
{
    ui()->m_logonMessagePreview->setEnabled(p_enabled);
    ui()->m_logonMessageTextEdit->setEnabled(p_enabled);
}

void GatewayPage::rdgwMessagingEnabled(bool p_enabled)
{
    ui()->m_systemMessagePreview->setEnabled(p_enabled);
    ui()->m_systemMessageBox->setEnabled(p_enabled);
    ui()->m_SystemMessage->setEnabled(p_enabled);
}

void GatewayPage::rdgwConsentText()
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    QTextEdit* edit = ui()->m_logonMessageTextEdit;
    const QString plain = edit->toPlainText();
    QString stored = toCrLf(plain);
    if (stored.size() > kMaxLogonMessageLength) {
        // The editor keeps only what is stored, so what is shown is what is
        // saved.
        const int keep = fittingLength(plain, kMaxLogonMessageLength);
        {
            const QSignalBlocker blocker(edit);
            QTextCursor cursor(edit->document());
            cursor.setPosition(keep);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        stored = toCrLf(edit->toPlainText()).left(kMaxLogonMessageLength);
    }
    config->setConsentMessage(stored);
    settingsChanged();
}

void GatewayPage::rdgwMessagingText()
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    config->setServiceMessage(toCrLf(ui()->m_SystemMessage->toPlainText()));
    settingsChanged();
}

void GatewayPage::rdgwMessagingDate1Changed(const QDate& p_date)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    QDateTime start = config->serviceMessageStart();
    start.setDate(p_date);
    config->setServiceMessageStart(start);
    rdgwMessagingUpdateWarning(config);
    settingsChanged();
}

void GatewayPage::rdgwMessagingDate2Changed(const QDate& p_date)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    QDateTime end = config->serviceMessageEnd();
    end.setDate(p_date);
    config->setServiceMessageEnd(end);
    rdgwMessagingUpdateWarning(config);
    settingsChanged();
}

void GatewayPage::rdgwMessagingTime1Changed(const QTime& p_time)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    QDateTime start = config->serviceMessageStart();
    start.setTime(p_time);
    config->setServiceMessageStart(start);
    rdgwMessagingUpdateWarning(config);
    settingsChanged();
}

void GatewayPage::rdgwMessagingTime2Changed(const QTime& p_time)
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    QDateTime end = config->serviceMessageEnd();
    end.setTime(p_time);
    config->setServiceMessageEnd(end);
    rdgwMessagingUpdateWarning(config);
    settingsChanged();
}

void GatewayPage::rdgwMessagingUpdateWarning(const QRDGatewayServerConfigDataPtr& p_data)
{
    const bool reversed = p_data && p_data->serviceMessageEnd() < p_data->serviceMessageStart();
    ui()->m_dateWarning->setVisible(reversed);
    // A message that ends before it starts is not saved while it is on (the
    // switched-off message greys the period, which drops the refusal).
    if (reversed && p_data->serviceMessageEnabled()) {
        host().rejectedInput().reject(ui()->m_endDate, ui()->m_endLabel,
                                      tr("The system message's end time has to be after its start time."));
    } else {
        host().rejectedInput().accept(ui()->m_endDate);
    }
}

void GatewayPage::rdgwPreviewConsentMessage()
{
    const QRDGatewayServerConfigDataPtr config = context()->rdgwServerConfig();
    if (!config)
        return;
    rdgateway::PreviewDialog preview(forEditor(config->consentMessage()), tr("Logon Message"), host().dialogParent(),
                                     Qt::WindowFlags());
    preview.exec();
}

void GatewayPage::rdgwMessagingPreview()
{
    if (!context()->rdgwServerConfig())
        return;
    rdgateway::PreviewDialog preview(ui()->m_SystemMessage->toPlainText(), tr("System Message"),
                                     host().dialogParent(), Qt::WindowFlags());
    preview.exec();
}

} // namespace veltrano::gui::gateway
