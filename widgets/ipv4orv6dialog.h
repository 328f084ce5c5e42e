#pragma once

// Asks for one IP address and hands it back as IPv6 text (IPv4 in the mapped
// form "::ffff:a.b.c.d"). Shows the address as it will be taken while the
// user types and paints an unusable entry red, saying why.

#include "RejectedInput.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Ipv4Orv6Diag;
}

namespace veltrano::gui {
class RefusalLine;
}

class Ipv4Orv6 : public QDialog
{
    Q_OBJECT
public:
    explicit Ipv4Orv6(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Ipv4Orv6() override;

    QString address() const;
    Ui::Ipv4Orv6Diag* form() const { return m_ui.get(); }

private slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& p_text);

private:
    // Why the entry is refused (empty: it is not), above the buttons and on
    // the field.
    void showProblem(const QString& problem);

    QString m_detected;
    std::unique_ptr<Ui::Ipv4Orv6Diag> m_ui;
    // Why OK is off, above the buttons.
    std::unique_ptr<veltrano::gui::RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    veltrano::gui::RejectedInput m_fieldReasons;
};
