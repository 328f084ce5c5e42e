#pragma once

#include "RejectedInput.h"
#include <QDialog>

#include <memory>

namespace Ui {
class AdminMessageDialog;
}

namespace veltrano {
namespace gui {

class RefusalLine;

namespace rdgateway {

// Asks for the text of an admin message to the user of a connection; an
// empty text and texts longer than 65535 UTF-16 code units
// cannot be confirmed.
class AdminMessage : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaximumLength = 65535;

    explicit AdminMessage(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AdminMessage() override;

    QString message() const;
    // Names who gets the message ("To: DOMAIN\\user") above the text.
    void setRecipient(const QString& recipient);
    Ui::AdminMessageDialog* form() const { return m_ui.get(); }

private slots:
    void textChanged();

private:
    std::unique_ptr<Ui::AdminMessageDialog> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace rdgateway
} // namespace gui
} // namespace veltrano
