// What a user sees and a screen reader reads of a stored secret too long to
// show whole (40 000 characters): every field that keeps such a secret, on
// the pages and in the editors a button opens, found by what it keeps. Its
// text drawn, the label over it, its tool tip and what a screen reader reads
// (name, value, description and the text interface) hold at most the
// secret's bounded start and a note, never the rest of it: hidden, none of
// it at all; after Show (pressed with its key), the start; hidden again,
// none. Saved untouched (another field of its area typed), the secret goes
// to the server whole.

#include "WindowTestSupport.h"

#include "authenticator/AuthenticatorStandin.h"
#include "main/MainStandin.h"
#include "security/SecurityStandin.h"

#include "AppContextQuorvaneAdmin.h"
#include "RejectedInput.h"
#include "storedtext.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>

using veltrano::gui::keepsLongStoredText;
using veltrano::gui::MainWindowRoute;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

constexpr int kSecretLength = 40000;
// The most a field's texts may hold beside a kept secret: its start (a few
// hundred characters) and a note of its length; far below the secret.
constexpr int kMostRead = 2000;

// A secret of kSecretLength characters, its own for each `seed`: letters and
// digits no text of the console holds by chance.
QString secretText(int seed)
{
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString text;
    text.reserve(kSecretLength);
    quint32 state = 2166136261u ^ quint32(seed * 7919);
    for (int i = 0; i < kSecretLength; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        text.append(QLatin1Char(kAlphabet[state % (sizeof kAlphabet - 1)]));
    }
    return text;
}

// Pieces of a secret's start (what Show may show) and of the rest of it
// (what no text of the field may hold).
QStringList startPieces(const QString& secret)
{
    return {secret.mid(0, 24), secret.mid(100, 24)};
}
QStringList restPieces(const QString& secret)
{
    return {secret.mid(1000, 32), secret.mid(kSecretLength / 2, 32), secret.right(32)};
}

// Everything a user sees of `field` and a screen reader reads of it, each
// with where it came from.
QList<QPair<QString, QString>> readOf(QLineEdit* field)
{
    QList<QPair<QString, QString>> read;
    read.append({QStringLiteral("drawn text"), field->displayText()});
    read.append({QStringLiteral("tool tip"), field->toolTip()});
    for (QLabel* label : field->findChildren<QLabel*>())
        read.append({QStringLiteral("label over it"), label->text()});
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field);
    if (reader) {
        read.append({QStringLiteral("accessible name"), reader->text(QAccessible::Name)});
        read.append({QStringLiteral("accessible value"), reader->text(QAccessible::Value)});
        read.append({QStringLiteral("accessible description"), reader->text(QAccessible::Description)});
        if (QAccessibleTextInterface* text = reader->textInterface())
            read.append({QStringLiteral("accessible text"), text->text(0, text->characterCount())});
    }
    return read;
}

// Fails with what read more of the secret than allowed: any of the rest,
// more than kMostRead characters, or (`startToo`) any of its start.
QString overRead(QLineEdit* field, const QString& secret, bool startToo)
{
    QStringList pieces = restPieces(secret);
    if (startToo)
        pieces += startPieces(secret);
    for (const auto& [where, text] : readOf(field)) {
        if (text.size() > kMostRead)
            return QStringLiteral("%1 of %2: %3 characters").arg(where, field->objectName()).arg(text.size());
        for (const QString& piece : qAsConst(pieces)) {
            if (text.contains(piece))
                return QStringLiteral("%1 of %2 holds the secret's text").arg(where, field->objectName());
        }
    }
    return QString();
}

// The accessible value holds the secret's start.
bool readsStart(QLineEdit* field, const QString& secret)
{
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field);
    return reader && reader->text(QAccessible::Value).startsWith(secret.left(24));
}

// The control a keyboard user reaches next from `field` with Tab.
QWidget* nextStop(QWidget* field)
{
    for (QWidget* next = field->nextInFocusChain(); next && next != field; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible())
            return next;
    }
    return nullptr;
}

// Every field under `root` that keeps a stored secret too long to show
// whole: it shows dots in place of a text it holds but draws none of.
QList<QLineEdit*> keptSecretFields(QWidget* root)
{
    QList<QLineEdit*> found;
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (!keepsLongStoredText(edit))
            continue;
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(edit);
        if (reader && reader->state().passwordEdit)
            found.append(edit);
    }
    return found;
}

} // namespace

class LongSecretsReadTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_session;
    // The stored secrets by what they are.
    QMap<QString, QString> m_secrets;

    template <typename Service>
    Service& service(const char* name)
    {
        return m_session.service<Service>(name);
    }

    // Every secret the stand-in stores at kSecretLength characters; the
    // window connected to it, every tab built.
    bool load()
    {
        using namespace quorvane::standin;
        m_session.disconnect();
        m_session.server().reset();
        m_secrets = {{QStringLiteral("cookie key"), secretText(1)},
                     {QStringLiteral("RADIUS secret"), secretText(2)},
                     {QStringLiteral("GeoIP token"), secretText(3)},
                     {QStringLiteral("ACME HMAC"), secretText(4)},
                     {QStringLiteral("SecureOn password"), secretText(5)}};
        const auto wire = [this](const char* what) { return m_secrets.value(QLatin1String(what)).toStdString(); };

        auto main = service<MainStandin>("qv").allData();
        main.serverConfig.__set_cookiesha256key(wire("cookie key"));
        if (main.wolEntries.empty()) {
            veltrano::thrift::WOLEntry entry;
            entry.__set_id(1);
            entry.__set_lastUpdated(1);
            entry.__set_HostIP("192.0.2.7");
            entry.__set_MACAddress("00:11:22:33:44:55");
            main.wolEntries.push_back(entry);
        }
        main.wolEntries.resize(1);
        main.wolEntries.front().__set_SecureOnPW(wire("SecureOn password"));
        service<MainStandin>("qv").setAllData(main);

        auto twoFactor = service<AuthenticatorStandin>("aca").data();
        twoFactor.serverconfig.__set_npsSecret(wire("RADIUS secret"));
        service<AuthenticatorStandin>("aca").setData(twoFactor);

        auto& security = service<SecurityStandin>("sec");
        security.setAcmeRequestTypeSupported(true);
        auto config = security.config();
        config.__set_geoipToken(wire("GeoIP token"));
        config.__set_acmeEnabled(true);
        if (config.acmeProviders.empty())
            return false;
        config.acmeProviders.resize(1);
        config.acmeProviders.front().__set_externalAccountBinding(true);
        config.acmeProviders.front().__set_externalAccountBindingKeyIdentifier("kid-1");
        config.acmeProviders.front().__set_externalAccountBindingHMAC(wire("ACME HMAC"));
        config.__set_selectedAcmeProvider(config.acmeProviders.front().id);
        config.__set_acmeRequestType(2);
        security.setConfig(config);

        if (!m_session.connect())
            return false;
        m_session.buildEveryTab();
        return true;
    }

    // Opens the editor a button of the page at `route` opens (after `before`,
    // a selection the button needs), runs `inside` on it and closes it with
    // the button `ok` (untouched, it writes nothing back).
    bool throughEditor(MainWindowRoute route, const char* button, const std::function<void()>& before,
                       const std::function<void(QDialog*)>& inside, const char* ok)
    {
        if (!m_session.window()->switchToPage(route))
            return false;
        QCoreApplication::processEvents();
        if (before)
            before();
        auto* open = m_session.window()->findChild<QPushButton*>(QLatin1String(button));
        if (!open || !open->isEnabled())
            return false;
        bool closed = false;
        windowtest::whenModal<QDialog>([&](QDialog* dialog) {
            inside(dialog);
            QAbstractButton* accept = nullptr;
            if (auto* box = dialog->findChild<QDialogButtonBox*>(QLatin1String(ok)))
                accept = box->button(QDialogButtonBox::Ok);
            else
                accept = dialog->findChild<QPushButton*>(QLatin1String(ok));
            if (accept && accept->isEnabled()) {
                accept->click();
                closed = true;
            } else {
                qWarning("%s: its %s is off (%s)", button, ok,
                         accept ? qPrintable(accept->toolTip()) : "there is none");
                dialog->reject();
            }
        });
        open->click();
        return closed;
    }

    // The two editors that show a stored secret: the ACME provider's and
    // the Wake-on-LAN entry's.
    bool throughEditors(const std::function<void(QDialog*)>& inside)
    {
        const bool acme = throughEditor(veltrano::gui::BastorinAutomaticCertificate, "bastorinACMEProviderPushButton",
                                        {}, inside, "AcmeProviderSelectButtonFrameExitButton");
        const bool wol = throughEditor(
            veltrano::gui::ServerAdvancedWOL, "serverWOLEntriesFrameEditButton",
            [this] {
                auto* view = m_session.window()->findChild<QTableView*>(QStringLiteral("serverWOLEntriesTableView"));
                if (view && view->model() && view->model()->rowCount() > 0)
                    view->selectRow(0);
            },
            inside, "wolEntryButtonBox");
        return acme && wol;
    }

    // What the secret in `field` is, or empty.
    QString secretIn(QLineEdit* field) const
    {
        for (auto it = m_secrets.cbegin(); it != m_secrets.cend(); ++it) {
            if (field->text() == it.value())
                return it.key();
        }
        return QString();
    }

    // Hidden, shown with Show, hidden again: what each read of the field
    // holds; `found` gets what the field keeps.
    void checkField(QLineEdit* field, QStringList* found)
    {
        const QString what = secretIn(field);
        QVERIFY2(!what.isEmpty(), qPrintable(field->objectName() + QStringLiteral(" keeps no stored secret")));
        found->append(what);
        const QString secret = m_secrets.value(what);
        windowtest::reveal(field);
        QCoreApplication::processEvents();
        QString fault = overRead(field, secret, true);
        QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(", hidden: ") + fault));

        // Show is the next stop after the field, pressed with Space.
        auto* show = qobject_cast<QAbstractButton*>(nextStop(field));
        if (!show || show->text().remove(QLatin1Char('&')) != QLatin1String("Show")) {
            qInfo("%s (%s): no Show beside it", qPrintable(what), qPrintable(field->objectName()));
            return;
        }
        qInfo("%s (%s): Show pressed", qPrintable(what), qPrintable(field->objectName()));
        QTest::keyClick(show, Qt::Key_Space);
        QCoreApplication::processEvents();
        QVERIFY2(show->isChecked(), qPrintable(what));
        fault = overRead(field, secret, false);
        QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(", shown: ") + fault));
        QVERIFY2(readsStart(field, secret), qPrintable(what + QStringLiteral(": Show reads no start of the secret")));

        QTest::keyClick(show, Qt::Key_Space);
        QCoreApplication::processEvents();
        QVERIFY2(!show->isChecked(), qPrintable(what));
        fault = overRead(field, secret, true);
        QVERIFY2(fault.isEmpty(), qPrintable(what + QStringLiteral(", hidden again: ") + fault));
        // Untouched all along.
        QVERIFY2(field->text() == secret, qPrintable(what));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
    }
    void cleanup() { m_session.disconnect(); }
    void cleanupTestCase() { m_session.stop(); }

    void readsNoMoreThanTheStart();
    void savedUntouchedWhole();
};

