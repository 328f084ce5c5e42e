// The "Custom Integration" tab and the single-sign-on dialog against the
// stand-in: a generated token added, described and saved; a generation that
// fails adds nothing; edits, the allowed addresses, delete and copy; the SSO
// token generated for a user. No token text or password reaches a log.

#include "WebClientTestSupport.h"

#include "MainWindowRoute.h"
#include "customintegrationtokendialog.h"
#include "ipaddressdialog.h"
#include "qlistviewtextonempty.h"
#include "ssotokendialog.h"
#include "ViewClicks.h"
#include "webclient/QCustomIntegrationToken.h"
#include "QDataDisplay.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <mutex>

using namespace webclienttest;
using windowtest::doubleClickRow;
using veltrano::data::rdwebclient::QCustomIntegrationToken;
using veltrano::data::rdwebclient::QCustomIntegrationTokenPtr;
using veltrano::gui::webclient::CustomIntegrationTokenDialog;
using veltrano::gui::webclient::SSOTokenDialog;

namespace {

// Guards logCapture. Qt calls a message handler on the thread that logs, so the append in
// captureMessage and the copy in capturedLog both take this lock.
std::mutex logMutex;
// Gathers the messages of the whole run. No test clears it, so a check on it also covers what
// earlier tests logged.
QString logCapture;
// The handler that was in place before initTestCase: captureMessage passes messages on to it, and
// cleanupTestCase puts it back.
QtMessageHandler previousHandler = nullptr;

// Keeps a copy of the message text, then hands the message on unchanged, so installing this
// handler does not silence the one before it. The inner block releases the lock first, so the
// mutex is not held while the other handler runs.
void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logCapture += message + QLatin1Char('\n');
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

QString capturedLog()
{
    // The copy is made under the lock; the caller can then search it while other threads go on
    // logging.
    std::lock_guard<std::mutex> lock(logMutex);
    return logCapture;
}

// Clicks the real button, so the dialog's own OK handling runs as it would for a user. The box
// must have an Ok button, because the result of button() is used unchecked.
void pressOk(QDialogButtonBox* box)
{
    box->button(QDialogButtonBox::Ok)->click();
}

// Types an address into the open address dialog and presses OK.
void typeAddress(IpAddress* dialog, const QString& text)
{
    // setText replaces the whole field, so the same helper serves a new address and the edit of
    // one that is already filled in.
    dialog->findChild<QLineEdit*>("ipaddress")->setText(text);
    pressOk(dialog->findChild<QDialogButtonBox*>("buttonBox"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, all on one session, with init()
// before each test and each data row. A step that opens a modal dialog follows one pattern:
// whenModal is given the work to do in the dialog first, then the button is clicked. The click
// returns only after the dialog has closed, so checks on the outcome come after it.
class TokensTest : public QObject
{
    Q_OBJECT

private:
    Session m_session;

    template <typename T>
    T* widget(const char* name)
    {
        return m_session.widget<T>(name);
    }
    QTableView* table() { return widget<QTableView>("webclientCustomIntegrationList"); }
    QPushButton* save() { return widget<QPushButton>("saveButton"); }
    // The client's own list, which changes as soon as the user adds or edits. What the server
    // holds is read from m_session.service().data() and follows only after Save, so tests compare
    // the two to tell an edit from a stored edit.
    QList<QCustomIntegrationTokenPtr> tokens() { return Session::ctx()->rdwcCustomIntegrationTokens(); }
    // The last listed token with this description; null when none.
    QCustomIntegrationTokenPtr tokenDescribed(const QString& description)
    {
        QCustomIntegrationTokenPtr found;
        for (const auto& t : tokens()) {
            if (t->tokenDescription() == description)
                found = t;
        }
        return found;
    }

    // Selects the row whose description is `description`; -1 when none.
    int selectByDescription(const QString& description)
    {
        // Column 2 holds the description, column 0 the Enabled or Disabled state and column 1 the
        // shortened token. The first matching row wins here, while tokenDescribed returns the last
        // match, so the two agree only when descriptions are unique. Without a match the selection
        // stays as it was.
        QAbstractItemModel* model = table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 2).data().toString() == description) {
                // Makes the row both current and the only selected one. The two can differ, which
                // deleteTakesTheSelectedRowNotTheCurrentOne relies on.
                table()->selectionModel()->setCurrentIndex(
                    model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return row;
            }
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Installed before the session starts, so that messages logged while connecting are
        // captured as well.
        previousHandler = qInstallMessageHandler(captureMessage);
        m_session.start();
    }

    void cleanupTestCase()
    {
        // The session stops while the capturing handler is still installed; only then does the
        // earlier handler come back.
        m_session.stop();
        qInstallMessageHandler(previousHandler);
    }

    // Tests add, edit and delete tokens, and one even ends the session, so each starts from a
    // reload and must find the two tokens "Intranet portal" and "Helpdesk tool (retired)". When a
    // check fails here, Qt Test does not run the test itself.
    void init()
    {
        m_session.reload();
        QVERIFY(m_session.window()->switchToPage(veltrano::gui::WebClientCustomIntegration));
        QCOMPARE(table()->model()->rowCount(), 2);
    }

    void generatedTokenIsAddedAndSaved()
    {
        QString shown;
        bool seen = false;
        // Set up before the click on Add, which does not return while the dialog is open. The flag
        // `seen` proves that the dialog really appeared; without it the checks inside the lambda
        // could be skipped unnoticed.
        whenModal<CustomIntegrationTokenDialog>(
            [&shown](CustomIntegrationTokenDialog* dialog) {
                shown = dialog->findChild<QLabel*>("customIntegrationTokenTokenLabel")->text();
                QVERIFY(dialog->findChild<QCheckBox*>("customIntegrationTokenEnabledCheckBox")->isChecked());
                dialog->findChild<QLineEdit*>("customIntegrationTokenDescriptionLineEdit")->setText(" Kiosk ");
                pressOk(dialog->findChild<QDialogButtonBox*>("customIntegrationTokenButtonBox"));
            },
            &seen);
        widget<QPushButton>("webclientCustomIntegrationAdd")->click();
        QVERIFY(seen);
        QCOMPARE(int(m_session.fixture().server().journal().calls("wca:generateCustomIntegrationToken").size()), 1);

        QCOMPARE(tokens().size(), 3);
        const QCustomIntegrationTokenPtr added = tokens().last();
        const QString secret = added->token();
        QCOMPARE(secret.size(), 48);
        // The spaces around the description are kept, not trimmed, in the client's list, in the
        // table and, after Save, on the server.
        QCOMPARE(added->tokenDescription(), QStringLiteral(" Kiosk "));
        QVERIFY(added->enabled());
        // The new token has id 0 while it exists only in the client's list and has not been saved.
        QCOMPARE(added->id(), 0);
        QCOMPARE(table()->model()->rowCount(), 3);
        const int row = selectByDescription(QStringLiteral(" Kiosk "));
        // The row shows the first 8 and the last 6 characters with three dots between: 17
        // characters for a token of 48, with the 34 in the middle left out.
        QCOMPARE(table()->model()->index(row, 1).data().toString(), secret.left(8) + QStringLiteral("...") + secret.right(6));
        // The dialog showed the token as its row does.
        QCOMPARE(shown, table()->model()->index(row, 1).data().toString());
        // The start of the token is shown whole, not elided further.
        QVERIFY(table()->columnWidth(1) >= static_cast<QAbstractItemView*>(table())->sizeHintForColumn(1));

        // Copy puts the whole token on the clipboard.
        QVERIFY(widget<QPushButton>("webclientCustomIntegrationCopyToClip")->isEnabled());
        widget<QPushButton>("webclientCustomIntegrationCopyToClip")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), secret);

        QVERIFY(save()->isEnabled());
        save()->click();
        QVERIFY(!save()->isEnabled());
        // Read after Save, so this is the server's side: the third token has arrived there, in
        // last place, with its full text rather than the shortened one.
        const auto stored = m_session.service().data().customIntegrationTokens;
        QCOMPARE(int(stored.size()), 3);
        QCOMPARE(QString::fromStdString(stored.back().token), secret);
        QCOMPARE(stored.back().tokenDescription, std::string(" Kiosk "));

        // Looks for the first 16 characters only, so a log line holding a cut-off token would be
        // caught too. The 8 characters a row shows are too few to match.
        QVERIFY(!capturedLog().contains(secret.left(16)));
    }

    void failedGenerationAddsNothing()
    {
        // The server answers without a token.
        m_session.service().setTokenGenerationRefused(true);
        {
            // The watcher lives in its own block, so each of the two failures counts its message
            // boxes from zero and must show exactly one.
            windowtest::ModalWatcher watcher;
            widget<QPushButton>("webclientCustomIntegrationAdd")->click();
            QCOMPARE(watcher.boxes.size(), 1);
            QVERIFY(watcher.boxes.first().text.contains(QLatin1String("No token was added")));
        }
        QCOMPARE(tokens().size(), 2);
        QCOMPARE(table()->model()->rowCount(), 2);
        QVERIFY(!save()->isEnabled());

        // The call fails: the session ends, nothing is added either.
        m_session.service().setTokenGenerationRefused(false);
        // The refusal is switched off first, so the second failure comes from the rejected call
        // alone. Unlike an answer without a token, it logs the client out.
        m_session.fixture().server().faults().throwUnauthorized("wca:generateCustomIntegrationToken");
        {
            windowtest::ModalWatcher watcher;
            widget<QPushButton>("webclientCustomIntegrationAdd")->click();
            QCOMPARE(watcher.boxes.size(), 1);
        }
        QVERIFY(!Session::ctx()->isLoggedIn());
        // Nothing was added; the ended session's data is dropped altogether.
        QVERIFY(tokens().isEmpty());
    }

    void untouchedOkMarksNothing()
    {
        QVERIFY(selectByDescription(QStringLiteral("Intranet portal")) >= 0);
        const QCustomIntegrationTokenPtr intranet = tokenDescribed(QStringLiteral("Intranet portal"));
        QVERIFY(intranet);
        // Remembered before the dialog opens, because a change to a token resets lastUpdated to 0,
        // as addressEditsAreKept checks. An OK without changes must leave the value alone and Save
        // disabled.
        const qint64 marker = intranet->lastUpdated();
        bool seen = false;
        whenModal<CustomIntegrationTokenDialog>(
            [](CustomIntegrationTokenDialog* dialog) {
                pressOk(dialog->findChild<QDialogButtonBox*>("customIntegrationTokenButtonBox"));
            },
            &seen);
        widget<QPushButton>("webclientCustomIntegrationEdit")->click();
        QVERIFY(seen);
        QCOMPARE(intranet->lastUpdated(), marker);
        QVERIFY(!save()->isEnabled());
    }

    // An edit whose addresses end as the stored ones in another order is
    // kept and saved in that order; one that ends as stored marks nothing.
    // Steps on the allowed addresses: "+text" adds, "-n" deletes row n,
    // "n=text" edits row n (rows from 0).
    void addressEditsAreKept_data()
    {
        // "stored" is the list on the server before the edit, "steps" what the user does, "kept"
        // the list expected after OK, and "edited" whether the token then counts as changed. Order
        // matters in "kept", since a new address goes to the top.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("edited");

        // A stored entry of control and non-ASCII characters the address
        // dialog would refuse.
        const QString odd = QString::fromUtf8("\xe5\xba\xa5" "5ZJ\x1d=%7\x7f");
        const QString net8 = QStringLiteral("10.0.0.0/8");
        const QString doc = QStringLiteral("192.0.2.0/24");
        QTest::newRow("last address deleted and added again")
            << QStringList{QStringLiteral("10.10.0.0/16"), doc} << QStringList{QStringLiteral("-1"), "+" + doc}
            << QStringList{doc, QStringLiteral("10.10.0.0/16")} << true;
        QTest::newRow("added, edited into a duplicate, another duplicate deleted")
            << QStringList{odd, net8, net8, net8, QStringLiteral("any"), doc}
            << QStringList{QStringLiteral("+10.158.150.215/30"), QStringLiteral("0=10.170.21.159/8"),
                           QStringLiteral("-2")}
            << QStringList{net8, odd, net8, net8, QStringLiteral("any"), doc} << true;
        // The address enters at row 0 and "-0" takes it out again, so the list ends exactly as
        // stored and the token must not be marked.
        QTest::newRow("added and deleted again")
            << QStringList{odd, QStringLiteral("10.10.0.0/16")} << QStringList{"+" + doc, QStringLiteral("-0")}
            << QStringList{odd, QStringLiteral("10.10.0.0/16")} << false;
    }

    void addressEditsAreKept()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, kept);
        QFETCH(bool, edited);

