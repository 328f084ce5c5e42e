#pragma once

// Asks for a web origin as one entry of a string list (see EntryDialogBase).

#include "entrydialogs.h"

#include <memory>

namespace Ui {
class corsOrigin;
}

class CorsDialog : public EntryDialogBase
{
    Q_OBJECT
public:
    explicit CorsDialog(QString* result, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CorsDialog() override;

private:
    std::unique_ptr<Ui::corsOrigin> m_ui;
};
