#pragma once

// The dialog in which one address or network of the deny or allow list is
// entered, and for the allow list the services the entry applies to. It shows
// the normalised form ("address/prefix") while the administrator types and
// enables OK only while there is one. On OK it writes the address and the
// options into the entry it was given; the caller decides what to keep. An
// entry opened for its options keeps its address exactly as stored.

#include "RejectedInput.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class IpOrRangeDialog;
}

namespace veltrano::data::security {
class QIPorRangeEntry;
}

namespace veltrano::gui {
class RefusalLine;
}

namespace veltrano::gui::security {

class IpOrRange : public QDialog
{
    Q_OBJECT

public:
    // showOptions: the GeoIP and brute-force check boxes are shown and follow
    // the entry's mask (allow list). editMode: only the options can change;
    // the address goes back as stored.
    IpOrRange(veltrano::data::security::QIPorRangeEntry* entry, bool showOptions, bool editMode,
              QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~IpOrRange() override;

    // The normalised form of the typed text, "address/prefix", or empty.
    static QString normalised(const QString& text);
    // Why the typed text is no entry; empty when it is one.
    static QString problem(const QString& text);

private slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& text);

private:
    void geoIPChanged(int state);
    void bfpChanged(int state);

    veltrano::data::security::QIPorRangeEntry* m_entry;
    QString m_detected;
    bool m_keepAddress = false;
    // Bits of the stored options that have no box here: kept as stored.
    int m_otherOptions = 0;
    std::unique_ptr<Ui::IpOrRangeDialog> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    veltrano::gui::RejectedInput m_fieldReasons;
};

} // namespace veltrano::gui::security
