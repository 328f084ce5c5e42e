// Every input a keyboard reaches has a name a screen reader reads: on every
// tab of every page of the connected window, in its frame and in every
// dialog the pages open. A field is named by the label beside it (the label's
// buddy) or, where no label stands beside it, by an accessible name of its
// own; a group box's title alone names none of its fields. Every text a
// sighted user reads reaches a screen reader in its own words: a label is
// read as its text (not as the box around it), and every value shown (a
// label's text, a field's text, a box's current entry) is found by walking
// the accessibility tree down from the window. What is checked is what
// assistive technology is told (QAccessible), not the widget's properties.

#include "WindowTestSupport.h"

#include "aboutdialog.h"
#include "acmeinfodialog.h"
#include "acmelogdialog.h"
#include "acmepersistentdnsdialog.h"
#include "acmeproviderdialog.h"
#include "adminmessage.h"
#include "authenticatordetailsdialog.h"
#include "authenticatorqrcodedialog.h"
#include "authenticatoruserdialog.h"
#include "backuplistdialog.h"
#include "certdownloadformatdialog.h"
#include "certificatedetaildialog.h"
#include "certificatetrustdialog.h"
#include "certificatewizard.h"
#include "clientpolicydialog.h"
#include "connectdialog.h"
#include "corsdialog.h"
#include "countryselectdialog.h"
#include "customintegrationtokendialog.h"
#include "emaildialog.h"
#include "gatewayservereditdialog.h"
#include "hostdialog.h"
#include "iconselectordialog.h"
#include "ipaddressdialog.h"
#include "iporrangedialog.h"
#include "ipv4orv6dialog.h"
#include "listeditdialog.h"
#include "localdevicesdialog.h"
#include "logonhoursdialog.h"
#include "logonhoursinfodialog.h"
#include "noticesviewer.h"
#include "previewdialog.h"
#include "qselfsignedcert.h"
#include "qvumdomain.h"
#include "qvumgroup.h"
#include "qvumrename.h"
#include "qvumuser.h"
#include "qvumusergroupselection.h"
#include "qvumuserpassword.h"
#include "qvumuserselection.h"
#include "remoteaudiodialog.h"
#include "resourceeditdialog.h"
#include "resourceeditstdvaluedialog.h"
#include "resourcemultiedit.h"
#include "serverpolicyaddress.h"
#include "serverpolicydialog.h"
#include "ssotokendialog.h"
#include "stdvaluedialog.h"
#include "stdvalueeditdialog.h"
#include "terminalservereditdialog.h"
#include "usergrouppassworddialog.h"
#include "usergroupselectionadvanceddialog.h"
#include "usergroupselectiondialog.h"
#include "vlworkstationeditdialog.h"
#include "wolentrydialog.h"
#include "wolimportentriesdialog.h"
#include "wolproxiesdialog.h"
#include "wolproxydialog.h"
#include "statuscolours.h"

#include "authenticator/QAuthenticatorUser.h"
#include "security/QLogonHours.h"
#include "gateway/QPolicies.h"
#include "webaccess/QResourceData.h"
#include "webaccess/QServerData.h"
#include "webaccess/QStandardSettingsData.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
#include "usermanagement/QUserDatabase.h"
#include "webaccess/QVLWSAgentData.h"
#include "server/QWOL.h"
#include "security/QIPorRangeEntry.h"
#include "security/QACMEProvider.h"
#include "webclient/QCustomIntegrationToken.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSslCertificate>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWizard>
#include <QWizardPage>

#include <functional>
#include <memory>
#include <set>

namespace {

using DialogFactory = std::function<QWidget*()>;

// Whether `widget` shows when `root` does and every stack around it shows
// the page that holds it (a tab not open, a wizard page not reached).
bool shownWith(const QWidget* widget, const QWidget* root)
{
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        if (w->isWindow())
            return false;
        // A page of a stack shows when the stack turns to it; a widget the
        // stack does not hold never shows there.
        const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        if (w->isHidden() && !(stack && stack->indexOf(const_cast<QWidget*>(w)) >= 0)
            && !qobject_cast<const QWizardPage*>(w))
            return false;
    }
    return true;
}

