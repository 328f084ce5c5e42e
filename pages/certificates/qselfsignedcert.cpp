/*
 * Runs a dialog that takes one host name: each change of the text is checked, the result is shown,
 * and OK keeps the text only while no refusal stands.
 */
#include "qselfsignedcert.h"
#include "storedtext.h"

#include "RejectedInput.h"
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
    // The reason stands on the field too, for a screen reader.
    auto* fieldReasons = new RejectedInput(this);
    const auto check = [this, fieldReasons](const QString& text) {
        const QString problem = InputCheck::certificateHostProblem(text);
        m_refusal->show(problem);
        fieldReasons->tell(m_ui->m_hostName, problem);
    };
    connect(m_ui->m_hostName, &QLineEdit::textChanged, this, check);
    showStoredText(m_ui->m_hostName, m_hostNameText);
    // textChanged fires only on a change, so an empty proposal might otherwise go unchecked.
    check(m_hostNameText);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &QSelfSignedCert::save);
    setWindowFlags(kDialogFlags);
}

// Defined here because the unique_ptr members need their complete types to delete them.
QSelfSignedCert::~QSelfSignedCert() = default;

void QSelfSignedCert::save()
{
    // Leaves the dialog open and the last confirmed name unchanged.
    if (!m_refusal->isClear())
        return;
    // Stored before accept(), so whoever accept() notifies already reads the new name from
    // hostName().
    m_hostNameText = m_ui->m_hostName->text();
    accept();
}

} // namespace veltrano::gui
