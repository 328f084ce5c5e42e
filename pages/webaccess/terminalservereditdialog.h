#pragma once

// The editor of one remote desktop server of the web feed: its name, its
// address with port, and an optional alternate address. It writes into the
// object it is given only when Save passes the checks; it neither calls the
// server nor touches the application context. The servers tab opens it for
// Add and Edit, the resource editor to add a server on the spot.

#include "RejectedInput.h"
#include "editorsupport.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TerminalServerDialog;
}

namespace veltrano::data::rdwebaccess {
class QTerminalServerData;
}

namespace veltrano::gui::rdwebaccess {

class TerminalServerEditDialog : public QDialog
{
    Q_OBJECT

public:
    // The port left out of stored addresses, and shown for a bare host.
    static constexpr int kDefaultPort = 3389;

    explicit TerminalServerEditDialog(veltrano::data::rdwebaccess::QTerminalServerData* server,
                                      QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TerminalServerEditDialog() override;

private slots:
    // Checks the input; when it passes, writes name and addresses and accepts.
    void save();

    // Shows the alternate address (state Checked, pre-filled from the primary
    // address while it followed it) or hides it.
    void advancedSettingsValueChanged(int state);

private:
    bool checkInput();

    std::unique_ptr<Ui::TerminalServerDialog> m_ui;
    veltrano::data::rdwebaccess::QTerminalServerData* m_server;
    // The entry came from the server (it is not one Add is making).
    bool m_stored = false;
    // True while no separate alternate address is configured.
    bool m_alternateFollowsPrimary = true;
    ServerAddressField m_address{kDefaultPort};
    ServerAddressField m_alternateAddress{kDefaultPort};
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::rdwebaccess
