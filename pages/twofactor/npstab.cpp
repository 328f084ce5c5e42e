// The "NPS" tab of the server page: NPS support over RADIUS with its host,
// port, time-out, shared secret, switches, relaxed time and the users and
// groups it applies to.

#include "npstab.h"
#include "storedtext.h"
#include "storedvalue.h"
#include "twofactortab.h"
#include "statuscolours.h"
#include "twofactorfields.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "secretlineedit.h"
#include "shownstringlistmodel.h"
#include "inputchecks.h"
#include "listmenu.h"
#include "qlistviewtextonempty.h"
#include "npstab_tabstops.h"
#include "ui_npstab.h"
#include "usergroupselectiondialog.h"
#include "rowactions.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStringListModel>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::twofactor {


namespace {

// The picker's object types.
constexpr int kPickUsersAndGroups = 3;
constexpr quint32 kMaxUInt16 = std::numeric_limits<quint16>::max();
// The time-out travels as a signed 16-bit number: larger ones would reach the
// server negative.
constexpr quint32 kMaxTimeout = static_cast<quint32>(std::numeric_limits<qint16>::max());
constexpr quint32 kMaxNpsRelaxedMinutes = static_cast<quint32>(std::numeric_limits<qint32>::max());

} // namespace

NpsTab::NpsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::NpsTab>())
{
    setObjectName(QStringLiteral("serverNPSTab"));
}

NpsTab::~NpsTab() = default;

void NpsTab::build()
{
    m_ui->setupUi(this);
    rdauInitNPSTab();
    // "Show" beside the secret follows it in the chain.
    std::vector<const char*> tabStops(std::begin(kFormTabStops_npstab), std::end(kFormTabStops_npstab));
    tabStops.insert(std::find(tabStops.begin(), tabStops.end(), std::string_view("npsSecretEdit")) + 1,
                    "npsSecretShowCheckBox");
    setFocusChainSegment(tabStops.data(), tabStops.size());
}

void NpsTab::refill()
{
    rdauUpdateNPS();
}

void NpsTab::sessionEnded()
{
    // The widgets are written without their change slots: nothing of this
    // reaches a cache. Shown as an empty stored text, a field lets go of a
    // long text it kept and of its undo history, which would otherwise still
    // hold the old texts (the secret too).
    const auto empty = [](QLineEdit* edit) { showStoredText(edit, QString()); };
    for (QLineEdit* edit : {ui()->npsHostEdit, ui()->npsPortEdit, ui()->npsTimeoutEdit, ui()->npsRelaxedTimeLineEdit})
        writeQuietly(edit, empty);
    writeQuietly(ui()->npsSecretEdit, [](SecretLineEdit* edit) { edit->showSecret(QString()); });
    const auto uncheck = [](auto* box) { box->setChecked(false); };
    for (QCheckBox* box :
         {ui()->npsRDGatewayEnabledCheckBox, ui()->npsRDLogonEnabledCheckBox, ui()->npsRDWebClientConnectionEnabledCheckBox})
        writeQuietly(box, uncheck);
    writeQuietly(ui()->npsEnabledGroupBox, uncheck);
    for (QLabel* label : {ui()->npsHostLabel, ui()->npsPortLabel, ui()->npsTimeoutLabel, ui()->npsRelaxedTimeLabel})
        label->setStyleSheet(QString());
    // Its own slot puts the secret back behind dots.
    m_npsSecretShowCheckBox->setChecked(false);
    m_npsUserGroupsModel->setStringList({});
    ui()->npsUserGroupsRemove->setEnabled(false);
}

