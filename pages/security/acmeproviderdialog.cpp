#include "acmeproviderdialog.h"
#include "QDataDisplay.h"
#include "storedtext.h"
#include "statuscolours.h"

#include "inputchecks.h"
#include "linkfocus.h"
#include "refusalline.h"
#include "ui_acmeproviderdialog.h"
#include "servertext.h"
#include "dialogflags.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QSignalBlocker>
#include <QUrl>

#include <limits>

namespace veltrano::gui::security {

using veltrano::data::security::QACMEProviderPtr;

namespace {


// Paints the label red while `reason` is not empty and adds the reason to
// `reasons`; true when the field is valid.
bool mark(QLabel* label, const QString& reason, QStringList* reasons, veltrano::gui::RejectedInput& fields)
{
    label->setStyleSheet(reason.isEmpty() ? QString() : veltrano::gui::errorStyleSheet());
    fields.tell(label->buddy(), reason);
    if (reason.isEmpty())
        return true;
    reasons->append(reason);
    return false;
}

} // namespace

std::optional<int> ACMEProviderDialog::renewalDays(const QString& text)
{
    quint64 days = 0;
    if (!InputCheck::readNumber(text, 1, quint64(std::numeric_limits<int>::max()), &days))
        return std::nullopt;
    return int(days);
}


ACMEProviderDialog::ACMEProviderDialog(QList<QACMEProviderPtr>* providers, int* selectedProviderId, QWidget* parent,
                                       Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::AcmeProviderSelect>())
    , m_selectedProviderId(selectedProviderId)
    , m_providers(providers)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    m_refusal = std::make_unique<RefusalLine>(m_ui->AcmeProviderSelectErrorLabel,
                                              m_ui->AcmeProviderSelectButtonFrameExitButton);
    connect(m_ui->AcmeProviderSelectButtonFrameExitButton, &QPushButton::clicked, this,
            &ACMEProviderDialog::acceptInput);
    connect(m_ui->AcmeProviderSelectButtonFrameCancelButton, &QPushButton::clicked, this,
            &ACMEProviderDialog::cancelInput);
    connect(m_ui->AcmeProviderSelectDirecotryLineEdit, &QLineEdit::textChanged, this,
            &ACMEProviderDialog::directoryUrlTextChanged);
    connect(m_ui->AcmeProviderSelectKeyIdentifierLineEdit, &QLineEdit::textChanged, this,
            &ACMEProviderDialog::keyIdentifierTextChanged);
    connect(m_ui->AcmeProviderSelectHMACLineEdit, &QLineEdit::textChanged, this, &ACMEProviderDialog::HMACTextChanged);
    connect(m_ui->AcmeProviderSelectRenewBeforeExpiryLineEdit, &QLineEdit::textChanged, this,
            &ACMEProviderDialog::renewalDaysTextChanged);

    // The HMAC key is a secret: hidden unless "Show" is checked.
    QLineEdit* hmac = m_ui->AcmeProviderSelectHMACLineEdit;
    hmac->setEchoMode(QLineEdit::Password);
    // A stored key too long to lay out shows its start in clear, or dots.
    connect(m_ui->AcmeProviderSelectHMACShowCheckBox, &QCheckBox::toggled, hmac, [hmac](bool show) {
        if (!showKeptSecretInClear(hmac, show))
            hmac->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    });

    // Filled when a provider is shown.
    m_ui->AcmeProviderSelectLinkLabel->clear();

