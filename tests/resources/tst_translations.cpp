// The catalogues are compiled in where the entry point looks for them, one
// per language, and the German one translates nothing yet: a German desktop
// shows the whole window in one language (the texts as written), never a
// mix of translated menus and English pages.

#include <QLocale>
#include <QTranslator>
#include <QTest>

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

    void germanWindowStaysInOneLanguage_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("text");
        // Texts of the frame, the menus, a dialog and a page.
        QTest::newRow("menu") << "veltrano::gui::MainWindow" << "&Connect";
        QTest::newRow("title") << "veltrano::gui::MainWindow" << "Not connected";
        QTest::newRow("copy") << "veltrano::gui::MainWindow" << "Copy";
        QTest::newRow("connect dialog") << "veltrano::gui::ConnectDialog" << "Connect to %1";
        QTest::newRow("form") << "MainWindow" << "Not connected";
        QTest::newRow("form button") << "MainWindow" << "Copy";
    }

    void germanWindowStaysInOneLanguage()
    {
        QFETCH(QString, context);
        QFETCH(QString, text);
        QTranslator translator;
        QVERIFY(translator.load(QLocale(QStringLiteral("de_DE")), QString(), QString(),
                                QStringLiteral(":/translations/qm")));
        QCOMPARE(translator.translate(qPrintable(context), qPrintable(text)), QString());
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