        auto data = m_session.service().data();
        for (auto& token : data.customIntegrationTokens) {
            if (token.tokenDescription == "Intranet portal") {
                std::vector<std::string> addresses;
                for (const QString& address : stored)
                    addresses.push_back(address.toStdString());
                token.__set_allowedIPs(addresses);
            }
        }
        // The loop above changed a copy; setData hands it to the server, and the reload brings it
        // to the client, which has shown the former addresses since init().
        m_session.service().setData(data);
        QVERIFY(windowtest::reload(m_session.window()));

        QVERIFY(selectByDescription(QStringLiteral("Intranet portal")) >= 0);
        const QCustomIntegrationTokenPtr intranet = tokenDescribed(QStringLiteral("Intranet portal"));
        QVERIFY(intranet);
        QCOMPARE(intranet->allowedIPs(), stored);
        const qint64 marker = intranet->lastUpdated();
        // The marker must differ from 0, the value an edited token gets; otherwise the check after
        // the dialog could not tell the two cases apart.
        QVERIFY(marker > 0);

        bool seen = false;
        whenModal<CustomIntegrationTokenDialog>(
            [&steps](CustomIntegrationTokenDialog* dialog) {
                auto* list = dialog->findChild<QListViewTextOnEmpty*>("allowedIpRangeList");
                // The steps run in order in one open dialog, so a row number means the row as the
                // earlier steps left it, not as it was stored.
                for (const QString& step : steps) {
                    if (step.startsWith(QLatin1Char('+'))) {
                        const QString typed = step.mid(1);
                        // Adding opens a second modal dialog on top of this one, so its handler
                        // too must be set up before the click.
                        whenModal<IpAddress>([typed](IpAddress* d) { typeAddress(d, typed); });
                        dialog->findChild<QPushButton*>("allowedIpRangeAdd")->click();
                    } else if (step.startsWith(QLatin1Char('-'))) {
                        // ClearAndSelect drops any selection left by an earlier step, so Remove
                        // acts on row n alone.
                        list->selectionModel()->select(list->model()->index(step.mid(1).toInt(), 0),
                                                       QItemSelectionModel::ClearAndSelect);
                        dialog->findChild<QPushButton*>("allowedIpRangeRemove")->click();
                    } else {
                        const int row = step.section(QLatin1Char('='), 0, 0).toInt();
                        const QString typed = step.section(QLatin1Char('='), 1);
                        whenModal<IpAddress>([typed](IpAddress* d) { typeAddress(d, typed); });
                        doubleClickRow(list, row);
                    }
                }
                pressOk(dialog->findChild<QDialogButtonBox*>("customIntegrationTokenButtonBox"));
            },
            &seen);
        widget<QPushButton>("webclientCustomIntegrationEdit")->click();
        QVERIFY(seen);

