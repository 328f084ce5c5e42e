#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class previewDialog;
}

namespace veltrano {
namespace gui {
namespace rdgateway {

// Shows a text read-only, as plain text, under a given title.
class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PreviewDialog(const QString& text, const QString& title, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~PreviewDialog() override;

    Ui::previewDialog* form() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::previewDialog> m_ui;
};

} // namespace rdgateway
} // namespace gui
} // namespace veltrano
