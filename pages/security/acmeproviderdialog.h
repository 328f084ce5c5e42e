#pragma once

// The choice of the ACME provider and its settings: the directory and the
// renewal lead time for a provider of the administrator's own (id 10000), the
// key identifier and HMAC key of an external account binding where the
// provider asks for one, and ECC certificates. It edits copies that the
// caller owns; the caller keeps them only after Accepted.

#include "RejectedInput.h"
#include "security/QACMEProvider.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class AcmeProviderSelect;
}

namespace veltrano::gui {
class RefusalLine;
}

namespace veltrano::gui::security {

class ACMEProviderDialog : public QDialog
{
    Q_OBJECT

public:
    // The provider whose directory the administrator enters.
    static constexpr int CustomProviderId = 10000;

    ACMEProviderDialog(QList<veltrano::data::security::QACMEProviderPtr>* providers, int* selectedProviderId,
                       QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~ACMEProviderDialog() override;

    // The documentation link as the label shows it: a link only for https.
    static QString documentationText(const QString& description, const QString& link);
    // The renewal lead time the field holds: a whole number of days, 1 or
    // more; nothing for any other text.
    static std::optional<int> renewalDays(const QString& text);

private slots:
    void acceptInput();
    void cancelInput();
    void currentIndexChanged(int index);
    veltrano::data::security::QACMEProviderPtr getCurrentProvider();
    // True when OK may store the fields; otherwise the dialog shows why.
    bool checkData();
    void updateProviderGUI(const veltrano::data::security::QACMEProviderPtr& provider);
    void directoryUrlTextChanged(const QString& text);
    void keyIdentifierTextChanged(const QString& text);
    void HMACTextChanged(const QString& text);
    void renewalDaysTextChanged(const QString& text);

private:
    void openLink(const QString& link);
    void updateOkButton();
    bool checkData(QStringList* reasons);
    // The fields still show what was stored.
    bool isDirectoryUnedited() const;
    bool isRenewalDaysUnedited() const;
    bool isKeyIdentifierUnedited() const;
    bool isHmacUnedited() const;
    // Whether OK writes an external account binding: the custom provider's
    // follows its fields once the administrator edits one of them; any other
    // is the provider's as stored.
    bool bindingOnOk(const veltrano::data::security::QACMEProviderPtr& provider) const;

    std::unique_ptr<Ui::AcmeProviderSelect> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
    int* m_selectedProviderId;
    QList<veltrano::data::security::QACMEProviderPtr>* m_providers;
    // What each field held right after it was filled from the provider.
    QString m_shownDirectory;
    QString m_shownRenewalDays;
    QString m_shownKeyIdentifier;
    // A secret: wiped when replaced and when the dialog goes.
    veltrano::data::WipedString m_shownHmac;
};

} // namespace veltrano::gui::security
