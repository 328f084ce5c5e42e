// The two-factor users through the real window, in generated sequences of
// row actions against a plain model (RowSequence.h): from stored users (up to
// a few hundred, duplicates and names the directory knows among them, with
// registrations and token lists), Add of one or two accounts picked in the
// user picker (new, listed, deleted), Delete, Edit (a registration deleted,
// new tokens requested, the second factor suspended for some hours or
// enabled again; untouched or cancelled), each on a row it selects or on the
// row the previous action left selected, and Refresh run in any order; the
// buttons and the list's keys are pressed as an administrator would. After
// each, what the console would send equals the model, the row selected is
// the one the model holds, and Save sends the users and the suspensions as
// the model has them.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_twofactorsequences

#include "SequenceTestSupport.h"
#include "SingleSelectionCheck.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "authenticator/AuthenticatorStandin.h"

#include "QuorvaneAuthenticatorAdminService.h"

#include "authenticator/QAuthenticatorModels.h"
#include "authenticator/QAuthenticatorUser.h"
#include "authenticator/QTemporaryDisabled2FAForUser.h"
#include "authenticatoruserdialog.h"
#include "twofactoruserstab.h"
#include "usergroupselectiondialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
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
    // The row selected as the previous action left it (a place in `users`,
    // kNoneSelected or kSelectionUnknown).
    long selected = kSelectionUnknown;
    // What the console sends; the selection is not part of it.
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

// What the user editor is asked to do, then OK or Cancel.
enum EditKind {
    Untouched,
    DeleteRegistration, // the registration at list place `registration`, when it is shown
    NewTokens,
    Suspend, // Disable 2FA for `hours`
    EndSuspension, // Enable 2FA
};

struct UserChange {
    EditKind kind = Untouched;
    std::size_t registration = 0;
    int hours = 8;
    bool ok = true;
};

User changedUser(User user, const UserChange& c)
{
    if (c.kind == DeleteRegistration && c.registration < user.authenticators.size()
        && user.authenticators[c.registration].lastUpdated >= 0)
        user.authenticators[c.registration].__set_lastUpdated(-1);
    else if (c.kind == NewTokens)
        user.activeTokens.__set_lastUpdated(-1);
    return user;
}

// The suspension entry the console finds for a user: the first one of the
// same name.
long pauseOf(const std::vector<Pause>& pauses, const std::string& userName)
{
    const QString name = veltrano::data::fromWireText(userName);
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        if (veltrano::data::fromWireText(pauses[i].userName) == name)
            return long(i);
    }
    return -1;
}

std::int64_t secondsNow()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Whether the editor of `user` opens on its running suspension (Enable 2FA)
// rather than on the slider (Disable 2FA). Stored suspensions end an hour
// or more from the load, so a case never runs into one's end.
bool suspended(const TwoFactorState& state, const User& user)
{
    const long pause = pauseOf(state.pauses, user.userName);
    return pause >= 0 && state.pauses[std::size_t(pause)].lastUpdated != -1
        && state.pauses[std::size_t(pause)].disabledUntil >= secondsNow();
}

// How a row action is asked for: its button, or the list's key.
enum class Press { Button, Key };

void pressAction(Press how, QPushButton* button, QAbstractItemView* view, Qt::Key key)
{
    if (how == Press::Button)
        button->click();
    else
        QTest::keyClick(view, key);
}

std::string pressText(Press how, const char* key)
{
    return how == Press::Button ? std::string(" (button)") : std::string(" (") + key + ")";
}

} // namespace

