// The "Settings" tab (web feed name and description, idle timeout, RDP-file
// signing, the web application switch), the standard settings opened from
// the Remote Connections tab, the copy of the feed address on the overview,
// and the "Allow-List" tab.

#include "webaccesspage.h"

#include "stdvaluedialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "certificatepage.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "ui_webaccesspage.h"
#include "usergroupselectiondialog.h"

#include "webaccess/QAllowListDataModel.h"
#include "webaccess/QServerConfig.h"
#include "tableviews.h"

#include <QClipboard>
#include <QLabel>
#include <QSslCertificate>
#include <QGuiApplication>
#include <QIntValidator>
#include <QPair>
#include <QMenu>
#include <QSignalBlocker>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;

namespace {

// The largest WebApp idle timeout the field takes.
constexpr int kMaxIdleTimeout = 32000;

template <typename Widget, typename Write>
void writeQuietly(Widget* widget, Write&& write)
{
    const QSignalBlocker blocker(widget);
    write(widget);
}

} // namespace

void WebAccessPage::initSettingsTab()
{
    auto* form = ui();
    connect(form->webAccessSettingsSignCheckBox, &QCheckBox::stateChanged, this,
            &WebAccessPage::rdwaSignRdpFilesCheckbox);
    connect(form->webAccessSettingsResourceNameLineEdit, &QLineEdit::textChanged, this,
            &WebAccessPage::rdwaWebFeedNameChanged);
    connect(form->webAccessSettingsResourceDescriptionLineEdit, &QLineEdit::textChanged, this,
            &WebAccessPage::rdwaWebFeedDescriptionChanged);
    connect(form->webAccessSettingsDisableWebAccessWebAppCheckBox, &QCheckBox::stateChanged, this,
            &WebAccessPage::rdwaWebAppDisabledCheckBox);
    form->webAccessSettingsIdleTimeoutLineEdit->setValidator(new QIntValidator(0, kMaxIdleTimeout, this));
    connect(form->webAccessSettingsIdleTimeoutLineEdit, &QLineEdit::textChanged, this,
            &WebAccessPage::rdwaWebAppIdleTimeoutChanged);
    connect(form->webAccessCustomCheckBox, &QCheckBox::stateChanged, this, &WebAccessPage::rdwaCustomWebAppCheckbox);
    connect(form->webAccessCustomLineEdit, &QLineEdit::textChanged, this,
            &WebAccessPage::rdwaCustomWebAppPathChanged);
}

QString WebAccessPage::getFeedNameNormalized(QString text)
{
    static const QList<QPair<QString, QString>> replacements = {
        {QStringLiteral("/"), QStringLiteral("_")},  {QStringLiteral("\\"), QStringLiteral("_")},
        {QStringLiteral(":"), QStringLiteral("_")},  {QStringLiteral("*"), QStringLiteral("_")},
        {QStringLiteral("?"), QStringLiteral("_")},  {QStringLiteral("\""), QStringLiteral("_")},
        {QStringLiteral("<"), QStringLiteral("_")},  {QStringLiteral(">"), QStringLiteral("_")},
        {QStringLiteral("|"), QStringLiteral("_")},  {QStringLiteral("\n"), QString()},
        {QStringLiteral("\r"), QString()},           {QStringLiteral("\t"), QString()},
    };
    for (const auto& pair : replacements)
        text.replace(pair.first, pair.second, Qt::CaseSensitive);
    return text;
}

