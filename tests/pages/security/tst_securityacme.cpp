// The Automatic Certificate (ACME) tab against the stand-in: the rows by
// challenge type, switching on with an incomplete form, the provider (a
// custom one and one with an account binding whose HMAC key never reaches a
// log), a certificate request polled to its end and to the poll limit, the
// HTTP server's restart, and the persistent-DNS records asked for by a Save
// from another tab.

#include "SecurityTestSupport.h"

#include "acmeinfodialog.h"
#include "acmelogdialog.h"
#include "acmepersistentdnsdialog.h"
#include "acmeproviderdialog.h"
#include "entrydialogs.h"
#include "listeditdialog.h"
#include "RejectedInput.h"

#include "statuscolours.h"
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextEdit>

#include <log4cplus/appender.h>
#include <log4cplus/logger.h>
#include <log4cplus/spi/loggingevent.h>

#include <QTest>

#include <cmath>
#include <mutex>

using namespace securitytest;
using veltrano::gui::security::ACMEProviderDialog;
using veltrano::gui::security::AcmeInfoDialog;
using veltrano::gui::security::AcmeLogDialog;
using veltrano::gui::security::AcmePersistentDNSDialog;
using veltrano::gui::security::SecurityPage;
namespace sec = veltrano::thrift::security;

namespace {

// Both sinks below append to one string, and Qt or log4cplus calls them on whichever thread
// happens to log, so each append holds this lock. The appender's own locking would not cover the
// Qt handler.
std::mutex captureMutex;
// Grows for as long as the two sinks are attached and is not cleared; a single test attaches them
// and searches the whole text at its end.
QString captured;

// Takes messages of every severity and passes none on to the handler it replaced, so Qt output
// stays off the console while it is installed.
void captureQtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::mutex> lock(captureMutex);
    captured += message + QLatin1Char('\n');
}

// Keeps the text of each log4cplus event in memory, so that a test can search what the console
// would have logged.
class CaptureAppender : public log4cplus::Appender
{
public:
    CaptureAppender() { setName(LOG4CPLUS_TEXT("capture")); }
    // log4cplus needs this call in the destructor of the derived class: it runs close(), a virtual
    // function that can no longer reach the override once the base destructor has begun.
    ~CaptureAppender() override { destructorImpl(); }
    void close() override {}

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        // getMessage() is the bare message without level, logger name or layout, so a search finds
        // just what the logging code passed in. The macro makes the same line work whether
        // log4cplus is built with narrow or wide strings.
        std::lock_guard<std::mutex> lock(captureMutex);
        captured += QString::fromStdString(LOG4CPLUS_TSTRING_TO_STRING(event.getMessage())) + QLatin1Char('\n');
    }
};

// Adds the entries in the next list dialog (through its entry dialog) and
// presses its OK.
void addToList(const QStringList& entries)
{
    // This only arms a handler; the caller then clicks the button that opens the list. The handler
    // runs after addToList has returned, hence the capture of entries by value. With an empty list
    // the loop does nothing and just OK is pressed, which gives the "opened and closed unchanged"
    // case.
    whenModal<ListEditDialog>([entries](ListEditDialog* list) {
        for (const QString& entry : entries) {
            // Armed anew for each entry and before the Add click, because the entry dialog appears
            // during that click and has to be filled and closed before the next entry can follow.
            whenModal<EntryDialogBase>([entry](EntryDialogBase* dialog) {
                dialog->lineEdit()->setText(entry);
                dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
            });
            list->findChild<QPushButton*>(QStringLiteral("ListEditAdd"))->click();
        }
        list->findChild<QPushButton*>(QStringLiteral("ButtonFrameSaveButton"))->click();
    });
}

// Counts the persistent-DNS dialogs shown and closes each at once.
class DnsDialogCounter : public QObject
{
public:
    // A filter on the application object sees the events of its widgets before they do, so a
    // dialog is noticed whoever opens it. It works from construction to destruction; a test
    // creates the counter right before the action it watches.
    DnsDialogCounter() { qApp->installEventFilter(this); }
    ~DnsDialogCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;
    QStringList values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<AcmePersistentDNSDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ++shown;
            // Read at the moment of showing, so text put into the dialog later would be missed.
            // There may be several such fields in one dialog, and each adds one entry.
            for (auto* value : dialog->findChildren<QTextEdit*>(QStringLiteral("txtValueValueLineEdit")))
                values << value->toPlainText();
            // Queued so that the dialog is closed from the event loop, after the show event has
            // been handled. A direct call would hide it while it is still being shown.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        }
        // False lets the event go on to its receiver; the counter observes and swallows nothing.
        return false;
    }
};

sec::ServerStatus httpState(int8_t state, const std::string& message = std::string())
{
    sec::ServerStatus status;
    // For a field declared optional, the generated setter also marks it as present, which a plain
    // assignment would not do, and an unmarked optional field is not sent.
    status.__set_status(state);
    status.__set_message(message);
    return status;
}

} // namespace