    QComboBox* combo = m_ui->AcmeProviderSelectProviderComboBox;
    QACMEProviderPtr chosen;
    {
        const QSignalBlocker blocker(combo);
        combo->clear();
        int chosenIndex = -1;
        // One entry per provider, in list order: entry n is provider n, also
        // where providers share an id. The chosen id shows its first
        // provider, as the page names it.
        for (const QACMEProviderPtr& provider : qAsConst(*m_providers)) {
            // Named by its start where the description runs to megabytes.
            veltrano::gui::addServerItem(combo, provider->description(), int(provider->id()));
            if (!chosen && int(provider->id()) == *m_selectedProviderId) {
                chosenIndex = combo->count() - 1;
                chosen = provider;
            }
        }
        // A chosen id that matches no provider shows none chosen: picking
        // any entry, the first too, is then a choice that OK can take.
        combo->setCurrentIndex(chosenIndex);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ACMEProviderDialog::currentIndexChanged);
    }
    if (chosen)
        updateProviderGUI(chosen);
    updateOkButton();

    // A link of the server is opened only when it is an https address.
    m_ui->AcmeProviderSelectLinkLabel->setTextFormat(Qt::RichText);
    m_ui->AcmeProviderSelectLinkLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                                               | Qt::LinksAccessibleByKeyboard);
    m_ui->AcmeProviderSelectLinkLabel->setOpenExternalLinks(false);
    markLinkOnTabFocus(m_ui->AcmeProviderSelectLinkLabel);
    connect(m_ui->AcmeProviderSelectLinkLabel, &QLabel::linkActivated, this, &ACMEProviderDialog::openLink);
}

ACMEProviderDialog::~ACMEProviderDialog() = default;

QString ACMEProviderDialog::documentationText(const QString& description, const QString& link)
{
    // A link longer than any address a browser takes is offered as none
    // (and never parsed: a server's link of megabytes would hold the
    // dialog).
    constexpr int kLongestLink = 8192;
    const QUrl url(link.size() <= kLongestLink ? link : QString(), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) {
        return tr("More info about the provider %1 and its configuration can be found <a href=\"%2\"> here</a>")
            .arg(veltrano::gui::serverText(description).toHtmlEscaped(),
                 url.toString(QUrl::FullyEncoded).toHtmlEscaped());
    }
    return tr("More info about the provider %1 and its configuration can be found in its documentation.")
        .arg(veltrano::gui::serverText(description).toHtmlEscaped());
}

void ACMEProviderDialog::openLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

QACMEProviderPtr ACMEProviderDialog::getCurrentProvider()
{
    // The provider of the chosen entry: the one shown, not another with its
    // id.
    const int index = m_ui->AcmeProviderSelectProviderComboBox->currentIndex();
    if (index < 0 || index >= m_providers->size())
        return QACMEProviderPtr();
    return m_providers->at(index);
}

void ACMEProviderDialog::currentIndexChanged(int index)
{
    *m_selectedProviderId = m_ui->AcmeProviderSelectProviderComboBox->itemData(index).toInt();
    if (const QACMEProviderPtr provider = getCurrentProvider())
        updateProviderGUI(provider);
    // The fields may show the same texts as before and still miss what the
    // new provider needs.
    updateOkButton();
}

