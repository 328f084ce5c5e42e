// Every number field of the server page and the role pages refuses what is
// no number it can store (an emptied field, blanks or a sign around the
// digits, a number beyond its range): the field is marked, Save stays off
// and the line beside it says why (also to a screen reader), the stored
// value stays; the loaded text takes the mark and the line away again.

#include "WindowTestSupport.h"

#include "RejectedInput.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Whether a screen reader walking the tree down from `root` reaches
// `object`, and what it reads as its name.
bool readInTree(QWidget* root, const QObject* object, QString* name)
{
    QList<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(root)};
    while (!open.isEmpty()) {
        QAccessibleInterface* iface = open.takeLast();
        if (!iface || !iface->isValid())
            continue;
        if (iface->object() == object) {
            *name = iface->text(QAccessible::Name);
            return true;
        }
        for (int i = 0, n = iface->childCount(); i < n; ++i)
            open.append(iface->child(i));
    }
    return false;
}

} // namespace

using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

class NumberFieldsTest : public QObject
{
    Q_OBJECT

private:
    static AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }

    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

    QLineEdit* inputField(const QString& name) { return windowtest::enabledLineEdit(m_window, name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        QVERIFY(m_session.connect());
        for (int page : {MainWindow::ServerPage, MainWindow::GatewayPage, MainWindow::WebAccessPage,
                         MainWindow::UsersPage, MainWindow::BastorinPage, MainWindow::WebClientPage})
            QVERIFY(m_session.showPageOnce(page));
        // The fields of tabs not shown yet are looked up by name too.
        windowtest::buildTabsUnder(m_window);
    }
    void cleanupTestCase() { m_session.stop(); }

    void refused_data();
    void refused();
    void typedTextKept_data();
    void typedTextKept();
};

void NumberFieldsTest::refused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // Each field with the first number beyond its range.
    const struct {
        const char* field;
        const char* beyond;
    } fields[] = {
        {"serverAdvancedBackupAutomaticIntervalLineEdit", "24856"},
        {"serverAdvancedBackupAutomaticNumberLineEdit", "2147483648"},
        {"serverAuthenticatorRelaxedTimeLineEdit", "721"},
        {"serverAuthenticatorTimoutLineEdit", "2147483648"},
        {"serverAuthenticatorTimoutQRLineEdit", "2147483648"},
        {"serverAuthenticatorNumberOfTokensLineEdit", "256"},
        {"npsPortEdit", "65536"},
        {"npsTimeoutEdit", "32768"},
        {"npsRelaxedTimeLineEdit", "2147483648"},
        {"maxConnections", "65536"},
        {"webAccessSettingsIdleTimeoutLineEdit", "32001"},
        {"bastorinBFPRetriesLineEdit", "2147483648"},
        {"bastorinBFPTimeDaysLineEdit", "24856"},
        {"bastorinBFPTimeHoursLineEdit", "596524"},
        {"bastorinBFPTimeMinutesLineEdit", "35791395"},
        {"webclientSettingsMaxConnectionsLineEdit", "32768"},
        {"webclientSettingsWebAppsIdleTimeoutLineEdit", "32001"},
    };
    for (const auto& entry : fields) {
        const QString name = QLatin1String(entry.field);
        QTest::addRow("%s empty", entry.field) << name << QString();
        QTest::addRow("%s blanks", entry.field) << name << QStringLiteral(" 5 ");
        QTest::addRow("%s sign", entry.field) << name << QStringLiteral("+5");
        QTest::addRow("%s beyond", entry.field) << name << QString::fromLatin1(entry.beyond);
    }
    // The port's input mask lets neither blanks nor signs in.
    QTest::addRow("serverPort empty") << QStringLiteral("serverPort") << QString();
    QTest::addRow("serverPort beyond") << QStringLiteral("serverPort") << QStringLiteral("65536");
}

void NumberFieldsTest::refused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QLineEdit* edit = inputField(field);
    QVERIFY2(edit, qPrintable(field));
    auto* save = windowtest::child<QPushButton>(m_window, "saveButton");
    veltrano::gui::RejectedInput& rejected = m_window->rejectedInput();
    const QString loaded = edit->text();
    QVERIFY(!ctx()->isAnyConfigModified());

    edit->setText(text);
    QVERIFY2(rejected.isRejected(edit), qPrintable(edit->text()));
    QVERIFY(!rejected.reasons().constFirst().isEmpty());
    QVERIFY(!save->isEnabled());
    QVERIFY2(!ctx()->isAnyConfigModified(), "a refused text reached the configuration");
    // Why, where Save is: shown, and read.
    auto* why = windowtest::child<QLabel>(m_window, "saveBlockedLabel");
    QVERIFY(why->isVisibleTo(m_window));
    QVERIFY2(why->text().contains(rejected.reasons().constFirst()), qPrintable(why->text()));
    QString read;
    QVERIFY(readInTree(m_window, why, &read));
    QVERIFY2(read.contains(rejected.reasons().constFirst()), qPrintable(read));

    edit->setText(loaded);
    QVERIFY(!rejected.isRejected(edit));
    QVERIFY(rejected.isEmpty());
    QVERIFY(!ctx()->isAnyConfigModified());
    QVERIFY(!why->isVisibleTo(m_window));
}

// What is typed stays in the field, refused with its reason, as with the
// gateway's maximum of connections: a field that drops keys it does not take
// leaves the user without a word.
void NumberFieldsTest::typedTextKept_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("gateway max connections, letters") << QStringLiteral("maxConnections") << QStringLiteral("abc");
    QTest::newRow("retries, letters") << QStringLiteral("bastorinBFPRetriesLineEdit") << QStringLiteral("abc");
    QTest::newRow("retries, zero") << QStringLiteral("bastorinBFPRetriesLineEdit") << QStringLiteral("0");
    QTest::newRow("block days, letters") << QStringLiteral("bastorinBFPTimeDaysLineEdit") << QStringLiteral("abc");
    QTest::newRow("block hours, sign") << QStringLiteral("bastorinBFPTimeHoursLineEdit") << QStringLiteral("-1");
    QTest::newRow("block minutes, letters") << QStringLiteral("bastorinBFPTimeMinutesLineEdit")
                                            << QStringLiteral("x5");
}

void NumberFieldsTest::typedTextKept()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QLineEdit* edit = inputField(field);
    QVERIFY2(edit, qPrintable(field));
    auto* save = windowtest::child<QPushButton>(m_window, "saveButton");
    veltrano::gui::RejectedInput& rejected = m_window->rejectedInput();
    const QString loaded = edit->text();

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QVERIFY(rejected.isRejected(edit));
    QVERIFY(!rejected.reasons().constFirst().isEmpty());
    QVERIFY(!save->isEnabled());
    QVERIFY2(!ctx()->isAnyConfigModified(), "a refused text reached the configuration");

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, loaded);
    QCOMPARE(edit->text(), loaded);
    QVERIFY(rejected.isEmpty());
    QVERIFY(!ctx()->isAnyConfigModified());
}

QTEST_MAIN(NumberFieldsTest)
#include "tst_numberfields.moc"
