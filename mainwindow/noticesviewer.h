#pragma once

// A small browser for the compiled-in licensing information: the credits of
// the open-source components and their licence texts, with back and forward
// through the links followed inside the document.

#include <QDialog>

#include <memory>

namespace Ui {
class LicenseView;
}

namespace veltrano::gui {

class LicenseViewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LicenseViewDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LicenseViewDialog() override;

    LicenseViewDialog(const LicenseViewDialog&) = delete;
    LicenseViewDialog& operator=(const LicenseViewDialog&) = delete;


private:
    std::unique_ptr<Ui::LicenseView> m_ui;
};

} // namespace veltrano::gui
