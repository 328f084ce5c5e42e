/*
 * Shows the custom-integration tokens in a sorted table where they can be added, edited, deleted
 * and copied, next to the extra server's path and the way to the single-sign-on dialog. The table
 * reaches shared token objects through a model and a sort proxy, and tokenAt leads from a proxy
 * index back to the object. Edits and deletions change that object, mark it through its
 * lastUpdated value, ask the context to refresh and have Save re-evaluated. The widgets exist only
 * after build, which also makes the first fill and with it the model and proxy that later fills
 * reuse.
 */
#include "webclientcustomintegrationtab.h"

#include "webclientcustomintegrationtab_tabstops.h"

#include "ui_webclientcustomintegrationtab.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "customintegrationtokendialog.h"
#include "listmenu.h"
#include "secretclipboard.h"
#include "ssotokendialog.h"
#include "storedtext.h"
#include "columnfit.h"
#include "keptselection.h"
#include "rowactions.h"
#include "webclient/QCustomIntegrationToken.h"
#include "webclient/QServerConfig.h"
#include "webclientfields.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>

namespace veltrano::gui::webclient {

using veltrano::data::rdwebclient::QCustomIntegrationToken;
using veltrano::data::rdwebclient::QCustomIntegrationTokenFilterProxyModel;
using veltrano::data::rdwebclient::QCustomIntegrationTokenModel;
using veltrano::data::rdwebclient::QCustomIntegrationTokenPtr;
using veltrano::data::rdwebclient::QServerConfigPtr;

WebClientCustomIntegrationTab::WebClientCustomIntegrationTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::WebClientCustomIntegrationTab>())
{
    setObjectName(QStringLiteral("webclientCustomIntegrationTab"));
}

WebClientCustomIntegrationTab::~WebClientCustomIntegrationTab() = default;

void WebClientCustomIntegrationTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webclientcustomintegrationtab);

    // The actions belong to the tab, so the context menu, made anew each time, shows the same
    // objects that the row keys are set up with.
    m_rdwcCustomIntegrationTokenAddAction = new QAction(tr("Add"), this);
    m_rdwcCustomIntegrationTokenDeleteAction = new QAction(tr("Delete"), this);
    m_rdwcCustomIntegrationTokenEditAction = new QAction(tr("Edit"), this);
    m_rdwcCustomIntegrationTokenCopyAction = new QAction(tr("Copy to Clipboard"), this);
    connect(m_rdwcCustomIntegrationTokenAddAction, &QAction::triggered, this,
            &WebClientCustomIntegrationTab::rdwcAddCustomIntegrationToken);
    connect(m_rdwcCustomIntegrationTokenDeleteAction, &QAction::triggered, this,
            &WebClientCustomIntegrationTab::rdwcDeleteCustomIntegrationToken);
    connect(m_rdwcCustomIntegrationTokenEditAction, &QAction::triggered, this,
            &WebClientCustomIntegrationTab::rdwcEditCustomIntegrationToken);
    connect(m_rdwcCustomIntegrationTokenCopyAction, &QAction::triggered, this,
            &WebClientCustomIntegrationTab::rdwcCopyCustomIntegrationToken);

    // Typing reaches the configuration through this slot. Fills from code use quietly, so that
    // they do not.
    connect(m_ui->webclientSettingsCustomIntegrationExtraServerLineEdit, &QLineEdit::textChanged, this,
            &WebClientCustomIntegrationTab::rdwcCustomIntegrationExtraServerChanged);
    showLinks(m_ui->webclientCustomIntegrationText);

    QTableView* view = m_ui->webclientCustomIntegrationList;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QTableView::customContextMenuRequested, this,
            &WebClientCustomIntegrationTab::rdwcCustomIntegrationTokenContextMenu);
    // A double click passes on the index that was hit, whereas the button and the action look up
    // the selected row.
    connect(view, &QTableView::doubleClicked, this,
            &WebClientCustomIntegrationTab::rdwcEditCustomIntegrationTokenSpecific);
    // Return edits, Delete deletes the selected rows; the menu names the keys.
    addRowKeys(view, m_rdwcCustomIntegrationTokenEditAction, m_rdwcCustomIntegrationTokenDeleteAction);
    connect(m_ui->webclientCustomIntegrationAdd, &QPushButton::clicked, this,
            &WebClientCustomIntegrationTab::rdwcAddCustomIntegrationToken);
    connect(m_ui->webclientCustomIntegrationRemove, &QPushButton::clicked, this,
            &WebClientCustomIntegrationTab::rdwcDeleteCustomIntegrationToken);
    connect(m_ui->webclientCustomIntegrationEdit, &QPushButton::clicked, this,
            &WebClientCustomIntegrationTab::rdwcEditCustomIntegrationToken);
    connect(m_ui->webclientCustomIntegrationCopyToClip, &QPushButton::clicked, this,
            &WebClientCustomIntegrationTab::rdwcCopyCustomIntegrationToken);
    // The button says in full what its menu entry says.
    m_ui->webclientCustomIntegrationCopyToClip->setText(tr("Copy to Clipboard"));

    // The selection model exists once the table has its model: the list is
    // filled here, before the tab counts as built.
    fillTokenList();
    // A view gets a new selection model with setModel, so this connection lasts only because later
    // fills keep the proxy and just hand the model a new list.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WebClientCustomIntegrationTab::rdwcCustomIntegrationTokenSelectionChanged);

    connect(m_ui->webclientCustomIntegrationSSOPushButton, &QPushButton::clicked, this,
            &WebClientCustomIntegrationTab::rdwcCustomIntegrationSSOToken);
}

