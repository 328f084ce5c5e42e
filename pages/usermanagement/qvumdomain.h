#pragma once

// "Re/Create the logon domain": the NetBIOS and DNS names of the user
// database's domain and the request to start the database afresh. Writes
// into the domain it is given, on OK only; the caller hands in a scratch
// copy and adopts it when the dialog is accepted and the copy differs.

#include "RejectedInput.h"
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

private slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& text);

private:
    // Why OK is off: the first name that fails, NetBIOS before DNS; with
    // `field`, that name's field.
    QString problem(QWidget** field = nullptr) const;

    std::unique_ptr<Ui::qvumDomainGui> m_ui;
    veltrano::user::management::QQVDomain* m_domain;
    QRegExp m_netBiosPattern;
    QRegExp m_dnsPattern;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::qvusermanagement
