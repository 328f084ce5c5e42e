/*
 * Keeps a message dialog's refusal in step with its text. textChanged() works out one reason why
 * the text cannot be sent and hands it to both the refusal line and the field itself. It runs
 * after each edit and once during construction.
 */
#include "adminmessage.h"

#include "refusalline.h"
#include "ui_adminmessage.h"
#include "dialogflags.h"
#include "servertext.h"

#include <QPushButton>

namespace veltrano {
namespace gui {
namespace rdgateway {

AdminMessage::AdminMessage(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::AdminMessageDialog>())
{
    m_ui->setupUi(this);
    m_refusal = std::make_unique<RefusalLine>(this, m_ui->m_buttonBox->button(QDialogButtonBox::Ok));
    connect(m_ui->m_adminMessage, &QTextEdit::textChanged, this, &AdminMessage::textChanged);
    setWindowFlags(kDialogFlags);
    m_ui->m_recipientLabel->hide();
    // No edit has come yet, so the first check is made by hand; the empty field gives its reason
    // from the start.
    textChanged();
}

AdminMessage::~AdminMessage() = default;

QString AdminMessage::message() const
{
    return m_ui->m_adminMessage->toPlainText();
}

void AdminMessage::setRecipient(const QString& recipient)
{
    setServerText(m_ui->m_recipientLabel, tr("To: %1"), recipient);
    m_ui->m_recipientLabel->setVisible(!recipient.isEmpty());
}

void AdminMessage::textChanged()
{
    // Blanks alone count as text. 65535 code units still give an empty reason, 65536 give the size
    // one.
    const QString text = m_ui->m_adminMessage->toPlainText();
    // OK sends: with nothing to send it stays off and says so.
    const QString reason = text.isEmpty() ? tr("Type the message to send.")
        : text.length() <= kMaximumLength ? QString()
                                          : QStringLiteral("Text exceeds maximum size of 65535!");
    m_refusal->show(reason);
    m_fieldReasons.tell(m_ui->m_adminMessage, reason);
}

} // namespace rdgateway
} // namespace gui
} // namespace veltrano