void ACMEProviderDialog::updateProviderGUI(const QACMEProviderPtr& provider)
{
    const bool custom = int(provider->id()) == CustomProviderId;
    const bool binding = custom || provider->externalAccountBinding();
    m_ui->AcmeProviderSelectDirecotryLabel->setVisible(custom);
    m_ui->AcmeProviderSelectDirecotryLineEdit->setVisible(custom);
    m_ui->AcmeProviderSelectRenewBeforeExpiryLabel->setVisible(custom);
    m_ui->AcmeProviderSelectRenewBeforeExpiryLineEdit->setVisible(custom);
    m_ui->AcmeProviderSelectKeyIdentifierLabel->setVisible(binding);
    m_ui->AcmeProviderSelectKeyIdentifierLineEdit->setVisible(binding);
    m_ui->AcmeProviderSelectHMACLabel->setVisible(binding);
    m_ui->AcmeProviderSelectHMACLineEdit->setVisible(binding);
    m_ui->AcmeProviderSelectHMACShowCheckBox->setVisible(binding);

    // What the fields show of the stored provider: a field left so goes back
    // as stored, also where the field cannot hold the stored text as it is,
    // whatever the checks say of its form.
    showStoredText(m_ui->AcmeProviderSelectKeyIdentifierLineEdit, provider->externalAccountBindingKeyIdentifier());
    showStoredText(m_ui->AcmeProviderSelectHMACLineEdit, provider->externalAccountBindingHMAC());
    showStoredText(m_ui->AcmeProviderSelectDirecotryLineEdit, provider->direcotryUrl());
    m_ui->AcmeProviderSelectRenewBeforeExpiryLineEdit->setText(QString::number(provider->renewDaysBeforeExpiry()));
    m_shownKeyIdentifier = m_ui->AcmeProviderSelectKeyIdentifierLineEdit->text();
    m_shownHmac = m_ui->AcmeProviderSelectHMACLineEdit->text();
    m_shownDirectory = m_ui->AcmeProviderSelectDirecotryLineEdit->text();
    m_shownRenewalDays = m_ui->AcmeProviderSelectRenewBeforeExpiryLineEdit->text();
    m_ui->AcmeProviderSelectECCCheckBox->setChecked(provider->eccCertificate());
    m_ui->AcmeProviderSelectLinkLabel->setText(documentationText(provider->description(), provider->documentationLink()));
    veltrano::gui::noteServerText(m_ui->AcmeProviderSelectLinkLabel, provider->description());
}

bool ACMEProviderDialog::checkData()
{
    QStringList reasons;
    const bool valid = checkData(&reasons);
    m_refusal->show(reasons);
    return valid;
}

bool ACMEProviderDialog::checkData(QStringList* reasons)
{
    const QACMEProviderPtr provider = getCurrentProvider();
    if (!provider) {
        reasons->append(tr("Select a provider."));
        m_fieldReasons.tell(m_ui->AcmeProviderSelectProviderComboBox, reasons->constLast());
        return false;
    }
    m_fieldReasons.tell(m_ui->AcmeProviderSelectProviderComboBox, QString());
    const QString keyIdentifier = m_ui->AcmeProviderSelectKeyIdentifierLineEdit->text();
    const QString hmac = m_ui->AcmeProviderSelectHMACLineEdit->text();
    bool valid = true;
    // The provider itself is not touched here: one the administrator leaves
    // for another keeps what it had.
    const bool custom = int(provider->id()) == CustomProviderId;
    // A provider of the administrator's own asks for the binding's texts
    // only once one of them is filled: with both empty it goes without a
    // binding, or back as stored when they are untouched.
    const bool binding = bindingOnOk(provider) && !(custom && keyIdentifier.isEmpty() && hmac.isEmpty());
    if (custom) {
        const QString directory = m_ui->AcmeProviderSelectDirecotryLineEdit->text();
        valid = mark(m_ui->AcmeProviderSelectDirecotryLabel,
                     directory.isEmpty()        ? tr("Enter the directory URL of the provider.")
                     : isDirectoryUnedited() ? QString()
                                                : InputCheck::urlProblem(directory),
                     reasons, m_fieldReasons)
            && valid;
        const QString days = m_ui->AcmeProviderSelectRenewBeforeExpiryLineEdit->text();
        QString daysReason;
        if (isRenewalDaysUnedited())
            daysReason = QString(); // as stored
        else if (days.trimmed().isEmpty())
            daysReason = tr("Enter the number of days before expiry at which the certificate is renewed.");
        else if (!renewalDays(days))
            daysReason = tr("The renewal days before expiry must be a whole number of at least 1, in digits only.");
        valid = mark(m_ui->AcmeProviderSelectRenewBeforeExpiryLabel, daysReason, reasons, m_fieldReasons) && valid;
    }
    if (binding) {
        valid = mark(m_ui->AcmeProviderSelectKeyIdentifierLabel,
                     keyIdentifier.isEmpty() ? tr("Enter the key identifier of the external account binding.")
                                             : QString(),
                     reasons, m_fieldReasons)
            && valid;
        valid = mark(m_ui->AcmeProviderSelectHMACLabel,
                     hmac.isEmpty() ? tr("Enter the HMAC key of the external account binding.") : QString(), reasons,
                     m_fieldReasons)
            && valid;
    } else {
        for (QLabel* label : {m_ui->AcmeProviderSelectKeyIdentifierLabel, m_ui->AcmeProviderSelectHMACLabel})
            mark(label, QString(), reasons, m_fieldReasons);
    }
    if (int(provider->id()) != CustomProviderId) {
        for (QLabel* label : {m_ui->AcmeProviderSelectDirecotryLabel, m_ui->AcmeProviderSelectRenewBeforeExpiryLabel})
            mark(label, QString(), reasons, m_fieldReasons);
    }
    return valid;
}