        QCOMPARE(intranet->allowedIPs(), kept);
        // `intranet` was fetched before the dialog opened, so this also shows that OK changes the
        // token object already in the client's list.
        QCOMPARE(intranet->lastUpdated(), edited ? qint64(0) : marker);
        QCOMPARE(save()->isEnabled(), edited);
        if (!edited)
            return;
        save()->click();
        QVERIFY(!save()->isEnabled());
        QStringList saved;
        for (const auto& token : m_session.service().data().customIntegrationTokens) {
            if (token.tokenDescription == "Intranet portal") {
                for (const std::string& address : token.allowedIPs)
                    saved.append(QString::fromStdString(address));
            }
        }
        QCOMPARE(saved, kept);
    }

    void editEnablesAndCancelKeepsAddresses()
    {
        QVERIFY(selectByDescription(QStringLiteral("Helpdesk tool (retired)")) >= 0);
        QCOMPARE(table()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("Disabled"));
        whenModal<CustomIntegrationTokenDialog>([](CustomIntegrationTokenDialog* dialog) {
            dialog->findChild<QCheckBox*>("customIntegrationTokenEnabledCheckBox")->setChecked(true);
            pressOk(dialog->findChild<QDialogButtonBox*>("customIntegrationTokenButtonBox"));
        });
        widget<QPushButton>("webclientCustomIntegrationEdit")->click();
        // The row is looked up again after the edit rather than assumed to be where it was.
        const int row = selectByDescription(QStringLiteral("Helpdesk tool (retired)"));
        QCOMPARE(table()->model()->index(row, 0).data().toString(), QStringLiteral("Enabled"));
        QVERIFY(save()->isEnabled());

        // Addresses removed in a cancelled dialog stay on the token.
        QVERIFY(selectByDescription(QStringLiteral("Intranet portal")) >= 0);
        const QCustomIntegrationTokenPtr intranet = tokenDescribed(QStringLiteral("Intranet portal"));
        QVERIFY(intranet);
        // The dialog writes address changes straight into the token it works on, as
        // allowedAddressesOfTheDialog shows, so keeping them off the page's token after Cancel is
        // a behaviour of its own to check.
        whenModal<CustomIntegrationTokenDialog>([](CustomIntegrationTokenDialog* dialog) {
            auto* list = dialog->findChild<QListViewTextOnEmpty*>("allowedIpRangeList");
            list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
            dialog->findChild<QPushButton*>("allowedIpRangeRemove")->click();
            QCOMPARE(list->model()->rowCount(), 0);
            dialog->findChild<QDialogButtonBox*>("customIntegrationTokenButtonBox")
                ->button(QDialogButtonBox::Cancel)
                ->click();
        });
        widget<QPushButton>("webclientCustomIntegrationEdit")->click();
        QCOMPARE(intranet->allowedIPs(), QStringList({"10.10.0.0/16"}));
        // Save is already enabled by the Helpdesk edit above, so it cannot show whether the
        // cancelled dialog marked this token; lastUpdated can.
        QVERIFY(intranet->lastUpdated() > 0);
    }

    void allowedAddressesOfTheDialog()
    {
        // The dialog is built directly on a local token, without the page, and is never run
        // modally itself. Its buttons work all the same, and each change can be read from the
        // token at once, before any OK.
        QCustomIntegrationToken token;
        token.setToken(QStringLiteral("abc"));
        CustomIntegrationTokenDialog dialog(&token);
        auto* list = dialog.findChild<QListViewTextOnEmpty*>("allowedIpRangeList");
        QCOMPARE(list->textOnEmpty(), QStringLiteral("any"));
        // A token short enough is shown whole, without dots.
        QCOMPARE(dialog.findChild<QLabel*>("customIntegrationTokenTokenLabel")->text(), QStringLiteral("abc"));

        whenModal<IpAddress>([](IpAddress* d) { typeAddress(d, QStringLiteral("10.0.0.0/8")); });
        dialog.findChild<QPushButton*>("allowedIpRangeAdd")->click();
        // Adding an address that is already listed leaves a single entry.
        whenModal<IpAddress>([](IpAddress* d) { typeAddress(d, QStringLiteral("10.0.0.0/8")); });
        dialog.findChild<QPushButton*>("allowedIpRangeAdd")->click();
        QCOMPARE(token.allowedIPs(), QStringList({"10.0.0.0/8"}));
        whenModal<IpAddress>([](IpAddress* d) { typeAddress(d, QStringLiteral("192.168.7.0/24")); });
        dialog.findChild<QPushButton*>("allowedIpRangeAdd")->click();
        QCOMPARE(token.allowedIPs(), QStringList({"192.168.7.0/24", "10.0.0.0/8"}));

        // An edit into an existing entry leaves two equal ones; a remove
        // takes the selected one.
        whenModal<IpAddress>([](IpAddress* d) { typeAddress(d, QStringLiteral("10.0.0.0/8")); });
        doubleClickRow(list, 0);
        QCOMPARE(token.allowedIPs(), QStringList({"10.0.0.0/8", "10.0.0.0/8"}));
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        QVERIFY(dialog.findChild<QPushButton*>("allowedIpRangeRemove")->isEnabled());
        dialog.findChild<QPushButton*>("allowedIpRangeRemove")->click();
        QCOMPARE(token.allowedIPs(), QStringList({"10.0.0.0/8"}));
        // Nothing is selected after a removal, so a second click cannot take another row by
        // accident.
        QVERIFY(!dialog.findChild<QPushButton*>("allowedIpRangeRemove")->isEnabled());

        // Edit and remove act on their own row, not on another with the
        // same text.
        QCustomIntegrationToken stored;
        stored.setAllowedIPs({QStringLiteral("192.0.2.0/24"), QStringLiteral("10.0.0.0/8"), QStringLiteral("192.0.2.0/24")});
        CustomIntegrationTokenDialog again(&stored);
        auto* rows = again.findChild<QListViewTextOnEmpty*>("allowedIpRangeList");
        whenModal<IpAddress>([](IpAddress* d) { typeAddress(d, QStringLiteral("172.16.0.0/12")); });
        doubleClickRow(rows, 2);
        QCOMPARE(stored.allowedIPs(), QStringList({"192.0.2.0/24", "10.0.0.0/8", "172.16.0.0/12"}));
        stored.setAllowedIPs({QStringLiteral("192.0.2.0/24"), QStringLiteral("10.0.0.0/8"), QStringLiteral("192.0.2.0/24")});
        // A new dialog is built for the addresses just set again, since `again` was made before
        // that change.
        CustomIntegrationTokenDialog third(&stored);
        rows = third.findChild<QListViewTextOnEmpty*>("allowedIpRangeList");
        rows->selectionModel()->select(rows->model()->index(2, 0), QItemSelectionModel::Select);
        third.findChild<QPushButton*>("allowedIpRangeRemove")->click();
        QCOMPARE(stored.allowedIPs(), QStringList({"192.0.2.0/24", "10.0.0.0/8"}));
    }

    // An address of megabytes is shown by its start; OK sends it back whole.
    void longAddressShownByItsStart()
    {
        // 2,097,152 digits and "/8", so 2,097,154 characters, far more than a cell is meant to
        // show.
        const QString longAddress = QString(2 * 1024 * 1024, QLatin1Char('1')) + QStringLiteral("/8");
        QCustomIntegrationToken token;
        token.setToken(QStringLiteral("abc"));
        const QStringList addresses{longAddress, QStringLiteral("10.0.0.0/8")};
        token.setAllowedIPs(addresses);
        CustomIntegrationTokenDialog dialog(&token);
        const QAbstractItemModel* listed = dialog.findChild<QListViewTextOnEmpty*>("allowedIpRangeList")->model();
        QCOMPARE(listed->rowCount(), 2);
        const QString shown = listed->index(0, 0).data().toString();
        QCOMPARE(shown, veltrano::data::shownInCell(longAddress));
        // The shown text may exceed the cell limit by one character at most.
        QVERIFY(shown.size() <= veltrano::data::kLongestCellText + 1);
        QCOMPARE(listed->index(1, 0).data().toString(), QStringLiteral("10.0.0.0/8"));
        pressOk(dialog.findChild<QDialogButtonBox*>("customIntegrationTokenButtonBox"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The token must keep the full address. If OK took the addresses from the shortened cell
        // texts, the long one would come back cut.
        QCOMPARE(token.allowedIPs(), addresses);
    }

    void deleteHidesTheToken()
    {
        table()->clearSelection();
        QVERIFY(!widget<QPushButton>("webclientCustomIntegrationRemove")->isEnabled());
        QVERIFY(selectByDescription(QStringLiteral("Intranet portal")) >= 0);
        QVERIFY(widget<QPushButton>("webclientCustomIntegrationRemove")->isEnabled());
        widget<QPushButton>("webclientCustomIntegrationRemove")->click();
        // The row goes at once, before anything is saved; the server's list shrinks to one token
        // after Save.
        QCOMPARE(table()->model()->rowCount(), 1);
        QCOMPARE(selectByDescription(QStringLiteral("Intranet portal")), -1);
        QVERIFY(save()->isEnabled());
        save()->click();
        QCOMPARE(int(m_session.service().data().customIntegrationTokens.size()), 1);
    }

    // The picked token's row selected, the other row Ctrl+clicked twice (now
    // current, not selected): Delete takes the selected token only.
    void deleteTakesTheSelectedRowNotTheCurrentOne()
    {
        const int picked = selectByDescription(QStringLiteral("Intranet portal"));
        QVERIFY(picked >= 0);
        QAbstractItemModel* model = table()->model();
        QCOMPARE(model->rowCount(), 2);
        // With exactly two rows, 0 and 1, this gives the one that was not picked.
        const int other = 1 - picked;
        const QString otherDescription = model->index(other, 2).data().toString();
        // The first toggle selects the other row and the second deselects it, while it stays
        // current. Toggle does not clear the rest, so the picked row remains selected throughout.
        for (int i = 0; i < 2; ++i)
            table()->selectionModel()->setCurrentIndex(model->index(other, 0),
                                                        QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        QCOMPARE(table()->currentIndex().row(), other);
        QVERIFY(widget<QPushButton>("webclientCustomIntegrationRemove")->isEnabled());
        widget<QPushButton>("webclientCustomIntegrationRemove")->click();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 2).data().toString(), otherDescription);
    }

    void ssoTokenForAUser()
    {
        // The one account the server will issue a token for; another password for the same user is
        // refused.
        m_session.service().setSSOAccounts({{"QUORVANE\\kiosk", "Kiosk-Secret-42"}});
        QString token;
        QString refused;
        bool seen = false;
        // A failed check inside the lambda leaves only the lambda, so the refused text and the
        // token are carried out by reference and compared after the dialog has closed.
        whenModal<SSOTokenDialog>(
            [&token, &refused](SSOTokenDialog* dialog) {
                auto* user = dialog->findChild<QLineEdit*>("userNameLineEdit");
                auto* password = dialog->findChild<QLineEdit*>("userPasswordLineEdit");
                auto* generate = dialog->findChild<QPushButton*>("generatePushButton");
                auto* result = dialog->findChild<QLineEdit*>("SSOTokenLineEdit");
                QCOMPARE(password->echoMode(), QLineEdit::Password);
                QCOMPARE(user->maxLength(), 512);
                QCOMPARE(result->focusPolicy(), Qt::NoFocus);
                QVERIFY(!generate->isEnabled());
                // Nothing to copy before a token came.
                auto* copy = dialog->findChild<QPushButton*>("copyToClipboardPushButton");
                QVERIFY(!copy->isEnabled());
                // One character in the user name is enough to enable Generate, with the password
                // still empty.
                user->setText(QStringLiteral("Q"));
                QVERIFY(generate->isEnabled());
                user->clear();
                QVERIFY(!generate->isEnabled());

                user->setText(QStringLiteral("QUORVANE\\kiosk"));
                password->setText(QStringLiteral("wrong"));
                generate->click();
                // Joins the field's text and its placeholder, so one comparison covers both: a
                // result that starts with "|" means that the field is empty and the message is
                // only its placeholder.
                refused = result->text() + QLatin1Char('|') + result->placeholderText();
                QVERIFY(!copy->isEnabled());

                // Return in the password field generates and keeps the dialog open.
                password->setText(QStringLiteral("Kiosk-Secret-42"));
                password->setFocus();
                // Return could also press a dialog's default button and close it, hence the check
                // below that the dialog is still visible.
                QTest::keyClick(password, Qt::Key_Return);
                token = result->text();
                QVERIFY(dialog->isVisible());
                QVERIFY(copy->isEnabled());
                dialog->findChild<QPushButton*>("copyToClipboardPushButton")->click();
                pressOk(dialog->findChild<QDialogButtonBox*>("userButtonBox"));
            },
            &seen);
        widget<QPushButton>("webclientCustomIntegrationSSOPushButton")->click();
        QVERIFY(seen);
        QCOMPARE(refused, QStringLiteral("|No token was issued for this user."));
        QVERIFY(token.startsWith(QLatin1String("sso.")));
        QCOMPARE(QGuiApplication::clipboard()->text(), token);
        // Only the successful request is listed; the attempt with the wrong password adds no
        // entry.
        QCOMPARE(m_session.service().ssoTokenUsers(), std::vector<std::string>({"QUORVANE\\kiosk"}));
        // Issuing a sign-on token changes no setting of the page, so there is nothing to save.
        QVERIFY(!save()->isEnabled());

        const QString log = capturedLog();
        // Skips the four characters of "sso." and searches for the next 16, so the match rests on
        // the token's own text and also finds a cut-off copy.
        QVERIFY(!log.contains(token.mid(4, 16)));
        QVERIFY(!log.contains(QLatin1String("Kiosk-Secret-42")));
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TokensTest)
#include "tst_tokens.moc"
