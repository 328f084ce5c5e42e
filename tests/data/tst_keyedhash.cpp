// The keyed hash of server keys: SipHash-2-4 gives its published outputs
// under the published key, so a wrong constant, rotation or tail fails here
// and not only as a slow table; and the key of a process is drawn, neither
// zero nor the same in another process (two runs of this program each hash
// one text and print it).

#include "KeyedHash.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using veltrano::data::keyedHash;
using veltrano::data::sipHash24;

namespace {

// Set in the runs of this program that only print their hash.
const char kChildVariable[] = "QUORVANE_KEYED_HASH_CHILD";
const QByteArray kText = QByteArrayLiteral("203.0.113.7 of one server");

// The bytes 00, 01, ... of the reference messages and key.
QByteArray counting(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i);
    return bytes;
}

// The key 00 01 ... 0f as its two little-endian halves.
constexpr quint64 kReferenceK0 = 0x0706050403020100ULL;
constexpr quint64 kReferenceK1 = 0x0f0e0d0c0b0a0908ULL;

// The hash a run of this program printed, or 0 when it printed none.
quint64 hashOfAnotherRun(QString* failure)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("processKeyIsDrawn")});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        *failure = QStringLiteral("the other run failed: %1").arg(QString::fromLocal8Bit(child.readAll()));
        return 0;
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("keyed hash: ([0-9a-f]{16})")).match(output);
    if (!line.hasMatch()) {
        *failure = QStringLiteral("the other run printed no hash: %1").arg(output);
        return 0;
    }
    return line.captured(1).toULongLong(nullptr, 16);
}

} // namespace

class KeyedHashTest : public QObject
{
    Q_OBJECT

private slots:
    void referenceOutputs_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<quint64>("expected");
        // The reference outputs of SipHash-2-4 for the key 00..0f and the
        // messages 00..(length - 1), as little-endian numbers. The lengths
        // take every way a message ends: empty, a tail of one to seven
        // bytes, whole words, and several words with a tail.
        const struct {
            int length;
            quint64 expected;
        } rows[] = {
            {0, 0x726fdb47dd0e0e31ULL},  {1, 0x74f839c593dc67fdULL},  {2, 0x0d6c8009d9a94f5aULL},
            {7, 0xab0200f58b01d137ULL},  {8, 0x93f5f5799a932462ULL},  {9, 0x9e0082df0ba9e4b0ULL},
            {15, 0xa129ca6149be45e5ULL}, {16, 0x3f2acc7f57c29bdbULL}, {31, 0x32d892fad841c342ULL},
            {32, 0x7127512f72f27cceULL}, {63, 0x958a324ceb064572ULL},
        };
        for (const auto& row : rows)
            QTest::addRow("%d bytes", row.length) << row.length << row.expected;
    }

    void referenceOutputs()
    {
        QFETCH(int, length);
        QFETCH(quint64, expected);
        const QByteArray message = counting(length);
        QCOMPARE(sipHash24(message.constData(), std::size_t(message.size()), kReferenceK0, kReferenceK1), expected);
    }

    // The process's key is neither zero nor the key of another process:
    // this run and two others hash one text three ways.
    void processKeyIsDrawn()
    {
        const quint64 mine = keyedHash(kText);
        if (qEnvironmentVariableIsSet(kChildVariable)) {
            std::printf("keyed hash: %016llx\n", static_cast<unsigned long long>(mine));
            std::fflush(stdout);
            return;
        }
        QCOMPARE(mine, keyedHash(kText));
        QVERIFY2(mine != sipHash24(kText.constData(), std::size_t(kText.size()), 0, 0), "the key is zero");

        QString failure;
        const quint64 first = hashOfAnotherRun(&failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const quint64 second = hashOfAnotherRun(&failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(first != mine && second != mine && first != second,
                 qPrintable(QStringLiteral("three processes hashed one text as %1, %2 and %3")
                                .arg(mine, 16, 16, QLatin1Char('0'))
                                .arg(first, 16, 16, QLatin1Char('0'))
                                .arg(second, 16, 16, QLatin1Char('0'))));
    }
};

QTEST_GUILESS_MAIN(KeyedHashTest)
#include "tst_keyedhash.moc"
