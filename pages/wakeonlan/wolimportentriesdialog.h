#pragma once

// Reads Wake-on-LAN entries from a comma-separated file (one entry a line:
// MAC address, host, optional SecureOn password), shows them for review and
// hands them to the caller on Import. Every line passes the checks of the
// entry dialog (WOLEntryDialog); lines that do not give a MAC address and a
// host, or that the checks refuse, are listed below the preview as skipped
// with their reasons, as is the rest of a file longer than kMaxImportRows
// lines. Duplicates are the caller's business.

#include "server/QWOL.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class WOLImportEntries;
}

namespace veltrano::data {
class QWOLEntryDataModel;
class QWOLEntryFilterProxyModel;
} // namespace veltrano::data

namespace veltrano::gui {

class WOLImportEntriesDialog : public QDialog
{
    Q_OBJECT

public:
    // One line that was not taken over, with its 1-based number.
    struct SkippedLine {
        int line = 0;
        QString reason;
    };

    explicit WOLImportEntriesDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~WOLImportEntriesDialog() override;

    // The entries read from the last file (id 0, marker 0 each).
    QList<veltrano::data::QWOLEntryPtr> entries() const { return m_entries; }
    QList<SkippedLine> skippedLines() const { return m_skipped; }

    // The largest file read.
    static constexpr qint64 kMaxImportFileBytes = 16 * 1024 * 1024;
    // The most lines (not counting empty ones) one import reads; the rest of
    // a longer file is listed as not read, with the reason.
    static constexpr int kMaxImportRows = 50000;
    // The longest line read, without its line end: an entry takes at most 254 characters of host,
    // 17 of MAC address, 17 of SecureOn password, two commas and quotes
    // around each field, and this leaves room for blanks around them. A
    // longer line is listed as skipped without being split.
    static constexpr int kMaxImportLineBytes = 1024;

    // Reads a file into the preview, replacing what it showed. False, with
    // the preview kept and the reason in `reason` when given, when the file
    // cannot be opened, is no regular file or is larger than
    // kMaxImportFileBytes.
    bool loadFile(const QString& fileName, QString* reason = nullptr);

    // Splits one line at the commas outside double quotes; each field is
    // trimmed, and a field that starts with a quote loses its enclosing
    // quotes (a doubled quote inside them stands for one).
    static QStringList parseCSV(const QString& string);

private slots:
    void acceptInput();
    void cancelInput();
    void save();

    void updateOKButton();
    // Asks for a file and reads it.
    void importFile();

private:
    void showSkippedLines();
    // The skipped line that says where reading stopped at kMaxImportRows; -1
    // when the whole file was read.
    int m_notReadIndex = -1;

    std::unique_ptr<Ui::WOLImportEntries> m_ui;
    QList<veltrano::data::QWOLEntryPtr> m_entries;
    QList<SkippedLine> m_skipped;
    veltrano::data::QWOLEntryDataModel* m_model = nullptr;
    veltrano::data::QWOLEntryFilterProxyModel* m_proxyModel = nullptr;
};

// The imported entries to append to `existing`: those without an entry there
// of the same host, MAC address and SecureOn password, letter case ignored.
// A row whose entry was deleted and not saved yet brings that entry back
// (marked changed, as it was listed) instead: it is not added a second time,
// and Save does not delete it. File order is kept, and the test runs
// against `existing` only, so a new row given twice is taken twice. Each
// entry is compared once, through sets of the existing entries' keys.
QList<veltrano::data::QWOLEntryPtr> wolEntriesToImport(const QList<veltrano::data::QWOLEntryPtr>& existing,
                                                       const QList<veltrano::data::QWOLEntryPtr>& imported);

} // namespace veltrano::gui
