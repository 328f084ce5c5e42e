#pragma once

// Asks for an e-mail address as one entry of a string list (see EntryDialogBase).

#include "entrydialogs.h"

#include <memory>

namespace Ui {
class email;
}

class EmailDialog : public EntryDialogBase
{
    Q_OBJECT
public:
    explicit EmailDialog(QString* result, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~EmailDialog() override;

private:
    std::unique_ptr<Ui::email> m_ui;
};
