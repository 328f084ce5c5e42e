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
// off and leaving the session asks nothing. A walk over every field of the
// pages does so over stored values the fields' checks refuse when typed
// (each number of the stored settings 0, -1 or 1, each text empty or not a
// name), each field changed and given back (Undo, Redo and Undo, typed
// again, an entry or a date chosen again, a switch flipped twice); a value
// typed that its check refuses is still refused, until Undo gives the
// stored one back.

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

#include "RejectedInput.h"
#include "mainwindow.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocolDecorator.h>
#include <thrift/transport/TBufferTransports.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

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

// ---- stored values the checks refuse when typed ------------------------------

// A record read back with each of its numbers (i8, i16, i32, in nested records
// and lists too) as `number` and each of its texts as `text`; switches, times
// and change markers (i64) as stored. No list of fields: one added later is
// read so too.
class Rewritten : public apache::thrift::protocol::TProtocolDecorator
{
public:
    Rewritten(std::shared_ptr<apache::thrift::protocol::TProtocol> in, std::int32_t number, std::string text)
        : TProtocolDecorator(std::move(in))
        , m_number(number)
        , m_text(std::move(text))
    {
    }

    uint32_t readByte_virt(std::int8_t& value) override
    {
        const uint32_t read = TProtocolDecorator::readByte_virt(value);
        value = static_cast<std::int8_t>(m_number);
        return read;
    }
    uint32_t readI16_virt(std::int16_t& value) override
    {
        const uint32_t read = TProtocolDecorator::readI16_virt(value);
        value = static_cast<std::int16_t>(m_number);
        return read;
    }
    uint32_t readI32_virt(std::int32_t& value) override
    {
        const uint32_t read = TProtocolDecorator::readI32_virt(value);
        value = m_number;
        return read;
    }
    uint32_t readString_virt(std::string& value) override
    {
        const uint32_t read = TProtocolDecorator::readString_virt(value);
        value = m_text;
        return read;
    }

private:
    std::int32_t m_number;
    std::string m_text;
};

template <class Record>
void rewrite(Record& record, std::int32_t number, const std::string& text)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    auto binary = std::make_shared<apache::thrift::protocol::TBinaryProtocol>(buffer);
    record.write(binary.get());
    Rewritten in(binary, number, text);
    Record read;
    read.read(&in);
    record = read;
}

// One set of stored values: every number and text of the stored settings as
// given, every switch that opens a field on.
struct StoredSet {
    std::int32_t number;
    std::string text;
    // The system messages' periods: from `start` to `end` (seconds).
    std::int64_t start;
    std::int64_t end;
};

// The editable fields of the window's pages: line edits (none inside a date
// or a combo box), combo boxes, date and time edits, check boxes and
// checkable group boxes.
QList<QWidget*> pageFields(const QWidget* window)
{
    QList<QWidget*> fields;
    const auto* pages = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
    for (QWidget* widget : pages->findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QWidget* around = edit->parentWidget();
            if (!qobject_cast<QAbstractSpinBox*>(around) && !qobject_cast<QComboBox*>(around))
                fields.append(edit);
        } else if (qobject_cast<QComboBox*>(widget) || qobject_cast<QDateTimeEdit*>(widget)
                   || qobject_cast<QCheckBox*>(widget)) {
            fields.append(widget);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget); group && group->isCheckable()) {
            fields.append(widget);
        }
    }
    return fields;
}

QString nameOf(const QWidget* field)
{
    return field->objectName().isEmpty() ? QString::fromLatin1(field->metaObject()->className()) : field->objectName();
}