void WebClientCustomIntegrationTab::refill()
{
    // Renews the form's configuration values only; the token list has its own filler,
    // rdwcUpdateCustomIntegrationTokenList.
    if (context()->isRDWebClientSupported())
        updateConfig();
}

void WebClientCustomIntegrationTab::updateConfig()
{
    const QServerConfigPtr cfg = currentConfig();
    // Both are needed, the configuration as the source and the built form as the target. The page
    // calls this without testing whether the tab is built.
    if (!cfg || !isBuilt())
        return;
    const QString refusal = linkRefusal();
    // With signals on, the stored path would come back through
    // rdwcCustomIntegrationExtraServerChanged as if it had been typed.
    quietly(m_ui->webclientSettingsCustomIntegrationExtraServerLineEdit,
            [&](QLineEdit* w) { showStoredText(w, cfg->customIntegrationExtraServerPath()); });
    // With a refusal, webAppLink returns the reason instead of the link, so the sentence carries
    // the reason where the link would be.
    quietly(m_ui->webclientCustomIntegrationText, [&](QLabel* w) {
        w->setText(QStringLiteral("<br/>") + tr("To get started please use our ")
                   + webAppLink(context()->customIntegrationQuickstartUrl(), tr("QuickStart"), refusal)
                   + tr(" documentation.") + QStringLiteral("<br/><br/>"));
    });
}

// Relies on a built tab: the model used here is created by the first fill during build.
void WebClientCustomIntegrationTab::sessionEnded()
{
    // Nothing of the server the console no longer talks to stays behind.
    m_rdwcCustomIntegrationTokenModel->setList({});
    m_ui->webclientCustomIntegrationText->clear();
    // Emptied quietly, since the change slot would otherwise write the empty path into a
    // configuration that is still current.
    quietly(m_ui->webclientSettingsCustomIntegrationExtraServerLineEdit, [](QLineEdit* w) { showStoredText(w, QString()); });
}

void WebClientCustomIntegrationTab::rdwcCustomIntegrationExtraServerChanged(const QString& text)
{
    // Without a configuration the typed text has nowhere to go and is dropped. With one, every
    // change is stored at once and Save follows.
    if (const QServerConfigPtr cfg = currentConfig()) {
        cfg->setCustomIntegrationExtraServerPath(text);
        host().updateSaveEnabled();
    }
}

// ---- the tokens ---------------------------------------------------------------------

void WebClientCustomIntegrationTab::rdwcUpdateCustomIntegrationTokenList()
{
    // The tab not built yet fills itself when it is.
    if (isBuilt())
        fillTokenList();
}