void NpsTab::rdauInitNPSTab()
{
    QObject::connect(ui()->npsEnabledGroupBox, &QGroupBox::toggled, this, &NpsTab::rdauNPSEnabledCheckBox);
    QObject::connect(ui()->npsHostEdit, &QLineEdit::textChanged, this, &NpsTab::rdauNPSHostChanged);
    QObject::connect(ui()->npsPortEdit, &QLineEdit::textChanged, this, &NpsTab::rdauNPSPortChanged);
    QObject::connect(ui()->npsTimeoutEdit, &QLineEdit::textChanged, this, &NpsTab::rdauNPSTimeOutChanged);
    QObject::connect(ui()->npsSecretEdit, &QLineEdit::textChanged, this, &NpsTab::rdauNPSSecretChanged);
    QObject::connect(ui()->npsUserGroupsAdd, &QPushButton::clicked, this, &NpsTab::rdauNPSAddUserGroups);
    QObject::connect(ui()->npsUserGroupsRemove, &QPushButton::clicked, this, &NpsTab::rdauNPSRemoveUserGroups);

    // The shared secret is not shown unless asked for: "Show" beside it
    // switches to clear text while checked.
    ui()->npsSecretEdit->setEchoMode(QLineEdit::Password);
    m_npsSecretShowCheckBox = new QCheckBox(tr("Show"), ui()->npsTopWidget);
    m_npsSecretShowCheckBox->setObjectName(QStringLiteral("npsSecretShowCheckBox"));
    if (auto* grid = qobject_cast<QGridLayout*>(ui()->npsTopWidget->layout())) {
        // It takes the place of the spacer beside the secret.
        if (QLayoutItem* item = grid->itemAtPosition(1, 4); item && item->spacerItem()) {
            grid->removeItem(item);
            delete item;
        }
        grid->addWidget(m_npsSecretShowCheckBox, 1, 4, 1, 2, Qt::AlignLeft);
    }
    QObject::connect(m_npsSecretShowCheckBox, &QCheckBox::toggled, this,
                     [this](bool show) { ui()->npsSecretEdit->setSecretShown(show); });

    QListViewTextOnEmpty* list = ui()->npsUserGroupsList;
    // A name of megabytes is shown by its start.
    m_npsUserGroupsModel = new ShownStringListModel(this);
    list->setTextOnEmpty(tr("Any user"), Qt::AlignLeft);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    openMenusFromKeyboard(list);
    list->setModel(m_npsUserGroupsModel);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this](const QItemSelection& p_selected, const QItemSelection&) {
                         rdauNPSUserGroupsSelectionChanged(p_selected);
                     });

    m_npsAddAction = new QAction(tr("Add"), this);
    m_npsDeleteAction = new QAction(tr("Delete"), this);
    QObject::connect(m_npsAddAction, &QAction::triggered, this, &NpsTab::rdauNPSAddUserGroups);
    QObject::connect(m_npsDeleteAction, &QAction::triggered, this, &NpsTab::rdauNPSRemoveUserGroups);
    // Delete deletes the selected rows; the menu names the key.
    addRowKeys(list, nullptr, m_npsDeleteAction);

    QObject::connect(list, &QWidget::customContextMenuRequested, this, &NpsTab::rdgwNPSUserGroupsContextMenu);

    QObject::connect(ui()->npsRDGatewayEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &NpsTab::rdauNPSRDGatewayEnabled);
    QObject::connect(ui()->npsRDLogonEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &NpsTab::rdauNPSLogonWebSiteEnabled);
    QObject::connect(ui()->npsRDWebClientConnectionEnabledCheckBox, &QCheckBox::stateChanged, this,
                     &NpsTab::rdauNPSRDWebClientConnectionEnabled);
    QObject::connect(ui()->npsRelaxedTimeLineEdit, &QLineEdit::textChanged, this, &NpsTab::rdauNPSRelaxTimeChanged);

    ui()->npsRelaxedTimeLineEdit->setValidator(new QIntValidator(this));
}

