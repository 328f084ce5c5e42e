// A user whose stored description has sixteen million characters: the
// Users list shows it and the user's editor opens within bounds, and an
// untouched description goes back to the server byte for byte. Each bound is
// kept by a watchdog that ends the row once it has passed. (What typing into
// such a field does is the field's own test.)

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
#include <string>

using namespace std::chrono_literals;
using usertest::cachedUser;
using usertest::child;
using usertest::ctx;
using usertest::whenModal;
using veltrano::gui::MainWindow;
using veltrano::gui::qvusermanagement::qvumUser;

namespace {

constexpr int kLength = 16 * 1024 * 1024;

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

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_session.window()->resize(1024, 768);
        m_session.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_session.window()));
    }
    void cleanupTestCase() { m_session.stop(); }

    // The stand-in's anna has the long description; the window loads it.
    void init()
    {
        m_session.disconnect();
        m_session.server().reset();
        auto database = m_session.standin().userDatabase();
        for (auto& user : database.users) {
            if (user.name == "anna")
                user.description = longDescription();
        }
        m_session.standin().setUserDatabase(database);
        QVERIFY(m_session.WindowSession::connect());
        QCOMPARE(cachedUser(QStringLiteral("anna"))->description().size(), kLength);
    }

    // The list shows the start of the text; the editor opens with the field
    // keeping the whole text, and OK with the description untouched (the
    // user disabled) sends it back as it came.
    void untouchedDescriptionGoesBackWhole()
    {
        {
            const watchdog::Watchdog bound(2s, "the Users list showing a 16M-character description");
            QVERIFY(m_session.window()->switchToPage(veltrano::gui::UserMgmtUsers));
            QCoreApplication::processEvents();
            QVERIFY(usersView()->isVisible());
        }
        selectUser(QStringLiteral("anna"));
        const QString shown = usersView()->model()->index(usersView()->currentIndex().row(), 2).data().toString();
        QVERIFY(shown.size() < 2000);
        QVERIFY(shown.startsWith(QStringLiteral("Beschreibung für Łódź")));

        bool seen = false;
        whenModal<qvumUser>(
            [](qvumUser* dialog) {
                QLineEdit* field = dialog->form()->qvumUserDescriptionLineEdit;
                QVERIFY(veltrano::gui::keepsLongStoredText(field));
                QCOMPARE(field->text().size(), kLength);
                QVERIFY(field->toolTip().contains(QLocale().toString(kLength)));
                QCOMPARE(field->accessibleDescription(), field->toolTip());
                dialog->form()->qvumUserDisabledCheckBox->setChecked(true);
                dialog->form()->qvumUserButtonBox->button(QDialogButtonBox::Ok)->click();
            },
            &seen);
        {
            const watchdog::Watchdog bound(2s, "the editor of a user with a 16M-character description");
            child<QPushButton>(m_session.window(), "usersEditButton")->click();
        }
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
