#pragma once

#include "RejectedInput.h"

#include <QDialog>

#include <memory>

namespace Ui {
class ServerPolicyAddress;
}

namespace veltrano::gui {
class RefusalLine;
}

// One server address: an IPv4 or IPv6 address or network, a NetBIOS or a DNS
// name. OK waits, saying why, until the text (blanks around it aside) is one.
class ServerPolicyAddress : public QDialog
{
    Q_OBJECT

public:
    explicit ServerPolicyAddress(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~ServerPolicyAddress() override;

    // A stored entry: left as it came, it passes and goes back as stored.
    void setAddress(const QString& p_address);
    // The typed text, trimmed; the stored entry while the field holds it.
    QString address() const;
    Ui::ServerPolicyAddress* form() const { return m_ui.get(); }
    // Why the text is no server address; empty when it is one.
    static QString problem(const QString& p_text);

private slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& p_text);

private:
    bool isUnedited() const;

    std::unique_ptr<Ui::ServerPolicyAddress> m_ui;
    std::unique_ptr<veltrano::gui::RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    veltrano::gui::RejectedInput m_fieldReasons;
    QString m_stored;
    bool m_hasStored = false;
};
