#include "wolimportentriesdialog.h"

#include "ui_wolimportentriesdialog.h"

#include "KeyedHash.h"
#include "server/QWOLDataModels.h"
#include "SecretText.h"
#include "dialogflags.h"
#include "PickedFile.h"
#include "tableviews.h"
#include "wolentrydialog.h"

#include <QDebug>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace veltrano::gui {

using veltrano::data::KeyedHash;
using veltrano::data::QWOLEntry;
using veltrano::data::QWOLEntryDataModel;
using veltrano::data::QWOLEntryFilterProxyModel;
using veltrano::data::QWOLEntryPtr;
using veltrano::data::wipeSecret;

namespace {

constexpr int kSkippedLinesShown = 20;

} // namespace

WOLImportEntriesDialog::WOLImportEntriesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::WOLImportEntries>())
{
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    connect(m_ui->ButtonFrameCancelButton, &QPushButton::clicked, this, &WOLImportEntriesDialog::cancelInput);
    connect(m_ui->ButtonFrameImportButton, &QPushButton::clicked, this, &WOLImportEntriesDialog::acceptInput);
    connect(m_ui->importWidgetPushButton, &QPushButton::clicked, this, &WOLImportEntriesDialog::importFile);

    // Rows in file order, as they will be appended.
    MyTableView* table = m_ui->serverWOLEntriesTableView;
    showListInItsOrder(table, m_model, m_proxyModel, m_entries, this);
    table->horizontalHeader()->setStretchLastSection(true);

    m_ui->importSkippedLabel->hide();
    m_ui->ButtonFrameImportButton->setEnabled(false);
    updateOKButton();
}

WOLImportEntriesDialog::~WOLImportEntriesDialog() = default;

void WOLImportEntriesDialog::updateOKButton()
{
    m_ui->ButtonFrameImportButton->setEnabled(m_model->rowCount() > 0);
}

void WOLImportEntriesDialog::acceptInput()
{
    save();
    done(QDialog::Accepted);
}

void WOLImportEntriesDialog::cancelInput()
{
    done(QDialog::Rejected);
}

void WOLImportEntriesDialog::save()
{
}

