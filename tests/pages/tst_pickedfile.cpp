// Files the administrator picks are read with a bound: regular files only
// (a link to a device or a pipe is refused before it is read), and no
// further than one byte beyond the limit.

#include "PickedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>

using veltrano::gui::PickedFile;

class PickedFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QString fileOfSize(const QString& name, qint64 size) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(int(size), 'x')) != size)
            return QString();
        return file.fileName();
    }

    QString linkTo(const QString& name, const QString& target) const
    {
        const QString link = path(name);
        QFile::remove(link);
        return QFile::link(target, link) ? link : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!fileOfSize(QStringLiteral("at-limit"), 1000).isEmpty());
        QVERIFY(!fileOfSize(QStringLiteral("over-limit"), 1001).isEmpty());
        QVERIFY(!fileOfSize(QStringLiteral("empty"), 0).isEmpty());
        QVERIFY(!linkTo(QStringLiteral("link-to-file"), path(QStringLiteral("at-limit"))).isEmpty());
        QVERIFY(!linkTo(QStringLiteral("certificate.pem"), QStringLiteral("/dev/zero")).isEmpty());
        QVERIFY(!linkTo(QStringLiteral("icon.ico"), QStringLiteral("/dev/urandom")).isEmpty());
        QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600), 0);
        QVERIFY(!linkTo(QStringLiteral("link-to-pipe.pem"), path(QStringLiteral("pipe"))).isEmpty());
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pem")));
    }

    void read_data()
    {
        QTest::addColumn<QString>("name"); // in the test folder, or an absolute path
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size"); // of the bytes read

        QTest::newRow("at the limit") << "at-limit" << qint64(1000) << int(PickedFile::Read) << 1000;
        QTest::newRow("one byte over") << "over-limit" << qint64(1000) << int(PickedFile::TooLarge) << 0;
        QTest::newRow("empty file") << "empty" << qint64(1000) << int(PickedFile::Read) << 0;
        QTest::newRow("link to a regular file") << "link-to-file" << qint64(1000) << int(PickedFile::Read) << 1000;
        QTest::newRow("link to /dev/zero")
            << "certificate.pem" << qint64(2097152) << int(PickedFile::NotRegularFile) << 0;
        QTest::newRow("link to /dev/urandom") << "icon.ico" << qint64(1048576) << int(PickedFile::NotRegularFile) << 0;
        QTest::newRow("device named directly") << "/dev/zero" << qint64(1000) << int(PickedFile::NotRegularFile) << 0;
        // Opening a pipe without a writer would wait for ever.
        QTest::newRow("link to a pipe") << "link-to-pipe.pem" << qint64(1000) << int(PickedFile::NotRegularFile) << 0;
        QTest::newRow("directory") << "folder.pem" << qint64(1000) << int(PickedFile::NotRegularFile) << 0;
        QTest::newRow("missing") << "missing.pem" << qint64(1000) << int(PickedFile::CannotOpen) << 0;
        // A file that states no size but holds more than the limit.
        QTest::newRow("file stating size 0, holding more") << "/proc/self/maps" << qint64(16)
                                                            << int(PickedFile::TooLarge) << 0;
    }

    void read()
    {
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        QFETCH(int, status);
        QFETCH(int, size);

        const QString file = QDir::isAbsolutePath(name) ? name : path(name);
        QByteArray bytes("left over");
        QString reason;
        QCOMPARE(int(PickedFile::read(file, limit, bytes, &reason)), status);
        QCOMPARE(bytes.size(), size);
        // A refusal names the file; a read file has no reason.
        QCOMPARE(reason.isEmpty(), status == PickedFile::Read);
        if (!reason.isEmpty())
            QVERIFY2(reason.contains(file), qPrintable(reason));
    }
};

QTEST_GUILESS_MAIN(PickedFileTest)
#include "tst_pickedfile.moc"
