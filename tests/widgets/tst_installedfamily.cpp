// The family the console asks for where it wants one that may not be
// installed: the family itself where it is, an installed one made to stand
// in for it, else the one the application's font shows in; and the banner
// asks for it, so that its title is shown in an installed family without
// the font system's fallback search.

#include "flogo.h"
#include "installedfamily.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

using veltrano::gui::installedFamily;

namespace {

// An installed family that is not the application font's, to stand in for
// one that is not installed.
QString otherInstalledFamily()
{
    const QString shown = QFontInfo(QApplication::font()).family();
    for (const QString& family : QFontDatabase().families()) {
        if (family.compare(shown, Qt::CaseInsensitive) != 0 && !family.contains(QLatin1Char('[')))
            return family;
    }
    return QString();
}

const char kMissing[] = "Quorvane Test Family That Is Not Installed";

} // namespace

class InstalledFamilyTest : public QObject
{
    Q_OBJECT

private slots:
    void familyChosen_data();
    void familyChosen();
    void standsInAsTheFontSystemDoes_data();
    void standsInAsTheFontSystemDoes();
    void bannerTitleInAnInstalledFamily();
};

void InstalledFamilyTest::familyChosen_data()
{
    const QString shown = QFontInfo(QApplication::font()).family();
    const QString other = otherInstalledFamily();
    if (other.isEmpty())
        QSKIP("one installed family only");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("alikes");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("installed") << other << QStringList{shown} << other;
    QTest::newRow("installed, in other letters") << other.toUpper() << QStringList() << other.toUpper();
    QTest::newRow("missing, the first installed alike")
        << QString::fromLatin1(kMissing) << QStringList{QStringLiteral("Also Not Installed"), other, shown} << other;
    QTest::newRow("missing, no alike installed")
        << QString::fromLatin1(kMissing) << QStringList{QStringLiteral("Also Not Installed")} << shown;
    QTest::newRow("missing, no alike") << QString::fromLatin1(kMissing) << QStringList() << shown;
}

void InstalledFamilyTest::familyChosen()
{
    QFETCH(QString, family);
    QFETCH(QStringList, alikes);
    QFETCH(QString, chosen);
    QCOMPARE(installedFamily(family, alikes), chosen);
}

// The families the console asks for, where they are not installed, are
// shown in the family the font system's own search would have found: the
// window looks as it did.
void InstalledFamilyTest::standsInAsTheFontSystemDoes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("alikes");
    QTest::newRow("the banner's") << QStringLiteral("Arial") << veltrano::gui::arialAlikes();
    QTest::newRow("the side bar's") << QStringLiteral("Helvetica Neue") << QStringList();
    QTest::newRow("one nowhere") << QString::fromLatin1(kMissing) << QStringList();
}

void InstalledFamilyTest::standsInAsTheFontSystemDoes()
{
    QFETCH(QString, family);
    QFETCH(QStringList, alikes);
    const QString chosen = installedFamily(family, alikes);
    QCOMPARE(chosen, QFontInfo(QFont(family)).family());
    // Asked for as it is, without a search.
    QCOMPARE(QFontInfo(QFont(chosen)).family(), chosen);
}

// The banner's title asks for a family that is installed: the one shown.
void InstalledFamilyTest::bannerTitleInAnInstalledFamily()
{
    FLogo banner;
    const auto* title = banner.findChild<QLabel*>();
    QVERIFY(title);
    QCOMPARE(QFontInfo(title->font()).family(), title->font().family());
}

QTEST_MAIN(InstalledFamilyTest)
#include "tst_installedfamily.moc"
