/*
 * Fills two labels from the domain held in the context and runs the dialog that changes it. The
 * dialog works on a scratch copy; an accepted copy that differs replaces the held domain, and the
 * Save state follows, with the user and group lists refilled after a reset. The labels belong to
 * the form that build() creates, so the methods that fill or clear them rely on build() having
 * run.
 */
#include "qvumdomaintab.h"

#include "qvumdomaintab_tabstops.h"

#include "qvumdomain.h"

#include "AppContextQuorvaneAdmin.h"
#include "MainWindowInterface.h"
#include "PageHost.h"
#include "servertext.h"
#include "ui_qvumdomaintab.h"

#include "usermanagement/QUserDatabase.h"

#include <QLabel>
#include <QPushButton>

namespace veltrano::gui::usermanagement {

using veltrano::gui::qvusermanagement::qvumDomain;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::user::management::QQVDomain;
using veltrano::user::management::QQVDomainPtr;

QvumDomainTab::QvumDomainTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("domainTab"));
}

QvumDomainTab::~QvumDomainTab() = default;

void QvumDomainTab::build()
{
    m_ui = std::make_unique<Ui::QvumDomainTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_qvumdomaintab);

    auto* form = ui();
    connect(form->domainCreateNewPushButton, &QPushButton::clicked, this, &QvumDomainTab::qvumStartEditDomain);
    // The names come from the server: text, never markup.
    form->domainInfoNetBiosNameText->setTextFormat(Qt::PlainText);
    form->domainInfoDNSNameText->setTextFormat(Qt::PlainText);
    qvumUpdateDomain();
}

// On a server without user management the labels keep what they show.
void QvumDomainTab::refill()
{
    if (context()->isUserManagementSupported())
        qvumUpdateDomain();
}

void QvumDomainTab::sessionEnded()
{
    // Cleared with the note a long name left.
    setServerText(ui()->domainInfoNetBiosNameText, QString());
    setServerText(ui()->domainInfoDNSNameText, QString());
}

// When the domain reports itself incomplete, both labels say so, even if one of the names is
// there.
void QvumDomainTab::qvumUpdateDomain()
{
    auto* form = ui();
    const QQVDomainPtr domain = context()->qvumDomain();
    if (domain->isIncomplete()) {
        setServerText(form->domainInfoDNSNameText, tr("not configured"));
        setServerText(form->domainInfoNetBiosNameText, tr("not configured"));
    } else {
        setServerText(form->domainInfoDNSNameText, domain->dnsName());
        setServerText(form->domainInfoNetBiosNameText, domain->netBiosName());
    }
}

void QvumDomainTab::qvumStartEditDomain()
{
    AppContextQuorvaneAdmin* ctx = context();
    const QQVDomainPtr current = ctx->qvumDomain();
    // The dialog writes here on OK only, so a cancel leaves the current domain as it was. Declared
    // before the dialog, which points to it, so that it outlives it.
    QQVDomain scratch(*current);
    qvumDomain dialog(&scratch, host().dialogParent(), Qt::WindowFlags());
    if (dialog.exec() != QDialog::Accepted || scratch == *current)
        return;
    // Set after the comparison, which therefore sees only what the dialog wrote.
    scratch.setLastUpdated(0);
    // The context gets a copy on the heap, because scratch ends with this function.
    QQVDomainPtr domain = QQVDomainPtr::create(scratch);
    const bool reset = scratch.resetAllData();
    ctx->qvumSetDomain(domain);
    ctx->qvumRefreshIfModified();
    if (reset) {
        // The users and groups are gone from the cache; the lists must not
        // keep showing (and editing) the objects that were dropped.
        host().fillers().qvumUpdateUserList();
        host().fillers().qvumUpdateGroupList();
    }
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::usermanagement
