// Fields holding a stored text, edited in the window against the stand-in
// by every way the toolkit offers to change a field's content (each editing
// key binding of the platform the program runs on, each menu entry that
// edits, a middle-click, a drop, an input method), each followed by Undo and
// Redo: the field, Save, and what the server stores after Save. The program
// runs offscreen and, where Xvfb is there, under X11, whose bindings differ
// (CMakeLists.txt).
//
// Beside the table: no Undo reaches back across a Save or a refill, and a
// field given back its stored value by Undo leaves nothing unsaved: Save is
// off and leaving the session asks nothing.

#include "EditSourcesTestSupport.h"
#include "WindowTestSupport.h"

#include "authenticator/AuthenticatorStandin.h"
#include "gateway/GatewayStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"

#include "AppContextQuorvaneAdmin.h"
#include "storedplaintext.h"
#include "storedtext.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <string>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// The kinds of field holding a stored text.
enum class Kind { KeptText, Secret, KeptMessage, KeptPlainMessage, MessageInLines };

// A message of words in lines as a server stores it (CR LF), of at least
// `size` characters, with a no-break space in each line.
QString messageInLines(int size)
{
    QString text;
    for (int line = 0; text.size() < size; ++line)
        text += QStringLiteral("Zeile %1: nur\u00a0f\u00fcr Befugte, bitte lesen.\r\n").arg(line);
    return text;
}

// The stand-in's services, and each kind's field with what it stores.
class Subjects
{
public:
    explicit Subjects(windowtest::WindowSession& session)
        : m_session(session)
    {
    }

    auto& gateway() { return m_session.service<quorvane::standin::GatewayStandin>("gw"); }
    auto& webAccess() { return m_session.service<quorvane::standin::WebAccessStandin>("waa"); }
    auto& webClient() { return m_session.service<quorvane::standin::WebClientStandin>("wca"); }
    auto& security() { return m_session.service<quorvane::standin::SecurityStandin>("sec"); }
    auto& main() { return m_session.service<quorvane::standin::MainStandin>("qv"); }
    auto& twoFactor() { return m_session.service<quorvane::standin::AuthenticatorStandin>("aca"); }

    static QString stored(Kind kind)
    {
        switch (kind) {
        case Kind::KeptText:
            return QStringLiteral("/custom/") + QString(40004, QLatin1Char('p'));
        case Kind::Secret:
            return QStringLiteral("Geheimnis-1234");
        case Kind::KeptMessage:
        case Kind::KeptPlainMessage:
            return messageInLines(70000);
        case Kind::MessageInLines:
            return messageInLines(40000);
        }
        return QString();
    }

    static const char* fieldName(Kind kind)
    {
        switch (kind) {
        case Kind::KeptText:
            return "webAccessCustomLineEdit";
        case Kind::Secret:
            return "bastorinGeoIPAccessTokenLineEdit";
        case Kind::KeptMessage:
            return "m_logonMessageTextEdit";
        case Kind::KeptPlainMessage:
            return "webclientConsentMessageTextEdit";
        case Kind::MessageInLines:
            return "m_SystemMessage";
        }
        return "";
    }

    // Every kind's stored text where the server keeps it, each field
    // switched to take input.
    void storeAll()
    {
        m_session.server().reset();
        auto access = webAccess().data();
        access.config.__set_customWebApp(true);
        access.config.__set_customWebAppPath(stored(Kind::KeptText).toStdString());
        webAccess().setData(access);
        auto sec = security().config();
        sec.__set_geoipEnabled(true);
        sec.__set_geoipToken(stored(Kind::Secret).toStdString());
        security().setConfig(sec);
        auto gw = gateway().config();
        gw.serverConfig.__set_consentEnabled(true);
        gw.serverConfig.__set_consentMessage(stored(Kind::KeptMessage).toStdString());
        gw.serverConfig.__set_serviceMessageEnabled(true);
        gw.serverConfig.__set_serviceMessage(stored(Kind::MessageInLines).toStdString());
        gateway().setConfig(gw);
        auto client = webClient().data();
        client.serverConfig.__set_useGatewayConsentMessage(false);
        client.serverConfig.__set_consentMessageEnabled(true);
        client.serverConfig.__set_consentMessage(stored(Kind::KeptPlainMessage).toStdString());
        webClient().setData(client);
    }

