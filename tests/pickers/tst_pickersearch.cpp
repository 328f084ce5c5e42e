// The advanced user and group search over the stand-in's directory: the
// preselected location, what a search sends, the selection it hands back,
// and the round of credentials after a refused search (kept for the later
// searches of the dialog, wiped when it closes).

#include "PickerTestSupport.h"
#include "QDataDisplay.h"
#include "directory/QUserGroupInfoModel.h"
#include "ui_usergrouppassworddialog.h"
#include "ui_usergroupselectionadvanceddialog.h"
#include "usergrouppassworddialog.h"
#include "usergroupselectionadvanceddialog.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QLabel>
#include <QItemSelectionModel>
#include <QTest>

#include <memory>

using namespace pickertest;
using quorvane::standin::DirectorySample;
using veltrano::gui::UserGroupPasswordDialog;
using veltrano::gui::UserGroupSelectionAdvancedDialog;

class TestPickerSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void preselectsLocation_data();
    void preselectsLocation();
    void searchSends_data();
    void searchSends();
    void selectionFollowsRows();
    void doubleClickPicksOneRow();
    void okSaysWhatIsMissing();
    void credentialsRound();
    void credentialsStayWithTheirLocation();
    void longDomainShownByItsStart();

private:
    // Replaces the server's directory with a fresh sample that asks for no credentials, so one
    // click on the search button is enough to fill the table. The reset in init() comes before
    // each test, so a test that wants this has to call it itself.
    void openDirectory()
    {
        DirectorySample open;
        open.setCredentialsRequired(false);
        gateway(*fixture_).setDirectory(open);
    }
    // Reads column 0 through the view's own model, so the names come in the order the rows have at
    // that moment, sorting included. A search that finds nothing gives an empty list.
    static QStringList shownNames(const QTableView* view)
    {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names << view->model()->index(row, 0).data().toString();
        return names;
    }
    // Works on the selection model directly, so the flags alone decide what happens to the other
    // rows: Select adds this one, Deselect takes it back, ClearAndSelect leaves only this one. The
    // row number is the view's current one and means another entry after sorting.
    static void pick(QTableView* view, int row, QItemSelectionModel::SelectionFlags how)
    {
        view->selectionModel()->select(view->model()->index(row, 0), how | QItemSelectionModel::Rows);
    }
    // Lives from initTestCase() to cleanupTestCase(), which drops it by hand so that it goes
    // between the disconnect and the context's shutdown.
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

void TestPickerSearch::initTestCase()
{
    // Settings and message log are set up before the context starts, so its start already runs
    // with both in place.
    isolateSettings();
    MessageLog::install();
    // QVERIFY returns from the function when it fails, so fixture_ then stays null; Qt Test runs
    // no test function after a failed initTestCase().
    QVERIFY(ctx()->init());
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>();
}

// Qt Test calls this before each test function and again before each data row, so no row sees the
// directory or the calls of the one before.
void TestPickerSearch::init()
{
    fixture_->server().reset();
    if (!ctx()->isLoggedIn())
        QVERIFY(connectAndLogon(*fixture_));
    // Cleared last, after a possible logon, so that the tests can count calls from zero.
    fixture_->server().journal().clear();
}

void TestPickerSearch::cleanupTestCase()
{
    // The client disconnects while the fixture still exists; the context is shut down last.
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

// The last column is the index expected in the location box, -1 for no selection. Without
// twoMatching the sample's own domains apply: index 0 answers to QUORVANE, index 1 to both
// example.org and EXAMPLE.
void TestPickerSearch::preselectsLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("twoMatching");
    QTest::addColumn<int>("current");

    QTest::newRow("NetBIOS name, other case") << QStringLiteral("quorvane") << false << 0;
    QTest::newRow("DNS name, other case") << QStringLiteral("Example.ORG") << false << 1;
    QTest::newRow("NetBIOS name of a DNS-named item") << QStringLiteral("example") << false << 1;
    QTest::newRow("no match") << QStringLiteral("nowhere") << false << -1;
    // "corp" equals the NetBIOS name of the first domain (CORP) and the DNS name of the second
    // (Corp), so indexes 0 and 1 both qualify and the expected 1 fixes which one wins.
    QTest::newRow("two match: the later one") << QStringLiteral("corp") << true << 1;
}

