/*
 * Drives two address dialogs without a user: text is set in the entry field, then the detected
 * address, the state of OK and the address returned after exec() are compared with expected
 * values. One dialog gives back a network with its prefix, the other a single address in IPv6
 * form. Both are reached through the object names of their child widgets, so renaming one there
 * breaks the tests here. Each _data function fills the rows that its namesake fetches, one run per
 * row.
 */
#include "ipaddressdialog.h"
#include "ipv4orv6dialog.h"

#include "statuscolours.h"
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLabel>
#include <QScopedPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>

namespace {

// Pointers borrowed from one dialog, which owns the widgets: a Form must not be used after that
// dialog is gone.
struct Form {
    QLineEdit* entry;
    QLineEdit* detected;
    QPushButton* ok;
};

Form formOf(QDialog& dialog)
{
    // Both dialogs use the same object names, so one lookup serves them; OK is reached through its
    // button box.
    Form form{dialog.findChild<QLineEdit*>(QStringLiteral("ipaddress")),
              dialog.findChild<QLineEdit*>(QStringLiteral("detectedLineEdit")),
              dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)};
    return form;
}

} // namespace

class IpAddressTest : public QObject
{
    Q_OBJECT

private slots:
    void network_data();
    void network();
    void singleAddress_data();
    void singleAddress();
    void clearingDisablesOk();
    void setAddressShowsStoredEntry_data();
    void setAddressShowsStoredEntry();
    void labelsWholeWhenOpened_data();
    void labelsWholeWhenOpened();
};

void IpAddressTest::network_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("detected");   // empty: refused
    QTest::newRow("single IPv4") << "192.168.1.77" << "192.168.1.77/32";
    QTest::newRow("host bits cleared") << "10.1.2.3/8" << "10.0.0.0/8";
    QTest::newRow("dotted netmask") << "192.168.1.0/255.255.255.0" << "192.168.1.0/24";
    // Without a prefix, the parts given set it at eight bits each: two make /16, one makes /8, and
    // zeros fill the rest.
    QTest::newRow("two parts") << "172.16" << "172.16.0.0/16";
    QTest::newRow("one part") << "10" << "10.0.0.0/8";
    QTest::newRow("single IPv6") << "fe80::1" << "fe80::1/128";
    QTest::newRow("IPv6 network") << "fe80::1/64" << "fe80::/64";
    QTest::newRow("surrounding blanks") << " 10.0.0.1 " << "10.0.0.1/32";
    // Well-formed, but a prefix of 0 covers every address, so it is refused like a typing error.
    QTest::newRow("every IPv4 address") << "0.0.0.0/0" << "";
    QTest::newRow("every IPv6 address") << "::/0" << "";
    QTest::newRow("prefix too long") << "1.2.3.4/33" << "";
    QTest::newRow("octet too big") << "256.1.1.1" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("host name") << "server.example" << "";
}

void IpAddressTest::network()
{
    QFETCH(QString, input);
    QFETCH(QString, detected);
    IpAddress dialog;
    const Form form = formOf(dialog);
    QVERIFY(!form.ok->isEnabled());
    form.entry->setText(QStringLiteral("x"));  // so that an empty input is a change too
    form.entry->setText(input);

    QCOMPARE(form.detected->text(), detected);
    QCOMPARE(form.ok->isEnabled(), !detected.isEmpty());
    QCOMPARE(veltrano::gui::showsErrorColour(form.entry->styleSheet()), detected.isEmpty());
    // Stricter than the check above: an accepted entry has no style sheet left at all.
    if (!detected.isEmpty())
        QCOMPARE(form.entry->styleSheet(), QString());
    // A refused entry says why, in the dialog and on OK.
    auto* reason = dialog.findChild<QLabel*>(QStringLiteral("refusalLabel"));
    QVERIFY(reason);
    QCOMPARE(reason->text().isEmpty(), !detected.isEmpty());
    QCOMPARE(form.ok->toolTip(), reason->text());
    if (detected.isEmpty())
        return;
    // exec() blocks in its own event loop, so the click is queued first and fires once that loop
    // runs; without it the test would wait for a user.
    QTimer::singleShot(0, form.ok, &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.address(), detected);
}

void IpAddressTest::singleAddress_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("detected");
    QTest::addColumn<QString>("result");
    QTest::newRow("IPv4 is mapped") << "192.168.1.5" << "192.168.1.5" << "::ffff:192.168.1.5";
    QTest::newRow("IPv4 network address") << "10.0.0.5/8" << "10.0.0.0" << "::ffff:10.0.0.0";
    QTest::newRow("IPv6") << "fe80::1" << "fe80::1" << "fe80::1";
    QTest::newRow("loopback") << "::1" << "::1" << "::1";
    QTest::newRow("already mapped") << "::ffff:192.168.1.5" << "::ffff:192.168.1.5" << "::ffff:192.168.1.5";
    QTest::newRow("prefix 0") << "0.0.0.0/0" << "" << "";
    QTest::newRow("garbage") << "abc" << "" << "";
}

