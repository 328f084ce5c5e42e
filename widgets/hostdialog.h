#pragma once

// Asks for a DNS host name as one entry of a string list (see EntryDialogBase).

#include "entrydialogs.h"

#include <memory>

namespace Ui {
class hostName;
}

class HostDialog : public EntryDialogBase
{
    Q_OBJECT
public:
    explicit HostDialog(QString* result, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HostDialog() override;

private:
    std::unique_ptr<Ui::hostName> m_ui;
};
