#pragma once

// The DNS records of the persistent ACME challenge: one AcmeDomainRow for
// every host name, and the administrator's confirmation that the records
// exist.

#include "acmedomainrow.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class ACMEPersistentDNS;
} // namespace Ui

namespace veltrano::gui::security {

class AcmePersistentDNSDialog : public QDialog
{
    Q_OBJECT

public:
    // installed: the records are confirmed already; they are only shown.
    AcmePersistentDNSDialog(const QStringList& hosts, const QString& accountURL, const QString& caaIdentity,
                            bool installed, QWidget* parent = nullptr);
    ~AcmePersistentDNSDialog() override;

    bool isConfirmed() const { return m_confirmed; }

private slots:
    void confirmCheckbox(int state);

private:
    std::unique_ptr<Ui::ACMEPersistentDNS> m_ui;
    bool m_confirmed = false;
};

} // namespace veltrano::gui::security
