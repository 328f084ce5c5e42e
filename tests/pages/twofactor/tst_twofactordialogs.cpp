// The per-user two-factor editor and the registration details: the token
// view and its new-set marker, the clipboard, the QR code asked of the
// caller, the registrations table, and the suspension with its countdown.

#include "authenticatordetailsdialog.h"
#include "authenticatorqrcodedialog.h"
#include "authenticatoruserdialog.h"
#include "qrcodewidget.h"
#include "secrettextgrid.h"

#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QQRCodeData.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
#include "FontTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

using veltrano::authenticator::data::QTemporaryDisabled2FAForUser;
using veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr;
using veltrano::data::rdauthenticator::QAuthenticatorRegistration;
using veltrano::data::rdauthenticator::QAuthenticatorRegistrationPtr;
using veltrano::data::rdauthenticator::QAuthenticatorTokenListPtr;
using veltrano::data::rdauthenticator::QAuthenticatorUser;
using veltrano::data::rdauthenticator::QQRCodeDataPtr;
using veltrano::gui::rdauthenticator::AuthenticatorDetailsDialog;
using veltrano::gui::rdauthenticator::AuthenticatorUserDialog;
using veltrano::gui::rdauthenticator::registrationQRText;
using veltrano::gui::SecretTextGrid;

namespace {

// The defaults give an ordinary user: marker 5 means no new token set is pending, while -1 means
// one has been asked for. The registration list is taken by value and moved on, but its shared
// pointers still lead to the caller's objects, which is how the removal test can read their
// markers afterwards.
QAuthenticatorUser userWith(const QStringList& tokens, qint64 tokenMarker = 5,
                            QList<QAuthenticatorRegistrationPtr> registrations = {})
{
    return QAuthenticatorUser(false, 3, QStringLiteral("CORP\\alice"),
                              QAuthenticatorTokenListPtr::create(tokens, tokenMarker), std::move(registrations), 9);
}

// The last argument, 4, is the lastUpdated marker. The removal test relies on it to tell an
// untouched registration (still 4) from a removed one (-1).
QAuthenticatorRegistrationPtr registration(const QString& id, const QString& description)
{
    return QAuthenticatorRegistrationPtr::create(id, QStringLiteral("0001:11112222"), QStringLiteral("SECRET"),
                                                 1700000000, description, 4);
}

// Finds a widget by object name anywhere below the dialog. The result is never null, so the tests
// dereference it without a check.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    // Both the name and the type must match: a widget of the right name but another class is not
    // found either.
    T* found = dialog.findChild<T*>(QLatin1String(name));
    // qFatal ends the whole run instead of failing one test. QVERIFY does not fit here, because by
    // default it leaves with a bare return, which a function returning a pointer cannot do.
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data is not a test of its own: it
// supplies the rows for the slot of the same name without the suffix, which then runs once per
// row.
class TwoFactorDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void tokenText_data();
    void tokenText();
    void tokenViewOnOpen();
    void longTokenShownByItsStart();
    void requestNewTokenSet();
    void qrCodeAskedOfTheCaller();
    void removeRegistration();
    void registrationTitleWhole_data();
    void registrationTitleWhole();
    void registrationDetails();

    void remainingTime_data();
    void remainingTime();
    void suspensionPageOnOpen_data();
    void suspensionPageOnOpen();
    void disableAndEnableSecondFactor();
    void countdownRunsOut();
};

// The rows pin the two-column layout: a token at an even index is followed by a tab, one at an odd
// index by a newline. The last separator is not trimmed, so an odd count ends in a tab and an even
// count in a newline.
void TwoFactorDialogsTest::tokenText_data()
{
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList{"1:a"} << "1:a\t";
    // The fifth token has index 4, which is even, so the text ends in a tab with the second column
    // left empty.
    QTest::newRow("five") << QStringList{"1:a", "2:b", "3:c", "4:d", "5:e"} << "1:a\t2:b\n3:c\t4:d\n5:e\t";
    QTest::newRow("six") << QStringList{"1:a", "2:b", "3:c", "4:d", "5:e", "6:f"}
                         << "1:a\t2:b\n3:c\t4:d\n5:e\t6:f\n";
}

void TwoFactorDialogsTest::tokenText()
{
    QFETCH(QStringList, tokens);
    QFETCH(QString, expected);
    QCOMPARE(AuthenticatorUserDialog::tokenText(tokens), expected);
}

