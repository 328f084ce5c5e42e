// Every limit the console checks on what is typed, tried one below it, at
// it and one past it, typed with the keys as a user types them: the number
// fields of the pages at both ends of their ranges, and the logon message's
// length, pasted, and the cookie key's, typed. A number within the range is stored as typed (the cache
// holds it and Save is on); one past it is refused, with its reason on the
// field (tool tip and what a screen reader reads with it) naming the limit,
// and Save stays off. A stored number past a field's limit is shown whole
// and goes back to the server as stored when another field of its area is
// saved.

#include "WindowTestSupport.h"

#include "authenticator/AuthenticatorStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"

#include "RejectedInput.h"
#include "AppContextQuorvaneAdmin.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <limits>

using veltrano::gui::MainWindow;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

constexpr quint64 kInt32Max = quint64(std::numeric_limits<qint32>::max());
constexpr qint64 kSecondsPerDay = 86400;

// A number field and the range the console checks on it.
struct LimitedField {
    const char* name;
    quint64 least;
    quint64 most;
    // The number the refusal names (the limit as the administrator reads
    // it: the block time's days for each of its three fields).
    quint64 named;
    // What the cache holds now, and what it should hold for a number typed.
    std::function<qint64()> cached;
    std::function<qint64(quint64)> stored;
    // Fields that share the check, typed 0 first (the block time's parts).
    QStringList zeroFirst;
};

qint64 same(quint64 typed)
{
    return qint64(typed);
}

// The window under test.
QWidget* g_window = nullptr;

qint64 blockTime()
{
    return qint64(ctx()->rdsecServerConfig()->bfpWatchingTimeSpan());
}

// The block time the three fields show, in seconds (none: one minute).
qint64 shownBlockTime(quint64)
{
    qint64 total = 0;
    const struct {
        const char* name;
        qint64 seconds;
    } parts[] = {{"bastorinBFPTimeDaysLineEdit", kSecondsPerDay},
                 {"bastorinBFPTimeHoursLineEdit", 3600},
                 {"bastorinBFPTimeMinutesLineEdit", 60}};
    for (const auto& part : parts) {
        auto* edit = g_window->findChild<QLineEdit*>(QLatin1String(part.name));
        total += edit ? edit->text().toLongLong() * part.seconds : 0;
    }
    return total == 0 ? 60 : total;
}

const std::vector<LimitedField>& limitedFields()
{
    static const std::vector<LimitedField> fields = {
        {"serverPort", 1, 65535, 65535, [] { return qint64(ctx()->serverConfig()->port()); }, same, {}},
        {"serverAdvancedBackupAutomaticIntervalLineEdit", 0, kInt32Max / kSecondsPerDay, kInt32Max / kSecondsPerDay,
         [] { return qint64(ctx()->serverConfig()->automaticBackupInterval()); },
         [](quint64 days) { return qint64(days) * kSecondsPerDay; }, {}},
        {"serverAdvancedBackupAutomaticNumberLineEdit", 0, kInt32Max, kInt32Max,
         [] { return qint64(ctx()->serverConfig()->automaticBackupMaxFiles()); },
         // None to keep keeps one.
         [](quint64 count) { return count == 0 ? 1 : qint64(count); }, {}},
        {"serverAuthenticatorRelaxedTimeLineEdit", 0, 720, 720,
         [] { return qint64(ctx()->rdauServerConfig()->relaxedMFATime()); }, same, {}},
        {"serverAuthenticatorTimoutLineEdit", 1, kInt32Max, kInt32Max,
         [] { return qint64(ctx()->rdauServerConfig()->authenticatorTimeout()); }, same, {}},
        {"serverAuthenticatorTimoutQRLineEdit", 1, kInt32Max, kInt32Max,
         [] { return qint64(ctx()->rdauServerConfig()->qrCodeTimeout()); }, same, {}},
        {"serverAuthenticatorNumberOfTokensLineEdit", 1, 255, 255,
         [] { return qint64(ctx()->rdauServerConfig()->defaultTokenGenerationSize()); }, same, {}},
        {"npsPortEdit", 1, 65535, 65535, [] { return qint64(ctx()->rdauServerConfig()->npsPort()); }, same, {}},
        {"npsTimeoutEdit", 1, 32767, 32767, [] { return qint64(ctx()->rdauServerConfig()->npsTimeout()); }, same,
         {}},
        {"npsRelaxedTimeLineEdit", 1, kInt32Max, kInt32Max,
         [] { return qint64(ctx()->rdauServerConfig()->npsRelaxedMFATime()); }, same, {}},
        // The gateway stores the count in 16 bits, above 32 767 as the
        // server reads them back (unsigned).
        {"maxConnections", 1, 65535, 65535, [] { return qint64(ctx()->rdgwServerConfig()->maxConnections()); },
         [](quint64 count) { return qint64(qint16(quint16(count))); }, {}},
        {"webAccessSettingsIdleTimeoutLineEdit", 0, 32000, 32000,
         [] { return qint64(ctx()->rdwaServerConfig()->webAppIdleTimeout()); }, same, {}},
        {"bastorinBFPRetriesLineEdit", 1, kInt32Max, kInt32Max,
         [] { return qint64(ctx()->rdsecServerConfig()->bfpMaxFailedLogins()); }, same, {}},
        // The block time is one number of seconds of at most 2^31 - 1,
        // typed as days, hours and minutes; with the other two at 0 each
        // reaches that alone. No time at all is one minute, which the tab
        // then shows.
        {"bastorinBFPTimeDaysLineEdit", 0, kInt32Max / kSecondsPerDay, kInt32Max / kSecondsPerDay, blockTime,
         shownBlockTime, {QStringLiteral("bastorinBFPTimeHoursLineEdit"), QStringLiteral("bastorinBFPTimeMinutesLineEdit")}},
        {"bastorinBFPTimeHoursLineEdit", 0, kInt32Max / 3600, kInt32Max / kSecondsPerDay, blockTime, shownBlockTime,
         {QStringLiteral("bastorinBFPTimeDaysLineEdit"), QStringLiteral("bastorinBFPTimeMinutesLineEdit")}},
        {"bastorinBFPTimeMinutesLineEdit", 0, kInt32Max / 60, kInt32Max / kSecondsPerDay, blockTime, shownBlockTime,
         {QStringLiteral("bastorinBFPTimeDaysLineEdit"), QStringLiteral("bastorinBFPTimeHoursLineEdit")}},
        {"webclientSettingsMaxConnectionsLineEdit", 1, 32767, 32767,
         [] { return qint64(ctx()->rdwcServerConfig()->maxConnections()); }, same, {}},
        {"webclientSettingsWebAppsIdleTimeoutLineEdit", 0, 32000, 32000,
         [] { return qint64(ctx()->rdwcServerConfig()->webAppIdleTimeout()); }, same, {}},
    };
    return fields;
}

