// The server page's tabs are built when first shown, through the real
// window against the stand-in: before, none of a tab's widgets exist; once
// its tab is made current it is there and shows the loaded configuration.
// A tab built after a change of server shows that server's data only, and
// a route to a tab not built yet builds it and opens it.

#include "WindowTestSupport.h"

#include "main/MainStandin.h"
#include "server/QWarningError.h"

#include "AppContextQuorvaneAdmin.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTest>

using quorvane::standin::MainStandin;

class ServerTabsTest : public QObject
{
    Q_OBJECT

private:
    MainStandin& mainService() { return m_session.service<MainStandin>("qv"); }

    // The stand-in's configuration as one server stores it: its own cookie
    // key, log file, custom web-app folder, system and address ranges.
    void storeServer(const std::string& name)
    {
        auto data = mainService().allData();
        auto& config = data.serverConfig;
        config.__set_cookiesha256key(std::string(32, name.at(0)));
        config.__set_operatingSystem("System " + name);
        config.__set_networkEventsLogEnabled(true);
        config.__set_networkEventsMask(3);
        config.__set_networkEventsFileName("net-" + name + ".log");
        config.__set_webLogonCustomAppPath("/srv/custom-" + name);
        config.__set_adminIpRanges({"10." + std::to_string(name.at(0)) + ".0.0/16"});
        config.__set_reverseProxyIps({"192.0.2." + std::to_string(name.at(0))});
        mainService().setAllData(data);
    }

    // A widget of the window as it stands: no tab is built for the look-up.
    template <typename T>
    T* existing(const char* name) const
    {
        return m_session.window()->findChild<T*>(QLatin1String(name));
    }

    // Makes a tab current in the tab widget that holds it (its place holder
    // exists before the tab is built).
    static void makeCurrent(QWidget* tab)
    {
        QVERIFY(tab);
        auto* tabs = qobject_cast<QTabWidget*>(tab->parentWidget()->parentWidget());
        QVERIFY(tabs);
        tabs->setCurrentWidget(tab);
    }

    // What a field shows: a line edit's text, a label's text, a list's rows.
    static QString shown(QWidget* field)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            return edit->text();
        if (auto* label = qobject_cast<QLabel*>(field))
            return label->text();
        if (auto* list = qobject_cast<QListView*>(field)) {
            QStringList rows;
            for (int row = 0; list->model() && row < list->model()->rowCount(); ++row)
                rows << list->model()->index(row, 0).data().toString();
            return rows.join(QLatin1Char(','));
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        storeServer("A");
        // Connected while hidden: no tab of the server page is built yet.
        QVERIFY(m_session.connect());
        QVERIFY(!existing<QWidget>("overviewStackedWidget"));
        QVERIFY(m_session.showActive());
    }

    // The load's findings that depend on the server information (asked for
    // by the overview's fill) are there with the overview not built yet.
    void findingsDoNotWaitForTheOverview()
    {
        QStringList texts;
        for (const auto& finding : veltrano::kmqquorvane::AppContextQuorvaneAdmin::instance()->warningsErrors())
            texts << finding->text();
        QVERIFY2(texts.filter(QStringLiteral("Custom Integration has active tokens")).size() == 2,
                 qPrintable(texts.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase() { m_session.stop(); }

    void tabIsBuiltWhenFirstMadeCurrent_data()
    {
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("settings") << QStringList{"m_serverSettingTab"} << "OSInfoTextLabel" << "System A";
        QTest::newRow("logging") << QStringList{"m_serverLoggingTab"} << "m_serverLoggingNetworkLocationLabel"
                                 << "Log File: net-A.log";
        // The advanced settings are built with their first tab; the others
        // wait until they are shown.
        QTest::newRow("allowed manager") << QStringList{"m_serverAdvancedTab"} << "adminIpRangeList"
                                         << "10.65.0.0/16";
        QTest::newRow("authentication") << QStringList{"m_serverAdvancedTab", "serverAdvancedAuthenticationTab"}
                                        << "cookiesha256LineEdit" << QString(32, QLatin1Char('A'));
        QTest::newRow("web application") << QStringList{"m_serverAdvancedTab", "serverAdvancedWebAppTab"}
                                         << "serverAdvancedWebAppLogonCustomLineEdit" << "/srv/custom-A";
    }

    void tabIsBuiltWhenFirstMadeCurrent()
    {
        QFETCH(QStringList, tabs);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const QByteArray name = field.toLatin1();
        QVERIFY(!existing<QWidget>(name.constData()));
        for (const QString& tab : qAsConst(tabs))
            makeCurrent(existing<QWidget>(qPrintable(tab)));
        QWidget* widget = existing<QWidget>(name.constData());
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        QCOMPARE(shown(widget), expected);
    }

    // Tabs built with server A, then Disconnect and Connect to server B:
    // those built before and a tab first built now show B's data, nothing
    // of A's.
    void tabBuiltAfterAServerChangeShowsTheNewServer()
    {
        makeCurrent(existing<QWidget>("m_serverSettingTab"));
        QCOMPARE(shown(existing<QWidget>("OSInfoTextLabel")), QStringLiteral("System A"));
        QVERIFY(!existing<QWidget>("serverAdvancedReverseProxyList"));

        m_session.disconnect();
        storeServer("B");
        QVERIFY(m_session.connect());

        makeCurrent(existing<QWidget>("m_serverAdvancedTab"));
        makeCurrent(existing<QWidget>("serverAdvancedReverseProxyTab"));
        QCOMPARE(shown(existing<QWidget>("serverAdvancedReverseProxyList")), QStringLiteral("192.0.2.66"));
        QCOMPARE(shown(existing<QWidget>("adminIpRangeList")), QStringLiteral("10.66.0.0/16"));
        QCOMPARE(shown(existing<QWidget>("cookiesha256LineEdit")), QString(32, QLatin1Char('B')));
        makeCurrent(existing<QWidget>("m_serverSettingTab"));
        QCOMPARE(shown(existing<QWidget>("OSInfoTextLabel")), QStringLiteral("System B"));
        makeCurrent(existing<QWidget>("m_serverLoggingTab"));
        QCOMPARE(shown(existing<QWidget>("m_serverLoggingNetworkLocationLabel")),
                 QStringLiteral("Log File: net-B.log"));
    }

    // A route to a tab not built yet (a warning's target) builds it and
    // opens it, within the advanced settings too.
    void routeBuildsTheTabItOpens()
    {
        QVERIFY(!existing<QWidget>("tls10CheckBox"));
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::ServerAdvancedSSL));
        auto* tls10 = existing<QWidget>("tls10CheckBox");
        QVERIFY(tls10);
        QVERIFY(tls10->isVisible());
        QCOMPARE(existing<QTabWidget>("m_serverTabWidget")->currentWidget()->objectName(),
                 QStringLiteral("m_serverAdvancedTab"));
        QCOMPARE(existing<QTabWidget>("serverAdvancedTabWidget")->currentWidget()->objectName(),
                 QStringLiteral("serverAdvancedSSLSSLTab"));
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(ServerTabsTest)
#include "tst_servertabs.moc"