// Answers what a switch opens while it lives: a question No where offered
// (else its first button), any other dialog accepted (the note a switch
// shows before it turns a feature on).
class SwitchAnswers
{
public:
    SwitchAnswers()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("storededits-answered").toBool())
                return;
            modal->setProperty("storededits-answered", true);
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QAbstractButton* button = box->button(QMessageBox::No);
                if (!button && !box->buttons().isEmpty())
                    button = box->buttons().first();
                if (button)
                    button->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(StoredSet)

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

    veltrano::gui::RejectedInput& rejected() { return m_session.window()->rejectedInput(); }

    // What a field given back its stored value left unsaved: Save on, or
    // input refused (Save tells of it, and leaving the session would ask).
    QString unsaved()
    {
        QCoreApplication::processEvents();
        QStringList seen;
        if (saveButton()->isEnabled())
            seen << QStringLiteral("Save is on");
        if (!rejected().isEmpty())
            seen << QStringLiteral("refused: ") + rejected().descriptions().join(QLatin1String("; "));
        return seen.join(QLatin1String(", "));
    }

    // `set` stored where the server keeps it, every switch that opens one of
    // its fields on, and loaded into the window with every tab built.
    void storeSet(const StoredSet& set)
    {
        if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
            QVERIFY(m_session.connect());
        m_session.server().reset();
        const std::int32_t n = set.number;
        const std::string& t = set.text;

        auto all = m_subjects.main().allData();
        auto& main = all.serverConfig;
        const auto update = main.update;
        rewrite(main, n, t);
        // What the release check asks with stays as it was.
        main.update = update;
        main.webAccessDisabled = false;
        main.gatewayDisabled = false;
        main.__set_rdwebClientDisabled(false);
        main.__set_overwriteHostname(t);
        main.__set_webLogonDisabled(0);
        main.__set_webLogonCustomApp(true);
        main.__set_webLogonCustomAppPath(t);
        main.__set_backupEnabled(true);
        main.__set_automaticBackupEnabed(true);
        main.__set_automaticBackupMaxFiles(n);
        main.__set_automaticBackupInterval(n);
        m_subjects.main().setAllData(all);

        auto factors = m_subjects.twoFactor().data();
        auto& twoFactor = factors.serverconfig;
        rewrite(twoFactor, n, t);
        twoFactor.enabled = true;
        twoFactor.customApp = true;
        twoFactor.__set_relaxedMFATime(n);
        twoFactor.__set_npsEnabled(true);
        twoFactor.__set_npsServer(t);
        twoFactor.__set_npsPort(static_cast<std::int16_t>(n));
        twoFactor.__set_npsTimeout(static_cast<std::int16_t>(n));
        twoFactor.__set_npsSecret(t);
        twoFactor.__set_npsRelaxedMFATime(n);
        m_subjects.twoFactor().setData(factors);

        auto gw = m_subjects.gateway().config();
        rewrite(gw.serverConfig, n, t);
        gw.serverConfig.consentEnabled = true;
        gw.serverConfig.serviceMessageEnabled = true;
        gw.serverConfig.serviceMessageStart = set.start;
        gw.serverConfig.serviceMessageEnd = set.end;
        m_subjects.gateway().setConfig(gw);

        auto access = m_subjects.webAccess().data();
        rewrite(access.config, n, t);
        access.config.customWebApp = true;
        access.config.webAppDisabled = false;
        m_subjects.webAccess().setData(access);

        auto client = m_subjects.webClient().data();
        auto& webClient = client.serverConfig;
        rewrite(webClient, n, t);
        webClient.coreWebAppDisabled = 0;
        webClient.clientWebAppDisabled = false;
        webClient.portalWebAppDisabled = false;
        webClient.customIntegrationDisabled = false;
        webClient.customCoreWebApp = true;
        webClient.customClientWebApp = true;
        webClient.customPortalWebApp = true;
        webClient.customCustomIntegrationWebApp = true;
        webClient.useGatewayServiceMessage = false;
        webClient.serviceMessageEnabled = true;
        webClient.serviceMessageStart = set.start;
        webClient.serviceMessageEnd = set.end;
        m_subjects.webClient().setData(client);

        auto sec = m_subjects.security().config();
        rewrite(sec, n, t);
        sec.geoipEnabled = true;
        sec.bfpEnabled = true;
        sec.acmeEnabled = true;
        sec.__set_acmeRequestType(static_cast<std::int8_t>(n));
        if (t.empty()) {
            // Automatic certificates on without host names or addresses.
            sec.acmeHosts.clear();
            sec.acmeContactEmails.clear();
        }
        m_subjects.security().setConfig(sec);

        windowtest::ModalWatcher watcher;
        QVERIFY(windowtest::reload(m_session.window()));
        QVERIFY2(AppContextQuorvaneAdmin::instance()->isLoggedIn(),
                 qPrintable(watcher.texts().join(QLatin1String("; "))));
        windowtest::buildTabsUnder(m_session.window());
    }

    // Changes `field` and gives it its stored value back in every way a user
    // would; what each way left unsaved goes to `misses`.
    void giveBack(QWidget* field, QStringList& misses)
    {
        const QString name = nameOf(field);
        auto note = [&](const char* step, const QString& seen) {
            if (!seen.isEmpty())
                misses << QStringLiteral("%1, %2: %3").arg(name, QLatin1String(step), seen);
        };
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            const QString stored = edit->text();
            auto back = [&](const char* step) {
                for (int i = 0; i < stored.size() + 4 && edit->text() != stored; ++i)
                    QTest::keySequence(edit, QKeySequence(QKeySequence::Undo));
                note(step, edit->text() != stored ? QStringLiteral("Undo gave back another text") : unsaved());
            };
            QTest::keySequence(edit, QKeySequence(QKeySequence::SelectAll));
            QTest::keyClick(edit, Qt::Key_1);
            back("typed over, Undo");
            QTest::keySequence(edit, QKeySequence(QKeySequence::SelectAll));
            QTest::keyClick(edit, Qt::Key_Delete);
            back("emptied, Undo");
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_X);
            QTest::keySequence(edit, QKeySequence(QKeySequence::Undo));
            QTest::keySequence(edit, QKeySequence(QKeySequence::Redo));
            back("a character added, Undo, Redo, Undo");
            if (!stored.isEmpty()) {
                // Typed again as it was, where the field takes every
                // character of it.
                QTest::keySequence(edit, QKeySequence(QKeySequence::SelectAll));
                QTest::keyClicks(edit, stored);
                if (edit->text() == stored)
                    note("typed again", unsaved());
                back("typed again, Undo");
            }
            return;
        }
        if (auto* box = qobject_cast<QComboBox*>(field)) {
            const int index = box->currentIndex();
            if (box->count() < 2)
                return;
            const bool down = index < box->count() - 1;
            QTest::keyClick(box, down ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(box, down ? Qt::Key_Up : Qt::Key_Down);
            note("another entry and back", box->currentIndex() != index ? QStringLiteral("not back") : unsaved());
            return;
        }
        if (auto* time = qobject_cast<QDateTimeEdit*>(field)) {
            const QDateTime shown = time->dateTime();
            QTest::keyClick(time, Qt::Key_Up);
            QTest::keyClick(time, Qt::Key_Down);
            note("up and down", time->dateTime() != shown ? QStringLiteral("not back") : unsaved());
            return;
        }
        // A switch flipped twice; what it opens on the way is taken.
        SwitchAnswers answers;
        auto checked = [field] {
            if (auto* group = qobject_cast<QGroupBox*>(field))
                return group->isChecked();
            return static_cast<QAbstractButton*>(field)->isChecked();
        };
        const bool was = checked();
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_Space);
        note("flipped twice", checked() != was ? QStringLiteral("not back") : unsaved());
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

    void storedValuesGivenBack_data()
    {
        QTest::addColumn<StoredSet>("set");
        // The system messages' periods run backwards and end on a second no
        // field shows; one starts before the first day the calendar shows.
        const qint64 start = QDateTime(QDate(2031, 3, 10), QTime(10, 15, 30)).toSecsSinceEpoch();
        const qint64 early = QDateTime(QDate(1000, 6, 15), QTime(12, 0, 1)).toSecsSinceEpoch();
        QTest::newRow("numbers 0, texts empty") << StoredSet{0, std::string(), start, start - 86400 - 37};
        QTest::newRow("numbers -1, texts no check takes") << StoredSet{-1, " a/b?", start, start - 3600 - 5};
        QTest::newRow("numbers 1 (a second), a period from the year 1000") << StoredSet{1, "x", early, start};
    }

    // Every field of the pages over stored values its check refuses when
    // typed (or its form cannot show), changed and given back: Save stays
    // off, nothing is refused, and Disconnect asks nothing.
    void storedValuesGivenBack()
    {
        QFETCH(StoredSet, set);
        storeSet(set);
        if (QTest::currentTestFailed())
            return;
        const QString atFill = unsaved();
        QVERIFY2(atFill.isEmpty(), qPrintable(QStringLiteral("after the fill: ") + atFill));
        QApplication::setActiveWindow(m_session.window());

        QStringList misses;
        int walked = 0;
        for (QWidget* field : pageFields(m_session.window())) {
            windowtest::reveal(field);
            const auto* edit = qobject_cast<QLineEdit*>(field);
            if (!field->isVisible() || !field->isEnabled() || (edit && edit->isReadOnly()))
                continue;
            ++walked;
            giveBack(field, misses);
            if (!unsaved().isEmpty()) {
                // The next field starts from the stored values again.
                QVERIFY(windowtest::reload(m_session.window()));
                windowtest::buildTabsUnder(m_session.window());
            }
        }
        qInfo("%d fields walked", walked);
        for (const QString& miss : qAsConst(misses))
            qWarning("%s", qPrintable(miss));
        QVERIFY2(misses.isEmpty(),
                 qPrintable(QStringLiteral("%1 steps left something unsaved (above)").arg(misses.size())));

        windowtest::ModalWatcher watcher;
        QVERIFY(windowtest::disconnectFromMenu(m_session.window()));
        QVERIFY2(watcher.boxes.isEmpty(),
                 qPrintable(watcher.boxes.isEmpty() ? QString() : watcher.boxes.first().title));
    }

    void typedRefusalStands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        const std::pair<const char*, const char*> rows[] = {
            {"serverPort", ""},
            {"cookiesha256LineEdit", "short"},
            {"overwriteHostnameLineEdit", "bad host"},
            {"npsHostEdit", "bad host"},
            {"npsPortEdit", "0"},
            {"serverAuthenticatorTimoutLineEdit", ""},
            {"serverAuthenticatorNumberOfTokensLineEdit", "0"},
            {"maxConnections", "0"},
            {"webclientSettingsMaxConnectionsLineEdit", "40000"},
            {"webAccessSettingsIdleTimeoutLineEdit", ""},
            {"webAccessSettingsResourceNameLineEdit", "   "},
            {"webclientSettingsCoreCustomWebAppLineEdit", ""},
            {"bastorinBFPRetriesLineEdit", "abc"},
            {"bastorinBFPTimeDaysLineEdit", "99999"},
            {"serverAdvancedBackupAutomaticIntervalLineEdit", "99999"},
        };
        for (const auto& row : rows)
            QTest::addRow("%s, \"%s\"", row.first, row.second) << QString::fromLatin1(row.first)
                                                               << QString::fromLatin1(row.second);
    }

    // Over stored values the checks take, a value typed that the field's
    // check refuses is refused: its label and its reason on the field, Save
    // off and telling why; Undo back to the stored value takes the refusal
    // away, and Save stays off.
    void typedRefusalStands()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        if (!AppContextQuorvaneAdmin::instance()->isLoggedIn())
            QVERIFY(m_session.connect());
        m_session.server().reset();
        auto all = m_subjects.main().allData();
        all.serverConfig.port = 443;
        all.serverConfig.cookiesha256key = std::string(32, 'k');
        all.serverConfig.__set_overwriteHostname("portal.example.com");
        all.serverConfig.__set_backupEnabled(true);
        all.serverConfig.__set_automaticBackupEnabed(true);
        all.serverConfig.__set_automaticBackupInterval(7 * 86400);
        m_subjects.main().setAllData(all);
        auto factors = m_subjects.twoFactor().data();
        factors.serverconfig.enabled = true;
        factors.serverconfig.authenticatorTimeout = 60;
        factors.serverconfig.defaultTokenGenerationSize = 10;
        factors.serverconfig.__set_npsEnabled(true);
        factors.serverconfig.__set_npsServer("nps.example.com");
        factors.serverconfig.__set_npsPort(1812);
        factors.serverconfig.__set_npsTimeout(60);
        m_subjects.twoFactor().setData(factors);
        auto gw = m_subjects.gateway().config();
        gw.serverConfig.maxConnections = 30;
        m_subjects.gateway().setConfig(gw);
        auto access = m_subjects.webAccess().data();
        access.config.webFeedName = "Feed";
        access.config.webAppIdleTimeout = 3600;
        m_subjects.webAccess().setData(access);
        auto client = m_subjects.webClient().data();
        client.serverConfig.coreWebAppDisabled = 0;
        client.serverConfig.customCoreWebApp = true;
        client.serverConfig.customCoreWebAppPath = "/core";
        client.serverConfig.maxConnections = 100;
        m_subjects.webClient().setData(client);
        auto sec = m_subjects.security().config();
        sec.bfpEnabled = true;
        sec.bfpMaxFailedLogins = 5;
        sec.bfpWatchingTimeSpan = 3600;
        m_subjects.security().setConfig(sec);
        QVERIFY(windowtest::reload(m_session.window()));
        windowtest::buildTabsUnder(m_session.window());
        QVERIFY(unsaved().isEmpty());

        auto* field = windowtest::child<QLineEdit>(m_session.window(), qPrintable(name));
        windowtest::reveal(field);
        QVERIFY(field->isVisible() && field->isEnabled());
        field->setFocus();
        const QString stored = field->text();
        QTest::keySequence(field, QKeySequence(QKeySequence::SelectAll));
        if (typed.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
        QVERIFY(rejected().isRejected(field));
        QVERIFY2(!field->toolTip().isEmpty() && !field->accessibleDescription().isEmpty(), "no reason on the field");
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(m_session.widget<QLabel>("saveBlockedLabel")->isVisible());

        for (int i = 0; i < typed.size() + 2 && field->text() != stored; ++i)
            QTest::keySequence(field, QKeySequence(QKeySequence::Undo));
        QCOMPARE(field->text(), stored);
        QVERIFY(!rejected().isRejected(field));
        QVERIFY2(unsaved().isEmpty(), qPrintable(unsaved()));
        QVERIFY(!m_session.widget<QLabel>("saveBlockedLabel")->isVisible());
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