void WOLImportEntriesDialog::importFile()
{
    const QString fileName
        = QFileDialog::getOpenFileName(this, tr("Select csv file"), QString(), tr("Files (*.csv *.txt)"));
    if (fileName.isEmpty())
        return;
    QString reason;
    if (!loadFile(fileName, &reason)) {
        QMessageBox box(QMessageBox::Warning, QString(), tr("The file could not be read.") + QLatin1Char(' ') + reason,
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

bool WOLImportEntriesDialog::loadFile(const QString& fileName, QString* reason)
{
    // A regular file of a bounded size: a link to a device or a pipe is
    // refused before anything is read.
    QByteArray content;
    QString problem;
    if (PickedFile::read(fileName, kMaxImportFileBytes, content, &problem) != PickedFile::Read) {
        qDebug() << "Wake-on-LAN import:" << problem;
        if (reason)
            *reason = problem;
        return false;
    }

    m_entries.clear();
    m_skipped.clear();
    m_notReadIndex = -1;
    int lineNumber = 0;
    int rows = 0;
    // Every text made on the way from a line may hold its SecureOn password:
    // the line is read where it stands in the file's bytes, and the line's
    // text and its fields are wiped before the next line (what an entry
    // keeps is the entry's, wiped when the entry goes).
    QString line;
    QStringList fields;
    for (int start = 0; start < content.size();) {
        // One line, up to and including its line feed.
        const int feed = content.indexOf('\n', start);
        const int end = feed < 0 ? content.size() : feed + 1;
        const char* const bytes = content.constData() + start;
        const int length = end - start;
        start = end;
        ++lineNumber;
        const auto wipe = qScopeGuard([&line, &fields] {
            wipeSecret(line);
            for (QString& field : fields)
                wipeSecret(field);
            fields.clear();
        });
        const char* const nul = static_cast<const char*>(memchr(bytes, '\0', size_t(length)));
        const int used = nul ? int(nul - bytes) : length;
        if (std::all_of(bytes, bytes + used, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }))
            continue;
        // A line longer than any entry's is refused before it is converted
        // and split: that would cost time and memory in proportion to it.
        int text = used;
        while (text > 0 && (bytes[text - 1] == '\n' || bytes[text - 1] == '\r'))
            --text;
        const bool tooLong = text > kMaxImportLineBytes;
        if (!tooLong) {
            line = QString::fromUtf8(bytes, used);
            if (std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.isSpace(); }))
                continue;
        }
        if (++rows > kMaxImportRows) {
            m_notReadIndex = m_skipped.size();
            m_skipped.append({lineNumber, tr("not read, nor any line after it: one import reads at most %1 lines; "
                                             "import the rest from a second file")
                                              .arg(kMaxImportRows)});
            break;
        }

        if (tooLong) {
            m_skipped.append({lineNumber, tr("longer than the line of any entry (at most %1 bytes)")
                                              .arg(kMaxImportLineBytes)});
            continue;
        }
        fields = parseCSV(line);
        if (fields.size() < 2 || fields.size() > 3) {
            m_skipped.append({lineNumber, tr("not in the form MAC address, host, SecureOn password")});
            continue;
        }
        const bool noMac = fields.at(0).trimmed().isEmpty();
        const bool noHost = fields.at(1).trimmed().isEmpty();
        if (noMac || noHost) {
            m_skipped.append({lineNumber, noMac && noHost ? tr("no MAC address and no host")
                                          : noMac         ? tr("no MAC address")
                                                          : tr("no host")});
            continue;
        }
        // Every row passes the entry dialog's checks, or is listed with
        // their reasons.
        const QString secureOn = fields.size() == 3 ? fields.at(2) : QString();
        QStringList problems;
        if (const QString problem = WOLEntryDialog::hostProblem(fields.at(1)); !problem.isEmpty())
            problems << tr("host: %1").arg(problem);
        if (const QString problem = WOLEntryDialog::macProblem(fields.at(0)); !problem.isEmpty())
            problems << tr("MAC address: %1").arg(problem);
        if (const QString problem = WOLEntryDialog::secureOnProblem(secureOn); !problem.isEmpty())
            problems << tr("SecureOn password: %1").arg(problem);
        if (!problems.isEmpty()) {
            m_skipped.append({lineNumber, problems.join(QStringLiteral("; "))});
            continue;
        }

        QWOLEntryPtr entry = QWOLEntryPtr::create();
        entry->setMACAddress(fields.at(0));
        // Without the blanks around it, as the entry dialog stores it.
        entry->setHostIP(fields.at(1).trimmed());
        entry->setSecureOnPW(secureOn);
        m_entries.append(entry);
    }

    // The file held the SecureOn passwords.
    OPENSSL_cleanse(content.data(), size_t(content.size()));

    m_model->setList(m_entries);
    m_proxyModel->setSourceModel(m_model);
    m_ui->serverWOLEntriesTableView->setModel(m_proxyModel);
    m_ui->serverWOLEntriesTableView->horizontalHeader()->setStretchLastSection(true);
    m_ui->serverWOLEntriesTableView->resizeColumnToContents(0);
    m_ui->serverWOLEntriesTableView->resizeColumnToContents(1);
    showSkippedLines();
    updateOKButton();
    return true;
}

void WOLImportEntriesDialog::showSkippedLines()
{
    if (m_skipped.isEmpty()) {
        m_ui->importSkippedLabel->clear();
        m_ui->importSkippedLabel->hide();
        return;
    }
    QStringList lines;
    lines << tr("Skipped lines:");
    const auto lineText = [this](int i) {
        return tr("line %1: %2").arg(m_skipped.at(i).line).arg(m_skipped.at(i).reason);
    };
    for (int i = 0; i < m_skipped.size() && i < kSkippedLinesShown; ++i)
        lines << lineText(i);
    if (m_skipped.size() > kSkippedLinesShown) {
        // Where reading stopped is always told.
        const bool stopHidden = m_notReadIndex >= kSkippedLinesShown;
        lines << tr("... and %1 more").arg(m_skipped.size() - kSkippedLinesShown - (stopHidden ? 1 : 0));
        if (stopHidden)
            lines << lineText(m_notReadIndex);
    }
    m_ui->importSkippedLabel->setText(lines.join(QLatin1Char('\n')));
    m_ui->importSkippedLabel->show();
}