const LimitedField* fieldNamed(const QString& name)
{
    for (const LimitedField& field : limitedFields()) {
        if (name == QLatin1String(field.name))
            return &field;
    }
    return nullptr;
}

// What a screen reader reads with a widget as its description.
QString readDescription(QWidget* widget)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget);
    return read ? read->text(QAccessible::Description) : QString();
}

// A text of `length` characters the logon message takes as it is typed: one
// line of letters and blanks.
QString messageText(int length)
{
    const QString piece = QStringLiteral("Welcome to the gateway. ");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

} // namespace

class NumberLimitsTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_session;
    MainWindow* m_window = nullptr;

    QLineEdit* inputField(const QString& name) { return windowtest::enabledLineEdit(m_window, name); }

    // Types `text` over what the field holds, as a user does: the field
    // takes the focus, Ctrl+A selects all of it, the keys replace it.
    static void typeOver(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    QPushButton* saveButton() const { return windowtest::child<QPushButton>(m_window, "saveButton"); }

    template <typename Service>
    Service& service(const char* name)
    {
        return m_session.service<Service>(name);
    }

    // The stand-in as it starts, loaded anew through the window.
    bool reload()
    {
        m_session.disconnect();
        m_session.server().reset();
        if (!m_session.connect())
            return false;
        for (int page : {MainWindow::ServerPage, MainWindow::GatewayPage, MainWindow::WebAccessPage,
                         MainWindow::UsersPage, MainWindow::BastorinPage, MainWindow::WebClientPage}) {
            if (!m_session.showPageOnce(page))
                return false;
        }
        windowtest::buildTabsUnder(m_window);
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_window = m_session.window();
        g_window = m_window;
        QVERIFY(reload());
    }
    void init()
    {
        // What a row typed is dropped: each row starts from the stored
        // configuration.
        if (ctx()->isAnyConfigModified() || !m_window->rejectedInput().isEmpty())
            QVERIFY(reload());
    }
    void cleanupTestCase() { m_session.stop(); }

    void numberAtItsLimits_data();
    void numberAtItsLimits();
    void storedPastTheLimitKept_data();
    void storedPastTheLimitKept();
    void logonMessageAtItsLimit_data();
    void logonMessageAtItsLimit();
    void cookieKeyAtItsLength_data();
    void cookieKeyAtItsLength();
};

void NumberLimitsTest::numberAtItsLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    for (const LimitedField& field : limitedFields()) {
        const QString name = QLatin1String(field.name);
        const auto row = [&](const char* where, quint64 number, bool taken) {
            QTest::addRow("%s, %s (%llu)", field.name, where, static_cast<unsigned long long>(number))
                << name << QString::number(number) << taken;
        };
        if (field.least > 0)
            row("least - 1", field.least - 1, false);
        row("least", field.least, true);
        row("least + 1", field.least + 1, true);
        row("most - 1", field.most - 1, true);
        row("most", field.most, true);
        row("most + 1", field.most + 1, false);
    }
}