// Each block builds its own user and dialog. The dialog is given a plain pointer to the user, so
// the user is declared first and is destroyed last.
void TwoFactorDialogsTest::tokenViewOnOpen()
{
    // A null entry means that no suspension exists. It has to be a named variable, because the
    // dialog works on the caller's own pointer and may store a new entry in it.
    QTemporaryDisabled2FAForUserPtr none;
    {
        QAuthenticatorUser user = userWith({});
        AuthenticatorUserDialog dialog(&user, none);
        QVERIFY(child<SecretTextGrid>(dialog, "tokensView")->shownTexts().isEmpty());
        // With no tokens there is nothing to make a QR code from, so the button is off.
        QVERIFY(!child<QPushButton>(dialog, "showQRCodePushButton")->isEnabled());
        QCOMPARE(child<QLabel>(dialog, "userNameTextLabel")->text(), QStringLiteral("CORP\\alice"));
        QCOMPARE(child<QLabel>(dialog, "autoRegistrationTextLabel")->text(), QStringLiteral("No"));
    }
    {
        QAuthenticatorUser user = userWith({"0001:11112222", "0002:33334444", "0003:55556666"});
        AuthenticatorUserDialog dialog(&user, none);
        // Two to a row, each a cell of its own.
        auto* view = child<SecretTextGrid>(dialog, "tokensView");
        QCOMPARE(view->shownTexts(), QStringList({"0001:11112222", "0002:33334444", "0003:55556666"}));
        QVERIFY(child<QPushButton>(dialog, "showQRCodePushButton")->isEnabled());
        // Cleared first, so that the comparison below cannot pass on text left by something else.
        QApplication::clipboard()->clear();
        child<QPushButton>(dialog, "copyToClipboardPushButton")->click();
        // The clipboard gets the tokenText layout: tab after the first token, newline after the
        // second, and a closing tab after the third.
        QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard),
                 QStringLiteral("0001:11112222\t0002:33334444\n0003:55556666\t"));
        // Backup tokens are secrets: clipboard managers are told so.
        QCOMPARE(QApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));
    }
    {
        // A new set already asked for: the tokens shown would be stale.
        QAuthenticatorUser user = userWith({"0001:11112222"}, -1);
        AuthenticatorUserDialog dialog(&user, none);
        // Marker -1 hides the token although the list still holds one. The view, the QR button and
        // the clipboard must agree on this, or an outdated token could still be taken from one of
        // them.
        QCOMPARE(child<SecretTextGrid>(dialog, "tokensView")->shownTexts(),
                 QStringList(QStringLiteral("Save config to generate new tokens.")));
        QVERIFY(!child<QPushButton>(dialog, "showQRCodePushButton")->isEnabled());
        child<QPushButton>(dialog, "copyToClipboardPushButton")->click();
        // The message is copied as it is. Run through tokenText as a single item, it would have
        // gained a trailing tab.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Save config to generate new tokens."));
    }
}

void TwoFactorDialogsTest::longTokenShownByItsStart()
{
    // A server may send a token of megabytes: its cell shows the start, the
    // clipboard gets it whole, and a short token beside it is shown whole.
    QTemporaryDisabled2FAForUserPtr none;
    // 4 * 1024 * 1024 sevens after the five characters of the prefix make 4194309 characters in
    // all.
    const QString longToken = QStringLiteral("0001:") + QString(4 * 1024 * 1024, QLatin1Char('7'));
    QAuthenticatorUser user = userWith({longToken, "0002:33334444"});
    AuthenticatorUserDialog dialog(&user, none);
    const QStringList shown = child<SecretTextGrid>(dialog, "tokensView")->shownTexts();
    // QCOMPARE leaves the test when it fails, so the at(0) and at(1) below are reached only with
    // two entries present.
    QCOMPARE(shown.size(), 2);
    // The limit counts the prefix too: 5 characters of "0001:" and 995 sevens, then one ellipsis
    // character, so the cell holds 1001.
    QCOMPARE(shown.at(0), longToken.left(1000) + QChar(0x2026));
    QCOMPARE(shown.at(1), QStringLiteral("0002:33334444"));
    QApplication::clipboard()->clear();
    child<QPushButton>(dialog, "copyToClipboardPushButton")->click();
    // The copy is made from the stored tokens, not from the shortened cells.
    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), longToken + "\t0002:33334444\n");
}

