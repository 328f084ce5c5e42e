#include "adminmessage.h"

#include "ui_adminmessage.h"

#include <QPushButton>

namespace veltrano {
namespace gui {
namespace rdgateway {

AdminMessage::AdminMessage(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::AdminMessageDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->m_adminMessage, &QTextEdit::textChanged, this, &AdminMessage::textChanged);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

AdminMessage::~AdminMessage() = default;

QString AdminMessage::message() const
{
    return m_ui->m_adminMessage->toPlainText();
}

void AdminMessage::textChanged()
{
    QPushButton* ok = m_ui->m_buttonBox->button(QDialogButtonBox::Ok);
    if (m_ui->m_adminMessage->toPlainText().length() <= kMaximumLength) {
        ok->setEnabled(true);
        ok->setToolTip(QString());
    } else {
        ok->setEnabled(false);
        ok->setToolTip(QStringLiteral("Text exceeds maximum size of 65535!"));
    }
}

} // namespace rdgateway
} // namespace gui
} // namespace veltrano