namespace {

// The SecureOn password's part of the duplicate key: a digest of the
// password in upper case, so that the keys (kept for the whole comparison)
// hold no password. The upper-case copy is made character by character into
// a block that is wiped once hashed.
QString passwordDigest(const QString& password)
{
    if (password.isEmpty())
        return QString();
    std::vector<char16_t> upper(size_t(password.size()));
    for (int i = 0; i < password.size(); ++i)
        upper[size_t(i)] = password.at(i).toUpper().unicode();
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(upper.data()), upper.size() * sizeof(char16_t), digest);
    OPENSSL_cleanse(upper.data(), upper.size() * sizeof(char16_t));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(sizeof digest)).toHex());
}

// The key two entries are duplicates by: host and MAC address in upper case
// and the digest of the SecureOn password, each after its length (no text
// can run into the next).
QString importKey(const QWOLEntry& entry)
{
    QString key;
    for (const QString& part : {entry.HostIP().toUpper(), entry.MACAddress().toUpper(),
                                passwordDigest(entry.SecureOnPW())})
        key += QString::number(part.size()) + QLatin1Char(':') + part;
    return key;
}

} // namespace

QList<QWOLEntryPtr> wolEntriesToImport(const QList<QWOLEntryPtr>& existing, const QList<QWOLEntryPtr>& imported)
{
    // The keys of the listed entries, and the entries deleted since the
    // load by their keys, in list order. The keys are the server's and the
    // file's texts: hashed with a keyed hash (KeyedHash.h).
    std::unordered_set<QString, KeyedHash> listed;
    std::unordered_map<QString, QList<QWOLEntryPtr>, KeyedHash> deleted;
    listed.reserve(std::size_t(existing.size()));
    for (const QWOLEntryPtr& entry : existing) {
        if (!entry)
            continue;
        if (entry->lastUpdated() < 0)
            deleted[importKey(*entry)].append(entry);
        else
            listed.insert(importKey(*entry));
    }
    QList<QWOLEntryPtr> result;
    for (const QWOLEntryPtr& entry : imported) {
        if (!entry)
            continue;
        const QString key = importKey(*entry);
        if (listed.count(key) > 0)
            continue;
        // The row names an entry deleted and not saved yet: that entry comes
        // back as it was listed (Save would otherwise delete what the file
        // asks for), and further rows with its key add nothing.
        const auto gone = deleted.find(key);
        if (gone != deleted.end() && !gone->second.isEmpty()) {
            gone->second.takeFirst()->setLastUpdated(0);
            listed.insert(key);
            continue;
        }
        result.append(entry);
    }
    return result;
}

QStringList WOLImportEntriesDialog::parseCSV(const QString& string)
{
    const QChar quote(QLatin1Char('"'));
    const QChar comma(QLatin1Char(','));

    // Split at the commas outside quotes. The field being read grows in a
    // block made large enough for the whole line at once, so that no
    // smaller block is left behind with part of it (a SecureOn password),
    // and is wiped at the end; each field is made from it at its final size.
    QStringList fields;
    QString buffer;
    buffer.reserve(string.size());
    const auto wipe = qScopeGuard([&buffer] { wipeSecret(buffer); });
    // The field in the buffer, trimmed, without the enclosing quotes of a
    // field that starts with one.
    const auto field = [&buffer, quote]() {
        int begin = 0;
        int end = buffer.size();
        while (begin < end && buffer.at(begin).isSpace())
            ++begin;
        while (end > begin && buffer.at(end - 1).isSpace())
            --end;
        if (begin < end && buffer.at(begin) == quote) {
            ++begin;
            if (begin < end && buffer.at(end - 1) == quote)
                --end;
        }
        return QString(buffer.constData() + begin, end - begin);
    };
    bool inQuotes = false;
    for (int i = 0; i < string.size(); ++i) {
        const QChar c = string.at(i);
        if (inQuotes) {
            if (c == quote && i + 1 < string.size() && string.at(i + 1) == quote) {
                buffer.append(quote);
                ++i;
            } else if (c == quote) {
                buffer.append(c);
                inQuotes = false;
            } else {
                buffer.append(c);
            }
        } else if (c == comma) {
            fields.append(field());
            // Emptied in place: the block stays for the next field.
            std::fill(buffer.begin(), buffer.end(), QChar());
            buffer.truncate(0);
        } else {
            if (c == quote)
                inQuotes = true;
            buffer.append(c);
        }
    }
    if (!buffer.isEmpty())
        fields.append(field());
    return fields;
}

} // namespace veltrano::gui