// Serves the first fill and the later ones. The first creates the model and proxy and sets them on
// the view; later ones pass the new list to the same model, which keeps the view's selection model
// and the connection to it.
void WebClientCustomIntegrationTab::fillTokenList()
{
    QTableView* view = m_ui->webclientCustomIntegrationList;
    const QList<QCustomIntegrationTokenPtr> list = context()->rdwcCustomIntegrationTokens();
    // Taken before setList, whose reset drops the selection. The rows are found again by token
    // object and not by row number, so a token that moves from row 2 to row 5 is still the
    // selected one. On the first fill the proxy and model passed here are still null.
    const KeptSelection kept(view, m_rdwcCustomIntegrationTokenProxy, m_rdwcCustomIntegrationTokenModel,
                             Reselect::ByEntry);
    if (m_rdwcCustomIntegrationTokenModel) {
        m_rdwcCustomIntegrationTokenModel->setList(list);
    } else {
        m_rdwcCustomIntegrationTokenModel = new QCustomIntegrationTokenModel(list, this);
        m_rdwcCustomIntegrationTokenProxy = new QCustomIntegrationTokenFilterProxyModel(this);
        m_rdwcCustomIntegrationTokenProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
        m_rdwcCustomIntegrationTokenProxy->setSourceModel(m_rdwcCustomIntegrationTokenModel);
        view->setModel(m_rdwcCustomIntegrationTokenProxy);
        fitColumnsOnFirstFill(view, 0);
    }
    // Runs on every fill, so an order chosen by a click on the header lasts only until the next
    // one.
    view->sortByColumn(1, Qt::AscendingOrder);
    kept.selectAgain(m_rdwcCustomIntegrationTokenProxy, m_rdwcCustomIntegrationTokenModel);
    view->horizontalHeader()->setStretchLastSection(true);
    // The shown parts of each token ("48ad9a5b...9c0e2f") are never elided.
    widenToContents(view, 1, 0);

    // The reset clears the selection without telling; the row buttons
    // follow what is selected again.
    enableRowButtons(anyRowSelected(view->selectionModel()));
}

// Add is left out because it needs no row. Edit and Copy stay on with several rows selected and
// then work on the one index that selectedRowIndex returns.
void WebClientCustomIntegrationTab::enableRowButtons(bool anySelected)
{
    m_ui->webclientCustomIntegrationRemove->setEnabled(anySelected);
    m_ui->webclientCustomIntegrationEdit->setEnabled(anySelected);
    m_ui->webclientCustomIntegrationCopyToClip->setEnabled(anySelected);
}

// Gives the token behind a row of the view, or null for an invalid index, an index of another
// model or a list that was never filled. Callers therefore test the result and not the index.
QCustomIntegrationTokenPtr WebClientCustomIntegrationTab::tokenAt(const QModelIndex& proxyIndex) const
{
    // An invalid index has no model and so differs from the proxy, which makes this test cover it
    // too. mapToSource may only be given indexes of its own proxy.
    if (!m_rdwcCustomIntegrationTokenModel || proxyIndex.model() != m_rdwcCustomIntegrationTokenProxy)
        return QCustomIntegrationTokenPtr();
    const QModelIndex source = m_rdwcCustomIntegrationTokenProxy->mapToSource(proxyIndex);
    if (!source.isValid())
        return QCustomIntegrationTokenPtr();
    return source.data(QCustomIntegrationTokenModel::TokenRole).value<QCustomIntegrationTokenPtr>();
}

void WebClientCustomIntegrationTab::rdwcCustomIntegrationTokenSelectionChanged(const QItemSelection&,
                                                                               const QItemSelection&)
{
    // What is selected now, not what this change added: a Ctrl+click that
    // takes one row out may leave another selected.
    enableRowButtons(hasSelectedRow(m_ui->webclientCustomIntegrationList));
}

void WebClientCustomIntegrationTab::rdwcAddCustomIntegrationToken()
{
    // Leaves before the server is asked, so no token is generated that could not be added.
    if (!currentConfig())
        return;
    const QString generated = context()->rdwcGenerateCustomIntegrationToken();
    if (generated.isEmpty()) {
        // Nothing is added: a token without text would admit no one and
        // could not be told apart from the others.
        QMessageBox::warning(host().dialogParent(), tr("Custom Integration Token"),
                             tr("The server did not generate a new token. No token was added."));
        return;
    }
    // Until the dialog is accepted the new token is known only to this method; neither the context
    // nor the model holds it, so Cancel leaves nothing to undo.
    const auto token = QCustomIntegrationTokenPtr::create();
    token->setToken(generated);
    token->setEnabled(true);

    CustomIntegrationTokenDialog dialog(token.data(), host().dialogParent());
    // exec runs an event loop in which the session can end, so Accepted alone is not enough: the
    // login is tested again before the context is changed.
    if (dialog.exec() != QDialog::Accepted || !context()->isLoggedIn())
        return;
    context()->rdwcAddCustomIntegrationToken(token);
    // The list is read back from the context, so the token has to be added there first to appear
    // in the table.
    rdwcUpdateCustomIntegrationTokenList();
    host().updateSaveEnabled();
}