void NpsTab::rdauUpdateNPS()
{
    AppContextQuorvaneAdmin* ctx = context();
    // Every field is written again from the stored values below (or hidden).
    host().rejectedInput().acceptWithin(this);
    const auto config = ctx->rdauServerConfig();
    if (!ctx->isMFASupported() || !config || !config->npsAvailable() || !ctx->isNPSSupported()) {
        setTabShown(false);
        return;
    }
    setTabShown(true);
    // The fields wait until the tab is built.
    if (!isBuilt())
        return;

    const bool enabled = config->npsEnabled();
    writeQuietly(ui()->npsEnabledGroupBox, [&](QGroupBox* box) { box->setChecked(enabled); });

    // The labels show what the stored values lack while NPS is on; those are
    // no refused texts, so Save is not held back for them.
    writeQuietly(ui()->npsHostEdit, [&](QLineEdit* edit) { showStoredText(edit, config->npsServer()); });
    markLacking(ui()->npsHostLabel, config->npsServer().isEmpty());
    writeQuietly(ui()->npsPortEdit, [&](QLineEdit* edit) { showStoredNumber(edit, config->npsPort()); });
    markLacking(ui()->npsPortLabel, config->npsPort() == 0);
    writeQuietly(ui()->npsTimeoutEdit, [&](QLineEdit* edit) { showStoredNumber(edit, config->npsTimeout()); });
    markLacking(ui()->npsTimeoutLabel, config->npsTimeout() == 0);
    writeQuietly(ui()->npsSecretEdit, [&](SecretLineEdit* edit) { showStoredSecret(edit, config->npsSecret()); });

    writeQuietly(ui()->npsRDGatewayEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->npsEnableRDGateway()); });
    ui()->npsRDLogonEnabledCheckBox->show();
    writeQuietly(ui()->npsRDLogonEnabledCheckBox, [&](QCheckBox* box) { box->setChecked(config->npsEnableLogon()); });

    writeQuietly(ui()->npsRelaxedTimeLineEdit, [&](QLineEdit* edit) {
        showStoredNumber(edit, static_cast<quint32>(config->npsRelaxedMFATime()));
    });
    ui()->npsRelaxedTimeLabel->setStyleSheet(QString());

    ui()->npsRDWebClientConnectionEnabledCheckBox->setVisible(config->enableRDWebClientConnectionAvailable());
    writeQuietly(ui()->npsRDWebClientConnectionEnabledCheckBox,
                 [&](QCheckBox* box) { box->setChecked(config->npsEnableRDWebClientConnection()); });

    m_npsUserGroupsModel->setStringList(config->npsUserGroups());
    if (ui()->npsUserGroupsList->model() != m_npsUserGroupsModel)
        ui()->npsUserGroupsList->setModel(m_npsUserGroupsModel);

    rdauNPSContentEnabled(enabled);
    rdauNPSUserGroupsSelectionChanged(QItemSelection());
}

// ---- switches ---------------------------------------------------------------

void NpsTab::rdauNPSEnabledCheckBox(int p_checked)
{
    const bool enabled = p_checked != 0;
    rdauNPSContentEnabled(enabled);
    if (const auto config = context()->rdauServerConfig())
        config->setNpsEnabled(enabled);
    host().updateSaveEnabled();
}

void NpsTab::rdauNPSContentEnabled(bool p_enabled)
{
    ui()->npsLine->setEnabled(p_enabled);
    ui()->npsTopWidget->setEnabled(p_enabled);
    ui()->npsUserGroupsFrame->setEnabled(p_enabled);
    ui()->npsUserGroupsLabel->setEnabled(p_enabled);
}

void NpsTab::rdauNPSRDGatewayEnabled(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setNpsEnableRDGateway(isOn(p_state));
    host().updateSaveEnabled();
}

void NpsTab::rdauNPSLogonWebSiteEnabled(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setNpsEnableLogon(isOn(p_state));
    host().updateSaveEnabled();
}

void NpsTab::rdauNPSRDWebClientConnectionEnabled(int p_state)
{
    if (const auto config = context()->rdauServerConfig())
        config->setNpsEnableRDWebClientConnection(isOn(p_state));
    host().updateSaveEnabled();
}

// ---- text fields ------------------------------------------------------------
//
// A refused text turns the label red, leaves the stored value as it was and
// keeps Save off until the field is valid again. Port and time-out are
// 16-bit numbers: larger ones are refused, never stored cut. The stored
// value given back (by Undo, or typed again) passes as the fill let it
// pass, and its label shows what it lacks as the fill showed it; any other
// stored value clears that mark.

void NpsTab::markLacking(QLabel* p_label, bool p_lacking)
{
    const auto config = context()->rdauServerConfig();
    p_label->setStyleSheet(p_lacking && config && config->npsEnabled() ? veltrano::gui::errorStyleSheet()
                                                                        : QString());
}

void NpsTab::rdauNPSHostChanged(const QString& p_new_val)
{
    const QString problem = p_new_val.isEmpty() ? tr("The NPS host must not be empty.")
                                                 : veltrano::gui::InputCheck::hostProblem(p_new_val);
    if (!checkTyped(host().rejectedInput(), ui()->npsHostEdit, ui()->npsHostLabel, problem)) {
        host().updateSaveEnabled();
        return;
    }
    markLacking(ui()->npsHostLabel, p_new_val.isEmpty());
    if (const auto config = context()->rdauServerConfig())
        config->setNpsServer(p_new_val);
    host().updateSaveEnabled();
}