// The two-factor users tab's list for the row sequences of a test program's
// session.
class TwoFactorList
{
public:
    explicit TwoFactorList(Session& session)
        : m_session(session)
    {
        list.name = "two-factor users";
        list.actions = {addUsers(), deleteUser(), editUser(), actOnNothing()};
        // A reload brings new records: the selection, kept on its record,
        // has none to stay on.
        list.reloaded = [](TwoFactorState& reloaded, const TwoFactorState&) { reloaded.selected = kNoneSelected; };
        list.check = [this](Session&, const TwoFactorModel& m, const std::string& after) {
            expectSingleSelection(view(), QAuthenticatorUserDataModel::UserRole, ctx()->rdauUsers(), m.now.selected,
                                  {button("serverAuthenticatorUsersDeleteButton"),
                                   button("serverAuthenticatorUsersEditButton")},
                                  "user", m.now.selected >= 0 ? m.now.users[std::size_t(m.now.selected)].userName : "",
                                  after);
            expectRows(after + ": two-factor users", m.now.users, QAuthenticatorUser::toThriftList(ctx()->rdauUsers()));
            expectRows(after + ": paused two-factor users", m.now.pauses,
                       veltrano::authenticator::data::QTemporaryDisabled2FAForUser::toThriftList(
                           ctx()->rdauTemporaryDisabled2FAForUsers()));
        };
        list.saved = [this](Session& s, const TwoFactorModel& m) {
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

    RowList<TwoFactorState> list;

private:
    Session& m_session;
    rdauthenticator::AllData m_stored;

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

public:
    // Draws stored users (up to 150) and suspensions, puts them into the
    // stand-in and loads them through the window.
    TwoFactorState generateAndLoad()
    {
        m_stored = *rc::gen::noShrink(gen::authenticatorAllData(gen::Marker::Stored));
        m_stored.serverconfig.__set_enabled(true);
        m_stored.__set_authenticators(*rc::gen::resize(
            kFullSize, gen::listOf(rc::gen::exec([] {
                                       User u = *gen::authenticatorUser(gen::Marker::Stored);
                                       if (*rc::gen::weightedElement<bool>({{1, true}, {2, false}}))
                                           u.__set_userName(kAccounts[anyBelow(std::size(kAccounts))].resolved);
                                       return u;
                                   }),
                                   150)));
        // Suspensions of listed users among others, running for hours yet or
        // ended an hour ago or more.
        const std::int64_t loadTime = secondsNow();
        std::vector<std::string> names;
        for (const User& u : m_stored.authenticators)
            names.push_back(u.userName);
        m_stored.__set_temporaryDisabled2FAForUsers(*rc::gen::resize(
            kFullSize, gen::listOf(rc::gen::exec([&names, loadTime] {
                                       Pause p = *gen::temporaryDisabled2FA(gen::Marker::Stored);
                                       if (!names.empty() && *rc::gen::weightedElement<bool>({{3, true}, {1, false}}))
                                           p.__set_userName(names[anyBelow(names.size())]);
                                       const std::int64_t hours = *rc::gen::inRange<std::int64_t>(1, 100);
                                       p.__set_disabledUntil(*rc::gen::weightedElement<bool>({{3, true}, {1, false}})
                                                                 ? loadTime + hours * 3600
                                                                 : loadTime - hours * 3600);
                                       return p;
                                   }),
                                   40)));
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

private:
    QPushButton* button(const char* name) { return m_session.widget<QPushButton>(name); }

    Action<TwoFactorState> addUsers()
    {
        return {"2FA Add", 3, nullptr, [this](const TwoFactorModel& m) {
                    // Often a deleted user's name: Add brings the record back
                    // in its place, among the rows that have changes.
                    std::vector<Account> deleted;
                    for (const Account& a : kAccounts) {
                        const auto first = std::find_if(m.now.users.begin(), m.now.users.end(),
                                                        [&a](const User& u) { return u.userName == a.resolved; });
                        if (first != m.now.users.end() && first->lastUpdated == -1)
                            deleted.push_back(a);
                    }
                    std::vector<Account> picked{deleted.empty() || *rc::gen::weightedElement<bool>({{1, true}, {3, false}})
                                                    ? kAccounts[anyBelow(std::size(kAccounts))]
                                                    : deleted[anyBelow(deleted.size())]};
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
                    // The row selected before stays selected.
                    step.change = [picked, ok](TwoFactorModel& m) {
                        if (!ok)
                            return;
                        for (const Account& a : picked)
                            addUser(m.now.users, a.resolved);
                    };
                    step.act = [this, typed, ok, what](const TwoFactorModel&, Session& s) {
                        s.throughDialog<UserGroupSelectionDialog>(
                            what, [this] { button("serverAuthenticatorUsersAddButton")->click(); },
                            [&](UserGroupSelectionDialog* picker) {
                                picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))
                                    ->setPlainText(typed.join(QLatin1Char(';')));
                                picker->findChild<QPushButton*>(QStringLiteral("checkName"))->click();
                                picker->findChild<QPushButton*>(ok ? QStringLiteral("oKButton")
                                                                   : QStringLiteral("cancelButton"))
                                    ->click();
                                if (picker->isVisible())
                                    RC_FAIL(what + ": the picker did not take the names");
                            });
                    };
                    return step;
                }};
    }

    // The row a command acts on: one it selects (`row`), or the one the
    // previous action left selected (`asLeft`).
    struct Target {
        bool asLeft = false;
        std::size_t row = 0;
        std::size_t in(const TwoFactorModel& m) const { return asLeft ? std::size_t(m.now.selected) : row; }
        std::string text() const { return asLeft ? std::string("the row left selected") : "row " + std::to_string(row + 1); }
    };

    static bool canAct(const TwoFactorModel& m, const Target& t)
    {
        if (t.asLeft)
            return m.now.selected >= 0 && allShown(m.now.users, {std::size_t(m.now.selected)});
        return allShown(m.now.users, {t.row});
    }

    // A target drawn for `m`: a row of its own mostly, the row left selected
    // when there is one.
    static Target drawTarget(const TwoFactorModel& m)
    {
        Target t;
        t.asLeft = m.now.selected >= 0 && *rc::gen::weightedElement<bool>({{1, true}, {1, false}});
        if (!t.asLeft)
            t.row = *rc::gen::elementOf(shownRows(m.now.users));
        return t;
    }

    static bool anyTarget(const TwoFactorModel& m) { return !shownRows(m.now.users).empty(); }

    void selectTarget(const Target& t)
    {
        if (!t.asLeft)
            Session::selectRows(view(), viewRows({t.row}));
    }

    Action<TwoFactorState> deleteUser()
    {
        return {"2FA Delete", 3, anyTarget, [this](const TwoFactorModel& m) {
                    const Target t = drawTarget(m);
                    const Press how = *rc::gen::element(Press::Button, Press::Key);
                    Step<TwoFactorState> step;
                    step.text = "2FA Delete " + t.text() + pressText(how, "Delete");
                    step.valid = [t](const TwoFactorModel& m) { return canAct(m, t); };
                    // No row is selected after a Delete.
                    step.change = [t](TwoFactorModel& m) {
                        m.now.users[t.in(m)].__set_lastUpdated(-1);
                        m.now.selected = kNoneSelected;
                    };
                    step.act = [this, t, how](const TwoFactorModel&, Session&) {
                        selectTarget(t);
                        pressAction(how, button("serverAuthenticatorUsersDeleteButton"), view(), Qt::Key_Delete);
                    };
                    return step;
                }};
    }

    // Delete and Edit with no row selected (after a Delete): both buttons are
    // off, and neither they nor the keys do anything.
    Action<TwoFactorState> actOnNothing()
    {
        return {"2FA Delete or Edit without a selection", 1,
                [](const TwoFactorModel& m) { return m.now.selected == kNoneSelected; },
                [this](const TwoFactorModel&) {
                    const bool edit = *rc::gen::arbitrary<bool>();
                    const Press how = *rc::gen::element(Press::Button, Press::Key);
                    Step<TwoFactorState> step;
                    step.text = std::string(edit ? "2FA Edit" : "2FA Delete") + " with no row selected"
                        + pressText(how, edit ? "Return" : "Delete");
                    step.valid = [](const TwoFactorModel& m) { return m.now.selected == kNoneSelected; };
                    step.act = [this, edit, how, text = step.text](const TwoFactorModel&, Session& s) {
                        QPushButton* pressed = button(edit ? "serverAuthenticatorUsersEditButton"
                                                           : "serverAuthenticatorUsersDeleteButton");
                        if (pressed->isEnabled())
                            RC_FAIL(text + ": the button is on");
                        const int came = s.throughDialogs(
                            text,
                            [&] { pressAction(how, pressed, view(), edit ? Qt::Key_Return : Qt::Key_Delete); },
                            {Session::on<AuthenticatorUserDialog>([](AuthenticatorUserDialog* d) { d->reject(); })},
                            true);
                        if (came != 0)
                            RC_FAIL(text + ": the editor opened");
                    };
                    return step;
                }};
    }

    // Suspends the second factor for `hours` in the open editor, or ends
    // the suspension: fails when the editor shows the other page.
    static void suspendOrEnable(AuthenticatorUserDialog* d, const UserChange& c, const std::string& what)
    {
        auto* pages = d->findChild<QStackedWidget*>(QStringLiteral("mfaTempDisableStackedWidget"));
        const bool wantEnable = c.kind == EndSuspension;
        const QString shownPage = pages->currentWidget()->objectName();
        if (shownPage != (wantEnable ? QLatin1String("mfaTempEnablePage") : QLatin1String("mfaTempDisablePage")))
            RC_FAIL(what + ": the editor shows " + shownPage.toStdString());
        if (wantEnable) {
            d->findChild<QPushButton*>(QStringLiteral("mfaTempEnablePushButton"))->click();
            return;
        }
        // The slider from its lowest value, one step a key.
        auto* slider = d->findChild<QSlider*>(QStringLiteral("mfaTempDisableHorizontalSlider"));
        QTest::keyClick(slider, Qt::Key_Home);
        for (int h = 1; h < c.hours; ++h)
            QTest::keyClick(slider, Qt::Key_Right);
        if (slider->value() != c.hours)
            RC_FAIL(what + ": the slider reads " + std::to_string(slider->value()));
        d->findChild<QPushButton*>(QStringLiteral("mfaTempDisablePushButton"))->click();
    }

    Action<TwoFactorState> editUser()
    {
        return {"2FA Edit", 5, anyTarget, [this](const TwoFactorModel& m) {
                    const Target t = drawTarget(m);
                    const bool wasSuspended = suspended(m.now, m.now.users[t.in(m)]);
                    UserChange c;
                    c.kind = *rc::gen::weightedElement<EditKind>(
                        {{2, Untouched}, {2, DeleteRegistration}, {1, NewTokens}, {wasSuspended ? 0u : 2u, Suspend},
                         {wasSuspended ? 2u : 0u, EndSuspension}});
                    c.registration = anyBelow<std::size_t>(8);
                    c.hours = *rc::gen::inRange(1, 73);
                    c.ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    const Press how = *rc::gen::element(Press::Button, Press::Key);
                    const std::string what = "2FA Edit " + t.text() + pressText(how, "Return")
                        + (c.kind == Untouched             ? std::string(", untouched")
                               : c.kind == DeleteRegistration ? ", registration " + std::to_string(c.registration + 1) + " deleted"
                               : c.kind == NewTokens          ? std::string(", new tokens")
                               : c.kind == Suspend            ? ", 2FA disabled for " + std::to_string(c.hours) + " h"
                                                              : std::string(", 2FA enabled"))
                        + (c.ok ? ", OK" : ", Cancel");
                    // When the suspension ends that the console wrote (read back
                    // from it, once checked against the clock around the press).
                    const auto suspendedUntil = std::make_shared<std::int64_t>(0);
                    Step<TwoFactorState> step;
                    step.text = what;
                    step.valid = [t, c](const TwoFactorModel& m) {
                        if (!canAct(m, t))
                            return false;
                        const bool now = suspended(m.now, m.now.users[t.in(m)]);
                        return (c.kind != Suspend || !now) && (c.kind != EndSuspension || now);
                    };
                    // The edited row stays selected.
                    step.change = [t, c, suspendedUntil](TwoFactorModel& m) {
                        const std::size_t row = t.in(m);
                        m.now.selected = long(row);
                        if (!c.ok)
                            return;
                        User& u = m.now.users[row];
                        const long pause = pauseOf(m.now.pauses, u.userName);
                        if (c.kind == Suspend) {
                            Pause p;
                            if (pause >= 0)
                                p = m.now.pauses[std::size_t(pause)];
                            p.__set_userName(u.userName);
                            p.__set_lastUpdated(0);
                            // Read back from the console when the command ran; the
                            // command's preconditions are also weighed on models it
                            // has not run for, which take the time the press would give.
                            p.__set_disabledUntil(*suspendedUntil != 0 ? *suspendedUntil
                                                                       : secondsNow() + std::int64_t(c.hours) * 3600);
                            if (pause >= 0)
                                m.now.pauses[std::size_t(pause)] = p;
                            else
                                m.now.pauses.push_back(p);
                        } else if (c.kind == EndSuspension) {
                            m.now.pauses[std::size_t(pause)].__set_lastUpdated(-1);
                        }
                        const User edited = changedUser(u, c);
                        if (!(edited == u)) {
                            u = edited;
                            u.__set_lastUpdated(0);
                        }
                    };
                    step.act = [this, t, c, what, how, suspendedUntil](const TwoFactorModel& m, Session& s) {
                        const User before = m.now.users[t.in(m)];
                        selectTarget(t);
                        const std::int64_t pressedAfter = secondsNow();
                        s.throughDialog<AuthenticatorUserDialog>(
                            what,
                            [&] { pressAction(how, button("serverAuthenticatorUsersEditButton"), view(), Qt::Key_Return); },
                            [&](AuthenticatorUserDialog* d) {
                                if (c.kind == DeleteRegistration && c.registration < before.authenticators.size()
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
                                    d->findChild<QPushButton*>(QStringLiteral("authenticatorsRemovePushButton"))->click();
                                } else if (c.kind == NewTokens) {
                                    d->findChild<QPushButton*>(QStringLiteral("tokensRequestPushButton"))->click();
                                } else if (c.kind == Suspend || c.kind == EndSuspension) {
                                    suspendOrEnable(d, c, what);
                                }
                                auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                                box->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                            });
                        if (c.kind != Suspend || !c.ok)
                            return;
                        const std::int64_t closedBefore = secondsNow();
                        const auto entry = ctx()->rdauTemporaryDisabled2FAForUser(veltrano::data::fromWireText(before.userName));
                        if (!entry)
                            RC_FAIL(what + ": no suspension in the console");
                        const std::int64_t until = entry->disabledUntil();
                        const std::int64_t length = std::int64_t(c.hours) * 3600;
                        if (until < pressedAfter + length || until > closedBefore + length)
                            RC_FAIL(what + ": the suspension ends at " + std::to_string(until) + ", not "
                                    + std::to_string(c.hours) + " h from the press ("
                                    + std::to_string(pressedAfter + length) + ")");
                        *suspendedUntil = until;
                    };
                    return step;
                }};
    }

};

class TwoFactorSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<TwoFactorList> m_users;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(150);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Two-Fact0r-Sequences"};
        QVERIFY(m_session.start(options));
        m_users = std::make_unique<TwoFactorList>(m_session);
    }

    void cleanupTestCase() { m_window.stop(); }

    void userSequences()
    {
        QVERIFY(rowseq::check<TwoFactorState>("two-factor users: row actions", m_session, m_users->list,
                                              [this] { return m_users->generateAndLoad(); }));
    }
};

QTEST_MAIN(TwoFactorSequencesTest)
#include "tst_twofactorsequences.moc"
