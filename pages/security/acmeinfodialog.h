#pragma once

// The information of the ACME tab shown before automatic certificates are
// switched on (Activate or Cancel).

#include <QDialog>

#include <memory>

namespace Ui {
class infoDialog;
} // namespace Ui

namespace veltrano::gui::security {

class AcmeInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AcmeInfoDialog(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~AcmeInfoDialog() override;

private slots:
    void acceptInput();
    void cancelInput();

private:
    std::unique_ptr<Ui::infoDialog> m_ui;
};

} // namespace veltrano::gui::security