void TestPickerSearch::preselectsLocation()
{
    QFETCH(QString, location);
    QFETCH(bool, twoMatching);
    QFETCH(int, current);

    // Has to be in place before the dialog's init(), after which the location box is read.
    if (twoMatching) {
        DirectorySample directory;
        veltrano::thrift::common::DomainInfo first;
        first.__set_netBiosName("CORP");
        first.__set_dnsName("corp.example");
        veltrano::thrift::common::DomainInfo second;
        second.__set_netBiosName("LEGACY");
        second.__set_dnsName("Corp");
        directory.setDomains({first, second});
        gateway(*fixture_).setDirectory(directory);
    }

    UserGroupSelectionAdvancedDialog search(location, 3, true);
    search.init();
    QCOMPARE(search.form()->locationComboBox->currentIndex(), current);
    // A preselected location alone is not a pick, so OK stays off.
    QVERIFY(!search.form()->oKButton->isEnabled());
    QCOMPARE(search.windowTitle(), QStringLiteral("Select Users and Groups"));
}

// In objectType 1 stands for users, 2 for groups and 3 for both. The sample directory holds
// Administrator, Administrators, Gast and Users.
void TestPickerSearch::searchSends_data()
{
    QTest::addColumn<int>("optionIndex");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("contains")
        << 0 << QStringLiteral("adm") << 3 << QStringList{QStringLiteral("Administrator"), QStringLiteral("Administrators")};
    // Two entries start with "a", and type 2 drops the user Administrator. The lower-case filter
    // also shows that case does not count.
    QTest::newRow("starts with, groups") << 1 << QStringLiteral("a") << 2 << QStringList{QStringLiteral("Administrators")};
    QTest::newRow("ends with, users") << 2 << QStringLiteral("T") << 1 << QStringList{QStringLiteral("Gast")};
    // No entry equals the name with its blanks. Were the filter trimmed on the way, Users would be
    // found and the empty list would not match.
    QTest::newRow("exactly, blanks kept") << 3 << QStringLiteral(" Users ") << 3 << QStringList();
}

void TestPickerSearch::searchSends()
{
    QFETCH(int, optionIndex);
    QFETCH(QString, filter);
    QFETCH(int, objectType);
    QFETCH(QStringList, shown);
    openDirectory();

    UserGroupSelectionAdvancedDialog search(QStringLiteral("QUORVANE"), objectType, true);
    search.init();
    search.show();
    // The same number is set as the box's index here and expected as the call's argument below, so
    // the order of the entries in the box is part of what the server receives. Reordering them
    // would change the kind of search.
    search.form()->searchOptionComboBox->setCurrentIndex(optionIndex);
    search.form()->searchFilterLineEdit->setText(filter);
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);

    // In this call argument 2 is the domain, 3 the user, 4 the password, 5 the filter, 6 the
    // search option and 7 the object type.
    const auto call = fixture_->server().journal().last("gw:getUserGroupsInfo");
    QCOMPARE(text(call.arguments[2]), QStringLiteral("QUORVANE"));
    QCOMPARE(text(call.arguments[5]), filter);
    QCOMPARE(call.arguments[6].number, int64_t(optionIndex));
    QCOMPARE(call.arguments[7].number, int64_t(objectType));
    QCOMPARE(shownNames(search.form()->userGroupTableView), shown);
    // A directory search must not cost the user the logon to the server.
    QVERIFY(ctx()->isLoggedIn());
}

