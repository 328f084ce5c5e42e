#pragma once

// Asks for one IP network and hands it back in its normalised form
// "address/prefix" (IPv4 or IPv6). Shows the address as it will be taken
// while the user types and paints an unusable entry red, saying why. A
// stored entry (setAddress) that is not edited goes back exactly as stored.

#include "RejectedInput.h"

#include <QDialog>
#include <QHostAddress>
#include <QPair>

#include <memory>

namespace Ui {
class IpAddressDiag;
}

namespace veltrano::gui {
class RefusalLine;
}

class IpAddress : public QDialog
{
    Q_OBJECT
public:
    explicit IpAddress(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~IpAddress() override;

    // The normalised entry; the stored one while the field still holds it.
    QString address() const;
    void setAddress(const QString& address);
    Ui::IpAddressDiag* form() const { return m_ui.get(); }

    // The parsed entry, or a null address with prefix -1 when it is unusable
    // (unparsable or a prefix of 0, which would match every address).
    static QPair<QHostAddress, int> usableSubnet(const QString& text);

private slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& p_text);

private:
    bool isUnedited() const;
    // Why the entry is refused (empty: it is not), above the buttons and on
    // the field.
    void showProblem(const QString& problem);

    QString m_detected;
    QString m_stored;
    bool m_hasStored = false;
    std::unique_ptr<Ui::IpAddressDiag> m_ui;
    // Why OK is off, above the buttons.
    std::unique_ptr<veltrano::gui::RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    veltrano::gui::RejectedInput m_fieldReasons;
};