void TwoFactorDialogsTest::requestNewTokenSet()
{
    QTemporaryDisabled2FAForUserPtr none;
    QAuthenticatorUser user = userWith({"0001:11112222", "0002:33334444"});
    // Taken before the dialog exists. The checks below read the change through this pointer, which
    // shows that the dialog marks the shared list in place.
    const QAuthenticatorTokenListPtr tokens = user.activeTokens();
    AuthenticatorUserDialog dialog(&user, none);
    auto* request = child<QPushButton>(dialog, "tokensRequestPushButton");
    request->click();
    QCOMPARE(tokens->lastUpdated(), qint64(-1));
    // Only the marker changes. The old tokens stay in the list even though the view no longer
    // shows them.
    QCOMPARE(tokens->tokens().size(), 2);
    QCOMPARE(child<SecretTextGrid>(dialog, "tokensView")->shownTexts(),
             QStringList(QStringLiteral("Save config to generate new tokens.")));
    QVERIFY(!child<QPushButton>(dialog, "showQRCodePushButton")->isEnabled());
    // A second request changes nothing: the marker stays at -1 and does not switch back to 5, and
    // the user still holds the same list.
    request->click();
    QCOMPARE(tokens->lastUpdated(), qint64(-1));
    QCOMPARE(user.activeTokens(), tokens);
}

// The dialog does not make the QR data itself. It emits requestNewQRImage with a token, and the
// connected caller answers through updateQRImage, here while the signal is still being delivered.
void TwoFactorDialogsTest::qrCodeAskedOfTheCaller()
{
    QTemporaryDisabled2FAForUserPtr none;
    QAuthenticatorUser user = userWith({"0001:11112222", "0002:33334444"});
    AuthenticatorUserDialog dialog(&user, none);
    QStringList asked;
    QObject::connect(&dialog, &AuthenticatorUserDialog::requestNewQRImage, &dialog, [&](const QString& token) {
        asked << token;
        // The made-up code carries the first four characters of the token, "short0001" for the
        // first one, so the text checked below shows which token was answered for.
        dialog.updateQRImage(QQRCodeDataPtr::create(QStringLiteral("short") + token.left(4), token,
                                                    QStringLiteral("rds.example.test"), quint16(443), 1200));
    });

    QString shownText;
    bool shown = false;
    // Set before the click because it has to fire during it: "shown" is checked straight after
    // click() returns, so the event loop that runs this lambda is the one inside the click.
    // Accepting the QR dialog lets that click finish.
    QTimer::singleShot(0, &dialog, [&]() {
        auto* qr = dialog.qrDialog();
        if (qr && qr->isVisible()) {
            shown = true;
            shownText = qr->qrWidget()->text();
            qr->accept();
        }
    });
    child<QPushButton>(dialog, "showQRCodePushButton")->click();
    QVERIFY(shown);
    // One request, for the first token of the list only.
    QCOMPARE(asked, QStringList{"0001:11112222"});
    QCOMPARE(shownText, QStringLiteral("auth:short0001\ntoken:0001:11112222\nhostname:rds.example.test\nport:443\n"));

    // Opening it again replaces the old QR dialog.
    QPointer<QDialog> first = dialog.qrDialog();
    QTimer::singleShot(0, &dialog, [&]() {
        if (dialog.qrDialog())
            dialog.qrDialog()->accept();
    });
    child<QPushButton>(dialog, "showQRCodePushButton")->click();
    // A QPointer turns null when its object is deleted, so the first QR dialog is really gone by
    // now and not merely hidden.
    QVERIFY(first.isNull());
    // The second opening asks the caller again instead of reusing the earlier answer.
    QCOMPARE(asked.size(), 2);
}

void TwoFactorDialogsTest::removeRegistration()
{
    QTemporaryDisabled2FAForUserPtr none;
    // Kept by the test so that a registration's marker can still be read once its row has left the
    // table.
    const QList<QAuthenticatorRegistrationPtr> registrations{registration("id-a", "phone"),
                                                             registration("id-b", "tablet"),
                                                             registration("id-c", "watch")};
    QAuthenticatorUser user = userWith({}, 5, registrations);
    AuthenticatorUserDialog dialog(&user, none);
    auto* table = child<QTableView>(dialog, "authenticatorsTableView");
    auto* show = child<QPushButton>(dialog, "authenticatorsShowPushButton");
    auto* remove = child<QPushButton>(dialog, "authenticatorsRemovePushButton");
    QCOMPARE(table->model()->rowCount(), 3);
    // No row is selected when the dialog opens, so both buttons start off.
    QVERIFY(!show->isEnabled() && !remove->isEnabled());

    // Nothing current: nothing happens.
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(table->model()->rowCount(), 3);

    // The middle row is chosen so that there is a neighbour on each side: "id-a" must stay
    // untouched and "id-c" must move up from row 2 to row 1.
    table->selectRow(1);
    QVERIFY(show->isEnabled() && remove->isEnabled());
    remove->click();
    // Removing marks the registration with -1 as well as dropping its row, so the caller can see
    // what was removed. The neighbour keeps its 4.
    QCOMPARE(registrations.at(1)->lastUpdated(), qint64(-1));
    QCOMPARE(registrations.at(0)->lastUpdated(), qint64(4));
    QCOMPARE(table->model()->rowCount(), 2);
    // Nothing stays selected (the next registration, now in row 1, is not
    // taken by a second Remove); the buttons are off.
    QVERIFY(!table->selectionModel()->hasSelection());
    QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("id-c"));
    QVERIFY(!show->isEnabled() && !remove->isEnabled());
    // click() does nothing on a disabled button. The Delete key below does not pass through that
    // button, so it checks separately that a removal needs a selection.
    remove->click();
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(table->model()->rowCount(), 2);
}