void WebAccessPage::rdwaUpdateWebFeedSettings()
{
    const QServerConfigPtr config = context()->rdwaServerConfig();
    if (!config)
        return;
    auto* form = ui();
    host().rejectedInput().acceptWithin(form->webAccessSettingsTab);

    writeQuietly(form->webAccessSettingsSignCheckBox, [&](QCheckBox* box) {
        box->setEnabled(config->signRDPFilesIsSet());
        box->setChecked(config->signRDPFiles());
    });
    writeQuietly(form->webAccessSettingsResourceNameLineEdit, [&](QLineEdit* edit) {
        edit->setEnabled(config->webFeedNameIsSet());
        edit->setText(config->webFeedName());
    });
    writeQuietly(form->webAccessSettingsResourceDescriptionLineEdit, [&](QLineEdit* edit) {
        edit->setEnabled(config->webFeedDescriptionIsSet());
        edit->setText(config->webFeedDescription());
    });
    writeQuietly(form->webAccessSettingsIdleTimeoutLineEdit, [&](QLineEdit* edit) {
        edit->setEnabled(config->webAppIdleTimeoutIsSet());
        edit->setText(QString::number(static_cast<quint32>(config->webAppIdleTimeout())));
    });
    writeQuietly(form->webAccessSettingsDisableWebAccessWebAppCheckBox, [&](QCheckBox* box) {
        box->setEnabled(config->webAppDisabledIsSet());
        box->setChecked(config->webAppDisabled());
    });
    writeQuietly(form->webAccessCustomLineEdit, [&](QLineEdit* edit) { edit->setText(config->customWebAppPath()); });
    writeQuietly(form->webAccessCustomCheckBox, [&](QCheckBox* box) { box->setChecked(config->customWebApp()); });
    rdwaUpdateCustomWebApp();
    rdwaUpdateWebFeedAddress();
}