void NumberLimitsTest::numberAtItsLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    const LimitedField* limited = fieldNamed(field);
    QVERIFY(limited);
    QLineEdit* edit = inputField(field);
    QVERIFY2(edit, qPrintable(field));
    veltrano::gui::RejectedInput& rejected = m_window->rejectedInput();
    QVERIFY(rejected.isEmpty());
    for (const QString& other : qAsConst(limited->zeroFirst)) {
        QLineEdit* part = inputField(other);
        QVERIFY2(part, qPrintable(other));
        typeOver(part, QStringLiteral("0"));
    }
    const QString loaded = edit->text();
    QVERIFY(!saveButton()->isEnabled() || !limited->zeroFirst.isEmpty());

    // All but the last key, then the last one: a refused number leaves what
    // the field took before it.
    const QString head = typed.chopped(1);
    if (head.isEmpty()) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    } else {
        typeOver(edit, head);
    }
    const qint64 cachedBefore = limited->cached();
    QTest::keyClicks(edit, typed.right(1));
    // (A block time of none the tab shows as one minute.)
    if (limited->zeroFirst.isEmpty() || typed != QLatin1String("0"))
        QCOMPARE(edit->text(), typed);
    if (taken) {
        QVERIFY2(!rejected.isRejected(edit), qPrintable(rejected.reasons().join(QLatin1Char('\n'))));
        QVERIFY(rejected.isEmpty());
        QCOMPARE(limited->cached(), limited->stored(typed.toULongLong()));
        QCOMPARE(saveButton()->isEnabled(), ctx()->isAnyConfigModified());
        return;
    }
    QVERIFY2(rejected.isRejected(edit), "a number past the limit was taken");
    QVERIFY(!saveButton()->isEnabled());
    QCOMPARE(limited->cached(), cachedBefore);
    // The reason stands on the field, named and read with it, and names
    // the limit.
    const QString reason = rejected.reasons().constLast();
    QVERIFY2(reason.contains(QString::number(limited->named)), qPrintable(reason));
    QVERIFY2(edit->toolTip().contains(reason), qPrintable(edit->toolTip()));
    QVERIFY2(readDescription(edit).contains(reason), qPrintable(readDescription(edit)));

    // The loaded text typed back takes the refusal away.
    typeOver(edit, loaded);
    QVERIFY(!rejected.isRejected(edit));
}

void NumberLimitsTest::storedPastTheLimitKept_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("otherTyped");
    // The fields whose wire number holds more than the field takes typed,
    // each with another field of its area that is typed to have the area
    // saved.
    QTest::newRow("2FA relaxed time, 721") << QStringLiteral("serverAuthenticatorRelaxedTimeLineEdit")
                                           << QStringLiteral("serverAuthenticatorTimoutLineEdit")
                                           << QStringLiteral("1234");
    QTest::newRow("web access idle timeout, 32001") << QStringLiteral("webAccessSettingsIdleTimeoutLineEdit")
                                                    << QStringLiteral("webAccessSettingsResourceNameLineEdit")
                                                    << QStringLiteral("Feed");
    QTest::newRow("web client idle timeout, 32001") << QStringLiteral("webclientSettingsWebAppsIdleTimeoutLineEdit")
                                                    << QStringLiteral("webclientSettingsMaxConnectionsLineEdit")
                                                    << QStringLiteral("123");
}

