/*
 * Lets the user enter one address or network, or change which services an existing entry applies
 * to. Each change of the text runs textChanged(), which keeps the normalised form in m_detected,
 * shows it, and gives a reason when there is none; acceptInput() then stores m_detected in the
 * entry. The caller owns the entry, which must outlive the dialog. When the address is fixed,
 * m_keepAddress turns off both the check and the storing of the address.
 */
#include "iporrangedialog.h"
#include "storedtext.h"
#include "inputchecks.h"
#include "refusalline.h"
#include "statuscolours.h"

#include "security/QIPorRangeEntry.h"
#include "ui_iporrangedialog.h"
#include "dialogflags.h"

#include <QCheckBox>
#include <QHostAddress>
#include <QPushButton>

namespace veltrano::gui::security {

using veltrano::data::security::QIPorRangeEntry;

IpOrRange::IpOrRange(QIPorRangeEntry* entry, bool showOptions, bool editMode, QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_entry(entry)
    , m_ui(std::make_unique<Ui::IpOrRangeDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &IpOrRange::acceptInput);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &IpOrRange::cancelInput);
    connect(m_ui->ipaddress, &QLineEdit::textChanged, this, &IpOrRange::textChanged);
    m_refusal = std::make_unique<RefusalLine>(m_ui->errorLabel, m_ui->buttonBox->button(QDialogButtonBox::Ok));

    // The check runs on the entry's own text too: a new entry starts with OK
    // disabled.
    showStoredText(m_ui->ipaddress, m_entry->ipOrRange());
    // Called directly because a line edit emits no textChanged when the text stays the same, as
    // with the empty text of a new entry.
    textChanged(m_ui->ipaddress->text());

    if (showOptions) {
        // Remembers the option bits that have no check box here, so that acceptInput() can put
        // them back with the chosen ones.
        m_otherOptions =
            m_entry->optionsMask() & ~(int(QIPorRangeEntry::GeoIP) | int(QIPorRangeEntry::BruteForceProtection));
        // Both boxes are set before they are connected, so showing the stored options does not run
        // the slots that change the entry.
        m_ui->appliesToGeoIPCheckBox->setChecked(m_entry->appliesToGeoIP());
        m_ui->appliesToBFPCheckBox->setChecked(m_entry->appliesToBFP());
        connect(m_ui->appliesToGeoIPCheckBox, &QCheckBox::stateChanged, this, &IpOrRange::geoIPChanged);
        connect(m_ui->appliesToBFPCheckBox, &QCheckBox::stateChanged, this, &IpOrRange::bfpChanged);
    } else {
        m_ui->appliesToServiceGroupBox->hide();
    }

    if (editMode) {
        // The address cannot be changed here: it stays as stored, also in a
        // form the check would refuse or write differently.
        m_keepAddress = true;
        // The check above has already run on the stored text, so its colour and reason are cleared
        // again below.
        m_ui->ipaddress->setEnabled(false);
        m_ui->ipaddress->setStyleSheet(QString());
        m_ui->detectedLabel->hide();
        m_ui->detectedLineEdit->hide();
        m_refusal->show(QString());
        m_fieldReasons.tell(m_ui->ipaddress, QString());
    }
}

IpOrRange::~IpOrRange() = default;

QString IpOrRange::normalised(const QString& text)
{
    // A prefix of 0 would match every address: it is no usable entry.
    const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(text);
    // Text that cannot be parsed has the length -1, so this one test catches it as well.
    if (subnet.second <= 0)
        return QString();
    return subnet.first.toString() + QLatin1Char('/') + QString::number(subnet.second);
}

QString IpOrRange::problem(const QString& text)
{
    return InputCheck::ipProblem(text, true);
}

void IpOrRange::textChanged(const QString& text)
{
    if (m_keepAddress)
        return;
    m_detected = normalised(text);
    m_ui->ipaddress->setStyleSheet(m_detected.isEmpty() ? veltrano::gui::errorStyleSheet("QLineEdit") : QString());
    m_ui->detectedLineEdit->setText(m_detected);
    // OK is refused with the reason under the field.
    const QString reason = m_detected.isEmpty() ? problem(text) : QString();
    m_refusal->show(reason);
    m_fieldReasons.tell(m_ui->ipaddress, reason);
}

void IpOrRange::acceptInput()
{
    if (!m_keepAddress) {
        // Tested here too, so that an empty address is not stored whatever the state of the OK
        // button.
        if (m_detected.isEmpty())
            return;
        m_entry->setIpOrRange(m_detected);
    }
    int mask = m_otherOptions;
    // isHidden() tells whether the constructor hid the group, independently of whether the dialog
    // itself is on screen. With the group hidden, the boxes were not filled from the entry and
    // must not count.
    if (!m_ui->appliesToServiceGroupBox->isHidden()) {
        if (m_ui->appliesToGeoIPCheckBox->isChecked())
            mask |= QIPorRangeEntry::GeoIP;
        if (m_ui->appliesToBFPCheckBox->isChecked())
            mask |= QIPorRangeEntry::BruteForceProtection;
    }
    m_entry->setOptionsMask(mask);
    done(QDialog::Accepted);
}

void IpOrRange::cancelInput()
{
    done(QDialog::Rejected);
}

// At least one of the two services stays chosen: clearing the last one checks
// the other.
void IpOrRange::geoIPChanged(int state)
{
    if (state == Qt::Checked) {
        m_entry->setOptionsMask(m_entry->optionsMask() | QIPorRangeEntry::GeoIP);
        return;
    }
    // The bit is cleared first, then the other one is tested. If both are now off, checking the
    // other box runs bfpChanged(), which sets its bit and returns at once, so the two slots do not
    // call each other endlessly.
    m_entry->setOptionsMask(m_entry->optionsMask() & ~QIPorRangeEntry::GeoIP);
    if (!(m_entry->optionsMask() & QIPorRangeEntry::BruteForceProtection))
        m_ui->appliesToBFPCheckBox->setChecked(true);
}

void IpOrRange::bfpChanged(int state)
{
    if (state == Qt::Checked) {
        m_entry->setOptionsMask(m_entry->optionsMask() | QIPorRangeEntry::BruteForceProtection);
        return;
    }
    // The mirror of geoIPChanged(): with only brute-force protection chosen, clearing it checks
    // GeoIP.
    m_entry->setOptionsMask(m_entry->optionsMask() & ~QIPorRangeEntry::BruteForceProtection);
    if (!(m_entry->optionsMask() & QIPorRangeEntry::GeoIP))
        m_ui->appliesToGeoIPCheckBox->setChecked(true);
}

} // namespace veltrano::gui::security
