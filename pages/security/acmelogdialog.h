#pragma once

// The log of the server's latest certificate request, newest entry first,
// which follows the log while the ACME tab polls the server.

#include <QDialog>

#include <memory>

class QSortFilterProxyModel;

namespace Ui {
class AcmeLog;
} // namespace Ui

namespace veltrano::data::security {
class QACMELogModel;
}

namespace veltrano::gui::security {

class AcmeLogDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AcmeLogDialog(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~AcmeLogDialog() override;

public slots:
    // Shows the log the application context holds now.
    void refresh();

private slots:
    void acceptInput();
    void updateDetails();

private:
    std::unique_ptr<Ui::AcmeLog> m_ui;
    veltrano::data::security::QACMELogModel* m_model;
    QSortFilterProxyModel* m_proxyModel;
};

} // namespace veltrano::gui::security
