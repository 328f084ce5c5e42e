#pragma once

// Generates a single-sign-on custom-integration token for one user from the
// user's account name and password, shows it and copies it. Nothing is
// stored: closing the dialog forgets the token.

#include <QDialog>

#include <memory>

namespace Ui {
class SSOUserToken;
}

namespace veltrano::gui::webclient {

class SSOTokenDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SSOTokenDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SSOTokenDialog() override;

    Ui::SSOUserToken* form() const { return m_ui.get(); }

private slots:
    void acceptInput();
    void generate();

    void copyToClipboard();
    void usernameChanged(const QString& text);
    void tokenChanged();

private:
    std::unique_ptr<Ui::SSOUserToken> m_ui;
};

} // namespace veltrano::gui::webclient