void TwoFactorDialogsTest::registrationTitleWhole_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("9 pt") << 9;
    QTest::newRow("12 pt") << 12;
    QTest::newRow("16 pt") << 16;
}

// The registration column's title ("Registration ID" and the sort mark) is
// never cut, whatever the font.
void TwoFactorDialogsTest::registrationTitleWhole()
{
    QFETCH(int, pointSize);
    // A named local made before the dialog, so it is in force while the widgets are built and
    // outlives them. An unnamed temporary would be gone before the dialog was created.
    const fonttest::PointSizeScope font(pointSize);

    QTemporaryDisabled2FAForUserPtr none;
    QAuthenticatorUser user =
        userWith({}, 5, {registration("3a29c6fd0b1e4c7f9d2a8e5b6c4f1a0d", "Tablet")});
    AuthenticatorUserDialog dialog(&user, none);
    auto* table = child<QTableView>(dialog, "authenticatorsTableView");
    // The size hint is the width the header needs for its title in the current font. A narrower
    // column would cut it.
    QVERIFY(table->columnWidth(0) >= table->horizontalHeader()->sectionSizeHint(0));
}

// Covers a registration made without a token, a description containing markup, and a time past 32
// bits: 4294967296 is 2^32, so adding 60 wraps to second 60.
void TwoFactorDialogsTest::registrationDetails()
{
    // The empty second argument is the token used. It is what makes the dialog show "Auto
    // Registration" in place of a token.
    QAuthenticatorRegistration automatic(QStringLiteral("reg-7"), QString(), QStringLiteral("S"), 1700000000,
                                         QStringLiteral("<b>phone</b>"), 1);
    AuthenticatorDetailsDialog dialog(&automatic);
    QCOMPARE(child<QLabel>(dialog, "authenticatorIDTextLabel")->text(), QStringLiteral("reg-7"));
    QCOMPARE(child<QLabel>(dialog, "tokenUsedTextLabel")->text(), QStringLiteral("Auto Registration"));
    // The text depends on the local time zone, so the expected value is formatted the same way and
    // not written out.
    QCOMPARE(child<QLabel>(dialog, "registeredAtTextLabel")->text(),
             QDateTime::fromSecsSinceEpoch(1700000000).toString(Qt::TextDate));
    QCOMPARE(child<QLabel>(dialog, "descriptionTextLabel")->text(), QStringLiteral("<b>phone</b>"));
    // Checked apart from the text, because text() returns the same string either way. Left to
    // detect the format, a QLabel would take the tags for rich text and show a bold word.
    QCOMPARE(child<QLabel>(dialog, "descriptionTextLabel")->textFormat(), Qt::PlainText);
    // Seconds beyond the unsigned 32-bit range wrap as the server's count does.
    QCOMPARE(AuthenticatorDetailsDialog::registrationTimeText(Q_INT64_C(4294967296) + 60),
             QDateTime::fromSecsSinceEpoch(60).toString(Qt::TextDate));
}

void TwoFactorDialogsTest::remainingTime_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    // 25509 seconds: 7 hours leave 309, which is 5 minutes and 9 seconds. The parts are not padded
    // to two digits.
    QTest::newRow("no leading zeros") << qint64(7 * 3600 + 5 * 60 + 9) << "2FA authentication is disabled for 7:5:9";
    QTest::newRow("zero") << qint64(0) << "2FA authentication is disabled for 0:0:0";
    // Hours are not folded into days, so 259200 seconds reads as 72 hours.
    QTest::newRow("three days") << qint64(72 * 3600) << "2FA authentication is disabled for 72:0:0";
}

