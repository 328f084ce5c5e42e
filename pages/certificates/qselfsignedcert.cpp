#include "qselfsignedcert.h"
#include "storedtext.h"

#include "inputchecks.h"
#include "refusalline.h"
#include "ui_qselfsignedcert.h"
#include "dialogflags.h"

#include <QPushButton>

namespace veltrano::gui {

QSelfSignedCert::QSelfSignedCert(const QString& hostName, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::CreateSelfSignedCert>())
    , m_hostNameText(hostName)
{
    m_ui->setupUi(this);
    m_refusal = std::make_unique<RefusalLine>(this, m_ui->buttonBox->button(QDialogButtonBox::Ok));
    connect(m_ui->m_hostName, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_refusal->show(InputCheck::certificateHostProblem(text)); });
    showStoredText(m_ui->m_hostName, m_hostNameText);
    m_refusal->show(InputCheck::certificateHostProblem(m_hostNameText));
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &QSelfSignedCert::save);
    setWindowFlags(kDialogFlags);
}

QSelfSignedCert::~QSelfSignedCert() = default;

void QSelfSignedCert::save()
{
    if (!m_refusal->isClear())
        return;
    m_hostNameText = m_ui->m_hostName->text();
    accept();
}

} // namespace veltrano::gui