void TestPickerSearch::selectionFollowsRows()
{
    openDirectory();
    UserGroupSelectionAdvancedDialog search(QStringLiteral("QUORVANE"), 3, true);
    search.init();
    search.show();
    // The filter is left empty, which lists the whole directory.
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    auto* view = search.form()->userGroupTableView;
    auto* ok = search.form()->oKButton;
    QCOMPARE(shownNames(view), (QStringList{QStringLiteral("Administrator"), QStringLiteral("Administrators"),
                                            QStringLiteral("Gast"), QStringLiteral("Users")}));

    pick(view, 2, QItemSelectionModel::Select);
    pick(view, 3, QItemSelectionModel::Select);
    // Each name carries its domain in front, and a semicolon separates them.
    QCOMPARE(search.selectedNames(), QStringLiteral("QUORVANE\\Gast;QUORVANE\\Users"));
    QVERIFY(ok->isEnabled());

    // Taking one back leaves the other; only an added pick enables OK.
    pick(view, 2, QItemSelectionModel::Deselect);
    QCOMPARE(search.selectedNames(), QStringLiteral("QUORVANE\\Users"));
    QVERIFY(!ok->isEnabled());

    // Sorting by the header moves rows, not what a picked row stands for.
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    // The first click on the header already gives descending order, because the rows were sorted
    // ascending by this column before.
    QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("Users"));
    // Sorted descending the rows are Users, Gast, Administrators, Administrator, so row 1 is Gast.
    // Had the row number been looked up in the old order, this would give Administrators.
    pick(view, 1, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(search.selectedNames(), QStringLiteral("QUORVANE\\Gast"));
    QVERIFY(ok->isEnabled());

    // A new search replaces the rows: nothing picked among the old ones remains.
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    QCOMPARE(search.selectedNames(), QString());
    QVERIFY(!ok->isEnabled());
}

// OK off always comes with its reason; the name field and the result list
// have room to work with.
void TestPickerSearch::okSaysWhatIsMissing()
{
    openDirectory();
    UserGroupSelectionAdvancedDialog search(QStringLiteral("QUORVANE"), 3, true);
    search.init();
    search.show();
    // The sizes checked below are only meaningful once the window is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    // Found by its object name at run time, so renaming the label fails the next check and not the
    // build.
    auto* reason = search.findChild<QLabel*>(QStringLiteral("refusalLabel"));
    QVERIFY(reason);
    auto* ok = search.form()->oKButton;
    QVERIFY(!ok->isEnabled());
    QVERIFY2(reason->text().startsWith(QStringLiteral("Search for a name")), qPrintable(reason->text()));
    QVERIFY(search.form()->searchFilterLineEdit->width()
            >= search.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 20);
    auto* view = search.form()->userGroupTableView;
    QVERIFY(view->viewport()->height() >= 5 * 32);

    // Option 3 wants an exact match and no entry has this name, so the search succeeds with no
    // rows, and the reason has to differ from the one shown before any search.
    search.form()->searchOptionComboBox->setCurrentIndex(3);
    search.form()->searchFilterLineEdit->setText(QStringLiteral("nobody of that name"));
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    QVERIFY(!ok->isEnabled());
    QVERIFY2(reason->text().contains(QStringLiteral("found nothing")), qPrintable(reason->text()));

    // Back to "contains" with an empty filter, so that there are rows but nothing is picked: the
    // third reason.
    search.form()->searchOptionComboBox->setCurrentIndex(0);
    search.form()->searchFilterLineEdit->clear();
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    QVERIFY(view->model()->rowCount() > 0);
    QVERIFY(!ok->isEnabled());
    QVERIFY2(reason->text().startsWith(QStringLiteral("Pick one or more")), qPrintable(reason->text()));
    pick(view, 0, QItemSelectionModel::Select);
    QVERIFY(ok->isEnabled());
    // isHidden() asks whether the label itself was hidden, whatever the state of its window.
    QVERIFY(reason->isHidden());
}

