// The processor's control-flow protection (indirect-branch tracking and the
// shadow stack) in the built program. Every object of ours carries the
// property note that asks for it; the linker gives the program that note only
// when every object it links carries it, the system's own included (the C
// library's start-up files, the static archives of Thrift, Boost and
// qrcodegen). So: each of our objects must carry the note, and a program
// without it must owe that to an object of the system, which is named.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kFeature = QStringLiteral("x86 feature: IBT, SHSTK");

// readelf -n of a file (an object, an archive of them, a program).
QString notesOf(const QString& path)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-n"), QStringLiteral("--wide"), path});
    if (!readelf.waitForFinished(60000) || readelf.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(readelf.readAllStandardOutput());
}

// The objects in an archive (1 for an object file).
int membersOf(const QString& path)
{
    if (!path.endsWith(QLatin1String(".a")))
        return 1;
    QProcess ar;
    ar.start(QStringLiteral("ar"), {QStringLiteral("t"), path});
    if (!ar.waitForFinished(60000) || ar.exitCode() != 0)
        return -1;
    return QString::fromLocal8Bit(ar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
}

// How many objects of an archive (or the object) carry no note.
int withoutNote(const QString& path)
{
    const int members = membersOf(path);
    return members < 0 ? -1 : members - notesOf(path).count(kFeature);
}

// The objects and archives the program is linked from, as the build links
// it (Ninja's build file, or the link line of a Makefile build).
QStringList linkInputs()
{
    const QString buildDir = QStringLiteral(QUORVANE_BUILD_DIR);
    QString line;
    QFile ninja(buildDir + QStringLiteral("/build.ninja"));
    if (ninja.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLocal8Bit(ninja.readAll());
        const int at = text.indexOf(QStringLiteral("\nbuild quorvane-manager:"));
        if (at >= 0) {
            const int end = text.indexOf(QStringLiteral("\n\n"), at + 1);
            line = text.mid(at, end < 0 ? -1 : end - at);
        }
    } else {
        QFile link(buildDir + QStringLiteral("/CMakeFiles/quorvane-manager.dir/link.txt"));
        if (link.open(QIODevice::ReadOnly))
            line = QString::fromLocal8Bit(link.readAll());
    }
    QStringList inputs;
    const QRegularExpression input(QStringLiteral("[^\\s:|$]+\\.(?:a|o)(?=\\s|$)"));
    for (auto it = input.globalMatch(line); it.hasNext();) {
        QString path = it.next().captured(0);
        if (QFileInfo(path).isRelative())
            path = buildDir + QLatin1Char('/') + path;
        path = QFileInfo(path).absoluteFilePath();
        if (!inputs.contains(path) && QFileInfo(path).isFile())
            inputs << path;
    }
    return inputs;
}

bool isOurs(const QString& path)
{
    return path.startsWith(QDir(QStringLiteral(QUORVANE_BUILD_DIR)).absolutePath() + QLatin1Char('/'));
}

// The start-up objects the compiler links into every program.
QStringList startupObjects()
{
    QStringList objects;
    for (const char* name : {"crt1.o", "crti.o", "crtbegin.o", "crtend.o", "crtn.o"}) {
        QProcess compiler;
        compiler.start(QStringLiteral(QUORVANE_CXX_COMPILER),
                       {QStringLiteral("-print-file-name=%1").arg(QLatin1String(name))});
        if (!compiler.waitForFinished(30000))
            continue;
        const QString path = QString::fromLocal8Bit(compiler.readAllStandardOutput()).trimmed();
        if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path))
            objects << path;
    }
    return objects;
}

} // namespace

class ControlFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (notesOf(QStringLiteral(QUORVANE_PROGRAM)).isEmpty())
            QSKIP("readelf is not at hand, or the program is not an ELF file");
#if !defined(__x86_64__) && !defined(__i386__)
        QSKIP("the note is the x86 processors'");
#endif
    }

    // Every object of ours linked into the program asks for the protection:
    // the libraries, the generated sources (interface code, forms, moc,
    // resources) and the entry point.
    void ownObjectsCarryTheNote()
    {
        QStringList ours;
        for (const QString& input : linkInputs()) {
            if (isOurs(input))
                ours << input;
        }
        QVERIFY2(ours.size() >= 10, qPrintable(ours.join(QLatin1Char(' '))));
        QVERIFY(std::any_of(ours.cbegin(), ours.cend(), [](const QString& p) { return p.endsWith("main.cpp.o"); }));
        QVERIFY(std::any_of(ours.cbegin(), ours.cend(),
                            [](const QString& p) { return p.endsWith("libquorvane_resources.a"); }));
        QStringList missing;
        for (const QString& input : qAsConst(ours)) {
            const int count = withoutNote(input);
            if (count != 0)
                missing << QStringLiteral("%1 (%2 objects)").arg(input).arg(count);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("without the note: ") + missing.join(QStringLiteral(", "))));
    }

    // The program carries the note, or an object of the system it links
    // does not; which ones is told.
    void programStateIsExplained()
    {
        const bool carries = notesOf(QStringLiteral(QUORVANE_PROGRAM)).contains(kFeature);
        QStringList systemWithout;
        QStringList system = startupObjects();
        for (const QString& input : linkInputs()) {
            if (!isOurs(input))
                system << input;
        }
        for (const QString& input : qAsConst(system)) {
            if (withoutNote(input) > 0)
                systemWithout << QFileInfo(input).fileName();
        }
        if (carries) {
            qInfo("the program carries the control-flow note");
            return;
        }
        QVERIFY2(!systemWithout.isEmpty(),
                 "the program carries no control-flow note, though every object it links does");
        qInfo("the program carries no control-flow note: the system's %s carry none",
              qPrintable(systemWithout.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(ControlFlowTest)
#include "tst_controlflow.moc"