// Edits the token of a given proxy index. An accepted change is assigned into the listed object
// itself, so whoever shares that object sees the new values and no pointer has to be exchanged.
void WebClientCustomIntegrationTab::rdwcEditCustomIntegrationTokenSpecific(const QModelIndex& index)
{
    // Held as a shared pointer until the method ends: a refill while the dialog is open may drop
    // the token from the list, yet it is still compared and written afterwards.
    const QCustomIntegrationTokenPtr listed = tokenAt(index);
    if (!listed)
        return;
    QCustomIntegrationToken copy(*listed);
    CustomIntegrationTokenDialog dialog(&copy, host().dialogParent());
    // OK on what was stored keeps the token as the server has it. The value
    // comparison takes the allowed addresses in any order; addresses the
    // dialog left in another order are an edit and are kept.
    if (dialog.exec() != QDialog::Accepted || (copy == *listed && copy.allowedIPs() == listed->allowedIPs()))
        return;
    *listed = copy;
    // Comes after the assignment, so no copied value can replace the mark. An edit is marked with
    // 0, a deletion with -1.
    listed->setLastUpdated(0);
    context()->rdwcRefreshCustomIntegrationTokensIfModified();
    host().updateSaveEnabled();
}

void WebClientCustomIntegrationTab::rdwcEditCustomIntegrationToken()
{
    // An invalid index needs no test here: tokenAt turns it into a null token and no dialog opens.
    rdwcEditCustomIntegrationTokenSpecific(selectedRowIndex(m_ui->webclientCustomIntegrationList));
}

void WebClientCustomIntegrationTab::rdwcDeleteCustomIntegrationToken()
{
    QTableView* view = m_ui->webclientCustomIntegrationList;
    // Every selected row; collected before any is marked.
    QList<QCustomIntegrationTokenPtr> tokens;
    for (const QModelIndex& index : selectedRowIndexes(view)) {
        if (const QCustomIntegrationTokenPtr token = tokenAt(index))
            tokens.append(token);
    }
    // Without a token the selection, the context and Save are left as they are.
    if (tokens.isEmpty())
        return;
    // Has to be a named variable: it lives to the end of the method and so spans the marking and
    // the refresh, while a temporary would be gone after this statement.
    const SelectionClearedAfterDelete cleared(view);
    // The tokens are marked here, not taken out of the model by hand. qAsConst keeps the loop from
    // detaching the list.
    for (const QCustomIntegrationTokenPtr& token : qAsConst(tokens))
        token->setLastUpdated(-1);
    // Called once after the loop, so three selected rows give three marks and one refresh.
    context()->rdwcRefreshCustomIntegrationTokensIfModified();
    host().updateSaveEnabled();
}

void WebClientCustomIntegrationTab::rdwcCopyCustomIntegrationTokenSpecific(const QModelIndex& index)
{
    // The full text is copied, although the table shows only parts of it. A null token leaves the
    // clipboard as it was.
    if (const QCustomIntegrationTokenPtr token = tokenAt(index))
        copySecretToClipboard(token->token());
}

void WebClientCustomIntegrationTab::rdwcCopyCustomIntegrationToken()
{
    rdwcCopyCustomIntegrationTokenSpecific(selectedRowIndex(m_ui->webclientCustomIntegrationList));
}

// The click position is not used, since the entries act on the selected row. With no token
// selected, only Add is offered as enabled.
void WebClientCustomIntegrationTab::rdwcCustomIntegrationTokenContextMenu(const QPoint&)
{
    const bool onToken = !tokenAt(selectedRowIndex(m_ui->webclientCustomIntegrationList)).isNull();
    m_rdwcCustomIntegrationTokenEditAction->setEnabled(onToken);
    m_rdwcCustomIntegrationTokenDeleteAction->setEnabled(onToken);
    m_rdwcCustomIntegrationTokenCopyAction->setEnabled(onToken);
    // The menu lives on the stack and ends with this method; its actions belong to the tab and
    // outlive it.
    QMenu menu(host().dialogParent());
    menu.addAction(m_rdwcCustomIntegrationTokenAddAction);
    menu.addAction(m_rdwcCustomIntegrationTokenEditAction);
    menu.addAction(m_rdwcCustomIntegrationTokenDeleteAction);
    menu.addAction(m_rdwcCustomIntegrationTokenCopyAction);
    execListMenu(menu, m_ui->webclientCustomIntegrationList);
}

void WebClientCustomIntegrationTab::rdwcCustomIntegrationSSOToken()
{
    // The result of exec is not looked at: the token leaves the dialog through its own copy
    // button, and nothing on this tab depends on it.
    SSOTokenDialog dialog(host().dialogParent());
    dialog.exec();
}

} // namespace veltrano::gui::webclient
