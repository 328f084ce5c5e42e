// The two-factor users through the real window, in generated sequences of
// row actions against a plain model (RowSequence.h): from stored users (up to
// a few hundred, duplicates and names the directory knows among them, with
// registrations and token lists), Add of one or two accounts picked in the
// user picker (new, listed, deleted), Delete, Edit (a registration deleted,
// new tokens requested; untouched or cancelled), and Refresh run in any
// order; after each, what the console would send equals the model, and Save
// sends it with the pauses as the server handed them out.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_twofactorsequences

#include "SequenceTestSupport.h"

#include "RecordGenerators.h"
#include "RecordGeneratorsNormalisations.h"

#include "authenticator/AuthenticatorStandin.h"

#include "QuorvaneAuthenticatorAdminService.h"

#include "authenticator/QAuthenticatorModels.h"
#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
#include "authenticatoruserdialog.h"
#include "twofactoruserstab.h"
#include "usergroupselectiondialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextEdit>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using namespace seqtest;
using veltrano::data::rdauthenticator::QAuthenticatorUser;
using veltrano::data::rdauthenticator::QAuthenticatorUserDataModel;
using veltrano::data::rdauthenticator::QAuthenticatorUserPtr;
using veltrano::gui::UserGroupSelectionDialog;
using veltrano::gui::rdauthenticator::AuthenticatorUserDialog;
using veltrano::gui::twofactor::TwoFactorUsersTab;

namespace {

namespace rdauthenticator = veltrano::thrift::rdauthenticator;
using User = rdauthenticator::AuthenticatorUser;
using Pause = rdauthenticator::TemporaryDisabled2FAForUser;

struct TwoFactorState {
    std::vector<User> users;
    std::vector<Pause> pauses;
    bool operator==(const TwoFactorState& o) const { return users == o.users && pauses == o.pauses; }
};

using TwoFactorModel = Model<TwoFactorState>;

// User accounts of the stand-in's directory: typed into the picker, and the
// name they resolve to.
struct Account {
    const char* typed;
    const char* resolved;
};

const Account kAccounts[] = {
    {"Administrator", "QUORVANE\\Administrator"},
    {"gast", "QUORVANE\\Gast"},
    {"EXAMPLE\\j\xc3\xbcrgen.wei\xc3\x9f", "EXAMPLE\\j\xc3\xbcrgen.wei\xc3\x9f"},
    {"zo\xc3\xab.\xc3\xa5ngstr\xc3\xb6m", "EXAMPLE\\zo\xc3\xab.\xc3\xa5ngstr\xc3\xb6m"},
    {"old.contractor", "EXAMPLE\\old.contractor"},
};

// A user record as Add makes it (and as it brings a deleted one back).
User newUser(const std::string& name)
{
    User u;
    u.__set_canAutoRegister(true);
    u.__set_nextTokenNumber(1);
    u.__set_userName(name);
    rdauthenticator::TokenList tokens;
    tokens.__set_tokens({});
    tokens.__set_lastUpdated(0);
    u.__set_activeTokens(tokens);
    u.__set_authenticators({});
    u.__set_lastUpdated(0);
    return u;
}

// Add of one name: a new record, a deleted one brought back with the
// defaults, or nothing for a listed one.
void addUser(std::vector<User>& users, const std::string& name)
{
    for (User& u : users) {
        if (u.userName != name)
            continue;
        if (u.lastUpdated == -1)
            u = newUser(name);
        return;
    }
    users.push_back(newUser(name));
}

// What the user editor is asked to do: 0 OK untouched, 1 delete the
// registration at list place `registration` (when it is shown), 2 request
// new tokens; then OK or Cancel.
struct UserChange {
    int kind = 0;
    std::size_t registration = 0;
    bool ok = true;
};

User changedUser(User user, const UserChange& c)
{
    if (c.kind == 1 && c.registration < user.authenticators.size()
        && user.authenticators[c.registration].lastUpdated >= 0)
        user.authenticators[c.registration].__set_lastUpdated(-1);
    else if (c.kind == 2)
        user.activeTokens.__set_lastUpdated(-1);
    return user;
}

} // namespace

class TwoFactorSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    rdauthenticator::AllData m_stored;
    RowList<TwoFactorState> m_list;

    TwoFactorUsersTab* tab() { return m_window.page<TwoFactorUsersTab>(); }
    QTableView* view() { return m_session.widget<QTableView>("serverAuthenticatorUsersView"); }

    std::vector<int> viewRows(const std::vector<std::size_t>& rows)
    {
        const QList<QAuthenticatorUserPtr> users = ctx()->rdauUsers();
        QList<QAuthenticatorUserPtr> wanted;
        for (std::size_t row : rows) {
            RC_ASSERT(row < std::size_t(users.size()));
            wanted.append(users.at(int(row)));
        }
        return Session::rowsShowing(view(), QAuthenticatorUserDataModel::UserRole, wanted);
    }

    TwoFactorState generateAndLoad()
    {
        m_stored = *gen::authenticatorAllData(gen::Marker::Stored);
        m_stored.serverconfig.__set_enabled(true);
        m_stored.__set_authenticators(*rc::gen::resize(
            kFullSize, gen::listOf(rc::gen::exec([] {
                                       User u = *gen::authenticatorUser(gen::Marker::Stored);
                                       if (*rc::gen::weightedElement<bool>({{1, true}, {2, false}}))
                                           u.__set_userName(kAccounts[anyBelow(std::size(kAccounts))].resolved);
                                       return u;
                                   }),
                                   150)));
        m_session.service<quorvane::standin::AuthenticatorStandin>("aca").setData(m_stored);
        m_session.load();
        // Pauses that ran out are no longer handed out.
        const std::int64_t now = m_session.server().context().now();
        std::vector<Pause> served;
        for (const Pause& pause : m_stored.temporaryDisabled2FAForUsers) {
            if (pause.disabledUntil > now)
                served.push_back(pause);
        }
        return TwoFactorState{m_stored.authenticators, normalisedList(served)};
    }

    Action<TwoFactorState> addUsers()
    {
        return {"2FA Add", 3, nullptr, [this](const TwoFactorModel&) {
                    std::vector<Account> picked{kAccounts[anyBelow(std::size(kAccounts))]};
                    if (*rc::gen::weightedElement<bool>({{1, true}, {3, false}}))
                        picked.push_back(kAccounts[anyBelow(std::size(kAccounts))]);
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    std::string what = "2FA Add";
                    QStringList typed;
                    for (const Account& a : picked) {
                        what += std::string(" ") + a.typed;
                        typed << QString::fromUtf8(a.typed);
                    }
                    what += ok ? "" : ", cancelled";
                    Step<TwoFactorState> step;
                    step.text = what;
                    step.change = [picked, ok](TwoFactorModel& m) {
                        if (!ok)
                            return;
                        for (const Account& a : picked)
                            addUser(m.now.users, a.resolved);
                    };
                    step.act = [this, typed, ok, what](const TwoFactorModel&, Session& s) {
                        s.throughDialog<UserGroupSelectionDialog>(
                            what, [this] { tab()->rdauStartAddUser(); }, [&](UserGroupSelectionDialog* picker) {
                                picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))
                                    ->setPlainText(typed.join(QLatin1Char(';')));
                                if (ok)
                                    picker->save();
                                else
                                    picker->reject();
                                if (picker->isVisible())
                                    RC_FAIL(what + ": the picker did not take the names");
                            });
                    };
                    return step;
                }};
    }

    Action<TwoFactorState> deleteUser()
    {
        return {"2FA Delete", 2, [](const TwoFactorModel& m) { return !shownRows(m.now.users).empty(); },
                [this](const TwoFactorModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.users));
                    Step<TwoFactorState> step;
                    step.text = "2FA Delete row " + std::to_string(row + 1);
                    step.valid = [row](const TwoFactorModel& m) { return allShown(m.now.users, {row}); };
                    step.change = [row](TwoFactorModel& m) { m.now.users[row].__set_lastUpdated(-1); };
                    step.act = [this, row](const TwoFactorModel&, Session&) {
                        Session::selectRows(view(), viewRows({row}));
                        tab()->rdauStartDeleteUser();
                    };
                    return step;
                }};
    }

    Action<TwoFactorState> editUser()
    {
        return {"2FA Edit", 3, [](const TwoFactorModel& m) { return !shownRows(m.now.users).empty(); },
                [this](const TwoFactorModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.users));
                    UserChange c;
                    c.kind = *rc::gen::element(0, 1, 2);
                    c.registration = anyBelow<std::size_t>(8);
                    c.ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const std::string what = "2FA Edit row " + std::to_string(row + 1)
                        + (c.kind == 0   ? std::string(", untouched")
                               : c.kind == 1 ? ", registration " + std::to_string(c.registration + 1) + " deleted"
                                             : std::string(", new tokens"))
                        + (c.ok ? ", OK" : ", Cancel");
                    Step<TwoFactorState> step;
                    step.text = what;
                    step.valid = [row](const TwoFactorModel& m) { return allShown(m.now.users, {row}); };
                    step.change = [row, c](TwoFactorModel& m) {
                        if (!c.ok)
                            return;
                        User& u = m.now.users[row];
                        const User edited = changedUser(u, c);
                        if (!(edited == u)) {
                            u = edited;
                            u.__set_lastUpdated(0);
                        }
                    };
                    step.act = [this, row, c, what](const TwoFactorModel& m, Session& s) {
                        const User before = m.now.users[row];
                        Session::selectRows(view(), viewRows({row}));
                        s.throughDialog<AuthenticatorUserDialog>(
                            what, [this] { tab()->rdauStartEditUser(); }, [&](AuthenticatorUserDialog* d) {
                                if (c.kind == 1 && c.registration < before.authenticators.size()
                                    && before.authenticators[c.registration].lastUpdated >= 0) {
                                    // The table's row of that registration.
                                    auto* table = d->findChild<QTableView*>(QStringLiteral("authenticatorsTableView"));
                                    auto* proxy = qobject_cast<QSortFilterProxyModel*>(table->model());
                                    RC_ASSERT(proxy != nullptr);
                                    int shown = -1;
                                    for (int r = 0; r < proxy->rowCount() && shown < 0; ++r) {
                                        if (proxy->mapToSource(proxy->index(r, 0)).row() == int(c.registration))
                                            shown = r;
                                    }
                                    if (shown < 0)
                                        RC_FAIL(what + ": the registration is not shown");
                                    Session::selectRows(table, {shown});
                                    d->deleteEntry();
                                } else if (c.kind == 2) {
                                    d->requestNewTokens();
                                }
                                auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                                box->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                            });
                    };
                    return step;
                }};
    }

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Two-Fact0r-Sequences"};
        QVERIFY(m_session.start(options));

        m_list.name = "two-factor users";
        m_list.actions = {addUsers(), deleteUser(), editUser()};
        m_list.check = [](Session&, const TwoFactorModel& m, const std::string& after) {
            expectRows(after + ": two-factor users", m.now.users, QAuthenticatorUser::toThriftList(ctx()->rdauUsers()));
            expectRows(after + ": paused two-factor users", m.now.pauses,
                       veltrano::authenticator::data::QTemporaryDisabled2FAForUser::toThriftList(
                           ctx()->rdauTemporaryDisabled2FAForUsers()));
        };
        m_list.saved = [this](Session& s, const TwoFactorModel& m) {
            const auto calls = s.save("aca:saveAllData");
            RC_ASSERT(calls.size() == 1u);
            const auto sent =
                sentArguments<rdauthenticator::QuorvaneAuthenticatorAdminService_saveAllData_args>(calls.back()).data;
            expectRows("Save: two-factor users", m.now.users, sent.authenticators);
            expectRows("Save: paused two-factor users", m.now.pauses, sent.temporaryDisabled2FAForUsers);
            rdauthenticator::ServerConfig expected = normalised(m_stored.serverconfig);
            expected.__set_lastUpdated(0);
            expectRecord("Save: two-factor settings", expected, sent.serverconfig);
        };
    }

    void cleanupTestCase() { m_window.stop(); }

    void userSequences()
    {
        QVERIFY(rowseq::check<TwoFactorState>("two-factor users: row actions", m_session, m_list,
                                              [this] { return generateAndLoad(); }));
    }
};

QTEST_MAIN(TwoFactorSequencesTest)
#include "tst_twofactorsequences.moc"
