/*
 * Checks what the certificate trust dialog shows and which actions end in trust, using PEM
 * certificates from the fixture header. Each test builds a dialog from a certificate, host, port,
 * expected fingerprint and changed flag, then reads its labels and buttons or runs it modally.
 * Because exec() and askTrust() block, input is queued on a zero timer beforehand and delivered by
 * the dialog's own event loop. The last test instead shows the dialog without blocking and
 * measures its layout at two font sizes.
 */
#include "certificatetrustdialog.h"

#include "certificaterendering.h"
#include "trustdialog_fixture.h"
#include "FontTestSupport.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using veltrano::gui::CertificateTrustDialog;

namespace {

// Runs the dialog and presses a key on it, as the administrator would.
int execPressing(QDialog& dialog, Qt::Key key)
{
    // Queued before exec(), since nothing after that call runs until the dialog closes. The key
    // goes to the dialog itself, not to a focused child, so QDialog's own handling decides: Return
    // clicks the default button, Escape rejects.
    QTimer::singleShot(0, &dialog, [&dialog, key] { QTest::keyClick(&dialog, key); });
    return dialog.exec();
}

} // namespace

// QtTest runs the private slots as tests, initTestCase() before the others; a slot ending in _data
// fills the table whose rows the slot of the same name is run with, once per row.
class TrustDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newCertificate();
    void changedCertificate();
    void refusals_data();
    void refusals();
    void cannotTrustWhatDoesNotMatch();
    void everyRowOfTheIssuerCanBeRead_data();
    void everyRowOfTheIssuerCanBeRead();

private:
    // Parsed once in initTestCase() and only read by the tests, so the tests do not depend on each
    // other's order.
    QSslCertificate m_first;
    QSslCertificate m_second;
};

void TrustDialogTest::initTestCase()
{
    m_first = QSslCertificate(QByteArray(kFirstCertificate), QSsl::Pem);
    m_second = QSslCertificate(QByteArray(kSecondCertificate), QSsl::Pem);
    // Unreadable PEM gives a null certificate, not an error. Failing here keeps QtTest from
    // running the other tests on null certificates.
    QVERIFY(!m_first.isNull() && !m_second.isNull());
}