class SecurityAcmeTest : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and destroyed in cleanupTestCase. The helpers below dereference it
    // unchecked, so they may be used only between those two.
    std::unique_ptr<Session> s;

    SecurityPage* page() { return s->page(); }
    QPushButton* saveButton() { return s->widget<QPushButton>("saveButton"); }
    QLabel* label(const char* name) { return s->widget<QLabel>(name); }
    // Choosing the tab is more than navigation: coming back to it also starts a new series of
    // status polls, which several tests rely on.
    void showAcme() { QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinAutomaticCertificate)); }

    // The stand-in's configuration changed before the window loads it.
    void reloadWith(std::function<void(sec::ServerConfig&)> change)
    {
        sec::ServerConfig config = s->standin().config();
        change(config);
        s->standin().setConfig(config);
        s->reload();
    }

    // Whether a status row says the console stopped asking about `state`.
    static bool saysStoppedAsking(const QString& text, const QString& state)
    {
        // Anchored at both ends, so nothing may precede or follow the note. The state is escaped
        // because it can be any server message and must match literally. "Not running (as of
        // 14:05:09: the console stopped ...)" fits; only the shape of the time is checked, not its
        // value.
        const QRegularExpression stopped(
            QStringLiteral("^%1 \\(as of \\d\\d:\\d\\d:\\d\\d: the console stopped asking the server; open "
                           "this tab again to ask again\\)$")
                .arg(QRegularExpression::escape(state)));
        return stopped.match(text).hasMatch();
    }

    // Drives the timer by hand instead of waiting for its interval, and returns how many shots
    // succeeded. If five shots succeed and the sixth finds nothing to fire, the result is 5.
    int pollsUntilStopped(QTimer* timer)
    {
        int polls = 0;
        // The bound ends the loop for a timer that never stops; the result is then 1000, which
        // fails the comparison in the tests that expect 3, 5 or 121 instead of hanging the run.
        while (fire(timer) && polls < 1000)
            ++polls;
        return polls;
    }

