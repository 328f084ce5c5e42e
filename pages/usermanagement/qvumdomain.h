#pragma once

// "Re/Create the logon domain": the NetBIOS and DNS names of the user
// database's domain and the request to start the database afresh. Writes
// into the domain it is given, on OK only; the caller hands in a scratch
// copy and adopts it when the dialog is accepted and the copy differs.

#include "usermanagement/QUserDatabase.h"

#include <QDialog>
#include <QRegExp>

#include <memory>

namespace Ui {
class qvumDomainGui;
}

namespace veltrano::gui {
class RefusalLine;
}

namespace veltrano::gui::qvusermanagement {

class qvumDomain : public QDialog
{
    Q_OBJECT

public:
    qvumDomain(veltrano::user::management::QQVDomain* domain, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());
    ~qvumDomain() override;

    Ui::qvumDomainGui* form() const { return m_ui.get(); }

public slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& text);

private:
    // Why OK is off: the first name that fails, NetBIOS before DNS.
    QString problem() const;

    std::unique_ptr<Ui::qvumDomainGui> m_ui;
    veltrano::user::management::QQVDomain* m_domain;
    QRegExp m_netBiosPattern;
    QRegExp m_dnsPattern;
    std::unique_ptr<RefusalLine> m_refusal;
};

} // namespace veltrano::gui::qvusermanagement