void NpsTab::storeNumber(QLineEdit* p_field, QLabel* p_label, const QString& p_text, quint32 p_maximum,
                          const QString& p_reason,
                          const std::function<void(veltrano::data::rdauthenticator::QServerConfig&, quint32)>& p_store)
{
    quint32 value = 0;
    if (!readNumberInput(host(), p_field, p_label, p_text, 1, p_maximum, p_reason, &value))
        return;
    // A relaxed time of 0 is none; a port or time-out of 0 lacks one.
    markLacking(p_label, value == 0 && p_field != ui()->npsRelaxedTimeLineEdit);
    if (const auto config = context()->rdauServerConfig())
        p_store(*config, value);
    host().updateSaveEnabled();
}

void NpsTab::rdauNPSPortChanged(const QString& p_new_val)
{
    storeNumber(ui()->npsPortEdit, ui()->npsPortLabel, p_new_val, kMaxUInt16,
                tr("The NPS port must be a number from 1 to %1.").arg(kMaxUInt16),
                [](auto& config, quint32 port) { config.setNpsPort(static_cast<quint16>(port)); });
}

void NpsTab::rdauNPSTimeOutChanged(const QString& p_new_val)
{
    storeNumber(ui()->npsTimeoutEdit, ui()->npsTimeoutLabel, p_new_val, kMaxTimeout,
                tr("The NPS timeout must be a number from 1 to %1.").arg(kMaxTimeout),
                [](auto& config, quint32 timeout) { config.setNpsTimeout(static_cast<quint16>(timeout)); });
}

void NpsTab::rdauNPSRelaxTimeChanged(const QString& p_new_val)
{
    storeNumber(ui()->npsRelaxedTimeLineEdit, ui()->npsRelaxedTimeLabel, p_new_val, kMaxNpsRelaxedMinutes,
                tr("The NPS relaxed 2FA time must be a number of minutes from 1 to %1.").arg(kMaxNpsRelaxedMinutes),
                [](auto& config, quint32 minutes) { config.setNpsRelaxedMFATime(static_cast<qint32>(minutes)); });
}

void NpsTab::rdauNPSSecretChanged(const QString& p_new_val)
{
    if (const auto config = context()->rdauServerConfig())
        config->setNpsSecret(p_new_val);
    host().updateSaveEnabled();
}

// ---- users and groups -------------------------------------------------------

void NpsTab::rdauNPSUserGroupsSelectionChanged(const QItemSelection& p_selection)
{
    ui()->npsUserGroupsRemove->setEnabled(!p_selection.isEmpty());
}

void NpsTab::rdauNPSAddUserGroups()
{
    const auto config = context()->rdauServerConfig();
    UserGroupSelectionDialog picker(kPickUsersAndGroups, true, host().dialogParent(), Qt::WindowFlags());
    picker.init();
    if (picker.exec() != QDialog::Accepted || !config)
        return;
    QStringList names = config->npsUserGroups();
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        if (name.isEmpty() || names.contains(name, Qt::CaseInsensitive))
            continue;
        // The last one picked comes first.
        names.prepend(name);
    }
    storeUserGroups(*config, names);
}

void NpsTab::rdauNPSRemoveUserGroups()
{
    const auto config = context()->rdauServerConfig();
    if (!config)
        return;
    QStringList names = config->npsUserGroups();
    const QModelIndexList selected = ui()->npsUserGroupsList->selectionModel()
        ? ui()->npsUserGroupsList->selectionModel()->selectedIndexes()
        : QModelIndexList();
    // Exactly the selected row: names that differ only in case stay, and a
    // long name is shown by its start only.
    if (!selected.isEmpty() && selected.first().row() < names.size())
        names.removeAt(selected.first().row());
    storeUserGroups(*config, names);
}

void NpsTab::storeUserGroups(veltrano::data::rdauthenticator::QServerConfig& p_config, const QStringList& p_names)
{
    p_config.setNpsUserGroups(p_names);
    m_npsUserGroupsModel->setStringList(p_names);
    if (ui()->npsUserGroupsList->model() != m_npsUserGroupsModel)
        ui()->npsUserGroupsList->setModel(m_npsUserGroupsModel);
    // The reset dropped the selection without telling.
    ui()->npsUserGroupsRemove->setEnabled(false);
    host().updateSaveEnabled();
}

void NpsTab::rdgwNPSUserGroupsContextMenu(const QPoint& /*p_widgetXY*/)
{
    QMenu menu(host().dialogParent());
    m_npsDeleteAction->setEnabled(hasSelectedRow(ui()->npsUserGroupsList));
    menu.addAction(m_npsAddAction);
    menu.addAction(m_npsDeleteAction);
    execListMenu(menu, ui()->npsUserGroupsList);
}

} // namespace veltrano::gui::twofactor
