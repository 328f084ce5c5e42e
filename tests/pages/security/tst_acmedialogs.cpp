// The provider dialog, the persistent-DNS dialog with its record rows and the
// information dialog of the ACME tab, run on their own.

#include "acmeinfodialog.h"
#include "acmepersistentdnsdialog.h"
#include "acmeproviderdialog.h"
#include "security_types.h"

#include "statuscolours.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using veltrano::data::security::QACMEProvider;
using veltrano::data::security::QACMEProviderPtr;
using veltrano::gui::security::ACMEProviderDialog;
using veltrano::gui::security::AcmeDnsRecord;
using veltrano::gui::security::AcmeDomainRow;
using veltrano::gui::security::AcmeInfoDialog;
using veltrano::gui::security::AcmePersistentDNSDialog;

namespace {

// Matches on both type and object name, through all levels of children, so a label and a line edit
// of the same name cannot be mixed up. A missing widget ends the whole test program through
// qFatal: callers use the result without a null check, and QVERIFY cannot stand here because it
// returns no value.
template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Builds an entry whose key, HMAC and directory are left at their defaults; tests that need them
// set them afterwards on the list entry.
QACMEProviderPtr provider(int id, const QString& description, bool binding, const QString& docs)
{
    QACMEProviderPtr p(new QACMEProvider);
    p->setId(quint32(id));
    p->setDescription(description);
    p->setExternalAccountBinding(binding);
    p->setDocumentationLink(docs);
    // The renewal starts at 30 days, the value that renewalDaysMustBeAWholeNumber expects to find
    // again after a refused text.
    p->setRenewDaysBeforeExpiry(30);
    return p;
}

// Makes new entries at each call, so one test's edits do not reach another. Mind the two ways of
// naming an entry: the combo box and the list go by index (0, 1, 2), `selected` by id (10, 20,
// 10000).
QList<QACMEProviderPtr> providers()
{
    return {provider(10, "Brightline CA", false, "https://docs.brightline.example/acme"),
            provider(20, "Corvalis <Trust>", true, "javascript:alert(1)"),
            provider(10000, "Custom ACME provider", false, "https://docs.quorvane.example/acme/custom")};
}

} // namespace

// Each test builds its own list and dialog, so the slots can run in any order or alone. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row. The
// provider dialog works on the caller's list and id through pointers, so both are declared before
// it and outlive it.
class AcmeDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Starts on a provider that requires a binding but has no key or HMAC yet, fills the two
    // fields one after the other and watches OK. It then accepts and reads the values back from
    // the list entry.
    void bindingProviderNeedsKeyAndHmac()
    {
        QList<QACMEProviderPtr> list = providers();
        // The id goes in as the entry to show and comes out as the entry chosen.
        int selected = 20;
        ACMEProviderDialog dialog(&list, &selected);
        auto* ok = child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton");
        auto* key = child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit");
        auto* hmac = child<QLineEdit>(&dialog, "AcmeProviderSelectHMACLineEdit");
        // isHidden() is asked because the dialog is never shown: isVisible() would be false for
        // its children whatever the dialog decided, while isHidden() tells whether the field
        // itself was hidden.
        QVERIFY(!key->isHidden());
        QVERIFY(child<QLineEdit>(&dialog, "AcmeProviderSelectDirecotryLineEdit")->isHidden());
        QVERIFY(!ok->isEnabled());
        // The colour on the label points the user to the empty field that keeps OK off.
        QVERIFY(veltrano::gui::showsErrorColour(child<QLabel>(&dialog, "AcmeProviderSelectHMACLabel")->styleSheet()));

        // The HMAC key is a secret: masked unless "Show" is checked.
        QCOMPARE(hmac->echoMode(), QLineEdit::Password);
        child<QCheckBox>(&dialog, "AcmeProviderSelectHMACShowCheckBox")->setChecked(true);
        QCOMPARE(hmac->echoMode(), QLineEdit::Normal);

        key->setText(QStringLiteral("kid-1"));
        // The key alone does not complete the binding; OK comes on only with the HMAC as well.
        QVERIFY(!ok->isEnabled());
        hmac->setText(QStringLiteral("c2VjcmV0LWhtYWM"));
        QVERIFY(ok->isEnabled());
        child<QCheckBox>(&dialog, "AcmeProviderSelectECCCheckBox")->setChecked(true);
        // No event loop is needed: click() runs the connected slots at once. A dialog's result
        // starts as Rejected, so Accepted below can come only from this click.
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(list[1]->externalAccountBindingKeyIdentifier(), QStringLiteral("kid-1"));
        QCOMPARE(list[1]->externalAccountBindingHMAC(), QStringLiteral("c2VjcmV0LWhtYWM"));
        QVERIFY(list[1]->eccCertificate());

        // A link that is not https is not offered; the name is shown as text.
        const QString link = child<QLabel>(&dialog, "AcmeProviderSelectLinkLabel")->text();
        QVERIFY(!link.contains(QLatin1String("href")));
        // The label's text is read as rich text, so the angle brackets of the name have to arrive
        // as entities or they would be taken for a tag.
        QVERIFY(link.contains(QLatin1String("Corvalis &lt;Trust&gt;")));
    }

    // Providers that share an id are separate entries: the dialog shows the
    // first of the chosen id and writes the entry shown, also when another
    // entry of that id is picked; one left for another keeps what it had.
    void sharedIdsWorkOnTheEntryShown()
    {
        // Two entries share id 7, at index 0 and 1. All three have the binding on, but the custom
        // one gets no key or HMAC, so a write to it just for having been shown would be seen.
        QList<QACMEProviderPtr> list = {provider(7, "First", true, QString()), provider(7, "Second", true, QString()),
                                        provider(10000, "Custom ACME provider", true, QString())};
        list[0]->setExternalAccountBindingKeyIdentifier(QStringLiteral("kid-first"));
        list[0]->setExternalAccountBindingHMAC(QStringLiteral("hmac-first"));
        list[1]->setExternalAccountBindingKeyIdentifier(QStringLiteral("kid-second"));
        list[1]->setExternalAccountBindingHMAC(QStringLiteral("hmac-second"));
        list[1]->setEccCertificate(true);
        list[2]->setDirecotryUrl(QStringLiteral("https://acme.internal.example/directory"));
        // Copies of the values, not of the pointers: the dialog changes the entries in place, and
        // a pointer compared with itself would match whatever was written.
        QList<QACMEProvider> stored;
        for (const QACMEProviderPtr& p : list)
            stored << *p;
        int selected = 7;
        {
            ACMEProviderDialog dialog(&list, &selected);
            // Id 7 fits index 0 and 1; the first one is shown.
            QCOMPARE(child<QComboBox>(&dialog, "AcmeProviderSelectProviderComboBox")->currentIndex(), 0);
            QCOMPARE(child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->text(),
                     QStringLiteral("kid-first"));
            child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // Nothing was edited, so OK must leave all three entries equal to their copies, the
            // other entry of id 7 included.
            for (int i = 0; i < list.size(); ++i)
                QVERIFY2(*list[i] == stored[i], qPrintable(QString::number(i)));
        }
        {
            // The custom provider (a binding stored without its fields) is
            // shown, then left for the second of id 7, which is changed.
            selected = 10000;
            ACMEProviderDialog dialog(&list, &selected);
            auto* combo = child<QComboBox>(&dialog, "AcmeProviderSelectProviderComboBox");
            QCOMPARE(combo->currentIndex(), 2);
            // The pick leads to index 1, whose id is the same as that of index 0. The id alone
            // cannot tell the two apart, so the dialog has to go by the entry.
            combo->setCurrentIndex(1);
            QCOMPARE(child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->text(),
                     QStringLiteral("kid-second"));
            child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->setText(QStringLiteral("kid-new"));
            child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // The id would also be 7 if the first entry had been written, so the checks on the
            // list below are the ones that tell which entry was changed.
            QCOMPARE(selected, 7);
            QVERIFY(*list[0] == stored[0]);
            QCOMPARE(list[1]->externalAccountBindingKeyIdentifier(), QStringLiteral("kid-new"));
            // Only the key was typed; the HMAC and the ECC choice of the same entry stay as they
            // were.
            QCOMPARE(list[1]->externalAccountBindingHMAC(), QStringLiteral("hmac-second"));
            QVERIFY(list[1]->eccCertificate());
            // This entry was on show before the switch, with its binding on and both fields empty.
            // Leaving it must not switch the binding off.
            QVERIFY(*list[2] == stored[2]);
        }
    }

    // Takes one dialog from an ordinary provider to the custom one and through its errors. The
    // steps build on each other: each expects the fields as the step before left them.
    void customProviderTakesDirectoryAndRenewal()
    {
        QList<QACMEProviderPtr> list = providers();
        int selected = 10;
        ACMEProviderDialog dialog(&list, &selected);
        auto* ok = child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton");
        // Id 10 needs no binding and no directory, so it can be accepted as it opens.
        QVERIFY(ok->isEnabled());
        QVERIFY(child<QLabel>(&dialog, "AcmeProviderSelectLinkLabel")
                    ->text()
                    .contains(QLatin1String("href=\"https://docs.brightline.example/acme\"")));
        QVERIFY(child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->isHidden());

        child<QComboBox>(&dialog, "AcmeProviderSelectProviderComboBox")->setCurrentIndex(2);
        // The caller's id follows the combo box at once, not only when OK is clicked.
        QCOMPARE(selected, 10000);
        auto* directory = child<QLineEdit>(&dialog, "AcmeProviderSelectDirecotryLineEdit");
        QVERIFY(!directory->isHidden());
        QVERIFY(!ok->isEnabled()); // no directory yet
        // A malformed address is refused with the reason shown in the dialog.
        auto* reason = child<QLabel>(&dialog, "AcmeProviderSelectErrorLabel");
        // One text is no address at all, the other is a well-formed one that uses http instead of
        // https. For both, the reason and the button's tooltip must quote the text typed.
        for (const QString& bad : {QStringLiteral("not a url"), QStringLiteral("http://acme.internal.example/dir")}) {
            directory->setText(bad);
            QVERIFY(!ok->isEnabled());
            QVERIFY2(reason->text().contains(bad), qPrintable(reason->text()));
            QVERIFY(ok->toolTip().contains(bad));
            // isVisibleTo() tells whether the label would be seen if the dialog were shown, which
            // it is not here.
            QVERIFY(reason->isVisibleTo(&dialog));
        }
        directory->setText(QStringLiteral("https://acme.internal.example/directory"));
        QVERIFY(ok->isEnabled());
        // One binding field alone is not enough.
        child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->setText(QStringLiteral("kid"));
        // For the custom provider the binding is optional, but a key without an HMAC is half a
        // binding: OK goes off and the reason names the missing field. Clearing the key brings OK
        // back.
        QVERIFY(!ok->isEnabled());
        QVERIFY(child<QLabel>(&dialog, "AcmeProviderSelectErrorLabel")->text().contains(QLatin1String("HMAC")));
        child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->clear();
        QVERIFY(ok->isEnabled());
        QVERIFY(child<QLabel>(&dialog, "AcmeProviderSelectErrorLabel")->text().isEmpty());
        child<QLineEdit>(&dialog, "AcmeProviderSelectRenewBeforeExpiryLineEdit")->setText(QStringLiteral("14"));
        ok->click();
        QCOMPARE(list[2]->direcotryUrl(), QStringLiteral("https://acme.internal.example/directory"));
        QCOMPARE(list[2]->renewDaysBeforeExpiry(), 14);
        // Both binding fields were empty at OK, so the flag stays off even though a key had been
        // typed for a while.
        QVERIFY(!list[2]->externalAccountBinding());
    }

    // The custom provider's binding as stored goes back with OK while its
    // fields are left as shown, texts that are not UTF-8 included; once one
    // is edited, the binding follows the fields. A field left alone keeps
    // its stored text.
    void customBindingKeptUntilEdited_data()
    {
        // The first three columns are the provider as stored, the next two what is typed, the rest
        // what is expected. In rows with okOn false the last three are not looked at, since the
        // test returns before it compares them.
        QTest::addColumn<bool>("storedBinding");
        // Byte arrays, because a QString would replace bytes that are not valid UTF-8 and the loss
        // could not be seen.
        QTest::addColumn<QByteArray>("storedKey");
        QTest::addColumn<QByteArray>("storedHmac");
        QTest::addColumn<QString>("typedKey"); // null: left as shown
        QTest::addColumn<QString>("typedHmac");
        QTest::addColumn<bool>("okOn");
        QTest::addColumn<bool>("binding");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("hmac");
        // A default-constructed QString is null, which the test reads as no typing. QString("") is
        // not null and means that the field was typed into and then emptied.
        const QString untouched;
        // A stored key does not switch the binding on by itself: the flag is off and must go back
        // off.
        QTest::newRow("off with a key, untouched")
            << false << QByteArray("kid-7") << QByteArray() << untouched << untouched << true << false
            << QByteArray("kid-7") << QByteArray();
        // These bytes cannot survive a trip through the text field and back. They come out
        // unchanged only if OK sends the stored text for a field left alone.
        QTest::newRow("off with texts not UTF-8, untouched")
            << false << QByteArray("kid-Z\xfcrich\xe2\x80\x8b") << QByteArray("\x80\xff\xfe") << untouched << untouched
            << true << false << QByteArray("kid-Z\xfcrich\xe2\x80\x8b") << QByteArray("\x80\xff\xfe");
        // Half a binding that is in use is refused even when nobody touched it, unlike the same
        // texts with the binding off.
        QTest::newRow("on without an HMAC, untouched")
            << true << QByteArray("kid-7") << QByteArray() << untouched << untouched << false << true
            << QByteArray("kid-7") << QByteArray();
        // Typing a key puts the binding on. The HMAC was not touched, so its stored bytes, which
        // the field cannot show faithfully, still go back.
        QTest::newRow("off, key edited") << false << QByteArray("kid-7") << QByteArray("\x80hmac") << QStringLiteral("kid-8")
                                         << untouched << true << true << QByteArray("kid-8") << QByteArray("\x80hmac");
        QTest::newRow("off, key edited, no HMAC") << false << QByteArray("kid-7") << QByteArray() << QStringLiteral("kid-8")
                                                  << untouched << false << true << QByteArray("kid-7") << QByteArray();
        // Emptying fields that held texts is an edit, so the flag follows them and goes off.
        QTest::newRow("on, both cleared") << true << QByteArray("kid-7") << QByteArray("hmac") << QString("")
                                          << QString("") << true << false << QByteArray() << QByteArray();
        // On with both texts empty: confirmed as stored, also after both
        // fields were typed into and erased.
        QTest::newRow("on, both empty, untouched") << true << QByteArray() << QByteArray() << untouched << untouched
                                                   << true << true << QByteArray() << QByteArray();
        // After the typing is taken back the fields equal the stored texts again, so this counts
        // as unedited and the flag stays on. In the row "on, both cleared" the fields end up empty
        // too, but there they differ from what was stored.
        QTest::newRow("on, both empty, typed and erased")
            << true << QByteArray() << QByteArray() << QString("") << QString("") << true << true << QByteArray()
            << QByteArray();
    }

    void customBindingKeptUntilEdited()
    {
        QFETCH(bool, storedBinding);
        QFETCH(QByteArray, storedKey);
        QFETCH(QByteArray, storedHmac);
        QFETCH(QString, typedKey);
        QFETCH(QString, typedHmac);
        QFETCH(bool, okOn);
        QFETCH(bool, binding);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, hmac);
        // The provider as the server stores it, read as a load reads it.
        veltrano::thrift::security::ACMEProvider record;
        record.__set_lastUpdated(1);
        record.__set_id(ACMEProviderDialog::CustomProviderId);
        record.__set_description("Custom ACME provider");
        record.__set_direcotryUrl("https://acme.internal.example/directory");
        record.__set_externalAccountBinding(storedBinding);
        // toStdString() on a byte array copies the bytes as they are, with no change of encoding.
        record.__set_externalAccountBindingKeyIdentifier(storedKey.toStdString());
        record.__set_externalAccountBindingHMAC(storedHmac.toStdString());
        record.__set_renewDaysBeforeExpiry(30);
        QList<QACMEProviderPtr> list = {QACMEProvider::fromThrift(record)};
        int selected = ACMEProviderDialog::CustomProviderId;
        ACMEProviderDialog dialog(&list, &selected);
        // A typed text is reached as typing does, through one more
        // character taken back.
        if (!typedKey.isNull()) {
            // QLineEdit reports a change only when the text differs. Setting an empty field to an
            // empty text would go unnoticed, so the extra character makes sure that the dialog
            // sees an edit.
            child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->setText(typedKey + QLatin1Char('x'));
            child<QLineEdit>(&dialog, "AcmeProviderSelectKeyIdentifierLineEdit")->setText(typedKey);
        }
        if (!typedHmac.isNull()) {
            child<QLineEdit>(&dialog, "AcmeProviderSelectHMACLineEdit")->setText(typedHmac + QLatin1Char('x'));
            child<QLineEdit>(&dialog, "AcmeProviderSelectHMACLineEdit")->setText(typedHmac);
        }
        auto* ok = child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton");
        QCOMPARE(ok->isEnabled(), okOn);
        // OK and the reason go together: a disabled button has a text that explains it, an enabled
        // one has none.
        QCOMPARE(child<QLabel>(&dialog, "AcmeProviderSelectErrorLabel")->text().isEmpty(), okOn);
        if (!okOn)
            return;
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const auto sent = QACMEProvider::toThrift(list.at(0));
        QCOMPARE(sent.externalAccountBinding, binding);
        QCOMPARE(QByteArray::fromStdString(sent.externalAccountBindingKeyIdentifier), key);
        QCOMPARE(QByteArray::fromStdString(sent.externalAccountBindingHMAC), hmac);
        // With nothing typed the whole record must match, which also covers the fields not
        // compared above, such as the description, the renewal days and lastUpdated.
        if (typedKey.isNull() && typedHmac.isNull())
            QVERIFY(QACMEProvider::toThrift(list.at(0)) == record);
    }

    // Only a whole number of days, 1 or more, is stored; any other text keeps
    // OK off with the reason in the dialog.
    void renewalDaysMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored"); // 0: refused
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("fraction") << "2.5" << 0;
        // A parser that stops at the first letter would read 30 here; the text has to be a number
        // as a whole.
        QTest::newRow("digits then letters") << "30d" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one") << "1" << 1;
        // QString::toInt() would accept this text and "+45" as 45, so a plain conversion is not
        // enough to pass these two rows.
        QTest::newRow("blanks around") << " 45 " << 0;
        QTest::newRow("plus sign") << "+45" << 0;
        QTest::newRow("forty-five") << "45" << 45;
    }

    void renewalDaysMustBeAWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QList<QACMEProviderPtr> list = providers();
        // With the directory in place the days are the only thing left that can switch OK off.
        list[2]->setDirecotryUrl(QStringLiteral("https://acme.internal.example/directory"));
        int selected = 10000;
        ACMEProviderDialog dialog(&list, &selected);
        auto* ok = child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton");
        auto* reason = child<QLabel>(&dialog, "AcmeProviderSelectErrorLabel");
        QVERIFY(ok->isEnabled());
        child<QLineEdit>(&dialog, "AcmeProviderSelectRenewBeforeExpiryLineEdit")->setText(typed);
        QCOMPARE(ok->isEnabled(), stored > 0);
        QCOMPARE(reason->text().isEmpty(), stored > 0);
        QCOMPARE(veltrano::gui::showsErrorColour(child<QLabel>(&dialog, "AcmeProviderSelectRenewBeforeExpiryLabel")->styleSheet()),
                 stored == 0);
        if (stored == 0)
            QVERIFY(reason->text().contains(QLatin1String("days before expiry")));
        // Clicking a disabled button does nothing, so in the refused rows the result keeps its
        // starting value, Rejected.
        ok->click();
        QCOMPARE(dialog.result(), stored > 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // A refused text leaves the 30 days that provider() had set.
        QCOMPARE(list[2]->renewDaysBeforeExpiry(), stored > 0 ? stored : 30);
    }

    void unknownChoiceShowsNoneChosen()
    {
        QList<QACMEProviderPtr> list = providers();
        // No entry of the list has this id. The dialog must not fall back on the first one, which
        // the user could then accept without having chosen it.
        int selected = 77;
        ACMEProviderDialog dialog(&list, &selected);
        auto* combo = child<QComboBox>(&dialog, "AcmeProviderSelectProviderComboBox");
        auto* ok = child<QPushButton>(&dialog, "AcmeProviderSelectButtonFrameExitButton");
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->currentText().isEmpty());
        QVERIFY(!ok->isEnabled());
        QVERIFY(!child<QLabel>(&dialog, "AcmeProviderSelectLinkLabel")->text().contains(QLatin1String("TODO")));

        // Choosing the first entry is a choice: OK takes it.
        combo->setCurrentIndex(0);
        // The step from -1 to 0 is a real change and is signalled. Had the combo box quietly
        // started at 0, this pick would have gone unnoticed.
        QVERIFY(ok->isEnabled());
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(selected, 10);

        // An empty list offers nothing to accept, whatever id comes in.
        QList<QACMEProviderPtr> none;
        ACMEProviderDialog empty(&none, &selected);
        QVERIFY(!child<QPushButton>(&empty, "AcmeProviderSelectButtonFrameExitButton")->isEnabled());
    }

    // ---- persistent DNS records ---------------------------------------------------------

    void recordsOfHostNames_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "rdp.example.com" << "rdp.example.com"
                               << "ca.example; accounturi=https://ca.example/acct/7";
        // The leading "*." is dropped from the domain and comes back as a policy part at the end
        // of the value: *.example.com gives example.com and "policy=wildcard".
        QTest::newRow("wildcard") << "*.example.com" << "example.com"
                                  << "ca.example; accounturi=https://ca.example/acct/7; policy=wildcard";
        // Only a star that is the whole first label makes a wildcard; here the name stays as it is
        // and no policy is added.
        QTest::newRow("star inside") << "a*.example.com" << "a*.example.com"
                                     << "ca.example; accounturi=https://ca.example/acct/7";
    }

    void recordsOfHostNames()
    {
        QFETCH(QString, host);
        QFETCH(QString, domain);
        QFETCH(QString, value);
        AcmeDomainRow row(host, QStringLiteral("https://ca.example/acct/7"), QStringLiteral("ca.example"));
        QCOMPARE(child<QLabel>(&row, "domainLabel")->text(), domain);
        // The record name is the prefix plus the domain without its star, so *.example.com gives
        // _validation-persist.example.com.
        QCOMPARE(child<QLineEdit>(&row, "txtNameValueLineEdit")->text(), QStringLiteral("_validation-persist.") + domain);
        // One part per line in the box, one line on the clipboard.
        QCOMPARE(child<QTextEdit>(&row, "txtValueValueLineEdit")->toPlainText(),
                 QString(value).replace(QStringLiteral("; "), QStringLiteral(";\n")));
        auto* copy = child<QPushButton>(&row, "txtValuePushButton");
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), value);
        QCOMPARE(copy->text(), QStringLiteral("Copied!"));
        // The button's text goes back to "Copy" by itself after a while. Only the first row waits
        // for that, for up to ten seconds.
        if (QLatin1String(QTest::currentDataTag()) == QLatin1String("plain"))
            QTRY_COMPARE_WITH_TIMEOUT(copy->text(), QStringLiteral("Copy"), 10000);
        child<QPushButton>(&row, "txtNamePushButton")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("_validation-persist.") + domain);
    }

    void confirmationIsReadAfterContinue()
    {
        // The last argument decides whether a confirmation can be given at all: false offers the
        // check box, true hides its frame. Each host name gets a row of its own.
        AcmePersistentDNSDialog dialog({"rdp.example.com", "*.example.com"}, "https://ca.example/acct/7",
                                       "ca.example", false);
        QCOMPARE(dialog.findChildren<AcmeDomainRow*>().size(), 2);
        auto* confirm = child<QCheckBox>(&dialog, "acmeConfirmCheckBox");
        confirm->setChecked(true);
        confirm->setChecked(false);
        // A tick that was taken back leaves no trace.
        QVERIFY(!dialog.isConfirmed());
        confirm->setChecked(true);
        child<QPushButton>(&dialog, "continuePushButton")->click();
        QVERIFY(dialog.isConfirmed());

        AcmePersistentDNSDialog shown({"rdp.example.com"}, "u", "c", true);
        QVERIFY(child<QFrame>(&shown, "confirmFrame")->isHidden());
        QVERIFY(!shown.isConfirmed());
    }

    void infoDialogActivatesOnlyOnActivate()
    {
        AcmeInfoDialog dialog;
        // exec() blocks in its own event loop, so the click has to be queued before it; the zero
        // timer fires once that loop runs. Without it the test would hang on the open dialog.
        QTimer::singleShot(0, &dialog, [&dialog]() { child<QPushButton>(&dialog, "declinePushButton")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // The same dialog runs a second time, so the first refusal must not carry over.
        QTimer::singleShot(0, &dialog, [&dialog]() { child<QPushButton>(&dialog, "acceptPushButton")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
};

// Supplies a main() with a full QApplication, which widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AcmeDialogsTest)
#include "tst_acmedialogs.moc"