    // What the server stores for the kind's field.
    QString received(Kind kind)
    {
        switch (kind) {
        case Kind::KeptText:
            return QString::fromStdString(webAccess().data().config.customWebAppPath);
        case Kind::Secret:
            return QString::fromStdString(security().config().geoipToken);
        case Kind::KeptMessage:
            return QString::fromStdString(gateway().config().serverConfig.consentMessage);
        case Kind::KeptPlainMessage:
            return QString::fromStdString(webClient().data().serverConfig.consentMessage);
        case Kind::MessageInLines:
            return QString::fromStdString(gateway().config().serverConfig.serviceMessage);
        }
        return QString();
    }

private:
    windowtest::WindowSession& m_session;
};

bool kept(Kind kind)
{
    return kind == Kind::KeptText || kind == Kind::KeptMessage || kind == Kind::KeptPlainMessage;
}

bool multiLine(Kind kind)
{
    return kind != Kind::KeptText && kind != Kind::Secret;
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::KeptText:
        return "a line edit keeping a long text";
    case Kind::Secret:
        return "a secret";
    case Kind::KeptMessage:
        return "a kept message (text edit)";
    case Kind::KeptPlainMessage:
        return "a kept message (plain text edit)";
    case Kind::MessageInLines:
        return "a message in lines";
    }
    return "";
}