void TwoFactorDialogsTest::remainingTime()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(AuthenticatorUserDialog::remainingTimeText(seconds), expected);
}

// A suspension counts as running only if its end lies ahead and its marker is not -1. The rows
// break one condition at a time.
void TwoFactorDialogsTest::suspensionPageOnOpen_data()
{
    QTest::addColumn<qint64>("untilFromNow");
    QTest::addColumn<qint64>("marker");
    QTest::addColumn<bool>("suspended");

    QTest::newRow("running") << qint64(3600) << qint64(12) << true;
    // Marker 0 is what the dialog gives an entry it has just created, so a suspension not yet
    // saved must show as running too.
    QTest::newRow("new") << qint64(3600) << qint64(0) << true;
    QTest::newRow("ended in the console") << qint64(3600) << qint64(-1) << false;
    QTest::newRow("expired") << qint64(-5) << qint64(12) << false;
}

void TwoFactorDialogsTest::suspensionPageOnOpen()
{
    QFETCH(qint64, untilFromNow);
    QFETCH(qint64, marker);
    QFETCH(bool, suspended);

    QAuthenticatorUser user = userWith({});
    // No clock has been set when the dialog is built, so it judges the entry by system time. An
    // hour ahead leaves ample room for a slow start.
    const qint64 opened = QDateTime::currentSecsSinceEpoch();
    QTemporaryDisabled2FAForUserPtr entry =
        QTemporaryDisabled2FAForUserPtr::create(user.userName(), opened + untilFromNow, marker);
    AuthenticatorUserDialog dialog(&user, entry);
    auto* pages = child<QStackedWidget>(dialog, "mfaTempDisableStackedWidget");
    // The pages are named after what they offer: the enable page is shown while the second factor
    // is suspended, the disable page with its slider otherwise.
    QCOMPARE(pages->currentWidget()->objectName(),
             suspended ? QStringLiteral("mfaTempEnablePage") : QStringLiteral("mfaTempDisablePage"));
    QCOMPARE(dialog.isCountdownRunning(), suspended);
    if (!suspended) {
        // 8 hours is the slider's starting value when no suspension is running.
        QCOMPARE(child<QSlider>(dialog, "mfaTempDisableHorizontalSlider")->value(), 8);
        return;
    }
    // Held at the second the entry was made, the text is exact.
    dialog.setClock([opened]() { return QDateTime::fromSecsSinceEpoch(opened, Qt::UTC); });
    // Setting the clock redraws the label at once, so no event loop has to run before this check.
    // 3600 seconds left gives 1:0:0.
    QCOMPARE(child<QLabel>(dialog, "mfaTempEnableLabel")->text(),
             QStringLiteral("2FA authentication is disabled for 1:0:0"));
}

void TwoFactorDialogsTest::disableAndEnableSecondFactor()
{
    QAuthenticatorUser user = userWith({});
    // Starts null. The dialog is expected to put a new entry into this very variable when the
    // second factor is disabled.
    QTemporaryDisabled2FAForUserPtr callers;
    const qint64 now = 1700000000;
    AuthenticatorUserDialog dialog(&user, callers);
    // A clock that stands still makes the end times below exact.
    dialog.setClock([now]() { return QDateTime::fromSecsSinceEpoch(now, Qt::UTC); });
    auto* slider = child<QSlider>(dialog, "mfaTempDisableHorizontalSlider");
    auto* pages = child<QStackedWidget>(dialog, "mfaTempDisableStackedWidget");
    slider->setValue(72);
    QCOMPARE(child<QLineEdit>(dialog, "mfaTempDisableLineEdit")->text(), QStringLiteral("72"));

    child<QPushButton>(dialog, "mfaTempDisablePushButton")->click();
    // The caller's own pointer holds the new entry.
    QVERIFY(callers);
    QCOMPARE(callers->userName(), user.userName());
    QCOMPARE(callers->lastUpdated(), qint64(0));
    // 72 hours from the slider times 3600 is 259200 seconds, counted from the dialog's clock and
    // not from system time.
    QCOMPARE(callers->disabledUntil(), now + 259200);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("mfaTempEnablePage"));
    QCOMPARE(child<QLabel>(dialog, "mfaTempEnableLabel")->text(),
             QStringLiteral("2FA authentication is disabled for 72:0:0"));
    QVERIFY(dialog.isCountdownRunning());

    // The address is kept to show later that disabling again reuses this object. The shared
    // pointer keeps it alive meanwhile.
    const QTemporaryDisabled2FAForUser* entry = callers.data();
    child<QPushButton>(dialog, "mfaTempEnablePushButton")->click();
    // Enabling keeps the entry and marks it -1, so the caller can still see that a suspension was
    // ended.
    QCOMPARE(callers->lastUpdated(), qint64(-1));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("mfaTempDisablePage"));
    QVERIFY(!dialog.isCountdownRunning());

    slider->setValue(1);
    child<QPushButton>(dialog, "mfaTempDisablePushButton")->click();
    // The same object is brought back: its marker goes from -1 to 0 and its end is counted afresh,
    // 1 hour or 3600 seconds from now.
    QCOMPARE(callers.data(), entry);
    QCOMPARE(callers->lastUpdated(), qint64(0));
    QCOMPARE(callers->disabledUntil(), now + 3600);
}

