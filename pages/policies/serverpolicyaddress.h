#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ServerPolicyAddress;
}

// One server address: an IPv4 or IPv6 address or network, a NetBIOS or a DNS
// name. OK needs a text that is not blank.
class ServerPolicyAddress : public QDialog
{
    Q_OBJECT

public:
    explicit ServerPolicyAddress(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~ServerPolicyAddress() override;

    void setAddress(const QString& p_address);
    // The typed text, trimmed.
    QString address() const;
    Ui::ServerPolicyAddress* form() const { return m_ui.get(); }

public slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& p_text);

private:
    std::unique_ptr<Ui::ServerPolicyAddress> m_ui;
};
