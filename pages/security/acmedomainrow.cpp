/*
 * Turns one host name into the TXT record it needs and shows that record with two Copy buttons.
 * The constructor builds the record once through forHost() and fills the fields from it,
 * shortening or splitting texts for display only. The copy slots read the kept record, not the
 * fields, so the clipboard gets the full name and value.
 */
#include "acmedomainrow.h"
#include "QDataDisplay.h"
#include "storedplaintext.h"
#include "storedtext.h"

#include "ui_acmedomainrow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocument>
#include <QTimer>

namespace veltrano::gui::security {

namespace {

// "Copied!" on the button for two seconds.
void flashCopied(QPushButton* button)
{
    button->setText(AcmeDomainRow::tr("Copied!"));
    // The button is the timer's context object, so a row deleted within the two seconds drops the
    // reset instead of reaching a dead button.
    QTimer::singleShot(2000, button, [button]() { button->setText(AcmeDomainRow::tr("Copy")); });
}

} // namespace

// For "*.example.com" the domain is "example.com", the name "_validation-persist.example.com", and
// the value ends in "; policy=wildcard". A plain "example.com" gives the same name without that
// ending.
AcmeDnsRecord AcmeDnsRecord::forHost(const QString& host, const QString& accountURL, const QString& caaIdentity)
{
    AcmeDnsRecord record;
    record.wildcard = host.startsWith(QLatin1String("*."));
    record.domain = record.wildcard ? host.mid(2) : host;
    record.name = QStringLiteral("_validation-persist.") + record.domain;
    // One arg() call fills both places, so a "%2" inside the first text is not itself replaced.
    record.value = QStringLiteral("%1; accounturi=%2").arg(caaIdentity, accountURL);
    if (record.wildcard)
        record.value += QStringLiteral("; policy=wildcard");
    return record;
}

AcmeDomainRow::AcmeDomainRow(const QString& host, const QString& accountURL, const QString& caaIdentity,
                             QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AcmeDomainRow>())
    , m_record(AcmeDnsRecord::forHost(host, accountURL, caaIdentity))
{
    m_ui->setupUi(this);
    m_ui->domainLabel->setTextFormat(Qt::PlainText);
    // A host of megabytes is named by its start; the copies take it whole.
    m_ui->domainLabel->setText(veltrano::data::shownInCell(m_record.domain));
    showStoredText(m_ui->txtNameValueLineEdit, m_record.name);

    // One part of the value per line; a value of megabytes by its start
    // (bounded before it is split: no copy of the whole value).
    QTextEdit* value = m_ui->txtValueValueLineEdit;
    QString shown = shownPlainText(m_record.value);
    shown.replace(QStringLiteral("; "), QStringLiteral(";\n"));
    value->setPlainText(shown);
    // Measured only once the text is in; the frame counts twice, for top and bottom.
    value->document()->adjustSize();
    value->setFixedHeight(int(value->document()->size().height()) + 2 * value->frameWidth());
    // Selected text keeps its active colours when the window loses focus.
    QPalette palette = value->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    value->setPalette(palette);

    connect(m_ui->txtNamePushButton, &QPushButton::clicked, this, &AcmeDomainRow::copyRecordName);
    connect(m_ui->txtValuePushButton, &QPushButton::clicked, this, &AcmeDomainRow::copyRecordValue);
}

AcmeDomainRow::~AcmeDomainRow() = default;

void AcmeDomainRow::copyRecordName()
{
    QGuiApplication::clipboard()->setText(m_record.name);
    flashCopied(m_ui->txtNamePushButton);
}

void AcmeDomainRow::copyRecordValue()
{
    QGuiApplication::clipboard()->setText(m_record.value);
    flashCopied(m_ui->txtValuePushButton);
}

} // namespace veltrano::gui::security
