#pragma once

// The DNS records of the persistent ACME challenge: for every host name the
// TXT record that names the server's ACME account, to be created in the
// domain's zone, with Copy buttons; and the administrator's confirmation
// that the records exist.

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class AcmeDomainRow;
class ACMEPersistentDNS;
} // namespace Ui

namespace veltrano::gui::security {

// The record of one host name.
struct AcmeDnsRecord {
    bool wildcard = false; // the host name begins with "*."
    QString domain;
    QString name;  // "_validation-persist." + domain
    QString value; // "<CAA identity>; accounturi=<account URL>[; policy=wildcard]"

    static AcmeDnsRecord forHost(const QString& host, const QString& accountURL, const QString& caaIdentity);
};

class AcmeDomainRow : public QWidget
{
    Q_OBJECT

public:
    AcmeDomainRow(const QString& host, const QString& accountURL, const QString& caaIdentity,
                  QWidget* parent = nullptr);
    ~AcmeDomainRow() override;

    const AcmeDnsRecord& record() const { return m_record; }

public slots:
    void copyRecordName();
    void copyRecordValue();

private:
    std::unique_ptr<Ui::AcmeDomainRow> m_ui;
    AcmeDnsRecord m_record;
};

class AcmePersistentDNSDialog : public QDialog
{
    Q_OBJECT

public:
    // installed: the records are confirmed already; they are only shown.
    AcmePersistentDNSDialog(const QStringList& hosts, const QString& accountURL, const QString& caaIdentity,
                            bool installed, QWidget* parent = nullptr);
    ~AcmePersistentDNSDialog() override;

    bool isConfirmed() const { return m_confirmed; }

public slots:
    void confirmCheckbox(int state);

private:
    std::unique_ptr<Ui::ACMEPersistentDNS> m_ui;
    bool m_confirmed = false;
};

} // namespace veltrano::gui::security