void IpAddressTest::singleAddress()
{
    QFETCH(QString, input);
    QFETCH(QString, detected);
    QFETCH(QString, result);
    Ipv4Orv6 dialog;
    const Form form = formOf(dialog);
    QVERIFY(!form.ok->isEnabled());
    form.entry->setText(input);
    QCOMPARE(form.detected->text(), detected);
    QCOMPARE(form.ok->isEnabled(), !detected.isEmpty());
    if (detected.isEmpty())
        return;
    QTimer::singleShot(0, form.ok, &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.address(), result);
}

void IpAddressTest::clearingDisablesOk()
{
    IpAddress dialog;
    const Form form = formOf(dialog);
    form.entry->setText(QStringLiteral("10.0.0.1"));
    QVERIFY(form.ok->isEnabled());
    form.entry->clear();
    QVERIFY(!form.ok->isEnabled());
    QCOMPARE(form.detected->text(), QString());

    // OK is off by now and cannot close the dialog, so the queued reject ends exec().
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void IpAddressTest::setAddressShowsStoredEntry_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("normal form") << QStringLiteral("192.168.1.0/24");
    // Typed, this address would gain /32; as a stored entry it must stay without it.
    QTest::newRow("single address") << QStringLiteral("198.51.100.17");
    QTest::newRow("host bits set") << QStringLiteral("10.1.2.3/8");
    QTest::newRow("v6 without prefix") << QStringLiteral("fd00::5");
    QTest::newRow("range with a dash") << QStringLiteral("10.0.0.1-10.0.0.20");
}

// A stored entry left as it came goes back as it came; what is typed is
// checked and normalised.
void IpAddressTest::setAddressShowsStoredEntry()
{
    QFETCH(QString, stored);
    IpAddress dialog;
    const Form form = formOf(dialog);
    dialog.setAddress(stored);
    QCOMPARE(form.entry->text(), stored);
    QCOMPARE(form.detected->text(), stored);
    QVERIFY(form.ok->isEnabled());
    QCOMPARE(dialog.address(), stored);

    // Once the text differs from the stored entry, the normal check applies and clears the host
    // bits.
    form.entry->setText(QStringLiteral("10.9.8.7/8"));
    QCOMPARE(dialog.address(), QStringLiteral("10.0.0.0/8"));
    // The trailing blank makes this differ even from the stored range, so it is checked as typed
    // text and refused.
    form.entry->setText(QStringLiteral("10.0.0.1-10.0.0.20 "));
    QVERIFY(!form.ok->isEnabled());
    // Setting exactly the stored text again restores its exemption, even for the dash range.
    form.entry->setText(stored);
    QVERIFY(form.ok->isEnabled());
    QCOMPARE(dialog.address(), stored);
}

void IpAddressTest::labelsWholeWhenOpened_data()
{
    QTest::addColumn<bool>("eitherFamily");
    QTest::addColumn<int>("pointSize");
    for (int size : {9, 12}) {
        QTest::addRow("IP address, %d pt", size) << false << size;
        QTest::addRow("IPv4 or IPv6, %d pt", size) << true << size;
    }
}

// The dialog opens high enough for its examples and for the reason why OK
// is off (which wraps over three lines at 12 pt): no label is cut.
void IpAddressTest::labelsWholeWhenOpened()
{
    QFETCH(bool, eitherFamily);
    QFETCH(int, pointSize);
    // The application font is shared by the whole process, so a changed size would reach later
    // tests.
    const QFont before = QApplication::font();
    // A failed check returns early: the font goes back all the same.
    const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
    QFont font = before;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    {
        // The inner block destroys the dialog before the guard restores the font. The casts give
        // both branches of the conditional one type.
        QScopedPointer<QDialog> dialog(eitherFamily ? static_cast<QDialog*>(new Ipv4Orv6())
                                                    : static_cast<QDialog*>(new IpAddress()));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        // The entry is still empty, so OK is off and the reason must be showing.
        QVERIFY(!formOf(*dialog).ok->isEnabled());
        int reasons = 0;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            reasons += label->objectName() == QLatin1String("refusalLabel");
            // A wrapped label's height depends on the width it was given, so the size hint serves
            // only for unwrapped ones.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            QVERIFY2(label->height() >= needed,
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(label->text()).arg(label->height()).arg(needed)));
        }
        // Hidden labels are skipped above, so without this count a reason that never appeared
        // would pass unnoticed.
        QCOMPARE(reasons, 1);
    }
}

QTEST_MAIN(IpAddressTest)
#include "tst_ipaddress.moc"