// A typed message as stored: CR LF line ends.
QString asStored(QString typed)
{
    return typed.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// The lengths of the longest start and end `a` and `b` share.
QPair<int, int> sharedEnds(const QString& a, const QString& b)
{
    const int most = qMin(a.size(), b.size());
    int start = 0;
    while (start < most && a.at(start) == b.at(start))
        ++start;
    int end = 0;
    while (end < most - start && a.at(a.size() - 1 - end) == b.at(b.size() - 1 - end))
        ++end;
    return {start, end};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class StoredEditsTest : public QObject
{
    Q_OBJECT

    windowtest::WindowSession m_session;
    Subjects m_subjects{m_session};

    QPushButton* saveButton() { return m_session.widget<QPushButton>("saveButton"); }

    // Every kind's stored text loaded into the window.
    void load()
    {
        if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
            QVERIFY(m_session.connect());
        m_subjects.storeAll();
        windowtest::ModalWatcher watcher;
        QVERIFY(windowtest::reload(m_session.window()));
        QVERIFY2(AppContextQuorvaneAdmin::instance()->isLoggedIn(),
                 qPrintable(watcher.texts().join(QLatin1String("; "))));
        windowtest::buildTabsUnder(m_session.window());
        QVERIFY(!saveButton()->isEnabled());
    }

    void save()
    {
        windowtest::ModalWatcher watcher;
        saveButton()->click();
        QVERIFY2(AppContextQuorvaneAdmin::instance()->isLoggedIn(),
                 qPrintable(watcher.texts().join(QLatin1String("; "))));
    }

    // The kind's field, shown, with the keyboard in it.
    editsources::Field field(Kind kind)
    {
        auto* widget = windowtest::child<QWidget>(m_session.window(), Subjects::fieldName(kind));
        windowtest::reveal(widget);
        QApplication::setActiveWindow(m_session.window());
        widget->setFocus();
        if (auto* editor = qobject_cast<QAbstractScrollArea*>(widget))
            return {editor, editor->viewport()};
        return {widget, widget};
    }

    // What the field stands for, and whether it keeps a long text.
    static QString text(const editsources::Field& field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field.keys))
            return line->text();
        return veltrano::gui::storedPlainText(static_cast<QAbstractScrollArea*>(field.keys));
    }
    static bool keeps(const editsources::Field& field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field.keys))
            return veltrano::gui::keepsLongStoredText(line);
        return veltrano::gui::keepsLongStoredPlainText(static_cast<QAbstractScrollArea*>(field.keys));
    }

    // The caret a few characters into the field's first line, or those
    // characters selected.
    static void placeCaret(const editsources::Field& field, bool select)
    {
        const bool lines = qobject_cast<QAbstractScrollArea*>(field.keys) != nullptr;
        QTest::keyClick(field.keys, Qt::Key_Home, lines ? Qt::ControlModifier : Qt::NoModifier);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(field.keys, Qt::Key_Right);
        if (select) {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(field.keys, Qt::Key_Right, Qt::ShiftModifier);
        }
    }

    // An edit of the kind's field that changes it: End and a key.
    static void typeIn(const editsources::Field& field)
    {
        const bool lines = qobject_cast<QAbstractScrollArea*>(field.keys) != nullptr;
        QTest::keyClick(field.keys, Qt::Key_End, lines ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClick(field.keys, Qt::Key_Q);
    }

    static void addKindRows()
    {
        QTest::addColumn<Kind>("kind");
        for (const Kind kind :
             {Kind::KeptText, Kind::Secret, Kind::KeptMessage, Kind::KeptPlainMessage, Kind::MessageInLines})
            QTest::newRow(kindName(kind)) << kind;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
        QVERIFY(m_session.connect());
        m_session.buildEveryTab();
    }
    void cleanupTestCase() { m_session.stop(); }
    void cleanup() { QApplication::clipboard()->clear(); }

    void everySourceOfChange_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("source");
        for (const Kind kind :
             {Kind::KeptText, Kind::Secret, Kind::KeptMessage, Kind::KeptPlainMessage, Kind::MessageInLines}) {
            const QVector<editsources::Source> all = editsources::sources(multiLine(kind));
            for (int i = 0; i < all.size(); ++i)
                QTest::addRow("%s, %s", kindName(kind), qPrintable(all.at(i).name)) << kind << i;
        }
    }

    // Each change, then Undo and Redo: a kept text is replaced by what the
    // change adds, never by what the field shows in its place, and comes
    // back whole with Undo, kept again, Save off; Redo gives the change back
    // and Save sends it, every character the change did not touch as
    // stored.
    void everySourceOfChange()
    {
        QFETCH(Kind, kind);
        QFETCH(int, source);
        const editsources::Source change = editsources::sources(multiLine(kind)).at(source);
        load();
        if (QTest::currentTestFailed())
            return;
        const QString stored = Subjects::stored(kind);
        // A message's editor holds one line break for each CR LF.
        const QString shown =
            multiLine(kind) ? QString(stored).replace(QLatin1String("\r\n"), QLatin1String("\n")) : stored;
        const editsources::Field subject = field(kind);
        QVERIFY(text(subject) == shown);
        QCOMPARE(keeps(subject), kept(kind));
        editsources::fillClipboards();

        placeCaret(subject, change.selects);
        const bool offered = change.act(subject);
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        const QString after = text(subject);
        // A field that gives none of its text away (dots, a kept text it does
        // not show) cuts none of it, nor has any of it selected by keys;
        // where the platform has no selection a middle-click pastes nothing.
        const bool givesTextAway = kind != Kind::Secret && kind != Kind::KeptText;
        const bool mustChange = change.takes && !(change.cuts && !givesTextAway)
                                && !(change.selects && kind == Kind::KeptText);
        if (!mustChange && after == shown) {
            QVERIFY(!saveButton()->isEnabled());
            QCOMPARE(keeps(subject), kept(kind));
            return;
        }
        QVERIFY2(offered, "the field offers no way to make the change");
        QVERIFY2(after != shown, "the change was not made");
        QVERIFY(!keeps(subject));
        if (kept(kind))
            QCOMPARE(after, change.adds);
        QVERIFY(saveButton()->isEnabled());

        QTest::keySequence(subject.keys, QKeySequence(QKeySequence::Undo));
        QVERIFY(text(subject) == shown);
        QCOMPARE(keeps(subject), kept(kind));
        QVERIFY(!saveButton()->isEnabled());
        QTest::keySequence(subject.keys, QKeySequence(QKeySequence::Redo));
        QVERIFY(text(subject) == after);
        QVERIFY(saveButton()->isEnabled());

        save();
        if (QTest::currentTestFailed())
            return;
        const QString received = m_subjects.received(kind);
        if (kept(kind)) {
            QCOMPARE(received, multiLine(kind) ? asStored(change.adds) : change.adds);
        } else if (kind == Kind::Secret) {
            QCOMPARE(received, after);
        } else {
            // Only where the change was: what it added (a line break as CR
            // LF), every other character as stored.
            const QPair<int, int> ends = sharedEnds(received, stored);
            QVERIFY2(received.size() - ends.first - ends.second <= asStored(change.adds).size() + 1,
                     qPrintable(received.mid(ends.first, 80)));
            QVERIFY(received != stored);
        }
    }

    void undoStopsAtSaveAndRefill_data()
    {
        addKindRows();
    }

    // A field's history ends where the session takes its text again: after
    // a Save, and after a refill that dropped the change, neither Ctrl+Z nor
    // the menu's Undo gives back what the field held before, and Save stays
    // off.
    void undoStopsAtSaveAndRefill()
    {
        QFETCH(Kind, kind);
        for (const bool saving : {true, false}) {
            load();
            if (QTest::currentTestFailed())
                return;
            editsources::Field subject = field(kind);
            typeIn(subject);
            QVERIFY(saveButton()->isEnabled());
            if (saving) {
                save();
            } else {
                windowtest::DropChangesAnswer drop;
                QVERIFY(windowtest::pressRefresh(m_session.window()));
                QCOMPARE(drop.answered, 1);
            }
            if (QTest::currentTestFailed())
                return;
            QVERIFY(!saveButton()->isEnabled());
            subject = field(kind);
            const QString now = text(subject);
            QTest::keySequence(subject.keys, QKeySequence(QKeySequence::Undo));
            QVERIFY2(text(subject) == now, saving ? "Ctrl+Z after Save" : "Ctrl+Z after a refill");
            QVERIFY(!saveButton()->isEnabled());
            editsources::chooseMenuEntry(subject.keys, "edit-undo");
            QVERIFY2(text(subject) == now, saving ? "the menu's Undo after Save" : "the menu's Undo after a refill");
            QVERIFY(!saveButton()->isEnabled());
        }
    }

    void undoBackToStoredLeavesNothingUnsaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        // Secrets the field keeps (past what it edits in place) and short
        // ones, the cookie key also of a length its check refuses when
        // typed.
        for (const char* name : {"cookiesha256LineEdit", "npsSecretEdit", "bastorinGeoIPAccessTokenLineEdit"}) {
            QTest::addRow("%s, kept", name) << QString::fromLatin1(name) << 40000;
            QTest::addRow("%s, short", name) << QString::fromLatin1(name) << 20;
        }
    }

    // Typed over, then Undo, Redo and Undo back to the stored secret: the
    // field holds what the server stores, so Save is off, nothing is refused,
    // and Disconnect asks nothing.
    void undoBackToStoredLeavesNothingUnsaved()
    {
        QFETCH(QString, name);
        QFETCH(int, length);
        if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
            QVERIFY(m_session.connect());
        m_session.server().reset();
        auto all = m_subjects.main().allData();
        all.serverConfig.cookiesha256key = std::string(length, 'c');
        m_subjects.main().setAllData(all);
        auto factors = m_subjects.twoFactor().data();
        factors.serverconfig.__set_npsEnabled(true);
        factors.serverconfig.__set_npsSecret(std::string(length, 'n'));
        m_subjects.twoFactor().setData(factors);
        auto sec = m_subjects.security().config();
        sec.__set_geoipEnabled(true);
        sec.__set_geoipToken(std::string(length, 'g'));
        m_subjects.security().setConfig(sec);
        QVERIFY(windowtest::reload(m_session.window()));
        windowtest::buildTabsUnder(m_session.window());
        QVERIFY(!saveButton()->isEnabled());

        auto* secret = windowtest::child<QLineEdit>(m_session.window(), qPrintable(name));
        windowtest::reveal(secret);
        secret->setFocus();
        const QString stored = secret->text();
        QTest::keyClick(secret, Qt::Key_End);
        QTest::keyClick(secret, Qt::Key_X);
        QVERIFY(secret->text() != stored);
        QTest::keySequence(secret, QKeySequence(QKeySequence::Undo));
        QTest::keySequence(secret, QKeySequence(QKeySequence::Redo));
        QTest::keySequence(secret, QKeySequence(QKeySequence::Undo));
        QVERIFY(secret->text() == stored);
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY2(!m_session.window()->findChild<QWidget*>(QStringLiteral("saveBlockedLabel"))->isVisible(),
                 "Save tells of input it refuses");

        windowtest::ModalWatcher watcher;
        watcher.answer(QMessageBox::No);
        QVERIFY(windowtest::disconnectFromMenu(m_session.window()));
        QVERIFY2(watcher.boxes.isEmpty(),
                 qPrintable(watcher.boxes.isEmpty() ? QString() : watcher.boxes.first().title));
        QVERIFY(!AppContextQuorvaneAdmin::instance()->isLoggedIn());
    }
};

QTEST_MAIN(StoredEditsTest)
#include "tst_storededits.moc"