bool ACMEProviderDialog::isDirectoryUnedited() const
{
    return m_ui->AcmeProviderSelectDirecotryLineEdit->text() == m_shownDirectory;
}

bool ACMEProviderDialog::isRenewalDaysUnedited() const
{
    return m_ui->AcmeProviderSelectRenewBeforeExpiryLineEdit->text() == m_shownRenewalDays;
}

bool ACMEProviderDialog::isKeyIdentifierUnedited() const
{
    return m_ui->AcmeProviderSelectKeyIdentifierLineEdit->text() == m_shownKeyIdentifier;
}

bool ACMEProviderDialog::isHmacUnedited() const
{
    return m_ui->AcmeProviderSelectHMACLineEdit->text() == m_shownHmac.text();
}

bool ACMEProviderDialog::bindingOnOk(const QACMEProviderPtr& provider) const
{
    // A binding stored off with texts (or on without them) stays so until
    // the administrator edits a binding field: an untouched OK writes back
    // what the server holds.
    if (int(provider->id()) != CustomProviderId || (isKeyIdentifierUnedited() && isHmacUnedited()))
        return provider->externalAccountBinding();
    return !m_ui->AcmeProviderSelectKeyIdentifierLineEdit->text().isEmpty()
        || !m_ui->AcmeProviderSelectHMACLineEdit->text().isEmpty();
}

void ACMEProviderDialog::updateOkButton()
{
    m_ui->AcmeProviderSelectButtonFrameExitButton->setEnabled(checkData());
}

void ACMEProviderDialog::directoryUrlTextChanged(const QString&)
{
    updateOkButton();
}

void ACMEProviderDialog::keyIdentifierTextChanged(const QString&)
{
    updateOkButton();
}

void ACMEProviderDialog::HMACTextChanged(const QString&)
{
    updateOkButton();
}

void ACMEProviderDialog::renewalDaysTextChanged(const QString&)
{
    updateOkButton();
}

void ACMEProviderDialog::acceptInput()
{
    if (!checkData())
        return;
    const QACMEProviderPtr provider = getCurrentProvider();
    // Read before the fields are stored: it compares them with what they
    // showed.
    const bool binding = bindingOnOk(provider);
    if (!isKeyIdentifierUnedited())
        provider->setExternalAccountBindingKeyIdentifier(m_ui->AcmeProviderSelectKeyIdentifierLineEdit->text());
    if (!isHmacUnedited())
        provider->setExternalAccountBindingHMAC(m_ui->AcmeProviderSelectHMACLineEdit->text());
    provider->setEccCertificate(m_ui->AcmeProviderSelectECCCheckBox->isChecked());
    if (int(provider->id()) == CustomProviderId) {
        if (!isDirectoryUnedited())
            provider->setDirecotryUrl(m_ui->AcmeProviderSelectDirecotryLineEdit->text());
        provider->setExternalAccountBinding(binding);
        if (!isRenewalDaysUnedited())
            provider->setRenewDaysBeforeExpiry(
                *renewalDays(m_ui->AcmeProviderSelectRenewBeforeExpiryLineEdit->text()));
    }
    done(QDialog::Accepted);
}

void ACMEProviderDialog::cancelInput()
{
    done(QDialog::Rejected);
}

} // namespace veltrano::gui::security