// The countdown against a clock the test moves: the time left before the
// end, 0:0:0 at the end itself, the slider again once the end has passed
// (never a time below zero), and the entry left as it was.
void TwoFactorDialogsTest::countdownRunsOut()
{
    const qint64 start = 1700000000;
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, so each part of the text has a different
    // value.
    const qint64 end = start + 3725;
    // The clock lambda below captures this variable by reference, so assigning to it moves the
    // dialog's time. It is declared before the dialog and so outlives it.
    qint64 now = start;
    QAuthenticatorUser user = userWith({});
    QTemporaryDisabled2FAForUserPtr entry = QTemporaryDisabled2FAForUserPtr::create(user.userName(), end, 30);
    AuthenticatorUserDialog dialog(&user, entry);
    auto* label = child<QLabel>(dialog, "mfaTempEnableLabel");
    auto* pages = child<QStackedWidget>(dialog, "mfaTempDisableStackedWidget");
    const QString enablePage = QStringLiteral("mfaTempEnablePage");
    const QString disablePage = QStringLiteral("mfaTempDisablePage");
    const QString prefix = QStringLiteral("2FA authentication is disabled for ");
    // By the system clock that end is long past.
    QCOMPARE(pages->currentWidget()->objectName(), disablePage);
    QVERIFY(!dialog.isCountdownRunning());

    // A new clock makes the dialog judge the entry again at once: the page changes and the
    // countdown starts without any other call.
    dialog.setClock([&now]() { return QDateTime::fromSecsSinceEpoch(now, Qt::UTC); });
    QCOMPARE(pages->currentWidget()->objectName(), enablePage);
    QVERIFY(dialog.isCountdownRunning());
    QCOMPARE(label->text(), prefix + QStringLiteral("1:2:5"));

    // The running timer renders the same clock.
    now = start + 60;
    // The only step that waits for the real timer: no update is called, and the macro processes
    // events until the text changes. 3725 - 60 leaves 3665 seconds, shown as 1:1:5.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), prefix + QStringLiteral("1:1:5"), 10000);

    // The values sit where a part rolls over, such as 3600 to 3599 turning 1:0:0 into 0:59:59.
    // Zero seconds left still counts as suspended.
    const struct {
        qint64 left;
        const char* shown;
    } steps[] = {{3600, "1:0:0"}, {3599, "0:59:59"}, {61, "0:1:1"}, {1, "0:0:1"}, {0, "0:0:0"}};
    for (const auto& step : steps) {
        now = end - step.left;
        // Called directly so that each step is drawn at once, without waiting for the timer.
        dialog.updateTempDisabled2FATextUntil();
        QCOMPARE(label->text(), prefix + QLatin1String(step.shown));
        QCOMPARE(pages->currentWidget()->objectName(), enablePage);
        QVERIFY(dialog.isCountdownRunning());
    }

    // One second past the end is the first moment at which the suspension is over.
    now = end + 1;
    dialog.updateTempDisabled2FATextUntil();
    QCOMPARE(pages->currentWidget()->objectName(), disablePage);
    QVERIFY(!dialog.isCountdownRunning());
    // The label keeps its last text, since -1 seconds is never rendered.
    QCOMPARE(label->text(), prefix + QStringLiteral("0:0:0"));
    // Running out is not the same as enabling by hand: the marker stays 30 and does not become -1,
    // so the caller sees no change to save.
    QCOMPARE(entry->lastUpdated(), qint64(30));
    QCOMPARE(entry->disabledUntil(), end);
}

QTEST_MAIN(TwoFactorDialogsTest)
#include "tst_twofactordialogs.moc"