// An input the keyboard can reach: what takes the focus, but not the parts
// of a compound widget (the edit inside a spin or combo box, a tab bar, a
// scroll bar, a header), not plain text and not a scroll area around a
// form.
bool isInput(const QWidget* widget)
{
    // A field that shows a text and takes no focus (a token, a preview) is
    // read by a screen reader's review, and needs its name as much.
    const bool showsText = qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget);
    if ((widget->focusPolicy() == Qt::NoFocus && !showsText) || widget->focusProxy())
        return false;
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QTabBar*>(widget)
        || qobject_cast<const QTabWidget*>(widget) || qobject_cast<const QScrollBar*>(widget)
        || qobject_cast<const QHeaderView*>(widget))
        return false;
    // A scroll area holds what it scrolls; it is not an input itself.
    if (widget->metaObject() == &QScrollArea::staticMetaObject)
        return false;
    const QWidget* parent = widget->parentWidget();
    return !(qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent));
}

bool hasBuddyLabel(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return false;
    for (const QLabel* label : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == widget && !label->text().trimmed().isEmpty())
            return true;
    }
    return false;
}

// What a screen reader says the input is called; empty when it has no name
// of its own (a field named only by the box around it has none).
QString readName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return QString();
    const QString name = iface->text(QAccessible::Name).trimmed();
    // A combo box reads its entry as its name; what it is for is its label,
    // wherever the label stands, or its accessible name (misreadComboBoxes
    // checks how each is read).
    if (qobject_cast<QComboBox*>(widget)) {
        for (const auto& related : iface->relations(QAccessible::Label)) {
            if (related.first && !related.first->text(QAccessible::Name).trimmed().isEmpty())
                return related.first->text(QAccessible::Name).trimmed();
        }
        return widget->accessibleName();
    }
    // A button says its own text; any other input needs its label or a name
    // of its own, not only the title of the box it stands in.
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QGroupBox*>(widget))
        return name;
    if (widget->accessibleName().isEmpty() && !hasBuddyLabel(widget))
        return QString();
    return name;
}

// The inputs of `root` a screen reader cannot name, as "objectName (Class)".
QStringList unnamedInputs(QWidget* root, const QWidget* skip = nullptr)
{
    QStringList unnamed;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!isInput(widget) || !shownWith(widget, root))
            continue;
        // As on the screen: a widget is polished before it is shown.
        widget->ensurePolished();
        if (skip && (widget == skip || skip->isAncestorOf(widget)))
            continue;
        if (readName(widget).isEmpty())
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                                     QString::fromLatin1(widget->metaObject()->className()));
    }
    unnamed.sort();
    return unnamed;
}

// A text as a reader hears it: rich text as plain, no mnemonic marks, runs
// of blanks and line breaks as one blank.
QString asRead(QString text)
{
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

// The combo boxes of `root` a screen reader does not read as every combo box
// of the console reads: its name is its current entry (what it is for while
// it shows none), the label whose buddy it is (wherever it stands) is tied
// to it as its label, and where no label names it its accessible name is
// its description; it offers no value (the bus hands a value on as a
// number), and its list of entries is its child, with the current entry
// selected. As "objectName: what is read". What the bus carries of it is
// checked by mainwindow_comboboxesheard; this is the quick look inside.
QStringList misreadComboBoxes(QWidget* root)
{
    QStringList misread;
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        if (!shownWith(box, root))
            continue;
        box->ensurePolished();
        const QLabel* named = nullptr;
        for (const QLabel* label : box->window()->findChildren<QLabel*>()) {
            if (label->buddy() == box && !asRead(label->text()).isEmpty())
                named = label;
        }
        QString purpose = named ? asRead(named->text()) : box->accessibleName();
        if (purpose.endsWith(QLatin1Char(':')))
            purpose = purpose.chopped(1).trimmed();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        const QString entry = box->currentText();
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        bool labelled = false;
        if (iface) {
            for (const auto& related : iface->relations(QAccessible::Label))
                labelled = labelled || (named && related.first && related.first->object() == named);
        }
        const QString described = iface ? iface->text(QAccessible::Description) : QString();
        const bool heardFor = named ? labelled : (!purpose.isEmpty() && (name == purpose || described.contains(purpose)));
        QAccessibleInterface* list = iface && iface->childCount() > 0 ? iface->child(0) : nullptr;
        bool selected = box->currentIndex() < 0 || box->isEditable();
        for (int i = 0, n = list ? list->childCount() : 0; i < n && !selected; ++i) {
            QAccessibleInterface* item = list->child(i);
            selected = item && item->state().selected && item->text(QAccessible::Name) == entry;
        }
        if (!iface || iface->role() != QAccessible::ComboBox || !heardFor || name != (entry.isEmpty() ? purpose : entry)
            || iface->valueInterface() || !list || !selected)
            misread << QStringLiteral("%1: name \"%2\" (entry \"%3\"), for \"%4\" %5, %6value interface, %7 list, "
                                      "entry %8selected")
                           .arg(box->objectName(), name, entry, purpose)
                           .arg(heardFor ? QStringLiteral("heard") : QStringLiteral("not heard"))
                           .arg(iface && iface->valueInterface() ? QString() : QStringLiteral("no "))
                           .arg(list ? QStringLiteral("a") : QStringLiteral("no"))
                           .arg(selected ? QString() : QStringLiteral("not "));
    }
    misread.sort();
    return misread;
}

