#include "wolentrydialog.h"
#include "storedtext.h"

#include "inputchecks.h"
#include "refusalline.h"
#include "ui_wolentrydialog.h"

#include "AppContextQuorvaneAdmin.h"
#include "server/QWOL.h"
#include "dialogflags.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace veltrano::gui {

namespace {

// A masked field reports its separators but not its empty positions: an
// empty field reads ":::::", a full one has 17 characters.
const QLatin1String kEmptyMaskedText(":::::");
constexpr int kFullMaskedLength = 17;

} // namespace

const QString& WOLEntryDialog::hexPairMask()
{
    static const QString mask = QStringLiteral("HH:HH:HH:HH:HH:HH");
    return mask;
}

namespace {

bool isHexPairs(const QString& text)
{
    static const QRegularExpression pairs(QStringLiteral("\\A[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}\\z"));
    return pairs.match(text).hasMatch();
}

} // namespace

QString WOLEntryDialog::hostProblem(const QString& host)
{
    const QString trimmed = host.trimmed();
    return trimmed.isEmpty() ? tr("Enter a dns name or an ip address") : InputCheck::hostProblem(trimmed);
}

QString WOLEntryDialog::macProblem(const QString& mac)
{
    return isHexPairs(mac) ? QString()
                           : tr("Enter a full MAC address in the following hexadecimal format XX:XX:XX:XX:XX:XX");
}

QString WOLEntryDialog::secureOnProblem(const QString& secureOn)
{
    return secureOn.isEmpty() || isHexPairs(secureOn)
               ? QString()
               : tr("Enter a full secureOn password in the following hexadecimal format XX:XX:XX:XX:XX:XX");
}

WOLEntryDialog::WOLEntryDialog(veltrano::data::QWOLEntry* entry, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::WOLEntryGui>())
    , m_entry(entry)
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->wolEntryButtonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &WOLEntryDialog::acceptInput);
    connect(m_ui->wolEntryButtonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &WOLEntryDialog::cancelInput);

    // Each reason stands under its field, in room kept for it: nothing moves
    // under the pointer while reasons come and go.
    m_refusals = std::make_unique<FieldRefusals>(
        m_ui->wolEntryButtonBox->button(QDialogButtonBox::Ok),
        std::initializer_list<QLabel*>{m_ui->wolHostIPErrorLabel, m_ui->wolMACErrorLabel,
                                       m_ui->wolSecureOnPasswordErrorLabel});

    connect(m_ui->wolHostIPLineEdit, &QLineEdit::textChanged, this, &WOLEntryDialog::checkHostIP);
    connect(m_ui->wolMACLineEdit, &QLineEdit::textChanged, this, &WOLEntryDialog::checkMAC);
    connect(m_ui->wolSecureOnPasswordLineEdit, &QLineEdit::textChanged, this, &WOLEntryDialog::checkSecureOnPW);
    connect(m_ui->wolTestPushButton, &QPushButton::clicked, this, &WOLEntryDialog::testWol);
    connect(m_ui->wolSecureOnPasswordShowCheckBox, &QCheckBox::toggled, this, &WOLEntryDialog::showSecureOnPW);

    const QString host = m_entry ? m_entry->HostIP() : QString();
    const QString mac = m_entry ? m_entry->MACAddress() : QString();
    const QString secureOn = m_entry ? m_entry->SecureOnPW() : QString();

    // What the fields show of a stored entry: a field that still shows it
    // is unedited, passes its check and goes back as stored. An entry that
    // is not on the server yet but holds values (imported from a file)
    // keeps them the same way. Only a new, blank entry has nothing stored:
    // its fields are checked as typed.
    const bool stored = m_entry
        && (m_entry->id() != 0 || m_entry->lastUpdated() != 0 || !host.isEmpty() || !mac.isEmpty()
            || !secureOn.isEmpty());

    // A stored host or address is checked once, as what the field shows of
    // it, below: never read through as typed text first (a host of
    // megabytes would be parsed for nothing).
    showStoredText(m_ui->wolHostIPLineEdit, host);
    if (!stored)
        checkHostIP(m_ui->wolHostIPLineEdit->text());
    showStoredText(m_ui->wolMACLineEdit, mac);
    if (!stored)
        checkMAC(m_ui->wolMACLineEdit->text());
    showStoredText(m_ui->wolSecureOnPasswordLineEdit, secureOn);
    checkSecureOnPW(m_ui->wolSecureOnPasswordLineEdit->text());

    // Set after the text, so that a stored value is laid into the mask; a
    // stored text too long to edit stays kept whole, without one.
    if (!keepsLongStoredText(m_ui->wolMACLineEdit))
        m_ui->wolMACLineEdit->setInputMask(hexPairMask());

    if (stored) {
        m_shownHost = m_ui->wolHostIPLineEdit->text();
        m_shownMac = m_ui->wolMACLineEdit->text();
        m_shownSecureOn = m_ui->wolSecureOnPasswordLineEdit->text();
        m_filled = true;
        checkHostIP(m_ui->wolHostIPLineEdit->text());
        checkMAC(m_ui->wolMACLineEdit->text());
        checkSecureOnPW(m_ui->wolSecureOnPasswordLineEdit->text());
    }

    m_ui->wolHostIPLineEdit->setFocus(Qt::OtherFocusReason);
}

