// Wake-on-LAN CSV import: the line parser, reading a file into the preview
// with the skipped lines listed, and the merge into the existing entries.

#include "wolentrydialog.h"
#include "wolimportentriesdialog.h"

#include "AddressSpaceLimit.h"
#include "SideBySideBound.h"
#include "Watchdog.h"
#include "server/QWOLDataModels.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>

using veltrano::data::QWOLEntry;
using veltrano::data::QWOLEntryDataModel;
using veltrano::data::QWOLEntryPtr;
using veltrano::gui::WOLEntryDialog;
using veltrano::gui::WOLImportEntriesDialog;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QWOLEntryPtr entry(const QString& host, const QString& mac, const QString& secureOn, qint64 marker = 0)
{
    return QWOLEntryPtr::create(0, marker, host, mac, secureOn);
}

// What a large file may cost on top: the file, its text, the entries and
// their keys, far below the gigabyte a reason quoting whole lines costs.
constexpr rlim_t kLargeFileAddressSpace = rlim_t(384) << 20;

// What reading and merging one large file may take beside a plain reading of
// its lines (plainReadingOf): each takes a second or two under load; work
// that grows with the square of the rows takes minutes.
constexpr sidebyside::Allowance kLargeFileAllowance{20, std::chrono::seconds(5)};

// A plain program's reading of the file: its bytes, its lines, each line's
// text, and a table of the lines' first fields.
std::chrono::milliseconds plainReadingOf(const QString& path)
{
    return sidebyside::timed([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QSet<QString> firstFields;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            firstFields.insert(text.left(text.indexOf(QLatin1Char(','))));
        }
    });
}

// The MAC address of entry `n`: six hexadecimal pairs.
QByteArray macOf(int n)
{
    QByteArray mac = QByteArray::number(qulonglong(n), 16).rightJustified(12, '0').toUpper();
    for (int i = 10; i > 0; i -= 2)
        mac.insert(i, ':');
    return mac;
}

} // namespace