void LongSecretsReadTest::readsNoMoreThanTheStart()
{
    QVERIFY(load());
    QStringList found;
    for (QLineEdit* field : keptSecretFields(m_session.window())) {
        checkField(field, &found);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(throughEditors([&](QDialog* dialog) {
        for (QLineEdit* field : keptSecretFields(dialog)) {
            checkField(field, &found);
            if (QTest::currentTestFailed())
                return;
        }
    }));
    if (QTest::currentTestFailed())
        return;
    // Each stored secret was found in a field of its own.
    found.sort();
    QStringList stored = m_secrets.keys();
    stored.sort();
    QCOMPARE(found, stored);
    QVERIFY(!ctx()->isAnyConfigModified());
}

void LongSecretsReadTest::savedUntouchedWhole()
{
    QVERIFY(load());
    // Shown and hidden again in the editors, then OK: nothing marked.
    QVERIFY(throughEditors([](QDialog* dialog) {
        for (QLineEdit* field : keptSecretFields(dialog)) {
            if (auto* show = qobject_cast<QAbstractButton*>(nextStop(field))) {
                QTest::keyClick(show, Qt::Key_Space);
                QTest::keyClick(show, Qt::Key_Space);
            }
        }
    }));
    QVERIFY(!ctx()->isAnyConfigModified());

    // A number of each area typed, so that Save sends the area.
    for (const char* name :
         {"serverAdvancedBackupAutomaticNumberLineEdit", "npsTimeoutEdit", "bastorinBFPRetriesLineEdit"}) {
        auto* edit = m_session.window()->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(edit, name);
        for (QWidget* widget = edit; widget && widget != m_session.window(); widget = widget->parentWidget())
            widget->setEnabled(true);
        const QString typed = edit->text() == QLatin1String("13") ? QStringLiteral("14") : QStringLiteral("13");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
    }
    QVERIFY2(m_session.window()->rejectedInput().isEmpty(),
             qPrintable(m_session.window()->rejectedInput().reasons().join(QLatin1Char('\n'))));
    m_session.server().journal().clear();
    QVERIFY(windowtest::pressSave(m_session.window()));
    QTRY_VERIFY(!ctx()->isAnyConfigModified());
    const auto sent = m_session.server().journal().entries();
    for (const char* call : {"qv:saveAllData", "aca:saveAllData", "sec:saveAllData"}) {
        QVERIFY2(std::any_of(sent.begin(), sent.end(), [call](const auto& entry) { return entry.serviceMethod() == call; }),
                 call);
    }
    for (auto it = m_secrets.cbegin(); it != m_secrets.cend(); ++it) {
        const std::string whole = it.value().toStdString();
        bool whollySent = false;
        for (const auto& entry : sent)
            whollySent = whollySent || entry.message.find(whole) != std::string::npos;
        QVERIFY2(whollySent, qPrintable(it.key() + QStringLiteral(" was not sent back whole")));
    }
}

QTEST_MAIN(LongSecretsReadTest)
#include "tst_longsecretsread.moc"