WOLEntryDialog::~WOLEntryDialog()
{
    letGoOfFieldText(m_ui->wolSecureOnPasswordLineEdit);
}

void WOLEntryDialog::acceptInput()
{
    if (!updateSaveButton())
        return;
    save();
    done(QDialog::Accepted);
}

void WOLEntryDialog::cancelInput()
{
    done(QDialog::Rejected);
}

bool WOLEntryDialog::isUnedited(const QString& shown, const QString& text) const
{
    return m_filled && text == shown;
}

void WOLEntryDialog::checkHostIP(const QString& p_text)
{
    // Stored without the blanks around it; blanks alone name no machine. A
    // stored host left as it came passes, whatever the check says of it.
    const QString problem = isUnedited(m_shownHost, p_text) ? QString() : hostProblem(p_text);
    m_hostValid = problem.isEmpty();
    m_refusals->show(m_ui->wolHostIPErrorLabel, problem);
    m_fieldReasons.tell(m_ui->wolHostIPLineEdit, problem);
    updateSaveButton();
}

void WOLEntryDialog::checkMAC(const QString& p_text)
{
    m_macValid = p_text.length() >= kFullMaskedLength || isUnedited(m_shownMac, p_text);
    const QString problem =
        m_macValid ? QString() : tr("Enter a full MAC address in the following hexadecimal format XX:XX:XX:XX:XX:XX");
    m_refusals->show(m_ui->wolMACErrorLabel, problem);
    m_fieldReasons.tell(m_ui->wolMACLineEdit, problem);
    updateSaveButton();
}

void WOLEntryDialog::checkSecureOnPW(const QString& p_text)
{
    QLineEdit* field = m_ui->wolSecureOnPasswordLineEdit;

    // Every position emptied again: back to an empty field without a mask.
    // Removing the mask reports the empty text, which runs this check again.
    if (p_text == kEmptyMaskedText) {
        field->setInputMask(QString());
        field->setText(QString());
        return;
    }

    // The first character typed turns the mask on; a kept long stored
    // secret is not laid into it (it would keep a fragment of it).
    if (!p_text.isEmpty() && field->inputMask().isEmpty() && !keepsLongStoredText(field)) {
        field->setInputMask(hexPairMask());
        field->setCursorPosition(1);
    }

    m_secureOnValid =
        p_text.isEmpty() || p_text.length() >= kFullMaskedLength || isUnedited(m_shownSecureOn, p_text);
    const QString problem =
        m_secureOnValid
            ? QString()
            : tr("Enter a full secureOn password in the following hexadecimal format XX:XX:XX:XX:XX:XX");
    m_refusals->show(m_ui->wolSecureOnPasswordErrorLabel, problem);
    m_fieldReasons.tell(field, problem);
    updateSaveButton();
}

bool WOLEntryDialog::updateSaveButton()
{
    const bool valid = m_secureOnValid && m_macValid && m_hostValid;
    m_ui->wolEntryButtonBox->button(QDialogButtonBox::Ok)->setEnabled(valid);
    m_ui->wolTestPushButton->setEnabled(valid);
    return valid;
}

void WOLEntryDialog::testWol()
{
    if (!updateSaveButton())
        return;
    const QString secureOn = m_ui->wolSecureOnPasswordLineEdit->text().trimmed().toUpper();
    const QString mac = m_ui->wolMACLineEdit->text().trimmed().toUpper();

    auto* context = veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance();
    if (context->testWoL(mac, secureOn)) {
        QMessageBox box(QMessageBox::Information, QString(),
                        QObject::tr("Wake On Lan packet sent, check if destination host has started."),
                        QMessageBox::Ok);
        box.exec();
        return;
    }
    // A call that ended the session has closed this dialog already; only a
    // refusal of a still connected server is reported here.
    if (context->isLoggedIn()) {
        QMessageBox box(QMessageBox::Warning, QString(),
                        tr("The server could not send the Wake On Lan packet."), QMessageBox::Ok);
        box.exec();
    }
}

void WOLEntryDialog::save()
{
    if (!m_entry)
        return;
    // A field left as it came goes back exactly as stored (no trimming, no
    // upper case, not the mask's form); what is typed is written trimmed,
    // hexadecimal digits in upper case.
    const QString host = m_ui->wolHostIPLineEdit->text();
    if (!isUnedited(m_shownHost, host))
        m_entry->setHostIP(host.trimmed());
    const QString mac = m_ui->wolMACLineEdit->text();
    if (!isUnedited(m_shownMac, mac))
        m_entry->setMACAddress(mac.trimmed().toUpper());
    const QString secureOn = m_ui->wolSecureOnPasswordLineEdit->text();
    if (!isUnedited(m_shownSecureOn, secureOn))
        m_entry->setSecureOnPW(secureOn.trimmed().toUpper());
}

void WOLEntryDialog::showSecureOnPW(bool p_show)
{
    // A kept long secret shows its start in clear, never its whole text.
    if (!showKeptSecretInClear(m_ui->wolSecureOnPasswordLineEdit, p_show))
        m_ui->wolSecureOnPasswordLineEdit->setEchoMode(p_show ? QLineEdit::Normal : QLineEdit::Password);
}

} // namespace veltrano::gui
