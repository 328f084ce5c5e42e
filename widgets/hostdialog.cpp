#include "hostdialog.h"

#include "inputchecks.h"
#include "ui_hostdialog.h"

HostDialog::HostDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(std::make_unique<Ui::hostName>())
{
    m_ui->setupUi(this);
    setUp(m_ui->hostNameLineEdit, m_ui->hostNameErrorLabel, m_ui->hostNameButtonBox, [](const QString& text) {
        // The list takes the name without the blanks around it.
        const QString name = text.trimmed();
        const QString problem = veltrano::gui::InputCheck::certificateHostProblem(name);
        if (!problem.isEmpty())
            return problem;
        // A dot between two parts; a fully qualified name's last dot is none.
        const QString parts = name.endsWith(QLatin1Char('.')) ? name.chopped(1) : name;
        return parts.contains(QLatin1Char('.')) ? QString() : HostDialog::tr("Please enter a valid domain name");
    });
}

HostDialog::~HostDialog() = default;
