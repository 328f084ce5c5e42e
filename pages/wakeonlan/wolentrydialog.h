#pragma once

// Editor of one Wake-on-LAN entry: host name or address, MAC address and an
// optional SecureOn password. The three fields are checked as they are typed;
// OK and "Test WoL" are enabled only while all three are valid; a stored
// value left as it came counts as valid. The entry is written only when OK
// is accepted.

#include "RejectedInput.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class WOLEntryGui;
}

namespace veltrano::data {
class QWOLEntry;
}

namespace veltrano::gui {

class FieldRefusals;

class WOLEntryDialog : public QDialog
{
    Q_OBJECT

public:
    // The mask of the MAC address and the SecureOn password fields.
    static const QString& hexPairMask();

    // The checks of the three fields on whole texts that were not typed
    // into them (the rows of an import): empty when the dialog takes the
    // text, else the reason it shows under the field. The host is taken
    // without blanks around it; a MAC address and a SecureOn password are
    // six hexadecimal pairs separated by ":" (either letter case); the
    // SecureOn password may be empty.
    static QString hostProblem(const QString& host);
    static QString macProblem(const QString& mac);
    static QString secureOnProblem(const QString& secureOn);

    WOLEntryDialog(veltrano::data::QWOLEntry* entry, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~WOLEntryDialog() override;

private slots:
    void acceptInput();
    void cancelInput();
    void save();

    void checkHostIP(const QString& p_text);
    void checkMAC(const QString& p_text);
    void checkSecureOnPW(const QString& p_text);
    bool updateSaveButton();
    void testWol();
    // The "Show" box beside the SecureOn field: clear text while checked.
    void showSecureOnPW(bool p_show);

private:
    // The field still shows what the stored entry put into it.
    bool isUnedited(const QString& shown, const QString& text) const;

    std::unique_ptr<Ui::WOLEntryGui> m_ui;
    veltrano::data::QWOLEntry* m_entry = nullptr;
    bool m_macValid = false;
    bool m_secureOnValid = false;
    bool m_hostValid = false;
    // The fields' texts once a stored entry was filled in (a new entry has
    // none: m_filled stays false).
    bool m_filled = false;
    QString m_shownHost;
    QString m_shownMac;
    QString m_shownSecureOn;
    std::unique_ptr<FieldRefusals> m_refusals;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui
