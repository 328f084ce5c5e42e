/*
 * Drives four small dialogs through their real child widgets: text goes into the editors, buttons
 * are clicked, and labels, tool tips, results and written files are compared. Widgets are looked
 * up by object name, so renaming one in a dialog makes findChild() return null here. The
 * certificate dialog gets a fake source plus callbacks in place of the file chooser and the
 * failure message, so it runs unattended and what it passes on can be recorded. Where a test needs
 * exec(), it queues the clicks that end the dialog beforehand, since exec() blocks until the
 * dialog closes.
 */
#include "adminmessage.h"
#include "backuplistdialog.h"
#include "certdownloadformatdialog.h"
#include "previewdialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

using veltrano::gui::CertDownloadFormatDialog;
using veltrano::gui::CertificateDownloadSource;
using veltrano::gui::rdgateway::AdminMessage;
using veltrano::gui::rdgateway::PreviewDialog;

namespace {

// Stands in for the server: returns whatever the test put into pem or der and counts the fetches,
// so a test can tell which format was requested and how often. Left empty, a field plays a fetch
// that brought nothing.
class FakeSource : public CertificateDownloadSource
{
public:
    std::string pem;
    std::string der;
    int pemCalls = 0;
    int derCalls = 0;
    std::string downloadCertificate() override { ++pemCalls; return pem; }
    std::string downloadCertificateAsDER() override { ++derCalls; return der; }
};

// A file that cannot be opened yields a marker instead of an empty array, so a missing file is not
// mistaken for an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Qt Test runs each private slot as a test; certificateDownload_data() is not a test itself but
// supplies the rows for certificateDownload(), matched by the _data suffix.
class SmallDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void adminMessageLimit();
    void adminMessagePastesPlainText();
    void adminMessageByKeyboard();
    void certificateDownload_data();
    void certificateDownload();
    void certificateDownloadUsesDefaultSource();
    void backupList();
    void previewShowsMarkupLiterally();
};

void SmallDialogsTest::adminMessageLimit()
{
    AdminMessage dialog;
    auto* edit = dialog.findChild<QTextEdit*>(QStringLiteral("m_adminMessage"));
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // Nothing to send yet: OK is off and says why.
    QVERIFY(!ok->isEnabled());
    QCOMPARE(ok->toolTip(), QStringLiteral("Type the message to send."));
    auto* recipient = dialog.findChild<QLabel*>(QStringLiteral("m_recipientLabel"));
    // The dialog is not shown in this test, so isVisible() would be false either way; isHidden()
    // tells whether the label itself was hidden.
    QVERIFY(recipient->isHidden());
    dialog.setRecipient(QStringLiteral("EXAMPLE\\ann"));
    QVERIFY(!recipient->isHidden());
    QCOMPARE(recipient->text(), QStringLiteral("To: EXAMPLE\\ann"));

    // Exactly at the limit is still allowed; the single character inserted next makes 65536 and
    // must turn OK off.
    edit->setPlainText(QString(65535, QLatin1Char('x')));
    QVERIFY(ok->isEnabled());
    QVERIFY(ok->toolTip().isEmpty());

    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QStringLiteral("y"));
    QVERIFY(!ok->isEnabled());
    QCOMPARE(ok->toolTip(), QStringLiteral("Text exceeds maximum size of 65535!"));

    // textCursor() returns a copy, but deleting through it edits the shared document, so the
    // length drops back from 65536 to 65535 and the dialog has to enable OK again.
    edit->textCursor().deletePreviousChar();
    QVERIFY(ok->isEnabled());
    QVERIFY(ok->toolTip().isEmpty());
    QCOMPARE(dialog.message().size(), 65535);
}

void SmallDialogsTest::adminMessagePastesPlainText()
{
    AdminMessage dialog;
    auto* edit = dialog.findChild<QTextEdit*>(QStringLiteral("m_adminMessage"));
    // The clipboard takes ownership of the mime data, so it is not deleted here. Both an HTML and
    // a plain form are offered, giving the editor the choice.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>Server</b> restarts"));
    mime->setText(QStringLiteral("Server restarts"));
    QGuiApplication::clipboard()->setMimeData(mime);
    edit->paste();
    QCOMPARE(dialog.message(), QStringLiteral("Server restarts"));
    // The characters would be the same after a rich paste, so the format is checked too.
    // charFormat() describes the character before the cursor: position 2 means the first "e" of
    // "Server", which is bold in the HTML.
    QTextCursor cursor(edit->document());
    cursor.setPosition(2);
    QVERIFY(cursor.charFormat().fontWeight() != QFont::Bold);
}

