#pragma once

// One host name of the persistent ACME challenge: the TXT record that names
// the server's ACME account, to be created in the domain's zone, with Copy
// buttons for its name and value.

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class AcmeDomainRow;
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

private slots:
    void copyRecordName();
    void copyRecordValue();

private:
    std::unique_ptr<Ui::AcmeDomainRow> m_ui;
    AcmeDnsRecord m_record;
};

} // namespace veltrano::gui::security
