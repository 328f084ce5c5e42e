#pragma once

// Two small dialogs of the ACME tab: the information shown before automatic
// certificates are switched on (Activate or Cancel), and the log of the
// server's latest certificate request, newest entry first, which follows the
// log while the tab polls the server.

#include <QDialog>

#include <memory>

class QSortFilterProxyModel;

namespace Ui {
class infoDialog;
class AcmeLog;
} // namespace Ui

namespace veltrano::data::security {
class QACMELogModel;
}

namespace veltrano::gui::security {

class AcmeInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AcmeInfoDialog(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~AcmeInfoDialog() override;

public slots:
    void acceptInput();
    void cancelInput();

private:
    std::unique_ptr<Ui::infoDialog> m_ui;
};

class AcmeLogDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AcmeLogDialog(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~AcmeLogDialog() override;

public slots:
    void acceptInput();
    void updateDetails();
    // Shows the log the application context holds now.
    void refresh();

private:
    std::unique_ptr<Ui::AcmeLog> m_ui;
    veltrano::data::security::QACMELogModel* m_model;
    QSortFilterProxyModel* m_proxyModel;
};

} // namespace veltrano::gui::security