// The message opens with the keyboard in its text; Tab goes on to the
// buttons without typing a tab into the message, and comes back to it.
void SmallDialogsTest::adminMessageByKeyboard()
{
    AdminMessage dialog;
    auto* edit = dialog.findChild<QTextEdit*>(QStringLiteral("m_adminMessage"));
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QPushButton* cancel = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    dialog.show();
    // There is no focus widget until the window is active, so activation is awaited before focus
    // is checked and keys are sent.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), edit);

    QTest::keyClicks(edit, QStringLiteral("Maintenance"));
    // Each Tab goes to whichever widget has the focus at that moment. Three presses must visit
    // both buttons and end in the editor; the unchanged message afterwards shows that no tab
    // character was typed.
    QList<QWidget*> reached;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    // The buttons in the platform's order.
    QVERIFY((reached == QList<QWidget*>{ok, cancel, edit}) || (reached == QList<QWidget*>{cancel, ok, edit}));
    QCOMPARE(dialog.message(), QStringLiteral("Maintenance"));
    dialog.reject();
    QVERIFY(!dialog.isVisible());
}

// "closes" says whether the download click alone ends the dialog. Cancelling the file chooser
// counts as closing, while both failures leave the dialog open and report the given title.
void SmallDialogsTest::certificateDownload_data()
{
    QTest::addColumn<bool>("der");
    QTest::addColumn<QByteArray>("fetched");
    QTest::addColumn<QString>("target");          // "" cancels the file dialog
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("failureTitle");

    const QByteArray pem("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    // The explicit length is needed because the data contains zero bytes; without it the array
    // would end before the first one, after 2 bytes. The line feed and carriage return would show
    // up any newline translation on writing.
    const QByteArray der("\x30\x82\x00\x00\x0a\x0d\xff", 7);
    QTest::newRow("PEM written") << false << pem << "existing.crt" << true << "";
    QTest::newRow("DER written byte for byte") << true << der << "new.der.crt" << true << "";
    QTest::newRow("file dialog cancelled") << false << pem << "" << true << "";
    QTest::newRow("nothing fetched") << true << QByteArray() << "new.der.crt" << false
                                     << "Download of certificate failed";
    // The parent directories do not exist inside the temporary directory, so opening the target
    // for writing fails.
    QTest::newRow("file cannot be written") << false << pem << "missing/dir/cert.crt" << false
                                            << "Saving of certificate failed";
}

void SmallDialogsTest::certificateDownload()
{
    QFETCH(bool, der);
    QFETCH(QByteArray, fetched);
    QFETCH(QString, target);
    QFETCH(bool, closes);
    QFETCH(QString, failureTitle);

    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("existing.crt"));
    {
        // The inner block closes the file, so all 4096 bytes are flushed before the dialog works
        // on the same path.
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'o'));   // longer than any certificate here
    }
    const QString path = target.isEmpty() ? QString() : dir.filePath(target);

    // Only the field for the chosen format is filled. toStdString() keeps embedded zero bytes, so
    // the DER data arrives whole.
    FakeSource source;
    (der ? source.der : source.pem) = fetched.toStdString();
    CertDownloadFormatDialog dialog(&source);
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("pemRadioButton"))->isChecked());
    if (der)
        dialog.findChild<QRadioButton*>(QStringLiteral("derRadioButton"))->setChecked(true);

    QString proposed;
    QString filter;
    QString caption;
    QWidget* chooserParent = nullptr;
    dialog.setFileChooser([&](QWidget* parent, const QString& c, const QString& name, const QString& f) {
        chooserParent = parent;
        caption = c;
        proposed = name;
        filter = f;
        return path;
    });
    QStringList failures;
    dialog.setFailureReporter([&](const QString& title, const QString&) { failures << title; });

    // Zero timers fire once exec() runs its event loop. In the failure rows the cancel click is
    // queued second, so it comes after the failed download and ends a dialog that would otherwise
    // stay open and block the test.
    QTimer::singleShot(0, dialog.findChild<QPushButton*>(QStringLiteral("downloadPushButton")),
                       &QPushButton::click);
    if (!closes)
        QTimer::singleShot(0, dialog.findChild<QPushButton*>(QStringLiteral("cancelPushButton")),
                           &QPushButton::click);
    const int result = dialog.exec();

    // These checks hold in every row, so the chooser is asked even when the fetch brings nothing,
    // and the fetch takes place even when the chooser is cancelled.
    QCOMPARE(chooserParent, static_cast<QWidget*>(&dialog));
    QCOMPARE(caption, QStringLiteral("save file"));
    QCOMPARE(proposed, der ? QStringLiteral("certificate.der.crt") : QStringLiteral("certificate.crt"));
    QCOMPARE(filter, der ? QStringLiteral("Certificate (*.der.crt)") : QStringLiteral("Certificate (*.crt)"));
    QCOMPARE(der ? source.derCalls : source.pemCalls, 1);   // fetched even when cancelled
    QCOMPARE(der ? source.pemCalls : source.derCalls, 0);
    QCOMPARE(result, int(closes ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(failures, failureTitle.isEmpty() ? QStringList() : QStringList{failureTitle});

    // The PEM row replaces the 4096-byte file, so leftover bytes would show as a mismatch.
    // Cancelled and failed rows must leave that file untouched.
    if (closes && !path.isEmpty())
        QCOMPARE(readAll(path), fetched);       // an existing file is cut to the new length
    else
        QCOMPARE(readAll(existing), QByteArray(4096, 'o'));
    // A failed download must not leave an empty or partial file at the chosen path.
    if (!closes && !path.isEmpty())
        QVERIFY(!QFile::exists(path));
}

void SmallDialogsTest::certificateDownloadUsesDefaultSource()
{
    FakeSource source;
    source.pem = "pem";
    // The default source is static state shared by all dialogs of this class, and it is set before
    // the dialog is constructed without a source of its own.
    CertDownloadFormatDialog::setDefaultSource(&source);
    CertDownloadFormatDialog dialog(nullptr, Qt::WindowFlags());
    dialog.setFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    dialog.findChild<QPushButton*>(QStringLiteral("downloadPushButton"))->click();
    // Reset before the comparison, because a failing QCOMPARE returns at once and would leave the
    // static pointer aimed at a destroyed local.
    CertDownloadFormatDialog::setDefaultSource(nullptr);
    QCOMPARE(source.pemCalls, 1);
}

void SmallDialogsTest::backupList()
{
    BackupListDialog dialog({QStringLiteral("backup-1.tgz"), QStringLiteral("backup-2.tgz")},
                            QStringLiteral("<b>/var/lib/backups</b>"));
    // text() returns the raw string whatever the format, so the tags in it prove nothing about how
    // it is displayed; the text format is checked separately for that.
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("backupDirectoryLabel"));
    QCOMPARE(label->text(), QStringLiteral("Backup directory on the server is '<b>/var/lib/backups</b>'."));
    QCOMPARE(label->textFormat(), Qt::PlainText);   // server text is never markup
    auto* view = dialog.findChild<QListView*>(QStringLiteral("backupListView"));
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("backup-2.tgz"));
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);

    // No entries and no directory are valid input: the label keeps its quotes around nothing, the
    // model has no rows, and the exit button still ends with Accepted.
    BackupListDialog empty({}, QString());
    QCOMPARE(empty.findChild<QLabel*>(QStringLiteral("backupDirectoryLabel"))->text(),
             QStringLiteral("Backup directory on the server is ''."));
    QCOMPARE(empty.findChild<QListView*>()->model()->rowCount(), 0);
    QTimer::singleShot(0, empty.findChild<QPushButton*>(QStringLiteral("ButtonFrameExitButton")),
                       &QPushButton::click);
    QCOMPARE(empty.exec(), int(QDialog::Accepted));
}

void SmallDialogsTest::previewShowsMarkupLiterally()
{
    // Read as HTML, this text would lose its tags in toPlainText(), so getting it back unchanged
    // shows it was set as plain text.
    const QString text = QStringLiteral("<h1>Maintenance</h1>\ntonight & tomorrow");
    PreviewDialog dialog(text, QStringLiteral("System Message"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("System Message"));
    auto* edit = dialog.findChild<QTextEdit*>(QStringLiteral("m_previewText"));
    QCOMPARE(edit->toPlainText(), text);
    QVERIFY(edit->isReadOnly());
}

// Creates the QApplication that widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SmallDialogsTest)
#include "tst_smalldialogs.moc"