void NumberLimitsTest::storedPastTheLimitKept()
{
    QFETCH(QString, field);
    QFETCH(QString, other);
    QFETCH(QString, otherTyped);
    const LimitedField* limited = fieldNamed(field);
    QVERIFY(limited);
    const qint32 past = qint32(limited->most + 1);

    m_session.disconnect();
    m_session.server().reset();
    auto authenticator = service<quorvane::standin::AuthenticatorStandin>("aca").data();
    authenticator.serverconfig.__set_relaxedMFATime(past);
    service<quorvane::standin::AuthenticatorStandin>("aca").setData(authenticator);
    auto webAccess = service<quorvane::standin::WebAccessStandin>("waa").data();
    webAccess.config.__set_webAppIdleTimeout(past);
    service<quorvane::standin::WebAccessStandin>("waa").setData(webAccess);
    auto webClient = service<quorvane::standin::WebClientStandin>("wca").data();
    webClient.serverConfig.__set_webAppIdleTimeout(past);
    service<quorvane::standin::WebClientStandin>("wca").setData(webClient);
    QVERIFY(m_session.connect());
    for (int page : {MainWindow::ServerPage, MainWindow::WebAccessPage, MainWindow::WebClientPage})
        QVERIFY(m_session.showPageOnce(page));

    QLineEdit* edit = inputField(field);
    QVERIFY2(edit, qPrintable(field));
    // Shown whole, neither cut nor refused, nothing marked.
    QCOMPARE(edit->text(), QString::number(past));
    QVERIFY(!m_window->rejectedInput().isRejected(edit));
    QVERIFY(!saveButton()->isEnabled());

    QLineEdit* otherEdit = inputField(other);
    QVERIFY2(otherEdit, qPrintable(other));
    typeOver(otherEdit, otherTyped);
    QVERIFY2(m_window->rejectedInput().isEmpty(), qPrintable(m_window->rejectedInput().reasons().join(", ")));
    QVERIFY(saveButton()->isEnabled());
    QVERIFY(windowtest::pressSave(m_window));
    QTRY_VERIFY(!saveButton()->isEnabled());
    QCOMPARE(service<quorvane::standin::AuthenticatorStandin>("aca").data().serverconfig.relaxedMFATime, past);
    QCOMPARE(service<quorvane::standin::WebAccessStandin>("waa").data().config.webAppIdleTimeout, past);
    QCOMPARE(service<quorvane::standin::WebClientStandin>("wca").data().serverConfig.webAppIdleTimeout, past);
    QVERIFY(reload());
}

void NumberLimitsTest::logonMessageAtItsLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("65 534") << 65534;
    QTest::newRow("65 535") << 65535;
    QTest::newRow("65 536") << 65536;
}

// The gateway's logon message holds at most 65 535 characters: a paste of
// up to that many is taken whole; one character more is cut to the limit,
// and the field says why.
void NumberLimitsTest::logonMessageAtItsLimit()
{
    QFETCH(int, length);
    constexpr int kLimit = 65535;
    auto* edit = m_window->findChild<QTextEdit*>(QStringLiteral("m_logonMessageTextEdit"));
    QVERIFY(edit);
    for (QWidget* widget = edit; widget && widget != m_window; widget = widget->parentWidget())
        widget->setEnabled(true);
    const QString text = messageText(length);
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    const QString stored = ctx()->rdgwServerConfig()->consentMessage();
    QCOMPARE(stored.size(), qMin(length, kLimit));
    QVERIFY(stored == text.left(kLimit));
    QVERIFY(saveButton()->isEnabled());
    const QString told = edit->toolTip() + QLatin1Char('\n') + readDescription(edit);
    if (length > kLimit)
        QVERIFY2(told.contains(QLocale().toString(kLimit)), qPrintable(told));
    else
        QVERIFY2(!told.contains(QLocale().toString(kLimit)), qPrintable(told));
}

void NumberLimitsTest::cookieKeyAtItsLength_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("31") << 31;
    QTest::newRow("32") << 32;
    QTest::newRow("33") << 33;
}

// The cookie key takes exactly 32 characters typed: one fewer is refused
// with its reason on the field; a 33rd key is not added, and the field says
// so.
void NumberLimitsTest::cookieKeyAtItsLength()
{
    QFETCH(int, length);
    constexpr int kLength = 32;
    QLineEdit* edit = inputField(QStringLiteral("cookiesha256LineEdit"));
    QVERIFY(edit);
    veltrano::gui::RejectedInput& rejected = m_window->rejectedInput();
    const QString stored = ctx()->serverConfig()->cookiesha256key();
    QString typed;
    for (int i = 0; i < length; ++i)
        typed.append(QLatin1Char("kV7qR2mX9pL4tZ8w"[i % 16]));
    typeOver(edit, typed);
    const QString kept = typed.left(kLength);
    QVERIFY(edit->text() == kept);
    const QString told = edit->toolTip() + QLatin1Char('\n') + readDescription(edit);
    if (length < kLength) {
        QVERIFY(rejected.isRejected(edit));
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(ctx()->serverConfig()->cookiesha256key() == stored);
        QVERIFY2(rejected.reasons().constLast().contains(QString::number(kLength)), qPrintable(rejected.reasons().constLast()));
        QVERIFY2(told.contains(rejected.reasons().constLast()), qPrintable(told));
        return;
    }
    QVERIFY2(!rejected.isRejected(edit), qPrintable(rejected.reasons().join(QLatin1Char('\n'))));
    QVERIFY(ctx()->serverConfig()->cookiesha256key() == kept);
    QVERIFY(saveButton()->isEnabled());
    if (length > kLength)
        QVERIFY2(told.contains(QLocale().toString(kLength)), qPrintable(told));
    else
        QVERIFY2(!told.contains(QLocale().toString(kLength)), qPrintable(told));
}

QTEST_MAIN(NumberLimitsTest)
#include "tst_numberlimits.moc"