void TestPickerSearch::doubleClickPicksOneRow()
{
    openDirectory();
    // The location is given by its DNS name, while the names handed back carry the NetBIOS name
    // EXAMPLE.
    UserGroupSelectionAdvancedDialog search(QStringLiteral("example.org"), 3, true);
    search.init();
    search.show();
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    auto* view = search.form()->userGroupTableView;
    // Two other rows are picked beforehand; the double click has to drop both.
    pick(view, 0, QItemSelectionModel::Select);
    pick(view, 1, QItemSelectionModel::Select);

    // The click goes to column 1 and the expected name comes from column 0, so a double click must
    // count for the row and not just for the name cell.
    const QModelIndex target = view->model()->index(2, 1);
    const QString expected = QStringLiteral("EXAMPLE\\") + view->model()->index(2, 0).data().toString();
    const QPoint at = view->visualRect(target).center();
    // In an extended selection Control toggles the row under the pointer and keeps the others. The
    // result must still be the double-clicked row alone.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);

    QCOMPARE(search.result(), int(QDialog::Accepted));
    QCOMPARE(search.selectedNames(), expected);
}

void TestPickerSearch::credentialsRound()
{
    // Distinctive enough to be searched for in the logged messages at the end.
    const QString secret = QStringLiteral("Dir3ctory-Secret");
    UserGroupSelectionAdvancedDialog search(QStringLiteral("quorvane"), 3, true);
    search.init();
    search.show();
    auto* view = search.form()->userGroupTableView;
    const auto& journal = fixture_->server().journal();

    // Each step answers the credentials dialogs that open during one search.
    struct Answer {
        QString user;
        QString password;
        // True presses OK, false presses Cancel.
        bool accept;
    };
    QStringList titles;
    bool missed = false;
    // A std::function, because the handler calls it again for the remaining answers; an empty list
    // ends the chain. Handlers reach it and the titles by reference, so they must not outlive this
    // test.
    std::function<void(QList<Answer>)> answer = [&](QList<Answer> answers) {
        if (answers.isEmpty())
            return;
        onModal<UserGroupPasswordDialog>(
            [&, answers](UserGroupPasswordDialog* credentials) mutable {
                // Works on the handler's own copy of the list, hence the mutable lambda. What is
                // left goes to the next dialog.
                const Answer a = answers.takeFirst();
                titles << credentials->windowTitle();
                credentials->form()->userLineEdit->setText(a.user);
                credentials->form()->passwordLineEdit->setText(a.password);
                // The next handler is queued before the click, since accepting refused credentials
                // brings up another dialog, and by then it has to be waiting.
                answer(answers);
                QTest::mouseClick(a.accept ? credentials->form()->okButton : credentials->form()->cancelButton,
                                  Qt::LeftButton);
            },
            &missed);
    };

    // Refused, then cancelled: nothing searched again, the table stays.
    answer({{QString(), QString(), false}});
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    // The location was given in lower case, but the title shows the directory's own spelling. The
    // comparison is exact, down to the two blanks.
    QCOMPARE(titles, QStringList{QStringLiteral("User credentials for  QUORVANE")});
    QCOMPARE(journal.calls("gw:getUserGroupsInfo").size(), size_t(1));
    QCOMPARE(view->model()->rowCount(), 0);

    // Empty credentials are sent as such and refused again; the next ones work.
    answer({{QString(), QString(), true}, {QStringLiteral("reader"), secret, true}});
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    auto calls = journal.calls("gw:getUserGroupsInfo");
    // One call from the cancelled round, then three from this click: without credentials, with the
    // empty ones, and with those of reader. The last two are calls[2] and calls[3].
    QCOMPARE(calls.size(), size_t(4));
    QCOMPARE(text(calls[2].arguments[3]), QString());
    QCOMPARE(text(calls[2].arguments[4]), QString());
    QCOMPARE(text(calls[3].arguments[3]), QStringLiteral("reader"));
    QCOMPARE(text(calls[3].arguments[4]), secret);
    QCOMPARE(view->model()->rowCount(), 4);

    // The credentials stay for every later search in this dialog: the next
    // one is sent with them and asks nothing.
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    // Fetched anew, as the list held here dates from before this search.
    calls = journal.calls("gw:getUserGroupsInfo");
    QCOMPARE(calls.size(), size_t(5));
    QCOMPARE(text(calls[4].arguments[3]), QStringLiteral("reader"));
    QCOMPARE(text(calls[4].arguments[4]), secret);
    QCOMPARE(view->model()->rowCount(), 4);
    // One dialog from the cancelled round and two from the second click; the third search added
    // none.
    QCOMPARE(titles.size(), 3);

    // Closing the dialog wipes them: a search after it (the dialog is not
    // opened again, but nothing may still hold them) goes without them and
    // is refused; a cancel keeps the rows found before.
    const int rows = view->model()->rowCount();
    // Closes the dialog, but the object lives on, so its search button can still be clicked.
    search.reject();
    QVERIFY(!search.isVisible());
    answer({{QString(), QString(), false}});
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    calls = journal.calls("gw:getUserGroupsInfo");
    // Only one call more: refused, and not repeated after the cancel.
    QCOMPARE(calls.size(), size_t(6));
    QCOMPARE(text(calls[5].arguments[3]), QString());
    QCOMPARE(text(calls[5].arguments[4]), QString());
    QCOMPARE(view->model()->rowCount(), rows);
    // The fourth dialog shows that the search had to ask again.
    QCOMPARE(titles.size(), 4);

    QVERIFY(!missed);
    QVERIFY(ctx()->isLoggedIn());
    for (const QString& message : MessageLog::messages())
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

// Credentials given for one location go only with that location's searches:
// after a switch the other domain's directory gets none of them (and asks for
// its own); back at the first location its own come again without asking.
void TestPickerSearch::credentialsStayWithTheirLocation()
{
    UserGroupSelectionAdvancedDialog search(QStringLiteral("quorvane"), 3, true);
    search.init();
    search.show();
    auto* location = search.form()->locationComboBox;
    QCOMPARE(location->count(), 2);
    // The item's data, not its text, is what the server gets as the domain; the expected calls
    // below rely on it.
    const QString local = location->itemData(0).toString();
    const QString partner = location->itemData(1).toString();

    QStringList titles;
    bool missed = false;
    auto answerWith = [&](const QString& user, const QString& password) {
        // User and password are captured by value, because the handler runs after answerWith() has
        // returned and references to its parameters would be dangling. The titles list belongs to
        // the test and may go by reference.
        onModal<UserGroupPasswordDialog>(
            [&titles, user, password](UserGroupPasswordDialog* credentials) {
                titles << credentials->windowTitle();
                credentials->form()->userLineEdit->setText(user);
                credentials->form()->passwordLineEdit->setText(password);
                QTest::mouseClick(credentials->form()->okButton, Qt::LeftButton);
            },
            &missed);
    };

    answerWith(QStringLiteral("local-reader"), QStringLiteral("Local-Secret"));
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    location->setCurrentIndex(1);
    answerWith(QStringLiteral("partner-reader"), QStringLiteral("Partner-Secret"));
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    // From here no handler is queued: both remaining searches have to find the credentials kept
    // for their location.
    location->setCurrentIndex(0);
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    location->setCurrentIndex(1);
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    QVERIFY(!missed);
    // Four searches, but only the first at each location asked.
    QCOMPARE(titles.size(), 2);

    // Domain, user and password of each search, as the server received them.
    QList<QStringList> sent;
    for (const auto& call : fixture_->server().journal().calls("gw:getUserGroupsInfo"))
        sent << QStringList{text(call.arguments[2]), text(call.arguments[3]), text(call.arguments[4])};
    // Six calls from four clicks: the first two clicks each send a refused call and its repetition
    // with credentials, the last two one call each.
    const QList<QStringList> expected{
        {local, QString(), QString()},
        {local, QStringLiteral("local-reader"), QStringLiteral("Local-Secret")},
        {partner, QString(), QString()},
        {partner, QStringLiteral("partner-reader"), QStringLiteral("Partner-Secret")},
        {local, QStringLiteral("local-reader"), QStringLiteral("Local-Secret")},
        {partner, QStringLiteral("partner-reader"), QStringLiteral("Partner-Secret")},
    };
    QCOMPARE(sent, expected);
    QVERIFY(ctx()->isLoggedIn());
}

// A domain whose name is tens of thousands of characters long: the location
// box and the credentials dialog show its start and note its length, no
// window grows past the screen, and the search still goes to the whole name.
void TestPickerSearch::longDomainShownByItsStart()
{
    // 40000 letters and the 8 characters of ".example", 40008 in all.
    const std::string longName = std::string(40000, 'd') + ".example";
    DirectorySample directory;
    veltrano::thrift::common::DomainInfo local;
    local.__set_localDomain(true);
    local.__set_netBiosName("QUORVANE");
    local.__set_dnsName("quorvane.example");
    veltrano::thrift::common::DomainInfo joined;
    joined.__set_localDomain(false);
    joined.__set_netBiosName("JOINED");
    joined.__set_dnsName(longName);
    directory.setDomains({local, joined});
    gateway(*fixture_).setDirectory(directory);
    const QString whole = QString::fromStdString(longName);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // A shown start, the words around it and its note.
    const int longestShown = veltrano::data::kLongestCellText + 200;

    // The long-named domain is chosen by its short NetBIOS name, so the preselection does not
    // depend on the long one.
    UserGroupSelectionAdvancedDialog search(QStringLiteral("joined"), 3, true);
    search.init();
    search.show();
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    auto* location = search.form()->locationComboBox;
    QCOMPARE(location->currentIndex(), 1);
    // The data keeps the full name although the text is cut; the search takes its domain from
    // there.
    QCOMPARE(location->currentData().toString(), whole);
    QVERIFY2(location->currentText().size() <= longestShown, qPrintable(QString::number(location->currentText().size())));
    // Only the first kLongestCellText - 1 characters are compared with the name, since what comes
    // after them may already belong to the note.
    QVERIFY(whole.startsWith(location->currentText().left(veltrano::data::kLongestCellText - 1)));
    // The length is formatted by the same locale rules as in the tooltip, so group separators do
    // not upset the comparison.
    QVERIFY(location->itemData(1, Qt::ToolTipRole).toString().contains(QLocale().toString(whole.size())));
    QVERIFY2(search.width() <= screen.width(), qPrintable(QString::number(search.width())));

    QString title;
    QString label;
    QString labelNote;
    QSize credentialsSize;
    bool missed = false;
    onModal<UserGroupPasswordDialog>(
        [&](UserGroupPasswordDialog* credentials) {
            title = credentials->windowTitle();
            // Typed key by key, as a user would. The label below follows the field and becomes
            // "reader@" with the start of the domain.
            QTest::keyClicks(credentials->form()->userLineEdit, QStringLiteral("reader"));
            label = credentials->form()->userDomainLabel->text();
            labelNote = credentials->form()->userDomainLabel->accessibleDescription();
            // Text and size are copied out while the dialog is open; the checks run after it has
            // closed.
            credentialsSize = credentials->size();
            QTest::mouseClick(credentials->form()->cancelButton, Qt::LeftButton);
        },
        &missed);
    QTest::mouseClick(search.form()->searchButton, Qt::LeftButton);
    QVERIFY(!missed);
    QVERIFY2(title.size() <= longestShown, qPrintable(QString::number(title.size())));
    QVERIFY(title.startsWith(QStringLiteral("User credentials for  ddd")));
    QVERIFY2(label.size() <= longestShown, qPrintable(QString::number(label.size())));
    QVERIFY(label.startsWith(QStringLiteral("reader@ddd")));
    QVERIFY(labelNote.contains(QLocale().toString(whole.size())));
    QVERIFY2(credentialsSize.width() <= screen.width(), qPrintable(QString::number(credentialsSize.width())));

    // The refused search went to the whole name.
    const auto calls = fixture_->server().journal().calls("gw:getUserGroupsInfo");
    // Cancelling the credentials leaves the refused call as the only one.
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(text(calls[0].arguments[2]), whole);
}

// Supplies main() with the application object the widgets need. The moc file included below it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestPickerSearch)
#include "tst_pickersearch.moc"
