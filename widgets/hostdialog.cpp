#include "hostdialog.h"

#include "inputchecks.h"
#include "ui_hostdialog.h"

HostDialog::HostDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(std::make_unique<Ui::hostName>())
{
    m_ui->setupUi(this);
    setUp(m_ui->hostNameLineEdit, m_ui->hostNameErrorLabel, m_ui->hostNameButtonBox, [](const QString& text) {
        const QString problem = veltrano::gui::InputCheck::certificateHostProblem(text);
        if (!problem.isEmpty())
            return problem;
        return text.contains(QLatin1Char('.')) ? QString() : HostDialog::tr("Please enter a valid domain name");
    });
}

HostDialog::~HostDialog() = default;
