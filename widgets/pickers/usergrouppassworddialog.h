#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class UGPDialog;
}

namespace veltrano::gui {

// Asks for a user name and password valid in one directory domain, for a
// search the directory refused without credentials. Neither checks nor keeps
// what was typed: the caller reads both after Accepted, and the fields are
// wiped when the dialog goes.
class UserGroupPasswordDialog : public QDialog {
    Q_OBJECT

public:
    explicit UserGroupPasswordDialog(QString domain, QWidget* parent = nullptr,
                                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~UserGroupPasswordDialog() override;

    QString username() const;
    QString password() const;

    Ui::UGPDialog* form() const { return m_ui.get(); }

private slots:
    void ok();
    void cancel();
    void textChangedEvent(const QString& text);

private:
    std::unique_ptr<Ui::UGPDialog> m_ui;
    QString m_domain;
};

} // namespace veltrano::gui