class WolImportTest : public QObject
{
    Q_OBJECT

private slots:
    void parseCSV_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("mac and host, line feed dropped")
            << "00:11:22:33:44:55,pc1\n" << QStringList{"00:11:22:33:44:55", "pc1"};
        QTest::newRow("carriage return dropped") << "a,b\r\n" << QStringList{"a", "b"};
        QTest::newRow("blanks outside quotes trimmed") << "  a  ,  b  " << QStringList{"a", "b"};
        QTest::newRow("quoted comma, inner blanks kept")
            << "aa, \" host, x \" ,pw\n" << QStringList{"aa", " host, x ", "pw"};
        QTest::newRow("doubled quote inside quotes")
            << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("doubled quote in unquoted field stays") << "ab\"\"c,x" << QStringList{"ab\"\"c", "x"};
        QTest::newRow("trailing comma before line feed") << "a,b,\n" << QStringList{"a", "b", ""};
        QTest::newRow("trailing comma at the end") << "a,b," << QStringList{"a", "b"};
        QTest::newRow("empty fields") << ",,\n" << QStringList{"", "", ""};
        QTest::newRow("unclosed quote keeps the rest") << "a,\"b,c,d\n" << QStringList{"a", "b,c,d"};
        QTest::newRow("too many fields") << "a,b,c,d\n" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty text") << "" << QStringList{};
    }

    void parseCSV()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(WOLImportEntriesDialog::parseCSV(line), fields);
    }

    void readsEntriesAndListsSkippedLines()
    {
        QTemporaryDir dir;
        QByteArray content;
        content += "00:11:22:33:44:55,pc1\n";                                      // 1
        content += "aa:bb:cc:dd:ee:ff, \" host-two \" ,01:02:03:04:05:06\r\n";     // 2
        content += "\n";                                                           // 3 blank: silent
        content += ",,\n";                                                         // 4 nothing
        content += "00:11:22:33:44:66,\n";                                         // 5 no host
        content += "only-a-mac\n";                                                 // 6 one field
        content += "a,b,c,d\n";                                                    // 7 four fields
        content += QByteArray("00:11:22:33:44:77,pc4\0,x,y,z\n", 29);              // 8 cut at NUL
        content += "11:22:33:44:55:66,pc3";                                        // 9 no line feed
        const QString path = writeFile(dir, "entries.csv", content);

        WOLImportEntriesDialog dialog;
        auto* import = dialog.findChild<QPushButton*>("ButtonFrameImportButton");
        auto* skippedLabel = dialog.findChild<QLabel*>("importSkippedLabel");
        QVERIFY(import && skippedLabel);
        QVERIFY(!import->isEnabled());

        QVERIFY(dialog.loadFile(path));
        const auto entries = dialog.entries();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(*entries.at(0), QWOLEntry(0, 0, "pc1", "00:11:22:33:44:55", ""));
        // Lower case stays.
        // Values are taken as written (the host without the blanks around it,
        // as the entry dialog takes it).
        QCOMPARE(*entries.at(1), QWOLEntry(0, 0, "host-two", "aa:bb:cc:dd:ee:ff", "01:02:03:04:05:06"));
        QCOMPARE(*entries.at(2), QWOLEntry(0, 0, "pc4", "00:11:22:33:44:77", ""));
        QCOMPARE(*entries.at(3), QWOLEntry(0, 0, "pc3", "11:22:33:44:55:66", ""));

        QList<int> skipped;
        for (const auto& line : dialog.skippedLines())
            skipped << line.line;
        QCOMPARE(skipped, (QList<int>{4, 5, 6, 7}));
        QVERIFY(!skippedLabel->isHidden());
        QVERIFY(skippedLabel->text().contains("line 5: no host"));
        QVERIFY(skippedLabel->text().contains("line 4: no MAC address and no host"));
        QVERIFY(import->isEnabled());

        // The preview keeps file order and masks the password like the page.
        auto* table = dialog.findChild<QTableView*>("serverWOLEntriesTableView");
        QAbstractItemModel* model = table->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("pc3"));
        QCOMPARE(model->index(1, 2).data().toString(), QWOLEntryDataModel::passwordMask());
        QVERIFY(model->index(0, 2).data().toString().isEmpty());
    }

    // Every row passes the entry dialog's checks; a refused row is listed
    // with the reasons and nothing of it is imported.
    void rowsPassTheEntryChecks_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("reason"); // empty: imported

        const QString macReason = WOLEntryDialog::macProblem(QStringLiteral("x"));
        const QString secureOnReason = WOLEntryDialog::secureOnProblem(QStringLiteral("x"));
        const auto hostReason = [](const char* text) {
            return QStringLiteral("host: ") + WOLEntryDialog::hostProblem(QString::fromUtf8(text));
        };
        QTest::newRow("valid, with SecureOn") << QByteArray("00:11:22:33:44:55,pc1.example,A1:B2:C3:D4:E5:F6\n")
                                               << QString();
        QTest::newRow("IPv4 address") << QByteArray("00:11:22:33:44:55,10.0.0.7\n") << QString();
        QTest::newRow("right-to-left override in the host")
            << QByteArray("00:11:22:33:44:55,evil\u202Egpj.example\n") << hostReason("evil\u202Egpj.example");
        QTest::newRow("hexadecimal loopback") << QByteArray("00:11:22:33:44:55,0x7f.0.0.1\n")
                                              << hostReason("0x7f.0.0.1");
        QTest::newRow("zone id") << QByteArray("00:11:22:33:44:55,fe80::1%eth0\n") << hostReason("fe80::1%eth0");
        QTest::newRow("markup in the host") << QByteArray("00:11:22:33:44:55,<b>pc</b>\n") << hostReason("<b>pc</b>");
        QTest::newRow("not a MAC address") << QByteArray("not-a-mac,pc1\n") << QStringLiteral("MAC address: ") + macReason;
        QTest::newRow("MAC address with dashes") << QByteArray("00-11-22-33-44-55,pc1\n")
                                                 << QStringLiteral("MAC address: ") + macReason;
        QTest::newRow("short SecureOn password") << QByteArray("00:11:22:33:44:55,pc1,12:34\n")
                                                 << QStringLiteral("SecureOn password: ") + secureOnReason;
        QTest::newRow("every field refused")
            << QByteArray("not-a-mac,<b>,secret\n")
            << hostReason("<b>") + QStringLiteral("; MAC address: ") + macReason
                   + QStringLiteral("; SecureOn password: ") + secureOnReason;
    }

    void rowsPassTheEntryChecks()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        WOLImportEntriesDialog dialog;
        auto* skippedLabel = dialog.findChild<QLabel*>("importSkippedLabel");
        QVERIFY(dialog.loadFile(writeFile(dir, "row.csv", "00:11:22:33:44:99,first\n" + line)));
        QCOMPARE(dialog.entries().size(), reason.isEmpty() ? 2 : 1);
        QCOMPARE(dialog.entries().first()->HostIP(), QStringLiteral("first"));
        if (reason.isEmpty()) {
            QVERIFY(dialog.skippedLines().isEmpty());
            return;
        }
        QCOMPARE(dialog.skippedLines().size(), 1);
        QCOMPARE(dialog.skippedLines().first().line, 2);
        QCOMPARE(dialog.skippedLines().first().reason, reason);
        QVERIFY(skippedLabel->text().contains(QStringLiteral("line 2: ") + reason));
    }

    // A link to a device is refused before anything is read; the preview
    // keeps what it showed.
    void linkToADeviceIsRefused()
    {
        QTemporaryDir dir;
        WOLImportEntriesDialog dialog;
        QVERIFY(dialog.loadFile(writeFile(dir, "one.csv", "00:11:22:33:44:55,pc1\n")));
        const QString link = dir.filePath("zero.csv");
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), link));
        QString reason;
        QVERIFY(!dialog.loadFile(link, &reason));
        QCOMPARE(reason, QStringLiteral("%1 is not a regular file.").arg(link));
        QCOMPARE(dialog.entries().size(), 1);
    }

    void anotherFileReplacesThePreview()
    {
        QTemporaryDir dir;
        WOLImportEntriesDialog dialog;
        auto* import = dialog.findChild<QPushButton*>("ButtonFrameImportButton");
        auto* skippedLabel = dialog.findChild<QLabel*>("importSkippedLabel");

        QVERIFY(dialog.loadFile(writeFile(dir, "one.csv", "00:11:22:33:44:55,pc1\n,x\n00:11:22:33:44:56,pc2\n")));
        QCOMPARE(dialog.entries().size(), 2);
        QVERIFY(!skippedLabel->isHidden());

        QVERIFY(dialog.loadFile(writeFile(dir, "two.txt", "00:11:22:33:44:57,pc3\n")));
        QCOMPARE(dialog.entries().size(), 1);
        QCOMPARE(dialog.entries().first()->HostIP(), QStringLiteral("pc3"));
        QVERIFY(skippedLabel->isHidden());

        // A file that cannot be read keeps what the preview showed.
        QVERIFY(!dialog.loadFile(dir.filePath("missing.csv")));
        QCOMPARE(dialog.entries().size(), 1);
        QVERIFY(import->isEnabled());

        // A file without a usable line leaves nothing to import.
        QVERIFY(dialog.loadFile(writeFile(dir, "empty.csv", "\n,\n")));
        QVERIFY(dialog.entries().isEmpty());
        QVERIFY(!import->isEnabled());
    }

    // Generated files at the limits: long refused hosts, as many rows as one
    // import reads, and more. Each is read and merged under a limit on the
    // address space; every reason quotes a bounded piece of its line.
    void largeFilesStayBounded_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("allPresent"); // the list holds every entry already
        QTest::addColumn<QString>("reason");  // the reason of every skipped line, when given

        const int longHost = int(WOLImportEntriesDialog::kMaxImportFileBytes / 20) - 64;
        QByteArray blanks;
        QByteArray colons;
        for (int i = 0; i < 20; ++i) {
            QByteArray host(longHost, 'a');
            host[longHost / 2] = ' ';
            blanks += "00:11:22:33:44:55," + host + "\n";
            host[longHost / 2] = ':';
            colons += "00:11:22:33:44:55," + host + "\n";
        }
        const QString tooLong = QStringLiteral("longer than the line of any entry (at most %1 bytes)")
                                    .arg(WOLImportEntriesDialog::kMaxImportLineBytes);
        QTest::newRow("20 hosts of 800 KB with a blank") << blanks << 0 << 20 << false << tooLong;
        QTest::newRow("20 hosts of 800 KB with a colon") << colons << 0 << 20 << false << tooLong;
        // One line of the largest file: refused before it is split.
        const int lineBytes = int(WOLImportEntriesDialog::kMaxImportFileBytes) - 64;
        QTest::newRow("one line of 16 MB of commas")
            << "00:11:22:33:44:55,pc1," + QByteArray(lineBytes, ',') + "\n" << 0 << 1 << false << tooLong;
        QTest::newRow("one line of 16 MB after an open quote")
            << "00:11:22:33:44:55,\"pc1," + QByteArray(lineBytes, 'a') + "\n" << 0 << 1 << false << tooLong;
        // The longest line that holds an entry is read: a host of 253
        // characters and a SecureOn password, each quoted, blanks around.
        QByteArray longest = "  \"00:11:22:33:44:55\"  ,  \"";
        for (int label = 0; label < 4; ++label)
            longest += QByteArray(label < 3 ? 63 : 61, char('a' + label)) + (label < 3 ? "." : "");
        longest += "\"  ,  \"A1:B2:C3:D4:E5:F6\"  ";
        longest += QByteArray(WOLImportEntriesDialog::kMaxImportLineBytes - longest.size(), ' ');
        QTest::newRow("the longest line read") << longest + "\r\n" << 1 << 0 << false << QString();
        QTest::newRow("one byte longer") << longest + " \r\n" << 0 << 1 << false << tooLong;

        QByteArray rows;
        for (int n = 0; n < WOLImportEntriesDialog::kMaxImportRows; ++n)
            rows += macOf(n) + ",ws" + QByteArray::number(n) + ".example\n";
        QTest::newRow("as many rows as one import reads, all present")
            << rows << WOLImportEntriesDialog::kMaxImportRows << 0 << true << QString();
        QTest::newRow("more rows than one import reads")
            << rows + "\n" + macOf(1 << 20) + ",beyond.example\n" + macOf((1 << 20) + 1) + ",x.example\n"
            << WOLImportEntriesDialog::kMaxImportRows << 1 << false << QString();
    }

    void largeFilesStayBounded()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, entries);
        QFETCH(int, skipped);
        QFETCH(bool, allPresent);
        QFETCH(QString, reason);
        QVERIFY(content.size() <= WOLImportEntriesDialog::kMaxImportFileBytes);

        QTemporaryDir dir;
        const QString path = writeFile(dir, "large.csv", content);
        content.clear();
        QList<QWOLEntryPtr> existing;
        if (allPresent) {
            // The same entries, as the server stores them (MAC addresses in
            // capitals, the hosts as given).
            for (int n = 0; n < entries; ++n)
                existing << entry(QStringLiteral("ws%1.example").arg(n), QString::fromLatin1(macOf(n)), QString(), 1);
        }

        const std::chrono::milliseconds plainTime = plainReadingOf(path);
        WOLImportEntriesDialog dialog;
        auto* skippedLabel = dialog.findChild<QLabel*>("importSkippedLabel");
        QList<QWOLEntryPtr> added;
        {
            const watchdog::Watchdog bound(sidebyside::bound(plainTime, kLargeFileAllowance),
                                           "reading and merging the file");
            const addressspace::ScopedLimit limit(kLargeFileAddressSpace);
            QVERIFY(dialog.loadFile(path));
            added = veltrano::gui::wolEntriesToImport(existing, dialog.entries());
        }
        QCOMPARE(dialog.entries().size(), entries);
        QCOMPARE(added.size(), allPresent ? 0 : entries);
        QCOMPARE(dialog.skippedLines().size(), skipped);
        for (const auto& line : dialog.skippedLines()) {
            QVERIFY2(line.reason.size() < 400, qPrintable(line.reason.left(400)));
            if (!reason.isEmpty())
                QCOMPARE(line.reason, reason);
        }
        QVERIFY(skippedLabel->text().size() < 20 * 400);
        if (skipped == 1 && reason.isEmpty()) {
            // Where reading stopped, and why.
            const auto stop = dialog.skippedLines().first();
            QCOMPARE(stop.line, WOLImportEntriesDialog::kMaxImportRows + 2);
            QVERIFY(stop.reason.contains(QString::number(WOLImportEntriesDialog::kMaxImportRows)));
            QVERIFY(skippedLabel->text().contains(stop.reason));
        }
    }

    // The merge of imported rows into the listed entries. Each row: the
    // listed entries (host, MAC, SecureOn, marker; -1 deleted and not
    // saved), the imported rows, then which imported rows are appended and
    // the markers the listed entries have afterwards.
    void mergeIntoListedEntries_data()
    {
        QTest::addColumn<QList<QWOLEntryPtr>>("existing");
        QTest::addColumn<QList<QWOLEntryPtr>>("imported");
        QTest::addColumn<QList<int>>("appended");
        QTest::addColumn<QList<qint64>>("markers");

        QTest::newRow("letter case only, another password, a new row twice")
            << QList<QWOLEntryPtr>{entry("pc1", "AA:BB:CC:DD:EE:FF", ""),
                                   entry("pc3", "11:22:33:44:55:77", "", 1700000000)}
            << QList<QWOLEntryPtr>{entry("PC1", "aa:bb:cc:dd:ee:ff", ""),
                                   entry("pc1", "AA:BB:CC:DD:EE:FF", "01:01:01:01:01:01"),
                                   entry("pc4", "11:22:33:44:55:88", ""), entry("pc4", "11:22:33:44:55:88", "")}
            << QList<int>{1, 2, 3} << QList<qint64>{0, 1700000000};
        // Passwords with letters: a re-import that differs in their case
        // only finds every row listed.
        QTest::newRow("SecureOn passwords in another letter case")
            << QList<QWOLEntryPtr>{entry("pc1", "AA:BB:CC:DD:EE:01", "AB:CD:EF:0A:0B:0C", 1700000000),
                                   entry("pc2", "AA:BB:CC:DD:EE:02", "fa:ce:b0:0c:de:ad", 1700000000)}
            << QList<QWOLEntryPtr>{entry("pc1", "AA:BB:CC:DD:EE:01", "ab:cd:ef:0a:0b:0c"),
                                   entry("pc2", "AA:BB:CC:DD:EE:02", "FA:CE:B0:0C:DE:AD"),
                                   entry("pc2", "AA:BB:CC:DD:EE:02", "Fa:cE:b0:0C:dE:Ad"),
                                   entry("pc2", "AA:BB:CC:DD:EE:02", "FA:CE:B0:0C:DE:AE")}
            << QList<int>{3} << QList<qint64>{1700000000, 1700000000};
        // A row equal to an entry deleted and not saved brings that entry
        // back (Save would delete it otherwise); a second such row finds it
        // listed again.
        QTest::newRow("deleted and not saved")
            << QList<QWOLEntryPtr>{entry("pc1", "AA:BB:CC:DD:EE:FF", "", 1700000000),
                                   entry("pc2", "11:22:33:44:55:66", "0A:0B:0C:0D:0E:0F", -1)}
            << QList<QWOLEntryPtr>{entry("PC2", "11:22:33:44:55:66", "0a:0b:0c:0d:0e:0f"),
                                   entry("pc2", "11:22:33:44:55:66", "0A:0B:0C:0D:0E:0F")}
            << QList<int>{} << QList<qint64>{1700000000, 0};
        // Two deleted entries of one key: one row brings back the first.
        QTest::newRow("deleted twice, one row")
            << QList<QWOLEntryPtr>{entry("pc2", "11:22:33:44:55:66", "", -1),
                                   entry("pc2", "11:22:33:44:55:66", "", -1)}
            << QList<QWOLEntryPtr>{entry("pc2", "11:22:33:44:55:66", "")} << QList<int>{}
            << QList<qint64>{0, -1};
        // Listed once and deleted once: the row finds it listed.
        QTest::newRow("listed and deleted")
            << QList<QWOLEntryPtr>{entry("pc2", "11:22:33:44:55:66", "", -1),
                                   entry("pc2", "11:22:33:44:55:66", "", 1700000000)}
            << QList<QWOLEntryPtr>{entry("pc2", "11:22:33:44:55:66", "")} << QList<int>{}
            << QList<qint64>{-1, 1700000000};
    }

    void mergeIntoListedEntries()
    {
        QFETCH(QList<QWOLEntryPtr>, existing);
        QFETCH(QList<QWOLEntryPtr>, imported);
        QFETCH(QList<int>, appended);
        QFETCH(QList<qint64>, markers);
        const auto added = veltrano::gui::wolEntriesToImport(existing, imported);
        QList<int> rows;
        for (const QWOLEntryPtr& entry : added)
            rows << int(imported.indexOf(entry));
        QCOMPARE(rows, appended);
        QList<qint64> after;
        for (const QWOLEntryPtr& entry : existing)
            after << entry->lastUpdated();
        QCOMPARE(after, markers);
    }
};

QTEST_MAIN(WolImportTest)
#include "tst_wolimport.moc"
