// The "Authentication" tab of the server page's advanced settings: the
// cookie key. A key shorter than the server expects is refused input: the
// label turns red and Save stays off until the field holds a usable key or
// is refilled.

#include "authenticationtab.h"

#include "authenticationtab_tabstops.h"
#include "serverfields.h"
#include "ui_authenticationtab.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QServerConfigData.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "secretlineedit.h"
#include "storedtext.h"
#include "storedvalue.h"

#include <QSignalBlocker>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace veltrano::gui::server {


namespace {

// The length of the cookie key the server expects.
constexpr int kCookieKeyLength = 32;

} // namespace

AuthenticationTab::AuthenticationTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
    , m_ui(std::make_unique<Ui::AuthenticationTab>())
{
    setObjectName(QStringLiteral("serverAdvancedAuthenticationTab"));
}

AuthenticationTab::~AuthenticationTab() = default;

void AuthenticationTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_authenticationtab);
    QObject::connect(ui()->cookiesha256LineEdit, &QLineEdit::textChanged, this, &AuthenticationTab::shaChanged);
    QObject::connect(ui()->cookiesha256GeneratePushButton, &QPushButton::clicked, this,
                     &AuthenticationTab::shaGenerate);
}

void AuthenticationTab::refill()
{
    updateServerSettings();
}

void AuthenticationTab::updateServerSettings()
{
    const auto cfg = context()->serverConfig();
    if (!isBuilt() || !cfg)
        return;
    // The field shows the stored value again, whole: a key the server
    // stored of another length is neither cut nor refused, so that the
    // field gives it back as it came. A key typed or pasted is taken only
    // with the length the server expects.
    SecretLineEdit* const field = ui()->cookiesha256LineEdit;
    host().rejectedInput().accept(field);
    const QSignalBlocker blocker(field);
    const QString& key = cfg->cookiesha256key();
    showStoredSecret(field, key);
}

void AuthenticationTab::sessionEnded()
{
    SecretLineEdit* const field = ui()->cookiesha256LineEdit;
    const QSignalBlocker blocker(field);
    field->showSecret(QString());
    field->setMaxLength(kCookieKeyLength);
}

void AuthenticationTab::shaChanged(const QString& p_text)
{
    const auto cfg = context()->serverConfig();
    // The length is for a key typed or pasted: the stored key, given back by
    // Undo, is taken as the fill takes it.
    if (!checkTyped(host().rejectedInput(), ui()->cookiesha256LineEdit, ui()->cookiesha256Label,
                    p_text.size() != kCookieKeyLength
                        ? tr("The cookie key needs exactly %1 characters.").arg(kCookieKeyLength)
                        : QString())
        || !cfg) {
        host().updateSaveEnabled();
        return;
    }
    cfg->setCookiesha256key(p_text);
    host().updateSaveEnabled();
}

void AuthenticationTab::shaGenerate()
{
    AppContextQuorvaneAdmin* ctx = context();
    const QString key = ctx->randomString(kCookieKeyLength);
    ui()->cookiesha256LineEdit->showSecret(key);
    ui()->cookiesha256LineEdit->setMaxLength(kCookieKeyLength);
    if (const auto cfg = ctx->serverConfig())
        cfg->setCookiesha256key(key);
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::server