void TrustDialogTest::newCertificate()
{
    const QString fingerprint = certificateFingerprint(m_first);
    // The fingerprint goes in as upper case and must come back as certificateFingerprint() spells
    // it, so letter case does not count as a mismatch.
    CertificateTrustDialog dialog(QByteArray(kFirstCertificate), QStringLiteral("Server.Example"), 8443,
                                  fingerprint.toUpper(), false);
    QVERIFY(dialog.canTrust());
    QVERIFY(!dialog.isChanged());
    QCOMPARE(dialog.fingerprint(), fingerprint);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Untrusted server certificate"));

    const QString message = dialog.messageLabel()->text();
    QVERIFY(message.contains(QLatin1String("Server.Example:8443")));
    QVERIFY(!message.contains(QLatin1String("differs")));
    const QString details = dialog.detailsLabel()->text();
    const QString shown = displayFingerprint(fingerprint);
    // The first 48 characters and the rest are looked for separately, so the label may break the
    // line between them. The undivided form must not appear.
    QVERIFY(details.contains(shown.left(48)) && details.contains(shown.mid(48)));
    QVERIFY(!details.contains(fingerprint));
    QVERIFY(details.contains(QLatin1String("quorvane.example")));
    QVERIFY(details.contains(QLatin1String("Example &amp; Sons")));          // subject and issuer
    QVERIFY(details.contains(m_first.expiryDate().toString(Qt::TextDate)));
    QVERIFY(details.contains(QLatin1String("Issuer")));
    // The fingerprint to compare stands on its own, larger than the message.
    QLabel* compare = dialog.fingerprintLabel();
    QVERIFY(compare);
    QVERIFY(compare->text().contains(shown.left(48)) && compare->text().contains(shown.mid(48)));
    // QFontInfo gives the pixel size really used; QFont::pixelSize() is -1 for a font set in
    // points.
    QVERIFY(QFontInfo(compare->font()).pixelSize() > QFontInfo(dialog.messageLabel()->font()).pixelSize());

    // Enter does not trust; only the trust button does.
    QVERIFY(dialog.trustButton()->isEnabled());
    QVERIFY(dialog.cancelButton()->isDefault());
    QVERIFY(!dialog.trustButton()->isDefault());
    QCOMPARE(execPressing(dialog, Qt::Key_Return), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QTimer::singleShot(0, dialog.trustButton(), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void TrustDialogTest::changedCertificate()
{
    CertificateTrustDialog dialog(m_second, QStringLiteral("<b>server</b>"), 443,
                                  certificateFingerprint(m_second), true);
    QVERIFY(dialog.canTrust());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Server certificate changed"));
    const QString message = dialog.messageLabel()->text();
    QVERIFY(message.contains(QLatin1String("differs from the one you trusted earlier")));
    // The labels hold rich text, so a host name with tags must arrive escaped: <b>server</b> is
    // read as those characters, not as a bold "server".
    QVERIFY(message.contains(QLatin1String("&lt;b&gt;server&lt;/b&gt;:443")));
    QVERIFY(dialog.detailsLabel()->text().contains(QLatin1String("Intercept &lt;Ltd&gt;")));

    // Enter does not trust a changed certificate; only the trust button does.
    QVERIFY(dialog.cancelButton()->isDefault());
    QVERIFY(!dialog.trustButton()->isDefault());
    QCOMPARE(execPressing(dialog, Qt::Key_Return), int(QDialog::Rejected));

    QTimer::singleShot(0, dialog.trustButton(), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void TrustDialogTest::refusals_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("key");
    QTest::newRow("new, Escape") << false << int(Qt::Key_Escape);
    QTest::newRow("changed, Escape") << true << int(Qt::Key_Escape);
}

void TrustDialogTest::refusals()
{
    QFETCH(bool, changed);
    QFETCH(int, key);
    // askTrust() makes its own dialog and gives out no pointer to it, so the key is sent to
    // whichever modal widget is active once its event loop runs.
    QTimer::singleShot(0, [key] {
        if (QWidget* modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key(key));
    });
    QVERIFY(!CertificateTrustDialog::askTrust(m_first, QStringLiteral("host"), 443,
                                              certificateFingerprint(m_first), changed));

    CertificateTrustDialog dialog(m_first, QStringLiteral("host"), 443, QString(), changed);
    QTimer::singleShot(0, dialog.cancelButton(), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TrustDialogTest::cannotTrustWhatDoesNotMatch()
{
    // A fingerprint of another certificate: what would be stored is not
    // what is shown.
    CertificateTrustDialog mismatch(m_second, QStringLiteral("host"), 443, certificateFingerprint(m_first), false);
    QVERIFY(!mismatch.canTrust());
    QVERIFY(!mismatch.trustButton()->isEnabled());
    QVERIFY(mismatch.cancelButton()->isDefault());

    CertificateTrustDialog garbage(QByteArray("not a certificate"), QStringLiteral("host"), 443,
                                   QStringLiteral("ab"), false);
    QVERIFY(!garbage.canTrust());
    QVERIFY(!garbage.trustButton()->isEnabled());
    QVERIFY(garbage.messageLabel()->text().contains(QLatin1String("no readable certificate")));

    // accept() goes past the disabled trust button, and askTrust() must still answer false. If no
    // dialog is open, the cast gives null and nothing is accepted.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    QVERIFY(!CertificateTrustDialog::askTrust(QByteArray(), QStringLiteral("host"), 443, QString(), false));
}

void TrustDialogTest::everyRowOfTheIssuerCanBeRead_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("9 pt") << 9;
    QTest::newRow("14 pt") << 14;
}

// The details end with the issuer's e-mail address: shown whole, or within
// reach of the scroll bar, and the dialog stays on the screen with its
// message and buttons whole.
void TrustDialogTest::everyRowOfTheIssuerCanBeRead()
{
    QFETCH(int, pointSize);
    const fonttest::PointSizeScope font(pointSize);
    const QSslCertificate full(QByteArray(kFullNameCertificate), QSsl::Pem);
    QVERIFY(!full.isNull());
    {
        CertificateTrustDialog dialog(full, QStringLiteral("host"), 443, QString(), true);
        dialog.show();
        // Sizes are read only after the window is exposed, when the layouts have been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLabel* details = dialog.detailsLabel();
        QVERIFY(details->text().contains(QLatin1String("Email Address")));
        QVERIFY(details->text().contains(QLatin1String("hostmaster@quorvane.example")));
        QScrollArea* area = dialog.detailsArea();
        const int needed = details->heightForWidth(area->viewport()->width());
        QVERIFY(details->height() >= needed);
        // Scrolled to the end, the area reaches its viewport height plus the bar's maximum: 200 +
        // 150 shows rows down to 350, enough for 340 but not for 360. With a maximum of 0 the
        // viewport alone must suffice.
        QVERIFY2(area->viewport()->height() + area->verticalScrollBar()->maximum() >= needed,
                 qPrintable(QStringLiteral("%1 + %2 < %3").arg(area->viewport()->height())
                                .arg(area->verticalScrollBar()->maximum()).arg(needed)));
        QVERIFY(dialog.height() <= dialog.screen()->availableGeometry().height());
        // frameGeometry() includes the window's title bar and borders, which height() above leaves
        // out.
        QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        // Nothing squeezed out: the wrapped message at its full height, the
        // buttons whole inside the dialog and below the details.
        QLabel* message = dialog.messageLabel();
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
        for (QPushButton* button : {dialog.trustButton(), dialog.cancelButton()}) {
            // A button's own position is relative to its parent widget, so it is mapped to the
            // dialog before the two rectangles are compared.
            const QRect inDialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            QVERIFY2(dialog.rect().contains(inDialog),
                     qPrintable(QStringLiteral("button at %1,%2 %3x%4 outside %5x%6")
                                    .arg(inDialog.x()).arg(inDialog.y()).arg(inDialog.width())
                                    .arg(inDialog.height()).arg(dialog.width()).arg(dialog.height())));
            QVERIFY(inDialog.top() >= area->mapTo(&dialog, QPoint(0, area->height())).y());
            QVERIFY(button->height() >= button->sizeHint().height());
        }
        dialog.close();
    }
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TrustDialogTest)
#include "tst_trustdialog.moc"