void WebAccessPage::rdwaUpdateWebFeedAddress()
{
    // The address the certificate and the server's host name give; it comes
    // from the server, so it is shown as text, never as markup.
    auto* ctx = context();
    const QSslCertificate* cached = ctx->serverCertificate();
    const auto server = ctx->serverConfig();
    const bool overwriteIsSet = server && server->overwriteHostnameIsSet();
    const QString overwrite = server ? server->overwriteHostname() : QString();
    const int port = server ? server->port() : 443;
    const QString address = certificates::webFeedUrl(
        certificates::webFeedHost(overwriteIsSet, overwrite, cached ? *cached : QSslCertificate()), port);
    QLabel* label = ui()->webAccessOverviewConfigWebFeedUrlValueLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(address);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void WebAccessPage::rdwaCustomWebAppCheckbox(int state)
{
    if (const auto config = context()->rdwaServerConfig())
        config->setCustomWebApp(state == Qt::Checked);
    rdwaUpdateCustomWebApp();
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaCustomWebAppPathChanged(const QString& text)
{
    if (const auto config = context()->rdwaServerConfig())
        config->setCustomWebAppPath(text);
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaUpdateCustomWebApp()
{
    // Off while the server's web-access switch disables the component.
    const auto server = context()->serverConfig();
    if (!server)
        return;
    auto* form = ui();
    if (server->webAccessDisabled()) {
        form->webAccessCustomWidget->setEnabled(false);
        return;
    }
    form->webAccessCustomWidget->setEnabled(true);
    const auto webAccess = context()->rdwaServerConfig();
    form->webAccessCustomLineEdit->setEnabled(webAccess && webAccess->customWebApp());
}

void WebAccessPage::rdwaWebFeedNameChanged(const QString& text)
{
    QLineEdit* edit = ui()->webAccessSettingsResourceNameLineEdit;
    const QString normalized = getFeedNameNormalized(text);
    if (normalized.trimmed().isEmpty()) {
        host().rejectedInput().reject(edit, ui()->webAccessSettingsResourceNameLabel,
                                      tr("The WebFeed name must not be empty."));
        host().updateSaveEnabled();
        return;
    }
    host().rejectedInput().accept(edit);
    if (normalized != text) {
        // A forbidden character goes at once; the cursor stays where it was.
        const int removed = text.size() - normalized.size();
        const int cursor = qMax(0, edit->cursorPosition() - removed);
        writeQuietly(edit, [&](QLineEdit* e) {
            e->setText(normalized);
            e->setCursorPosition(cursor);
        });
    }
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWebFeedName(normalized);
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaWebFeedDescriptionChanged(const QString& text)
{
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWebFeedDescription(text);
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaWebAppIdleTimeoutChanged(const QString& text)
{
    // The validator lets a number above its range through on the way to
    // another one, and an emptied field is no number: both are refused, the
    // stored value stays.
    const std::optional<quint64> timeout = host().rejectedInput().checkNumber(
        ui()->webAccessSettingsIdleTimeoutLineEdit, ui()->webAccessSettingsIdleTimeoutLabel, text, 0,
        kMaxIdleTimeout, tr("WebApp idle timeout must be a number from 0 to %1.").arg(kMaxIdleTimeout));
    if (timeout) {
        if (const QServerConfigPtr config = context()->rdwaServerConfig())
            config->setWebAppIdleTimeout(static_cast<qint32>(*timeout));
    }
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaSignRdpFilesCheckbox(int)
{
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setSignRDPFiles(ui()->webAccessSettingsSignCheckBox->isChecked());
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaWebAppDisabledCheckBox(int)
{
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWebAppDisabled(ui()->webAccessSettingsDisableWebAccessWebAppCheckBox->isChecked() ? 1 : 0);
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaCopyWebFeedURL()
{
    QGuiApplication::clipboard()->setText(ui()->webAccessOverviewConfigWebFeedUrlValueLabel->text(),
                                          QClipboard::Clipboard);
    host().flashCopied(ui()->webAccessOverviewConfigWebFeedUrlPushButton);
}

void WebAccessPage::rdwaEditStandardSettings()
{
    rdwebaccess::StdValueDialog dialog(tr("Standard settings"), host().dialogParent());
    dialog.exec();
    // Closing by Escape skips the dialog's own refresh; the edits are in the
    // cache all the same, so Save must show them.
    host().updateSaveEnabled();
}

// ---- allow-list -----------------------------------------------------------------

void WebAccessPage::initAllowListTab()
{
    auto* form = ui();
    m_rdwaAllowListMenu = newMenu();
    m_rdwaAllowListAddAction = new QAction(tr("Add"), this);
    m_rdwaAllowListDeleteAction = new QAction(tr("Delete"), this);
    rdwaAllowListCustomMenuInit();

    QListView* view = form->webAccessAllowListView;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &WebAccessPage::rdwaAllowListCustomMenuRequested);
    rdwaUpdateAllowList();
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WebAccessPage::rdwaSelectionChangedAllowList);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    form->webAccessAllowListDeleteButton->setEnabled(false);
    connect(form->webAccessAllowListAddButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaStartAddAllowListEntry);
    connect(form->webAccessAllowListDeleteButton, &QPushButton::clicked, this,
            &WebAccessPage::rdwaStartDeleteAllowListEntry);
    connect(form->webAccessAllowListDisableCheckBox, &QCheckBox::stateChanged, this,
            &WebAccessPage::rdwaAllowListDisableCheckbox);
}

void WebAccessPage::rdwaUpdateAllowList()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    QListView* view = ui()->webAccessAllowListView;
    QList<int> rows;
    if (!m_rdwaAllowListModel) {
        m_rdwaAllowListModel = new QAllowListDataModel(allowList, this);
    } else {
        rows = selectedRowNumbers(view);
        m_rdwaAllowListModel->setAllowList(allowList);
    }
    if (view->model() != m_rdwaAllowListModel)
        view->setModel(m_rdwaAllowListModel);
    for (const int row : qAsConst(rows))
        view->setCurrentIndex(m_rdwaAllowListModel->index(row, 0));

    writeQuietly(ui()->webAccessAllowListDisableCheckBox, [&](QCheckBox* box) {
        box->setChecked(allowList && allowList->disabled());
        box->setEnabled(true);
    });
    const int count = allowList ? allowList->items().size() : 0;
    ui()->webAccessAllowListUsageLabel->setText(tr("<b>%1</b><br>User/Group<br>Setting/s used").arg(count));
    // After a load the controls follow the switch as well.
    rdwaUpdateAllowListButtons();
    rdwaUpdateOverview();
}

void WebAccessPage::rdwaUpdateAllowListButtons()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    const bool disabled = allowList && allowList->disabled();
    ui()->webAccessAllowListView->setDisabled(disabled);
    ui()->webAccessAllowListActionBar->setDisabled(disabled);
    ui()->webAccessAllowListUsageLabel->setDisabled(disabled);
}

void WebAccessPage::rdwaAllowListDisableCheckbox(int)
{
    if (const QAllowListDataPtr allowList = context()->rdwaAllowList())
        allowList->setDisabled(ui()->webAccessAllowListDisableCheckBox->isChecked());
    host().updateSaveEnabled();
    rdwaUpdateAllowListButtons();
}

void WebAccessPage::rdwaSelectionChangedAllowList(const QItemSelection& selected, const QItemSelection&)
{
    ui()->webAccessAllowListDeleteButton->setEnabled(!selected.isEmpty());
}

void WebAccessPage::rdwaAllowListCustomMenuInit()
{
    connect(m_rdwaAllowListAddAction, &QAction::triggered, this, &WebAccessPage::rdwaStartAddAllowListEntry);
    connect(m_rdwaAllowListDeleteAction, &QAction::triggered, this, &WebAccessPage::rdwaStartDeleteAllowListEntry);
}

void WebAccessPage::rdwaAllowListCustomMenuRequested(const QPoint& pos)
{
    QListView* view = ui()->webAccessAllowListView;
    const bool hasCurrent = view->currentIndex().isValid();
    m_rdwaAllowListMenu->clear();
    m_rdwaAllowListAddAction->setEnabled(!hasCurrent);
    m_rdwaAllowListMenu->addAction(m_rdwaAllowListAddAction);
    m_rdwaAllowListDeleteAction->setEnabled(hasCurrent);
    m_rdwaAllowListMenu->addAction(m_rdwaAllowListDeleteAction);
    m_rdwaAllowListMenu->popup(view->viewport()->mapToGlobal(pos));
}

void WebAccessPage::rdwaStartAddAllowListEntry()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    if (!allowList)
        return;
    UserGroupSelectionDialog picker(3, true, host().dialogParent());
    picker.init();
    if (picker.exec() != QDialog::Accepted)
        return;
    const QStringList stored = allowList->items();
    QStringList items = stored;
    for (const auto& picked : picker.selectedUserGroups()) {
        const QString name = picked.nameResolved();
        if (name.isEmpty() || stored.contains(name, Qt::CaseInsensitive))
            continue;
        items.prepend(name);
    }
    items.removeDuplicates();
    allowList->setItems(items);
    context()->rdwaRefreshAllowListIfModified();
    // Back at its loaded state the list is not refilled by the refresh step;
    // the view must show the cache all the same.
    if (!context()->rdwaIsAllowListModified())
        rdwaUpdateAllowList();
    host().updateSaveEnabled();
}

void WebAccessPage::rdwaStartDeleteAllowListEntry()
{
    const QAllowListDataPtr allowList = context()->rdwaAllowList();
    QListView* view = ui()->webAccessAllowListView;
    if (allowList && m_rdwaAllowListModel) {
        const QString text = m_rdwaAllowListModel->data(view->currentIndex(), Qt::DisplayRole).toString();
        QStringList items = allowList->items();
        if (!text.isEmpty() && items.contains(text, Qt::CaseInsensitive)) {
            items.removeAll(text);
            allowList->setItems(items);
        }
    }
    view->clearSelection();
    context()->rdwaRefreshIfModified();
    if (!context()->rdwaIsAllowListModified())
        rdwaUpdateAllowList();
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webaccess
