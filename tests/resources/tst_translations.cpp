// The catalogues are compiled in where the entry point looks for them, one
// per language, and the German one translates the window's menus.

#include <QLocale>
#include <QTranslator>
#include <QtTest>

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void catalogueForLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::newRow("German") << "de_DE" << ":/translations/qm/de.qm";
        QTest::newRow("German (Austria)") << "de_AT" << ":/translations/qm/de.qm";
        QTest::newRow("English") << "en_US" << ":/translations/qm/en.qm";
    }

    void catalogueForLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, file);
        QVERIFY(QFile::exists(file));
        QTranslator translator;
        QVERIFY(translator.load(QLocale(locale), QString(), QString(), QStringLiteral(":/translations/qm")));
        QCOMPARE(translator.filePath(), file);
    }

    void germanMenus()
    {
        QTranslator translator;
        QVERIFY(translator.load(QLocale(QStringLiteral("de_DE")), QString(), QString(),
                                QStringLiteral(":/translations/qm")));
        QCOMPARE(translator.translate("veltrano::gui::MainWindow", "&Connect"), QStringLiteral("&Verbinden"));
        QCOMPARE(translator.translate("veltrano::gui::MainWindow", "Not connected"), QStringLiteral("Nicht verbunden"));
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
