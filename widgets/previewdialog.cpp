#include "previewdialog.h"

#include "ui_previewdialog.h"
#include "dialogflags.h"

namespace veltrano {
namespace gui {
namespace rdgateway {

PreviewDialog::PreviewDialog(const QString& text, const QString& title, QWidget* parent,
                             Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::previewDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    m_ui->m_previewText->setPlainText(text);
    // A screen reader names the text by what it previews.
    m_ui->m_previewText->setAccessibleName(title);
    setWindowTitle(title);
}

PreviewDialog::~PreviewDialog() = default;

} // namespace rdgateway
} // namespace gui
} // namespace veltrano
