// The byte counts of the monitoring details.

#include "bytestext.h"

#include <QTest>

#include <limits>

// Qt Test runs bytesInText once for each row of bytesInText_data, whose counts lie mostly at the
// edges where the unit or the last digit changes.
class BytesTextTest : public QObject
{
    Q_OBJECT

private slots:
    void bytesInText_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("nothing") << quint64(0) << "0 KB";
        QTest::newRow("below one KiB") << quint64(1023) << "0 KB";
        QTest::newRow("just below 1 MiB") << quint64(1048575) << "1023 KB";
        QTest::newRow("1 MiB") << quint64(1048576) << "1024 KB";
        QTest::newRow("last KB value") << quint64(1049599) << "1024 KB";
        // 1049600 is 1025 * 1024: MB starts at 1025 whole KB, not at 1024, and GB likewise at 1025
        // whole MB.
        QTest::newRow("first MB value") << quint64(1049600) << "1 MB";
        QTest::newRow("1 GiB") << quint64(1073741824) << "1024 MB";
        QTest::newRow("last MB value") << quint64(1074790399) << "1024 MB";
        QTest::newRow("first GB value") << quint64(1074790400) << "1.00 GB";
        QTest::newRow("fraction truncated") << quint64(1610612736) << "1.50 GB";
        QTest::newRow("just below 2 GiB") << quint64(2147483647) << "1.99 GB";
        // GB stays the unit however large the count; the cast keeps the shift by 41 from
        // overflowing an int.
        QTest::newRow("2 TiB") << (quint64(1) << 41) << "2048.00 GB";
        // 2^64 - 1 is just short of 2^34 GB; converted to double it would round up and read
        // 17179869184.00.
        QTest::newRow("largest count") << std::numeric_limits<quint64>::max() << "17179869183.99 GB";
    }

    void bytesInText()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(veltrano::gui::getBytesInText(bytes), text);
    }
};

QTEST_APPLESS_MAIN(BytesTextTest)
#include "tst_bytestext.moc"