private slots:
    void initTestCase()
    {
        s = std::make_unique<Session>();
        QVERIFY(s->window());
        QVERIFY(s->connect());
    }

    void cleanupTestCase() { s.reset(); }

    void init()
    {
        s->fixture().server().reset();
        s->reload();
        // A freshly loaded page has nothing to save. The tests read an enabled Save button as the
        // sign of an unsaved change, so it has to start disabled; if this fails, QtTest does not
        // run the test itself.
        QVERIFY(!saveButton()->isEnabled());
    }

    void cleanup()
    {
        // The session is shared, so a test that lost the login would spoil the ones after it; the
        // check puts the failure on the test that caused it.
        QVERIFY(s->ctx()->isLoggedIn());
        // Leaves the tab so that the next showAcme() is a real change of tab, and then tells the
        // page it is no longer the active one.
        s->window()->switchToPage(veltrano::gui::ServerOverview);
        page()->activate(false);
    }

    void rowsFollowTheChallengeType()
    {
        showAcme();
        QCOMPARE(s->widget<QLineEdit>("bastorinACMEHostNamesLineEdit")->text(),
                 QStringLiteral("rdp.example.com;remote.example.com"));
        QCOMPARE(s->widget<QLineEdit>("bastorinACMEProviderLineEdit")->text(), QStringLiteral("Brightline CA"));
        QCOMPARE(label("bastorinACMECurrentStatusLabel")->text(), QStringLiteral("Certificate issued and installed"));
        QCOMPARE(label("bastorinACMEHttpCurrentStatusLabel")->text(), QStringLiteral("Running"));
        QVERIFY(s->widget<QPushButton>("bastorinACMERecreatePushButton")->isEnabled());
        // The restart button is for a web server that is not running; here it runs, so the button
        // is off while "Recreate certificate" is on.
        QVERIFY(!s->widget<QPushButton>("bastorinACMERestartHttpServerPushButton")->isEnabled());
        // isHidden() tells whether the label itself was hidden, whatever its parents' visibility,
        // so it answers the question about the row alone.
        QVERIFY(!label("bastorinACMEHttpStatusLabel")->isHidden());
        QVERIFY(label("bastorinACMEPeristentDNSStatusLabel")->isHidden());

        s->widget<QComboBox>("bastorinACMEChallengeTypeComboBox")->setCurrentIndex(1);
        // The combo box counts from 0 and the stored type from 1: index 1 is type 2, the DNS
        // challenge.
        QCOMPARE(s->config()->acmeRequestType(), 2);
        QVERIFY(label("bastorinACMEHttpStatusLabel")->isHidden());
        QVERIFY(!label("bastorinACMEPeristentDNSStatusLabel")->isHidden());
        QCOMPARE(label("bastorinACMEPeristentDNSCurrentStatusLabel")->text(), QStringLiteral("Not Confirmed"));
        QVERIFY(saveButton()->isEnabled());

        // A server that knows no challenge types shows neither choice nor row.
        s->standin().setAcmeRequestTypeSupported(false);
        // The reload also discards the unsaved choice made above, so the rows are judged on what
        // this server reports.
        s->reload();
        QVERIFY(s->widget<QComboBox>("bastorinACMEChallengeTypeComboBox")->isHidden());
        QVERIFY(label("bastorinACMEPeristentDNSStatusLabel")->isHidden());
        s->standin().setAcmeRequestTypeSupported(true);
    }

    // The provider, host names and e-mails are shown read-only, not
    // switched off: readable, reached by the keyboard and scrolled through.
    void valuesAreReadOnlyAndReadable()
    {
        showAcme();
        // Relative luminance as WCAG defines it: each sRGB channel is made linear first, then the
        // three are weighted by how bright they look to the eye. Black gives 0 and white gives 1.
        auto luminance = [](const QColor& c) {
            auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        for (const char* name : {"bastorinACMEProviderLineEdit", "bastorinACMEHostNamesLineEdit",
                                 "bastorinACMEContactEmailLineEdit"}) {
            auto* edit = s->widget<QLineEdit>(name);
            QVERIFY2(edit->isEnabled(), name);
            QVERIFY2(edit->isReadOnly(), name);
            // A test of the bit, not of equality: StrongFocus contains TabFocus and passes as
            // well.
            QVERIFY2(edit->focusPolicy() & Qt::TabFocus, name);
            const QPalette::ColorGroup group = edit->isEnabled() ? QPalette::Active : QPalette::Disabled;
            const qreal text = luminance(edit->palette().color(group, QPalette::Text));
            const qreal base = luminance(edit->palette().color(group, QPalette::Base));
            // Taking the larger luminance as numerator makes the ratio the same for dark text on
            // light and for light text on dark. Black on white gives 1.05 / 0.05 = 21, grey
            // #767676 on white about 4.54, just above the 4.5 that WCAG asks for normal text.
            const qreal contrast = (qMax(text, base) + 0.05) / (qMin(text, base) + 0.05);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(QLatin1String(name)).arg(contrast)));
        }
        // Each opens showing its start: the first host name, the first e-mail.
        for (const char* name : {"bastorinACMEProviderLineEdit", "bastorinACMEHostNamesLineEdit",
                                 "bastorinACMEContactEmailLineEdit"})
            QVERIFY2(s->widget<QLineEdit>(name)->cursorPosition() == 0, name);
        // A value longer than its field: the keyboard moves through it, and
        // typing changes nothing.
        auto* hosts = s->widget<QLineEdit>("bastorinACMEHostNamesLineEdit");
        const QString stored = hosts->text();
        QTest::keyClick(hosts, Qt::Key_End);
        QCOMPARE(hosts->cursorPosition(), stored.size());
        QTest::keyClicks(hosts, QStringLiteral("x"));
        QCOMPARE(hosts->text(), stored);
        QVERIFY(!saveButton()->isEnabled());
    }

    // A screen reader tells the two Edit buttons apart and hears what each
    // edits; the line between the parts is not read as the box's title.
    void editButtonsAndLineReadApart()
    {
        showAcme();
        // Goes through the accessibility interface, so the test sees the text a screen reader
        // would be given, including what Qt derives when no accessible name was set.
        auto read = [](QWidget* widget, QAccessible::Text text) {
            return QAccessible::queryAccessibleInterface(widget)->text(text);
        };
        auto* hosts = s->widget<QPushButton>("bastorinACMEEditHostnamesPushButton");
        auto* mails = s->widget<QPushButton>("bastorinACMEEditEmailsPushButton");
        QVERIFY(read(hosts, QAccessible::Name) != read(mails, QAccessible::Name));
        for (QPushButton* button : {hosts, mails}) {
            QVERIFY2(read(button, QAccessible::Name).startsWith(QLatin1String("Edit")),
                     qPrintable(read(button, QAccessible::Name)));
            QVERIFY2(!read(button, QAccessible::Description).isEmpty(), qPrintable(button->objectName()));
        }
        const QString title = s->widget<QGroupBox>("bastorinACMEEnableGroupBox")->title();
        QVERIFY(read(s->widget<QWidget>("bastorinACMELine"), QAccessible::Name) != title);
    }

    void incompleteFormHoldsSaveWithItsReason()
    {
        reloadWith([](sec::ServerConfig& c) {
            c.__set_acmeEnabled(false);
            c.__set_acmeHosts({});
            c.__set_acmeContactEmails({});
        });
        showAcme();
        auto* box = s->widget<QGroupBox>("bastorinACMEEnableGroupBox");
        // Armed before setChecked(), because ticking the box is what brings up the dialog.
        // Declining has to undo the tick and leave the configuration switched off.
        whenModal<AcmeInfoDialog>([](AcmeInfoDialog* info) { info->findChild<QPushButton*>(QStringLiteral("declinePushButton"))->click(); });
        box->setChecked(true);
        QVERIFY(!box->isChecked());
        QVERIFY(!s->config()->acmeEnabled());

        whenModal<AcmeInfoDialog>([](AcmeInfoDialog* info) { info->findChild<QPushButton*>(QStringLiteral("acceptPushButton"))->click(); });
        box->setChecked(true);
        QVERIFY(s->config()->acmeEnabled());
        QVERIFY(veltrano::gui::showsErrorColour(label("bastorinACMEHostNamesLabel")->styleSheet()));
        QVERIFY(veltrano::gui::showsErrorColour(label("bastorinACMEContactEmailLabel")->styleSheet()));
        // One reason for the missing host names and one for the missing e-mail address. Save stays
        // disabled although switching on is itself a change, because a held reason outweighs it.
        QCOMPARE(s->window()->rejectedInput().reasons().size(), 2);
        QVERIFY(!saveButton()->isEnabled());
        QVERIFY(!s->widget<QPushButton>("bastorinACMERecreatePushButton")->isEnabled());

        addToList({"rdp.example.com"});
        s->widget<QPushButton>("bastorinACMEEditHostnamesPushButton")->click();
        QVERIFY(label("bastorinACMEHostNamesLabel")->styleSheet().isEmpty());
        // Each reason is lifted on its own: with a host name present only the e-mail reason is
        // left, and that alone still holds Save.
        QCOMPARE(s->window()->rejectedInput().reasons(),
                 QStringList({"Automatic certificates need at least one contact e-mail address."}));
        QVERIFY(!saveButton()->isEnabled());

        addToList({"pki@example.com"});
        s->widget<QPushButton>("bastorinACMEEditEmailsPushButton")->click();
        QVERIFY(s->window()->rejectedInput().isEmpty());
        QVERIFY(saveButton()->isEnabled());
        saveButton()->click();
        const auto stored = s->standin().config();
        QVERIFY(stored.acmeEnabled);
        QCOMPARE(stored.acmeHosts, std::vector<std::string>({"rdp.example.com"}));
        QCOMPARE(stored.acmeContactEmails, std::vector<std::string>({"pki@example.com"}));

        // Switching off frees Save again.
        reloadWith([](sec::ServerConfig& c) { c.__set_acmeContactEmails({}); });
        QVERIFY(s->window()->rejectedInput().isEmpty()); // a load does not hold Save
        // Nor does the provider dialog closed with OK and nothing changed.
        whenModal<ACMEProviderDialog>([](ACMEProviderDialog* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("AcmeProviderSelectButtonFrameExitButton"))->click(); });
        s->widget<QPushButton>("bastorinACMEProviderPushButton")->click();
        QVERIFY(s->window()->rejectedInput().isEmpty());
        QVERIFY(!saveButton()->isEnabled());
        // The e-mail list opened and closed with OK, unchanged, tells what
        // is missing on its label, as the load did; the list is as stored,
        // so it holds nothing.
        addToList({});
        s->widget<QPushButton>("bastorinACMEEditEmailsPushButton")->click();
        QVERIFY(veltrano::gui::showsErrorColour(label("bastorinACMEContactEmailLabel")->styleSheet()));
        QVERIFY(s->window()->rejectedInput().isEmpty());
        QVERIFY(!saveButton()->isEnabled());
        box->setChecked(false);
        QVERIFY(s->window()->rejectedInput().isEmpty());
        // The reason is gone, and switching off differs from what is stored, so there is something
        // to save.
        QVERIFY(saveButton()->isEnabled());
    }

    void providersAreChosenAndTheHmacIsNeverLogged()
    {
        // Appenders on the root logger also receive the events of the loggers below it unless
        // these switch that off, and the root's level applies to those that set none of their own.
        // TRACE therefore lets the most detailed messages through to the capture.
        log4cplus::Logger root = log4cplus::Logger::getRoot();
        log4cplus::SharedAppenderPtr appender(new CaptureAppender);
        root.addAppender(appender);
        root.setLogLevel(log4cplus::TRACE_LOG_LEVEL);
        QtMessageHandler previous = qInstallMessageHandler(captureQtMessage);
        // Distinctive strings that occur nowhere else, so finding one in the captured text can
        // only mean that the value entered here was logged.
        const QString hmac = QStringLiteral("Pl4nted-Hmac-9c1e7d2b");
        const QString token = QStringLiteral("Pl4nted-GeoIP-Token-51aa");

        showAcme();
        // A provider of the administrator's own.
        whenModal<ACMEProviderDialog>([](ACMEProviderDialog* dialog) {
            child<QComboBox>(dialog, "AcmeProviderSelectProviderComboBox")->setCurrentIndex(3);
            child<QLineEdit>(dialog, "AcmeProviderSelectDirecotryLineEdit")
                ->setText(QStringLiteral("https://acme.internal.example/directory"));
            dialog->findChild<QPushButton*>(QStringLiteral("AcmeProviderSelectButtonFrameExitButton"))->click();
        });
        s->widget<QPushButton>("bastorinACMEProviderPushButton")->click();
        QCOMPARE(s->widget<QLineEdit>("bastorinACMEProviderLineEdit")->text(), QStringLiteral("Custom ACME provider"));
        saveButton()->click();
        auto stored = s->standin().config();
        // The stored selection is the provider's own number and not its row in the combo box: row
        // 3 is 10000 here, and row 2 further down is 20. The list of providers, in contrast, is
        // indexed by the row.
        QCOMPARE(stored.selectedAcmeProvider, 10000);
        QCOMPARE(stored.acmeProviders[3].direcotryUrl, std::string("https://acme.internal.example/directory"));

        // One with an account binding, and a GeoIP token on the way.
        whenModal<ACMEProviderDialog>([hmac](ACMEProviderDialog* dialog) {
            child<QComboBox>(dialog, "AcmeProviderSelectProviderComboBox")->setCurrentIndex(2);
            child<QLineEdit>(dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->setText(QStringLiteral("kid-77"));
            child<QLineEdit>(dialog, "AcmeProviderSelectHMACLineEdit")->setText(hmac);
            dialog->findChild<QPushButton*>(QStringLiteral("AcmeProviderSelectButtonFrameExitButton"))->click();
        });
        s->widget<QPushButton>("bastorinACMEProviderPushButton")->click();
        // Set before the Save so that one call carries both secret values and the capture covers
        // the two together.
        s->widget<QLineEdit>("bastorinGeoIPAccessTokenLineEdit")->setText(token);
        saveButton()->click();
        stored = s->standin().config();
        QCOMPARE(stored.selectedAcmeProvider, 20);
        QCOMPARE(QString::fromStdString(stored.acmeProviders[2].externalAccountBindingHMAC), hmac);

        // Cancel keeps everything.
        whenModal<ACMEProviderDialog>([](ACMEProviderDialog* dialog) {
            child<QComboBox>(dialog, "AcmeProviderSelectProviderComboBox")->setCurrentIndex(0);
            dialog->findChild<QPushButton*>(QStringLiteral("AcmeProviderSelectButtonFrameCancelButton"))->click();
        });
        s->widget<QPushButton>("bastorinACMEProviderPushButton")->click();
        // Row 0 was picked in the dialog, but Cancel drops it: provider 20 from the last Save
        // stays, and no change is left to save.
        QCOMPARE(s->config()->selectedAcmeProvider(), 20);
        QVERIFY(!saveButton()->isEnabled());

        // Proves that the Qt handler was really capturing. Without it an empty string would pass
        // the two negative checks below.
        qWarning("probe-qt");
        qInstallMessageHandler(previous);
        root.removeAppender(appender);
        // Taken only after both sinks are detached: the mutex is not recursive, so a message
        // logged on this thread while it is held would block in a sink that was still attached.
        std::lock_guard<std::mutex> lock(captureMutex);
        QVERIFY(captured.contains(QLatin1String("probe-qt")));
        QVERIFY2(!captured.contains(hmac), qPrintable(captured));
        QVERIFY2(!captured.contains(token), qPrintable(captured));
    }

    void requestIsPolledToItsEndWithTheLogFollowing()
    {
        showAcme();
        s->widget<QPushButton>("bastorinACMERecreatePushButton")->click();
        QCOMPARE(s->standin().acmeRequests(), 1);
        QCOMPARE(s->standin().lastAcmeHosts(), std::vector<std::string>({"rdp.example.com", "remote.example.com"}));
        QVERIFY(page()->acmeTimer()->isActive());
        // While the request runs the status is shown in the warning style; it turns green once the
        // certificate is installed.
        QCOMPARE(label("bastorinACMECurrentStatusLabel")->styleSheet(), veltrano::gui::warningStyleSheet());

        // The log dialog follows the polls that run while it is open.
        QStringList newestFirst;
        int rowsSeen = 0;
        // Capturing by reference works here because the handler runs during the click on the log
        // button below, while the local variables still exist.
        whenModal<AcmeLogDialog>([&](AcmeLogDialog* dialog) {
            auto* view = child<QTableView>(dialog, "logTableView");
            // Fires the polls to their end inside the open dialog, so the rows counted next can
            // only be there if the dialog took up entries that arrived after it was opened.
            while (fire(page()->acmeTimer())) {
            }
            rowsSeen = view->model()->rowCount();
            for (int row = 0; row < rowsSeen; ++row)
                newestFirst << view->model()->index(row, 2).data().toString();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(view->model()->index(0, 0)).center());
            // Added after the six messages, so index 0 is the newest entry, index 5 the oldest,
            // and last() is the details text of the clicked top row.
            newestFirst << child<QLabel>(dialog, "detailsLabel")->text();
            child<QPushButton>(dialog, "ButtonFrameExitButton")->click();
        });
        s->widget<QPushButton>("bastorinACMEShowLogsPushButton")->click();
        QCOMPARE(rowsSeen, 6);
        QCOMPARE(newestFirst.first(), QStringLiteral("Certificate issued and installed"));
        QCOMPARE(newestFirst.at(5), QStringLiteral("Certificate request started"));
        QCOMPARE(newestFirst.last(), QStringLiteral("Details: Valid for 90 days; renewal is automatic"));

        QCOMPARE(label("bastorinACMECurrentStatusLabel")->text(), QStringLiteral("Certificate issued and installed"));
        QVERIFY(label("bastorinACMECurrentStatusLabel")->styleSheet().contains(QLatin1String("green")));
        QVERIFY(s->widget<QPushButton>("bastorinACMERecreatePushButton")->isEnabled());
        QVERIFY(!page()->acmeTimer()->isActive());
    }

    void requestKeepsUnsavedEdits()
    {
        showAcme();
        s->widget<QLineEdit>("bastorinBFPRetriesLineEdit")->setText(QStringLiteral("4"));
        s->widget<QPushButton>("bastorinACMERecreatePushButton")->click();
        QCOMPARE(s->standin().acmeRequests(), 1);
        // The request brings fresh status from the server while the page has unsaved edits;
        // neither the configuration nor the field may fall back to the stored value.
        QCOMPARE(s->config()->bfpMaxFailedLogins(), 4);
        QCOMPARE(s->widget<QLineEdit>("bastorinBFPRetriesLineEdit")->text(), QStringLiteral("4"));
        QVERIFY(saveButton()->isEnabled());
        QVERIFY(page()->acmeTimer()->isActive());
    }

    void requestThatRunsOnIsPolledAtMost121Times()
    {
        // With 300 entries the script outlasts the 121 polls, so it is the limit that ends them
        // and not the end of the script. Type 0 entries do not finish the request.
        std::vector<sec::ACMELogEntry> lines(300);
        for (auto& line : lines) {
            line.__set_type(0);
            line.__set_message("Waiting for the <b>provider</b>");
        }
        s->standin().setAcmeRequestScript(lines);
        showAcme();
        s->widget<QPushButton>("bastorinACMERecreatePushButton")->click();
        QCOMPARE(pollsUntilStopped(page()->acmeTimer()), 121);
        // The request may end unseen from now on: the row says so.
        QVERIFY2(saysStoppedAsking(label("bastorinACMECurrentStatusLabel")->text(),
                                   QStringLiteral("Waiting for the <b>provider</b>")),
                 qPrintable(label("bastorinACMECurrentStatusLabel")->text()));
        // The message contains tags; as plain text they appear literally and are not interpreted
        // as markup from the server.
        QCOMPARE(label("bastorinACMECurrentStatusLabel")->textFormat(), Qt::PlainText);

        // Another tab ends the polls; coming back starts a new series.
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));
        // Leaving the tab sets the count back to 0, so the new series has the full number of polls
        // again. It stands at 1 as soon as the tab is chosen.
        QCOMPARE(page()->acmeCheckCount(), 0);
        showAcme();
        QVERIFY(page()->acmeTimer()->isActive());
        QCOMPARE(page()->acmeCheckCount(), 1);
    }

    void restartIsFollowedUntilTheServerRuns()
    {
        s->standin().setHttpServerStatus(httpState(3, "Port 80 is used by another program"));
        s->reload();
        showAcme();
        QCOMPARE(label("bastorinACMEHttpCurrentStatusLabel")->text(), QStringLiteral("Port 80 is used by another program"));
        auto* restart = s->widget<QPushButton>("bastorinACMERestartHttpServerPushButton");
        QVERIFY(restart->isEnabled());

        // One status for each poll after the restart: not running, not running, running. The third
        // ends the series, hence the count of 3, and with the server running the button goes off.
        s->standin().setHttpRestartSequence({httpState(1), httpState(1), httpState(2)});
        restart->click();
        QVERIFY(page()->acmeServerTimer()->isActive());
        QCOMPARE(pollsUntilStopped(page()->acmeServerTimer()), 3);
        QCOMPARE(label("bastorinACMEHttpCurrentStatusLabel")->text(), QStringLiteral("Running"));
        QVERIFY(!restart->isEnabled());

        // A server that never comes up is looked at five more times.
        s->standin().setHttpServerStatus(httpState(1));
        s->standin().setHttpRestartSequence({httpState(1)});
        s->reload();
        restart->click();
        QCOMPARE(pollsUntilStopped(page()->acmeServerTimer()), 5);
        // It may come up unseen from now on: the row says since when it is
        // not asked about, and stays so until the tab is chosen again.
        QVERIFY2(saysStoppedAsking(label("bastorinACMEHttpCurrentStatusLabel")->text(), QStringLiteral("Not running")),
                 qPrintable(label("bastorinACMEHttpCurrentStatusLabel")->text()));
        // The server comes up only after the last poll. The timer is stopped, so nothing tells the
        // page until the tab is chosen again.
        s->standin().setHttpServerStatus(httpState(2));
        QVERIFY(!page()->acmeServerTimer()->isActive());
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));
        // Cleared between leaving and coming back, so the journal holds just the calls caused by
        // choosing the tab: exactly one status query, which finds the server running.
        s->fixture().server().journal().clear();
        showAcme();
        QCOMPARE(label("bastorinACMEHttpCurrentStatusLabel")->text(), QStringLiteral("Running"));
        QCOMPARE(s->fixture().server().journal().calls("sec:getAllData").size(), size_t(1));
        QVERIFY(!restart->isEnabled());

        // Still down when asked again: a new series of polls.
        s->standin().setHttpServerStatus(httpState(1));
        s->reload();
        restart->click();
        QCOMPARE(pollsUntilStopped(page()->acmeServerTimer()), 5);
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));
        showAcme();
        // The note about having stopped is gone as soon as the tab is chosen, because the console
        // is asking again; the next five polls then run out as before.
        QCOMPARE(label("bastorinACMEHttpCurrentStatusLabel")->text(), QStringLiteral("Not running"));
        QCOMPARE(pollsUntilStopped(page()->acmeServerTimer()), 5);
    }

    // Each poll of the web server after a restart asks for the security
    // status alone; the finished request's certificate is not downloaded
    // again, and the GeoIP tab, built before, polls nothing.
    void webServerPollMakesOnlyItsOwnCall()
    {
        s->standin().setHttpServerStatus(httpState(1));
        s->standin().setHttpRestartSequence({httpState(1)});
        s->reload();
        // Visited first so that the GeoIP tab has been built and its timer exists; otherwise its
        // silence at the end would prove nothing.
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinGeoIPProtection));
        showAcme();
        // A precondition: with the request log still unfinished, certificate polls would mix with
        // those of the web server.
        QVERIFY(s->ctx()->rdsecAcmeLogFinished());
        s->widget<QPushButton>("bastorinACMERestartHttpServerPushButton")->click();
        // Cleared after the click, so the restart call and what goes with it are not counted, only
        // what the polls send.
        s->fixture().server().journal().clear();
        QCOMPARE(pollsUntilStopped(page()->acmeServerTimer()), 5);
        QStringList calls;
        for (const auto& entry : s->fixture().server().journal().entries())
            calls << QString::fromStdString(entry.serviceMethod());
        // Compares the complete list, so an additional call of another kind fails the test just as
        // a sixth status query would.
        QCOMPARE(calls, QVector<QString>(5, QStringLiteral("sec:getAllData")).toList());
        QVERIFY(saysStoppedAsking(label("bastorinACMEHttpCurrentStatusLabel")->text(), QStringLiteral("Not running")));
        QVERIFY(!page()->geoIPTimer()->isActive());
    }

    // A DNS-challenge request that ends unconfirmed offers the records by
    // itself only when the server named the account and CAA identity they
    // are made of, as the Confirm button does.
    void unconfirmedRequestOffersOnlyCompleteRecords_data()
    {
        QTest::addColumn<QString>("accountURL");
        QTest::addColumn<QString>("caaIdentity");
        QTest::addColumn<bool>("offered");
        QTest::newRow("account known") << "https://acme.brightline.example/acme/acct/4711" << "brightline.example"
                                       << true;
        QTest::newRow("no account yet") << "" << "" << false;
        QTest::newRow("no CAA identity") << "https://acme.brightline.example/acme/acct/4711" << "" << false;
    }

    void unconfirmedRequestOffersOnlyCompleteRecords()
    {
        QFETCH(QString, accountURL);
        QFETCH(QString, caaIdentity);
        QFETCH(bool, offered);
        // Must come before reloadWith(), whose reload brings the account and the CAA identity to
        // the window.
        s->standin().setAcmeAccount(accountURL.toStdString(), caaIdentity.toStdString());
        sec::ACMELogEntry failed;
        // A type of -1 ends the request as failed, so the single entry is enough to reach the
        // state in which the records may be offered.
        failed.__set_type(-1);
        failed.__set_message("DNS record not found");
        s->standin().setAcmeRequestScript({failed});
        reloadWith([](sec::ServerConfig& c) { c.__set_acmeRequestType(2); });
        showAcme();
        QCOMPARE(s->widget<QPushButton>("bastorinACMEPeristentDNSSetStatusPushButton")->isEnabled(), offered);

        // Created before the click, so it catches the dialog whether it opens at once or during
        // one of the polls.
        DnsDialogCounter dialogs;
        s->widget<QPushButton>("bastorinACMERecreatePushButton")->click();
        pollsUntilStopped(page()->acmeTimer());
        QCOMPARE(dialogs.shown, offered ? 1 : 0);
        // A value starting with ";" would lack the CAA identity, and "accounturi=" followed by a
        // line break or by nothing would lack the account. In the rows where nothing is offered
        // the list is empty and the loop does not run.
        for (const QString& value : qAsConst(dialogs.values))
            QVERIFY2(!value.startsWith(QLatin1Char(';')) && !value.contains(QLatin1String("accounturi=\n"))
                         && !value.endsWith(QLatin1String("accounturi=")),
                     qPrintable(value));
        // The counter rejected the dialog, and showing the records without a confirmation must not
        // mark them as installed.
        QVERIFY(!s->config()->acmePersistentChallengeInstalled());
    }

    // The port-80 row holds "Recreate certificate" only for the HTTP
    // challenge; the DNS challenge needs no port 80.
    void recreateNeedsPort80OnlyForHttp_data()
    {
        QTest::addColumn<int>("requestType");
        QTest::addColumn<int>("httpState");
        QTest::addColumn<bool>("enabled");
        // For type 1 only state 2 enables the button; for type 2 it is enabled in states 1 and 3
        // too.
        QTest::newRow("http, running") << 1 << 2 << true;
        QTest::newRow("http, not running") << 1 << 1 << false;
        QTest::newRow("http, failed") << 1 << 3 << false;
        QTest::newRow("dns, not running") << 2 << 1 << true;
        QTest::newRow("dns, failed") << 2 << 3 << true;
    }

    void recreateNeedsPort80OnlyForHttp()
    {
        QFETCH(int, requestType);
        QFETCH(int, httpState);
        QFETCH(bool, enabled);
        // The leading "::" is needed because the fetched column is a local variable of the same
        // name that hides the function. The column is an int, since QFETCH must name the type it
        // was added with, and is narrowed for the status.
        s->standin().setHttpServerStatus(::httpState(int8_t(httpState), "Port 80 is in use"));
        reloadWith([requestType](sec::ServerConfig& c) { c.__set_acmeRequestType(requestType); });
        showAcme();
        QCOMPARE(s->widget<QPushButton>("bastorinACMERecreatePushButton")->isEnabled(), enabled);
        // A status refresh keeps it so.
        s->page()->rdsecUpdateConfig(true);
        QCOMPARE(s->widget<QPushButton>("bastorinACMERecreatePushButton")->isEnabled(), enabled);
    }

    void saveFromAnotherTabAsksForTheNewRecords()
    {
        reloadWith([](sec::ServerConfig& c) { c.__set_acmeRequestType(2); });
        showAcme();
        addToList({"vpn.example.com"});
        // Adds a third host name without saving. The change has to outlast the move to another
        // tab, where the Save is then made.
        s->widget<QPushButton>("bastorinACMEEditHostnamesPushButton")->click();
        QVERIFY(s->window()->switchToPage(veltrano::gui::BastorinDenyList));

        QStringList records;
        whenModal<AcmePersistentDNSDialog>([&records](AcmePersistentDNSDialog* dialog) {
            for (auto* edit : dialog->findChildren<QLineEdit*>(QStringLiteral("txtNameValueLineEdit")))
                records << edit->text();
            // The tick and the Continue button stand for the administrator's confirmation; the
            // Save then stores the challenge as installed.
            child<QCheckBox>(dialog, "acmeConfirmCheckBox")->setChecked(true);
            child<QPushButton>(dialog, "continuePushButton")->click();
        });
        saveButton()->click();
        // The dialog lists a record for each host name, the two stored ones as well as the new
        // one, each with the prefix "_validation-persist." before the name.
        QCOMPARE(records, QStringList({"_validation-persist.rdp.example.com", "_validation-persist.remote.example.com",
                                       "_validation-persist.vpn.example.com"}));
        QVERIFY(page()->acmePersistentDnsAsked());
        const auto stored = s->standin().config();
        QVERIFY(stored.acmePersistentChallengeInstalled);
        QCOMPARE(stored.acmeHosts.size(), size_t(3));
        QVERIFY(!saveButton()->isEnabled());
    }
};

// Provides main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SecurityAcmeTest)
#include "tst_securityacme.moc"
