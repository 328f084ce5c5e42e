// A user whose stored description has sixteen million characters: the
// Users list shows it and the user's editor opens within bounds, and an
// untouched description goes back to the server byte for byte. Each bound is
// set side by side, from the same steps on a short description and a plain
// program's handling of the long text in the same run, and kept by a
// watchdog that ends the row once it has passed.
// (What typing into such a field does is the field's own test.)

#include "SideBySideBound.h"
#include "UserDatabaseTestSupport.h"
#include "Watchdog.h"
#include "qvumuser.h"
#include "storedtext.h"
#include "ui_qvumuser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <string>

using usertest::cachedUser;
using usertest::child;
using usertest::ctx;
using usertest::whenModal;
using veltrano::gui::MainWindow;
using veltrano::gui::qvusermanagement::qvumUser;

namespace {

constexpr int kLength = 16 * 1024 * 1024;

// How much longer than their plain side the list and the editor may take
// with the long description. The list's plain side is the list with a short
// description; the editor's is the editor with a short description and the
// work a plain program does on the long text as its editor opens and closes:
// reading the stored text, writing it back and comparing the two. That work
// goes through 16M characters as the editor does, and a busy machine slows
// it as much (the editor with the long text took a third to half of the
// plain side's time, idle or busy). A field that lays the whole text out
// took 8.6 s where the plain side took under a second.
constexpr sidebyside::Allowance kAllowance{3, std::chrono::milliseconds(1500)};

// Sixteen million characters of a description as the server stores it:
// UTF-8, with letters outside ASCII, a line break and a tab here and there.
const std::string& longDescription()
{
    static const std::string text = [] {
        const std::string piece = u8"Beschreibung für Łódź\tzeile\n";
        std::string result;
        result.reserve(size_t(kLength) * 2);
        int characters = 0;
        const int pieceCharacters = int(QString::fromStdString(piece).size());
        while (characters + pieceCharacters <= kLength) {
            result += piece;
            characters += pieceCharacters;
        }
        result.append(size_t(kLength - characters), 'x');
        return result;
    }();
    return text;
}

// A plain program's work on a stored text as its editor opens and closes:
// the stored UTF-8 read, written back and compared; false when the two differ.
bool plainRoundTrip(const std::string& stored)
{
    const QString text = QString::fromStdString(stored);
    return text.toStdString() == stored;
}

} // namespace

class LongTextsTest : public QObject
{
    Q_OBJECT

    usertest::Session m_session;

    QTableView* usersView() { return child<QTableView>(m_session.window(), "usersView"); }

    void selectUser(const QString& name)
    {
        QAbstractItemModel* model = usersView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 1).data().toString() == name) {
                usersView()->selectRow(row);
                return;
            }
        }
        QFAIL(qPrintable(name));
    }

    std::string storedDescription(const std::string& name)
    {
        for (const auto& user : m_session.standin().userDatabase().users) {
            if (user.name == name)
                return user.description;
        }
        return {};
    }

    // The stand-in's anna has `description`; the window loads it.
    void load(const std::string& description)
    {
        m_session.disconnect();
        m_session.server().reset();
        auto database = m_session.standin().userDatabase();
        for (auto& user : database.users) {
            if (user.name == "anna")
                user.description = description;
        }
        m_session.standin().setUserDatabase(database);
        QVERIFY(m_session.WindowSession::connect());
        QCOMPARE(cachedUser(QStringLiteral("anna"))->description().size(),
                 QString::fromStdString(description).size());
    }

    // Shows the Users list, from another page, in `took`.
    bool showUsers(std::chrono::milliseconds& took)
    {
        if (!m_session.window()->switchToPage(veltrano::gui::UserMgmtGroups))
            return false;
        QCoreApplication::processEvents();
        bool shown = false;
        took = sidebyside::timed([&] { shown = m_session.window()->switchToPage(veltrano::gui::UserMgmtUsers); });
        return shown && usersView()->isVisible();
    }

    // The steps on anna's editor: it opens with the whole description in
    // its field, and OK with the user disabled.
    static void disableInEditor(qvumUser* dialog, int length)
    {
        QLineEdit* field = dialog->form()->qvumUserDescriptionLineEdit;
        QCOMPARE(field->text().size(), length);
        if (length == kLength) {
            QVERIFY(veltrano::gui::keepsLongStoredText(field));
            QVERIFY(field->toolTip().contains(QLocale().toString(kLength)));
            QCOMPARE(field->accessibleDescription(), field->toolTip());
        }
        dialog->form()->qvumUserDisabledCheckBox->setChecked(true);
        dialog->form()->qvumUserButtonBox->button(QDialogButtonBox::Ok)->click();
    }

    // How long the editor of the selected user takes, from Edit to OK.
    std::chrono::milliseconds editSelected(int length, bool* seen)
    {
        whenModal<qvumUser>([length](qvumUser* dialog) { disableInEditor(dialog, length); }, seen);
        return sidebyside::timed([&] { child<QPushButton>(m_session.window(), "usersEditButton")->click(); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
    }
    void cleanupTestCase() { m_session.stop(); }

    // The list shows the start of the text; the editor opens with the field
    // keeping the whole text, and OK with the description untouched (the
    // user disabled) sends it back as it came. The same steps on a short
    // description, first, set the bounds.
    void untouchedDescriptionGoesBackWhole()
    {
        const std::string shortDescription = u8"Beschreibung für Łódź";
        load(shortDescription);
        if (QTest::currentTestFailed())
            return;
        std::chrono::milliseconds plainList;
        QVERIFY(showUsers(plainList));
        selectUser(QStringLiteral("anna"));
        bool plainSeen = false;
        bool roundTrip = false;
        const std::chrono::milliseconds plainEditor =
            editSelected(QString::fromStdString(shortDescription).size(), &plainSeen)
            + sidebyside::timed([&] { roundTrip = plainRoundTrip(longDescription()); });
        QVERIFY(plainSeen);
        QVERIFY(roundTrip);
        QVERIFY(cachedUser(QStringLiteral("anna"))->disabled());

        load(longDescription());
        if (QTest::currentTestFailed())
            return;
        std::chrono::milliseconds listTime;
        bool listShown = false;
        {
            const watchdog::Watchdog bound(sidebyside::bound(plainList, kAllowance),
                                           "the Users list showing a 16M-character description");
            listShown = showUsers(listTime);
        }
        QVERIFY(listShown);
        selectUser(QStringLiteral("anna"));
        const QString shown = usersView()->model()->index(usersView()->currentIndex().row(), 2).data().toString();
        QVERIFY(shown.size() < 2000);
        QVERIFY(shown.startsWith(QStringLiteral("Beschreibung für Łódź")));

        bool seen = false;
        std::chrono::milliseconds editorTime;
        {
            const watchdog::Watchdog bound(sidebyside::bound(plainEditor, kAllowance),
                                           "the editor of a user with a 16M-character description");
            editorTime = editSelected(kLength, &seen);
        }
        std::printf("Users list: plain %lld ms, long %lld ms; editor: plain %lld ms, long %lld ms\n",
                    static_cast<long long>(plainList.count()), static_cast<long long>(listTime.count()),
                    static_cast<long long>(plainEditor.count()), static_cast<long long>(editorTime.count()));
        QVERIFY(seen);
        QVERIFY(cachedUser(QStringLiteral("anna"))->disabled());
        // What Save sends of the user database (the window's Save reloads
        // everything after it, which adds nothing here).
        QString reason;
        QVERIFY2(ctx()->saveUserDatabase(reason), qPrintable(reason));
        QVERIFY(storedDescription("anna") == longDescription());
    }
};

QTEST_MAIN(LongTextsTest)
#include "tst_longtexts.moc"