// A text's lines as read, empty ones left out.
QStringList asReadLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString read = asRead(line);
        if (!read.isEmpty())
            lines << read;
    }
    return lines;
}

// Every object the accessibility tree holds below `root`, reached as a
// screen reader reaches it: from child to child.
std::set<const QObject*> reachable(QWidget* root)
{
    std::set<const QObject*> found;
    QList<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(root)};
    while (!open.isEmpty()) {
        QAccessibleInterface* iface = open.takeLast();
        if (!iface || !iface->isValid())
            continue;
        if (iface->object() && !found.insert(iface->object()).second)
            continue;
        for (int i = 0, n = iface->childCount(); i < n; ++i)
            open.append(iface->child(i));
    }
    return found;
}

// The shown text of a widget that shows a value, and whether it has one: a
// label's text, a field's text (not a hidden password), a box's current
// entry, a spin box's text.
bool shownValue(QWidget* widget, QString* value)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        *value = asRead(label->text());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->echoMode() != QLineEdit::Normal)
            return false;
        *value = edit->text().simplified();
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        *value = box->currentText().simplified();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        *value = spin->text().simplified();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        *value = plain->toPlainText().simplified();
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        *value = rich->toPlainText().simplified();
    } else {
        return false;
    }
    return !value->isEmpty();
}

// What a screen reader says of a widget that shows a value: its name and
// its value, and the text it offers to read through.
QString heard(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return QString();
    QStringList parts{iface->text(QAccessible::Name), iface->text(QAccessible::Value)};
    if (QAccessibleTextInterface* text = iface->textInterface())
        parts << text->text(0, text->characterCount());
    return parts.join(QLatin1Char('\n'));
}

// The labels of `root` a screen reader reads as something other than their
// text, and the values shown in `root` it does not find, as
// "objectName (Class): what is read".
QStringList unreadTexts(QWidget* root, const QWidget* skip = nullptr)
{
    QStringList unread;
    const std::set<const QObject*> tree = reachable(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!shownWith(widget, root) || (skip && (widget == skip || skip->isAncestorOf(widget))))
            continue;
        // A part of a compound widget reads with its box.
        const QWidget* parent = widget->parentWidget();
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
            continue;
        QString value;
        if (!shownValue(widget, &value))
            continue;
        widget->ensurePolished();
        const QString place = QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                                            QString::fromLatin1(widget->metaObject()->className()));
        if (!tree.count(widget)) {
            unread << place + QStringLiteral(": not in the tree");
            continue;
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (qobject_cast<QLabel*>(widget)) {
            // A label is read as its text; a name of its own stands for
            // its text only when the text is part of it.
            const QString name = asRead(iface->text(QAccessible::Name));
            if (name != value && !(name.contains(value) && !widget->accessibleName().isEmpty()))
                unread << place + QStringLiteral(": \"%1\" read as \"%2\"").arg(value, name);
            continue;
        }
        if (!heard(widget).simplified().contains(value))
            unread << place + QStringLiteral(": \"%1\" not read").arg(value);
    }
    unread.sort();
    return unread;
}

