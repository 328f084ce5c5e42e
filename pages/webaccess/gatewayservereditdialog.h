#pragma once

// The editor of one RD Gateway server of the web feed: name, address with
// port, local-address bypass, logon method, credential reuse and whether the
// RD Web Client ignores the gateway. It writes into the object it is given
// only when Save passes the checks; it neither calls the server nor touches
// the application context's lists. The gateway-servers tab opens it for Add
// and Edit, the resource and workstation-agent editors to add a gateway on
// the spot.

#include "RejectedInput.h"
#include "editorsupport.h"

#include <QDialog>

#include <memory>

namespace Ui {
class GatewayServerDialog;
}

namespace veltrano::data::rdwebaccess {
class QGatewayServerData;
}

namespace veltrano::gui::rdwebaccess {

class GatewayServerEditDialog : public QDialog
{
    Q_OBJECT

public:
    // The port left out of stored addresses, and shown for a bare host.
    static constexpr int kDefaultPort = 443;

    explicit GatewayServerEditDialog(veltrano::data::rdwebaccess::QGatewayServerData* server,
                                     QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~GatewayServerEditDialog() override;

private slots:
    // Checks the input; when it passes, writes the fields and accepts.
    void save();

private:
    bool checkInput();

    std::unique_ptr<Ui::GatewayServerDialog> m_ui;
    veltrano::data::rdwebaccess::QGatewayServerData* m_server;
    ServerAddressField m_address{kDefaultPort};
    // The RD Web Client group was shown enabled and loaded from the entry.
    bool m_webClientLoaded = false;
    // The entry has no id yet; and how its two boxes opened.
    bool m_isNew = false;
    QString m_loadedTitle;
    bool m_bypassLoaded = false;
    bool m_promptLoaded = false;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::rdwebaccess
