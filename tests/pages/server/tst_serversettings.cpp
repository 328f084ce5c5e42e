// The Settings, Authentication and web-access custom web-app rows of the
// server page against the stand-in: the component switch that governs the
// custom row, the cookie key typed and generated, and the port field.

#include "WindowTestSupport.h"

#include "main/MainStandin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using quorvane::standin::MainStandin;
using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class ServerSettingsTest : public QObject
{
    Q_OBJECT

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }
    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QPushButton* saveButton() { return widget<QPushButton>("saveButton"); }

    windowtest::WindowSession m_session;

private slots:
    void initTestCase() { QVERIFY(m_session.start()); }
    void cleanupTestCase() { m_session.stop(); }

    void init()
    {
        m_session.server().reset();
        QVERIFY(m_session.connect());
        QVERIFY(!saveButton()->isEnabled());
    }

    void cleanup() { m_session.disconnect(); }

    // Switching RD WebAccess off disables the web-access custom web-app row;
    // on again, its path follows the custom switch.
    void webAccessSwitchControlsCustomRow()
    {
        auto* row = widget<QWidget>("webAccessCustomWidget");
        auto* path = widget<QLineEdit>("webAccessCustomLineEdit");
        QVERIFY(row->isEnabled());
        QVERIFY(!path->isEnabled());

        widget<QCheckBox>("webAccessDisabledCheckBox")->click();
        QVERIFY(!row->isEnabled());
        QVERIFY(saveButton()->isEnabled());
        widget<QCheckBox>("webAccessDisabledCheckBox")->click();
        QVERIFY(row->isEnabled());
        QVERIFY(!saveButton()->isEnabled());
        widget<QCheckBox>("webAccessCustomCheckBox")->click();
        QVERIFY(path->isEnabled());
        QVERIFY(ctx()->rdwaServerConfig()->customWebApp());
    }

    void saveSettingThroughWidget()
    {
        auto* keyField = widget<QLineEdit>("cookiesha256LineEdit");
        const QString loaded = keyField->text();
        const QString key = QStringLiteral("0123456789abcdefABCDEF0123456789");

        keyField->setText(key.left(31));
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(ctx()->serverConfig()->cookiesha256key(), loaded);
        keyField->setText(key);
        QVERIFY(saveButton()->isEnabled());
        // Back to the loaded value: nothing to save.
        keyField->setText(loaded);
        QVERIFY(!saveButton()->isEnabled());
        keyField->setText(key);
        QVERIFY(saveButton()->isEnabled());

        const int savesBefore = mainService().saveAllDataCount();
        saveButton()->click();
        QCOMPARE(mainService().saveAllDataCount(), savesBefore + 1);
        QCOMPARE(QString::fromStdString(mainService().allData().serverConfig.cookiesha256key), key);
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(keyField->text(), key);
        QVERIFY(ctx()->isLoggedIn());
    }

    void generatedKeyIsSaved()
    {
        widget<QPushButton>("cookiesha256GeneratePushButton")->click();
        const QString key = widget<QLineEdit>("cookiesha256LineEdit")->text();
        QCOMPARE(key.size(), 32);
        for (const QChar c : key)
            QVERIFY2(c.isDigit() || (c.toLatin1() >= 'a' && c.toLatin1() <= 'z')
                         || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z'),
                     qPrintable(key));
        QCOMPARE(ctx()->serverConfig()->cookiesha256key(), key);
        QVERIFY(saveButton()->isEnabled());
    }

    void invalidPortMarksTheLabel()
    {
        auto* field = widget<QLineEdit>("serverPort");
        auto* label = widget<QLabel>("serverPortLabel");
        field->setText(QStringLiteral("0"));
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        QVERIFY(!saveButton()->isEnabled());
        QCOMPARE(ctx()->serverConfig()->port(), quint16(443));
        field->setText(QStringLiteral("443"));
        QCOMPARE(label->styleSheet(), QString());
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!widget<QPushButton>("serverPortCheckPortPushButton")->isEnabled());
    }
};

QTEST_MAIN(ServerSettingsTest)
#include "tst_serversettings.moc"