// The reasons `dialog` shows for holding its input, one a line: the shown
// texts in the error colour that name no field (a red field label is the
// label of the field, not a reason).
QStringList shownReasons(QWidget* dialog)
{
    QStringList reasons;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!shownWith(label, dialog) || label->buddy() || label->text().trimmed().isEmpty())
            continue;
        label->ensurePolished();
        if (!veltrano::gui::showsErrorColour(label->styleSheet()))
            continue;
        for (const QString& line : asReadLines(label->text()))
            reasons << line;
    }
    return reasons;
}

// What a screen reader reads as the description of each field of `dialog`
// (one line each, where a description has several): an input that holds a
// value, not a push button (OK names the reasons in its tool tip, which is
// read as its description, but the reason belongs to the field).
QStringList fieldDescriptions(QWidget* dialog)
{
    QStringList described;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!isInput(widget) || qobject_cast<QPushButton*>(widget))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface)
            continue;
        for (const QString& line : asReadLines(iface->text(QAccessible::Description)))
            described << line;
    }
    return described;
}

template <class Data>
Data* kept()
{
    // Dialogs edit their record in place; each row's record lives as long
    // as the program.
    static Data data;
    return &data;
}

} // namespace

Q_DECLARE_METATYPE(DialogFactory)

class AccessibleNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The connect dialog reads the key store when it opens; without a
        // desktop bus it finds none at once.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QVERIFY(m_session.start());
        QVERIFY(m_session.connect());
    }

    void cleanupTestCase() { m_session.stop(); }

    // Every tab of a page, built and filled from the stand-in's data.
    void pages_data()
    {
        QTest::addColumn<int>("sideBarIndex");
        QTest::newRow("server") << 0;
        QTest::newRow("gateway") << 1;
        QTest::newRow("web access") << 2;
        QTest::newRow("user management") << 3;
        QTest::newRow("security") << 4;
        QTest::newRow("web client") << 5;
    }

    void pages()
    {
        QFETCH(int, sideBarIndex);
        QVERIFY(m_session.showPageOnce(sideBarIndex));
        veltrano::gui::Page* page = m_session.window()->sideBarPage(sideBarIndex);
        page->ensureTabsBuilt();
        windowtest::buildTabsUnder(page);
        const QStringList unnamed = unnamedInputs(page);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        const QStringList unread = unreadTexts(page);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QStringLiteral(", "))));
        const QStringList misread = misreadComboBoxes(page);
        QVERIFY2(misread.isEmpty(), qPrintable(misread.join(QStringLiteral("; "))));
    }

    // The frame around the pages: side bar and buttons.
    void frame()
    {
        veltrano::gui::MainWindow* window = m_session.window();
        auto* stack = windowtest::child<QStackedWidget>(window, "m_stackedWidget");
        const QStringList unnamed = unnamedInputs(window, stack);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        const QStringList unread = unreadTexts(window, stack);
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QStringLiteral(", "))));
    }

    // Every dialog a page or the window opens, as it opens on a new record.
    void dialogs_data()
    {
        QTest::addColumn<DialogFactory>("open");
        everyDialog([](const char* name, DialogFactory open) { QTest::newRow(name) << open; });
    }

    void dialogs()
    {
        QFETCH(DialogFactory, open);
        std::unique_ptr<QWidget> dialog(open());
        QVERIFY(dialog);
        QStringList unnamed;
        QStringList unread;
        QStringList misread;
        if (auto* wizard = qobject_cast<QWizard*>(dialog.get())) {
            for (int id : wizard->pageIds()) {
                unnamed += unnamedInputs(wizard->page(id));
                unread += unreadTexts(wizard->page(id));
                misread += misreadComboBoxes(wizard->page(id));
            }
        } else {
            unnamed = unnamedInputs(dialog.get());
            unread = unreadTexts(dialog.get());
            misread = misreadComboBoxes(dialog.get());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QStringLiteral(", "))));
        QVERIFY2(misread.isEmpty(), qPrintable(misread.join(QStringLiteral("; "))));
    }

    // Fields a screen reader names by the words a sighted user reads beside
    // them (or, without a label, by what they show).
    void namedAsShown_data()
    {
        using namespace veltrano::gui;
        QTest::addColumn<DialogFactory>("open");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("client addresses by their label")
            << DialogFactory([] { return new ClientPolicyDialog(QSharedPointer<veltrano::data::QClientPolicy>::create(), true); })
            << "computerGroupList" << "Client IP Address / Range";
        QTest::newRow("preview by what it previews")
            << DialogFactory([] { return new rdgateway::PreviewDialog(QStringLiteral("Welcome"), QStringLiteral("Logon Message")); })
            << "m_previewText" << "Logon Message";
        QTest::newRow("single sign-on token")
            << DialogFactory([] { return new webclient::SSOTokenDialog(); }) << "SSOTokenLineEdit" << "SSO token";
    }

    void namedAsShown()
    {
        QFETCH(DialogFactory, open);
        QFETCH(QString, field);
        QFETCH(QString, name);
        std::unique_ptr<QWidget> dialog(open());
        auto* widget = dialog->findChild<QWidget*>(field);
        QVERIFY(widget);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

private:
    // Every dialog a page or the window opens, as it opens on a new record.
    static void everyDialog(const std::function<void(const char*, DialogFactory)>& row)
    {
        using namespace veltrano::gui;
        using namespace veltrano::gui::security;
        using namespace veltrano::gui::rdwebaccess;
        using namespace veltrano::gui::rdauthenticator;
        using namespace veltrano::gui::qvusermanagement;
        using namespace veltrano::gui::webclient;
        namespace data = veltrano::data;
        namespace um = veltrano::user::management;

        // Window and frame.
        row("connect", [] {
            auto* store = new veltrano::kmqquorvane::KeyStore(QStringLiteral("quorvaneadmin"), 20000);
            auto* dialog = new ConnectDialog(store, QStringLiteral("Quorvane"), QString());
            store->setParent(dialog);
            return dialog;
        });
        row("certificate trust", [] {
            return new CertificateTrustDialog(QSslCertificate(), QStringLiteral("server.example"), 443,
                                              QStringLiteral("AB:CD"), false);
        });
        row("about", [] { return new AboutDialog(); });
        row("notices", [] { return new LicenseViewDialog(); });
        // Shared entry dialogs.
        row("host", [] { return new HostDialog(kept<QString>()); });
        row("e-mail", [] { return new EmailDialog(kept<QString>()); });
        row("origin", [] { return new CorsDialog(kept<QString>()); });
        row("address or network", [] { return new IpAddress(); });
        row("address", [] { return new Ipv4Orv6(); });
        row("list edit", [] { return new ListEditDialog(kept<QStringList>(), 0, 10); });
        row("backups", [] { return new BackupListDialog(QStringList{QStringLiteral("backup-1.zip")}, QStringLiteral("/var/backup")); });
        row("certificate download", [] { return new CertDownloadFormatDialog(); });
        row("admin message", [] { return new rdgateway::AdminMessage(); });
        row("preview", [] { return new rdgateway::PreviewDialog(QStringLiteral("Text"), QStringLiteral("Title")); });
        row("picker", [] { return new UserGroupSelectionDialog(3, false); });
        row("picker advanced", [] { return new UserGroupSelectionAdvancedDialog(QString(), 3, true); });
        row("picker password", [] { return new UserGroupPasswordDialog(QStringLiteral("LAB")); });
        // Server page.
        row("wake-on-lan entry", [] { return new WOLEntryDialog(kept<data::QWOLEntry>()); });
        row("wake-on-lan proxies", [] { return new WOLProxiesDialog(*kept<QList<data::QWOLProxyPtr>>()); });
        row("wake-on-lan proxy", [] { return new WOLProxyDialog(kept<data::QWOLProxy>()); });
        row("wake-on-lan import", [] { return new WOLImportEntriesDialog(); });
        row("certificate wizard", [] { return new CertificateWizard(); });
        row("self-signed certificate", [] { return new QSelfSignedCert(QStringLiteral("server.example")); });
        row("certificate details", [] { return new CertificateDetailDialog(QSslCertificate()); });
        row("two-factor user", [] {
            static veltrano::authenticator::data::QTemporaryDisabled2FAForUserPtr off;
            return new AuthenticatorUserDialog(kept<data::rdauthenticator::QAuthenticatorUser>(), off);
        });
        row("two-factor code", [] { return new AuthenticatorQRCodeDialog(kept<data::rdauthenticator::QAuthenticatorUser>()); });
        row("two-factor details", [] { return new AuthenticatorDetailsDialog(kept<data::rdauthenticator::QAuthenticatorRegistration>()); });
        // Gateway and web client policies.
        row("client policy", [] { return new ClientPolicyDialog(QSharedPointer<data::QClientPolicy>::create(), true); });
        row("server policy", [] { return new ServerPolicyDialog(QSharedPointer<data::QServerPolicy>::create(), true); });
        row("server policy address", [] { return new ServerPolicyAddress(); });
        // Web access.
        row("resource", [] { return new ResourceEditDialog(kept<data::rdwebaccess::QResourceData>(), false, true); });
        row("resource multi-edit", [] {
            // Two resources that differ in type and servers: the boxes show
            // "<different options>".
            auto first = QSharedPointer<data::rdwebaccess::QResourceData>::create();
            auto second = QSharedPointer<data::rdwebaccess::QResourceData>::create();
            second->setType(1);
            first->setServerID(QStringLiteral("ts-1"));
            second->setServerID(QStringLiteral("ts-2"));
            first->setGatewayID(QStringLiteral("gs-1"));
            second->setGatewayID(QStringLiteral("gs-2"));
            auto* edit = kept<data::rdwebaccess::QResourceData>();
            *edit = *first;
            webaccess::rdwaMergeResourcesForEdit(*edit, {first, second});
            return new ResourceEditDialog(edit, true, false);
        });
        row("resource audio", [] { return new RemoteAudioDialog(kept<data::rdwebaccess::QResourceData>(), false); });
        row("resource devices", [] { return new LocalDevicesDialog(kept<data::rdwebaccess::QResourceData>()); });
        row("resource standard values", [] { return new ResourceEditStdValueDialog(QStringLiteral("Values"), {}); });
        row("icon selector", [] { return new IconSelectorDialog(); });
        row("standard values", [] { return new StdValueDialog(QStringLiteral("Values")); });
        row("standard value", [] { return new StdValueEditDialog(kept<data::rdwebaccess::QStandardSettingsData>(), false); });
        row("remote desktop server", [] { return new TerminalServerEditDialog(kept<data::rdwebaccess::QTerminalServerData>()); });
        row("gateway server", [] { return new GatewayServerEditDialog(kept<data::rdwebaccess::QGatewayServerData>()); });
        row("workstation", [] { return new VLWorkstationEditDialog(kept<data::rdwebaccess::QVLWSAgentData>(), true); });
        // User management.
        row("domain", [] { return new qvumDomain(kept<um::QQVDomain>()); });
        row("user", [] { return new qvumUser(kept<um::QQVUser>(), true); });
        row("group", [] { return new qvumGroup(kept<um::QQVGroup>(), true); });
        row("password", [] { return new qvumUserPassword(); });
        row("rename", [] { return new qvumRename(QStringLiteral("alice")); });
        row("user selection", [] { return new qvumUserSelection(); });
        row("user database picker", [] { return new qvumUserGroupSelectionDialog(3, true); });
        row("user database picker advanced", [] { return new qvumUserGroupSelectionAdvancedDialog(QString(), 3, true); });
        // Security.
        row("address or range", [] { return new IpOrRange(kept<data::security::QIPorRangeEntry>(), true, false); });
        row("countries", [] { return new CountrySelect(QStringLiteral("DE")); });
        row("logon hours", [] { return new LogonHoursDialog(kept<data::security::QLogonHours>()); });
        row("logon hours check", [] {
            return new LogonHoursInfoDialog(QStringLiteral("alice"), QStringList(), data::security::QLogonHoursPtr(), {});
        });
        row("acme provider", [] {
            static int selected = 0;
            return new ACMEProviderDialog(kept<QList<data::security::QACMEProviderPtr>>(), &selected);
        });
        row("acme log", [] { return new AcmeLogDialog(); });
        row("acme info", [] { return new AcmeInfoDialog(); });
        row("acme persistent dns", [] {
            return new AcmePersistentDNSDialog(QStringList{QStringLiteral("server.example")},
                                               QStringLiteral("https://acme.example/acct/1"), QStringLiteral("acme.example"), false);
        });
        // Web client.
        row("custom integration token", [] { return new CustomIntegrationTokenDialog(kept<data::rdwebclient::QCustomIntegrationToken>()); });
        row("single sign-on token", [] { return new SSOTokenDialog(); });
    }

private slots:
    // Every dialog, as it opens on a new record (and, where a dialog holds
    // its input only later, once it asks for it): each reason it shows for
    // holding OK is read with a field of the dialog, as that field's
    // accessible description. The dialogs named refuse something as they
    // open, and are checked to.
    void refusalsOnTheirFields_data()
    {
        QTest::addColumn<DialogFactory>("open");
        QTest::addColumn<bool>("refuses");
        const QSet<QByteArray> refusing{"address or network", "address", "picker", "picker advanced",
                                        "wake-on-lan entry", "client policy", "server policy",
                                        "server policy address", "remote desktop server", "gateway server", "user",
                                        "group", "user database picker", "user database picker advanced",
                                        "address or range"};
        everyDialog([&refusing](const char* name, DialogFactory open) {
            QTest::newRow(name) << open << refusing.contains(name);
        });
    }

    void refusalsOnTheirFields()
    {
        QFETCH(DialogFactory, open);
        QFETCH(bool, refuses);
        std::unique_ptr<QWidget> dialog(open());
        QVERIFY(dialog);
        // A picker says what it waits for once it is set up.
        if (auto* picker = qobject_cast<veltrano::gui::UserGroupSelectionDialogBase*>(dialog.get()))
            picker->init();
        if (auto* search = qobject_cast<veltrano::gui::UserGroupSelectionAdvancedDialogBase*>(dialog.get()))
            search->init();
        const QStringList reasons = shownReasons(dialog.get());
        if (refuses)
            QVERIFY2(!reasons.isEmpty(), "no reason shown");
        const QStringList described = fieldDescriptions(dialog.get());
        QStringList untied;
        for (const QString& reason : reasons) {
            if (!described.contains(reason))
                untied << reason;
        }
        QVERIFY2(untied.isEmpty(), qPrintable(QStringLiteral("not on a field: ") + untied.join(QStringLiteral(" | "))
                                              + QStringLiteral("; fields say: ") + described.join(QStringLiteral(" | "))));
    }

    // A field refused once something is typed in it (not as the dialog
    // opens): its reason is read with it, and goes with a valid value.
    void typedRefusalsOnTheirFields_data()
    {
        using namespace veltrano::gui;
        using namespace veltrano::gui::rdwebaccess;
        using namespace veltrano::gui::security;
        namespace data = veltrano::data;
        QTest::addColumn<DialogFactory>("open");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("valid");
        QTest::newRow("remote desktop server port")
            << DialogFactory([] { return new TerminalServerEditDialog(kept<data::rdwebaccess::QTerminalServerData>()); })
            << "portEdit" << "70000" << "3389";
        QTest::newRow("gateway server port")
            << DialogFactory([] { return new GatewayServerEditDialog(kept<data::rdwebaccess::QGatewayServerData>()); })
            << "portEdit" << "70000" << "443";
        QTest::newRow("address or network") << DialogFactory([] { return new IpAddress(); }) << "ipaddress"
                                            << "300.1.2.3" << "10.0.0.0/8";
        QTest::newRow("address or range")
            << DialogFactory([] { return new IpOrRange(kept<data::security::QIPorRangeEntry>(), true, false); })
            << "ipaddress" << "300.1.2.3" << "10.0.0.1";
    }

    void typedRefusalsOnTheirFields()
    {
        QFETCH(DialogFactory, open);
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QFETCH(QString, valid);
        std::unique_ptr<QWidget> dialog(open());
        auto* edit = windowtest::child<QLineEdit>(dialog.get(), qPrintable(field));
        auto description = [edit] { return QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description); };
        edit->setText(refused);
        const QStringList reasons = shownReasons(dialog.get());
        QVERIFY2(!description().isEmpty(), qPrintable(QStringLiteral("shown: ") + reasons.join(QStringLiteral(" | "))));
        for (const QString& line : asReadLines(description()))
            QVERIFY2(reasons.contains(line), qPrintable(line));
        edit->setText(valid);
        QCOMPARE(description(), QString());
    }

    // The greyed Connect button says what it waits for, to the pointer and
    // to a screen reader; with every field filled it is on and says nothing.
    void connectSaysWhatItWaitsFor()
    {
        veltrano::kmqquorvane::KeyStore store(QStringLiteral("quorvaneadmin"), 20000);
        veltrano::gui::ConnectDialog dialog(&store, QStringLiteral("Quorvane"), QString());
        auto* host = windowtest::child<QLineEdit>(&dialog, "m_host");
        auto* user = windowtest::child<QLineEdit>(&dialog, "m_userName");
        auto* password = windowtest::child<QLineEdit>(&dialog, "m_password");
        auto* connect = windowtest::child<QPushButton>(&dialog, "m_connectButton");
        auto description = [connect] {
            return QAccessible::queryAccessibleInterface(connect)->text(QAccessible::Description);
        };
        host->clear();
        user->setText(QStringLiteral("LAB\\alice"));
        password->clear();
        QVERIFY(!connect->isEnabled());
        QVERIFY2(description().contains(QLatin1String("host")) && description().contains(QLatin1String("password"))
                     && !description().contains(QLatin1String("user name")),
                 qPrintable(description()));
        QCOMPARE(connect->toolTip(), description());
        host->setText(QStringLiteral("server.example"));
        password->setText(QStringLiteral("secret"));
        QVERIFY(connect->isEnabled());
        QCOMPARE(description(), QString());
    }

    // A reason that stands under a field in a dialog is read with the field
    // (its accessible description), as long as it stands.
    void fieldReasons_data()
    {
        using namespace veltrano::gui;
        using namespace veltrano::gui::qvusermanagement;
        namespace data = veltrano::data;
        namespace um = veltrano::user::management;
        QTest::addColumn<DialogFactory>("open");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("reasonLabel");
        QTest::addColumn<QString>("valid");
        auto wol = [] { return new WOLEntryDialog(kept<data::QWOLEntry>()); };
        auto user = [] { return new qvumUser(kept<um::QQVUser>(), true); };
        QTest::newRow("wake-on-lan host") << DialogFactory(wol) << "wolHostIPLineEdit" << "wolHostIPErrorLabel"
                                          << "server.example";
        QTest::newRow("wake-on-lan mac") << DialogFactory(wol) << "wolMACLineEdit" << "wolMACErrorLabel"
                                         << "00:11:22:33:44:55";
        QTest::newRow("user name") << DialogFactory(user) << "qvumUserNameLineEdit" << "qvumUserNameErrorLabel"
                                   << "alice";
        QTest::newRow("user password") << DialogFactory(user) << "qvumUserPasswordLineEdit"
                                       << "qvumUserPasswordErrorLabel" << QString();
    }

    void fieldReasons()
    {
        QFETCH(DialogFactory, open);
        QFETCH(QString, field);
        QFETCH(QString, reasonLabel);
        QFETCH(QString, valid);
        std::unique_ptr<QWidget> dialog(open());
        auto* edit = windowtest::child<QLineEdit>(dialog.get(), qPrintable(field));
        auto* reason = windowtest::child<QLabel>(dialog.get(), qPrintable(reasonLabel));
        auto description = [edit] { return QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description); };
        QVERIFY(!reason->text().isEmpty());
        QCOMPARE(description(), reason->text());
        if (valid.isEmpty()) {
            // Both password fields concern the one reason; the same text in
            // both clears it.
            auto* repeat = windowtest::child<QLineEdit>(dialog.get(), "qvumUserPassword2LineEdit");
            QCOMPARE(QAccessible::queryAccessibleInterface(repeat)->text(QAccessible::Description), reason->text());
            edit->setText(QStringLiteral("secret"));
            repeat->setText(QStringLiteral("secret"));
            QCOMPARE(QAccessible::queryAccessibleInterface(repeat)->text(QAccessible::Description), QString());
        } else {
            edit->setText(valid);
        }
        QCOMPARE(reason->text(), QString());
        QCOMPARE(description(), QString());
    }

private:
    windowtest::WindowSession m_session;
};

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
