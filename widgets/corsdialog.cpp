/*
 * Supplies only a form, a pattern and an error text; the base class checks the input and hands
 * over the result.
 */
#include "corsdialog.h"

#include "ui_corsdialog.h"

CorsDialog::CorsDialog(QString* result, QWidget* parent, Qt::WindowFlags flags)
    : EntryDialogBase(result, parent, flags)
    , m_ui(std::make_unique<Ui::corsOrigin>())
{
    m_ui->setupUi(this);
    // Comes after setupUi(), which creates these widgets.
    setUp(m_ui->hostNameLineEdit, m_ui->hostNameErrorLabel, m_ui->hostNameButtonBox,
          QStringLiteral("^(https?:\\/\\/).*$"), tr("Please enter a valid origin"));
}

CorsDialog::~CorsDialog() = default;
