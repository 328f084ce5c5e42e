#include "qselfsignedcert.h"

#include "ui_qselfsignedcert.h"

#include <QPushButton>

namespace veltrano::gui {

QSelfSignedCert::QSelfSignedCert(const QString& hostName, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::CreateSelfSignedCert>())
    , m_hostNameText(hostName)
{
    m_ui->setupUi(this);
    m_ui->m_hostName->setText(m_hostNameText);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &QSelfSignedCert::save);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

QSelfSignedCert::~QSelfSignedCert() = default;

void QSelfSignedCert::save()
{
    m_hostNameText = m_ui->m_hostName->text();
    accept();
}

} // namespace veltrano::gui
