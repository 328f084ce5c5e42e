// The logon-hour rules and the ACME providers of the security page through
// the real window, in generated sequences of row actions against a plain
// model (RowSequence.h).
// - Logon hours, from stored rules of up to a few hundred (duplicates, names
//   the directory knows and ones it does not, a few a case around a name's
//   limit or past 32 767 characters, any types and hours): Add for an
//   account picked in the user picker (one without a rule, one with a rule,
//   a deleted one too), Edit (the type, the disconnect choice; changed,
//   chosen again as they stand, untouched, cancelled), Delete of one or
//   several rows, rows clicked, and Edit and Delete of the rows the previous
//   action left selected; the list shows selected the rules the model holds
//   selected (rules, not names: two rules may share one).
// - ACME providers (ids shared by several, the custom provider among them):
//   the provider dialog, another provider chosen or the shown one, its
//   binding fields, directory, renewal days and ECC choice changed or left;
//   OK or Cancel.
// Refresh runs between them; after each, what the console would send equals
// the model, and Save sends it.
//
// A longer run by hand:
//   RC_PARAMS="max_success=2000 seed=7" QTEST_FUNCTION_TIMEOUT=3600000
//     build/tests/pages/storedrecords/pages_storedrecords_securityrulesequences

#include "PickerClicks.h"
#include "SequenceTestSupport.h"

#include "PickerClicks.h"

#include "RecordGenerators.h"
#include "ConversionNormalisations.h"

#include "security/SecurityStandin.h"

#include "acmeproviderdialog.h"
#include "acmetab.h"
#include "logonhoursdialog.h"
#include "logonhourstab.h"
#include "security/QLogonHoursModel.h"
#include "usergroupselectiondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace quorvane::testsupport;
using namespace quorvane::testsupport::rowseq;
using veltrano::data::security::QLogonHoursModel;
using veltrano::data::security::QLogonHoursPtr;
using veltrano::data::security::QServerConfig;
using veltrano::gui::UserGroupSelectionDialog;
using veltrano::gui::security::AcmeTab;
using veltrano::gui::security::ACMEProviderDialog;
using veltrano::gui::security::LogonHoursDialog;
using veltrano::gui::security::LogonHoursTab;

namespace {

namespace security = veltrano::thrift::security;
using Rule = security::LogonHours;
using Provider = security::ACMEProvider;

struct RulesState {
    std::vector<Rule> rules;
    std::vector<Provider> providers;
    std::int32_t selected = 0;
    // The rules the list shows selected (not sent).
    RowSelection ruleSelection;
    bool operator==(const RulesState& o) const
    {
        return rules == o.rules && providers == o.providers && selected == o.selected;
    }
};

using RulesModel = Model<RulesState>;

// Accounts of the stand-in's directory: what is typed into the picker, and
// the name and kind it resolves to.
struct Account {
    const char* typed;
    const char* resolved;
    bool group;
};

const Account kAccounts[] = {
    {"Administrator", "QUORVANE\\Administrator", false},
    {"administrators", "QUORVANE\\Administrators", true},
    {"Users", "QUORVANE\\Users", true},
    {"EXAMPLE\\j\xc3\xbcrgen.wei\xc3\x9f", "EXAMPLE\\j\xc3\xbcrgen.wei\xc3\x9f", false},
    {"Domain Users", "EXAMPLE\\Domain Users", true},
    {"remote desktop users", "EXAMPLE\\Remote Desktop Users", true},
};

// ---------------------------------------------------------------------------
// Logon hours

// The longest account name drawn short (as the record generators draw
// names); some are drawn around it and past 32 767 characters.
constexpr std::size_t kNameLimit = 256;

// A change the rule editor makes: the disconnect choice flipped, a type
// chosen (0: none, else AlwaysAllowed 1 or AlwaysDenied 2); or, `typeBack`,
// the type chosen again as it stands and the disconnect choice flipped
// twice, which changes nothing.
struct RuleChange {
    bool flipDisconnect = false;
    int type = 0;
    bool typeBack = false;
};

Rule changed(Rule rule, const RuleChange& c)
{
    if (c.typeBack)
        return rule;
    if (c.flipDisconnect)
        rule.__set_disconnectAfterHours(!rule.disconnectAfterHours);
    if (c.type != 0)
        rule.__set_logonType(static_cast<std::int8_t>(c.type));
    return rule;
}

// A rule for an account that has none: always allowed, working hours preset
// Monday to Friday 07:00 to 18:00.
Rule defaultRule(const std::string& name, bool group)
{
    Rule r;
    r.__set_lastUpdated(0);
    r.__set_name(name);
    r.__set_disconnectAfterHours(false);
    r.__set_isGroup(group);
    r.__set_logonType(1);
    const std::int32_t from = 7 * 3600;
    const std::int32_t to = 18 * 3600;
    r.__set_mondayEnabled(true);
    r.__set_mondayFromTime(from);
    r.__set_mondayToTime(to);
    r.__set_tuesdayEnabled(true);
    r.__set_tuesdayFromTime(from);
    r.__set_tuesdayToTime(to);
    r.__set_wednesdayEnabled(true);
    r.__set_wednesdayFromTime(from);
    r.__set_wednesdayToTime(to);
    r.__set_thursdayEnabled(true);
    r.__set_thursdayFromTime(from);
    r.__set_thursdayToTime(to);
    r.__set_fridayEnabled(true);
    r.__set_fridayFromTime(from);
    r.__set_fridayToTime(to);
    r.__set_saturdayEnabled(false);
    r.__set_saturdayFromTime(from);
    r.__set_saturdayToTime(to);
    r.__set_sundayEnabled(false);
    r.__set_sundayFromTime(from);
    r.__set_sundayToTime(to);
    return r;
}

std::string changeText(const RuleChange& c)
{
    if (c.typeBack)
        return ", type and disconnect choice chosen again as they stand";
    std::string text;
    if (c.flipDisconnect)
        text += ", disconnect flipped";
    if (c.type != 0)
        text += c.type == 1 ? ", always allowed" : ", always denied";
    return text;
}

// Makes the change in the rule editor and presses OK (or Cancel).
void editRule(LogonHoursDialog* d, const RuleChange& c, bool ok, const std::string& what)
{
    if (c.typeBack) {
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("disconnectSessionCheckBox"));
        box->click();
        box->click();
        for (const char* name : {"allowRadioButton", "denyRadioButton"}) {
            auto* type = d->findChild<QRadioButton*>(QLatin1String(name));
            if (type->isChecked())
                type->click();
        }
    }
    if (c.flipDisconnect) {
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("disconnectSessionCheckBox"));
        box->setChecked(!box->isChecked());
    }
    if (c.type != 0)
        d->findChild<QRadioButton*>(c.type == 1 ? QStringLiteral("allowRadioButton") : QStringLiteral("denyRadioButton"))
            ->click();
    auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QAbstractButton* button = buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    if (ok && !button->isEnabled())
        RC_FAIL(what + ": the rule editor's OK is off");
    button->click();
}

rc::Gen<RuleChange> ruleChange()
{
    return rc::gen::exec([] {
        RuleChange c;
        if (*rc::gen::weightedElement<bool>({{1, true}, {3, false}})) {
            c.typeBack = true;
            return c;
        }
        c.flipDisconnect = *rc::gen::arbitrary<bool>();
        c.type = *rc::gen::element(0, 1, 2);
        if (!c.flipDisconnect && c.type == 0)
            c.flipDisconnect = true;
        return c;
    });
}

// ---------------------------------------------------------------------------
// ACME providers

constexpr std::int32_t kCustomProvider = ACMEProviderDialog::CustomProviderId;

// The providers as the dialog lists them: by id, ascending (as unsigned
// numbers), those sharing an id in the server's order.
std::vector<std::size_t> providerDisplayOrder(const std::vector<Provider>& providers)
{
    std::vector<std::size_t> order(providers.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&providers](std::size_t a, std::size_t b) {
        return std::uint32_t(providers[a].id) < std::uint32_t(providers[b].id);
    });
    return order;
}

// What the provider dialog is asked to do: choose entry `entry` of its list
// (-1: keep the one it shows), type into the fields that are given, flip
// the ECC choice; then OK or Cancel.
struct ProviderChange {
    int entry = -1;
    bool typeBinding = false;
    std::string keyIdentifier;
    std::string hmac;
    bool typeDirectory = false;
    std::string directory;
    bool typeDays = false;
    int days = 0;
    bool flipEcc = false;
    bool ok = true;
};

// The dialog's outcome on a model: the place (in the server's order) of the
// provider OK writes and that provider as written; none when OK is off
// (the fields as they end up cannot be taken) or no provider is chosen.
struct ProviderOutcome {
    int place = -1;
    Provider written;
    bool okOn = false;
};

ProviderOutcome providerOutcome(const RulesState& s, const ProviderChange& c)
{
    ProviderOutcome out;
    const std::vector<std::size_t> order = providerDisplayOrder(s.providers);
    int entry = c.entry;
    if (entry < 0) {
        for (std::size_t i = 0; i < order.size() && entry < 0; ++i) {
            if (s.providers[order[i]].id == s.selected)
                entry = int(i);
        }
    }
    if (entry < 0 || entry >= int(order.size()))
        return out;
    const std::size_t place = order[std::size_t(entry)];
    Provider p = s.providers[place];
    const bool custom = p.id == kCustomProvider;
    const std::string key = c.typeBinding ? c.keyIdentifier : p.externalAccountBindingKeyIdentifier;
    const std::string hmac = c.typeBinding ? c.hmac : p.externalAccountBindingHMAC;
    // The custom provider's binding follows its fields once one of them is
    // edited; until then it is the one stored, as is any other provider's.
    const bool typed = key != p.externalAccountBindingKeyIdentifier || hmac != p.externalAccountBindingHMAC;
    const bool binding = custom && typed ? !key.empty() || !hmac.empty() : p.externalAccountBinding;
    bool valid = !binding || (!key.empty() && !hmac.empty());
    if (custom) {
        const std::string directory = c.typeDirectory ? c.directory : p.direcotryUrl;
        valid = valid && !directory.empty();
    }
    out.okOn = valid;
    if (!valid)
        return out;
    p.__set_externalAccountBindingKeyIdentifier(key);
    p.__set_externalAccountBindingHMAC(hmac);
    if (c.flipEcc)
        p.__set_eccCertificate(!p.eccCertificate);
    if (custom) {
        if (c.typeDirectory)
            p.__set_direcotryUrl(c.directory);
        p.__set_externalAccountBinding(binding);
        if (c.typeDays)
            p.__set_renewDaysBeforeExpiry(c.days);
    }
    out.place = int(place);
    out.written = p;
    return out;
}

} // namespace

// The security page's logon-hour rules and ACME providers for the row
// sequences of a test program's session.
class SecurityRules
{
public:
    explicit SecurityRules(Session& session)
        : m_session(session)
    {
        list.name = "logon hours and ACME providers";
        list.actions = {addRule(),             editRuleRow(), editRuleSelection(),  deleteRulesClicked(),
                        deleteRuleSelection(), clickRules(),  chooseAcmeProvider()};
        // A reload keeps the stored rules selected; those added since are
        // gone.
        list.reloaded = [](RulesState& reloaded, const RulesState& before) {
            reloaded.ruleSelection = before.ruleSelection;
            reloaded.ruleSelection.keepStored(reloaded.rules.size());
        };
        // Refresh drawn more often than a list's own: what a reload leaves
        // selected is what the next Edit or Delete acts on.
        Action<RulesState> refresh =
            refreshAction<RulesState>([](const RulesState& a, const RulesState& b) { return a == b; }, list.reloaded);
        refresh.weight = 2;
        list.actions.push_back(refresh);
        list.check = [this](Session&, const RulesModel& m, const std::string& after) {
            const security::ServerConfig sent = securitySent();
            expectRows(after + ": logon hours", m.now.rules, sent.logonHours);
            expectSelectedEntries(after + ": logon hours", rulesView(), QLogonHoursModel::RuleRole, rulesSent(),
                            m.now.ruleSelection);
            expectRows(after + ": ACME providers", m.now.providers, sent.acmeProviders);
            if (sent.selectedAcmeProvider != m.now.selected)
                RC_FAIL(after + ": selected ACME provider " + std::to_string(sent.selectedAcmeProvider)
                        + ", in the model " + std::to_string(m.now.selected));
        };
        list.saved = [this](Session& s, const RulesModel& m) {
            const security::ServerConfig sent = savedSecurity(s);
            security::ServerConfig expected = normalised(m_stored);
            expected.__set_lastUpdated(0);
            expected.__set_logonHours(m.now.rules);
            expected.__set_acmeProviders(m.now.providers);
            expected.__set_selectedAcmeProvider(m.now.selected);
            expectRows("Save: logon hours", expected.logonHours, sent.logonHours);
            expectRows("Save: ACME providers", expected.acmeProviders, sent.acmeProviders);
            expectRecord("Save: security settings", expected, sent);
        };
    }

    RowList<RulesState> list;

    // Draws a stored security configuration (up to 250 rules, up to 8 ACME
    // providers), puts it into the stand-in and loads it through the window.
    RulesState generateAndLoad()
    {
        m_stored = *rc::gen::noShrink(gen::securityServerConfig(gen::Marker::Stored));
        // Rules at their full length, now and then for an account the
        // directory knows (to be added again); only some of those accounts
        // have rules, so that an Add also makes a rule a reload takes away.
        std::vector<std::size_t> withRules;
        for (std::size_t i = 0; i < std::size(kAccounts); ++i) {
            if (*rc::gen::arbitrary<bool>())
                withRules.push_back(i);
        }
        m_stored.__set_logonHours(*rc::gen::resize(
            kFullSize, gen::listOf(rc::gen::exec([withRules] {
                                       Rule r = *gen::logonHours(gen::Marker::Stored);
                                       if (!withRules.empty() && *rc::gen::weightedElement<bool>({{1, true}, {2, false}}))
                                           r.__set_name(kAccounts[withRules[anyBelow(withRules.size())]].resolved);
                                       return r;
                                   }),
                                   250)));
        // A few names a case around a name's limit or past what a field
        // edits in place, now and then one of them on two rules.
        if (!m_stored.logonHours.empty()) {
            const int edges = *rc::gen::inRange(1, 5);
            for (int i = 0; i < edges; ++i) {
                const std::string name = *gen::edgeText(kNameLimit);
                m_stored.logonHours[anyBelow(m_stored.logonHours.size())].__set_name(name);
                if (*rc::gen::weightedElement<bool>({{1, true}, {3, false}}))
                    m_stored.logonHours[anyBelow(m_stored.logonHours.size())].__set_name(name);
            }
        }
        // Providers sharing ids, the custom one among them.
        m_stored.__set_acmeProviders(*rc::gen::resize(
            kFullSize, gen::listOf(rc::gen::exec([] {
                                       Provider p = *gen::acmeProvider(gen::Marker::Stored);
                                       if (*rc::gen::weightedElement<bool>({{2, true}, {1, false}}))
                                           p.__set_id(*rc::gen::element<std::int32_t>(1, 2, kCustomProvider));
                                       return p;
                                   }),
                                   8)));
        if (!m_stored.acmeProviders.empty() && *rc::gen::weightedElement<bool>({{3, true}, {1, false}}))
            m_stored.__set_selectedAcmeProvider(
                m_stored.acmeProviders[anyBelow(m_stored.acmeProviders.size())].id);
        // The HTTP challenge: Save asks nothing about DNS records. Host names
        // and contacts where ACME is on: a provider changed while they are
        // missing holds Save with that reason (its own property).
        m_stored.__set_acmeRequestType(1);
        // Both features on: their buttons are off with them.
        m_stored.__set_logonHoursEnabled(true);
        m_stored.__set_acmeEnabled(true);
        if (m_stored.acmeEnabled && m_stored.acmeHosts.empty())
            m_stored.__set_acmeHosts({"rdp.example.com"});
        if (m_stored.acmeEnabled && m_stored.acmeContactEmails.empty())
            m_stored.__set_acmeContactEmails({"pki@example.com"});
        auto& standin = m_session.service<quorvane::standin::SecurityStandin>("sec");
        standin.setAcmeRequestTypeSupported(true);
        standin.setConfig(m_stored);
        m_session.load();
        // A case starts with nothing selected, whatever the previous one
        // left.
        rulesView()->selectionModel()->clear();
        return RulesState{m_stored.logonHours, m_stored.acmeProviders, m_stored.selectedAcmeProvider, {}};
    }

private:
    Session& m_session;
    security::ServerConfig m_stored;

    QTableView* rulesView() { return m_session.widget<QTableView>("bastorinLogonHoursListView"); }
    QPushButton* button(const char* name) { return m_session.widget<QPushButton>(name); }

    static QList<QLogonHoursPtr> rulesSent()
    {
        return inSendingOrder(&QServerConfig::logonHours, &security::ServerConfig::logonHours);
    }

    // The rules' rows in their view, found by entry.
    ListView shownRules()
    {
        return listView<QLogonHoursPtr>([this] { return rulesView(); }, QLogonHoursModel::RuleRole,
                                        [] { return rulesSent(); });
    }

    std::vector<int> ruleRows(const std::vector<std::size_t>& rows) { return shownRules().rowsOf(rows); }

    // -----------------------------------------------------------------------
    // Logon hours

    // Add: the account picked, then the editor on its rule (the first one
    // of its name, deleted ones too) or on a new one.
    Action<RulesState> addRule()
    {
        return {"Logon hours Add", 3, nullptr, [this](const RulesModel&) {
                    const Account account = kAccounts[anyBelow(std::size(kAccounts))];
                    // 0 untouched, 1 changed, 2 cancelled.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {4, 1}, {1, 2}});
                    const RuleChange change = kind == 1 ? *ruleChange() : RuleChange();
                    const std::string what = std::string("Logon hours Add for ") + account.typed
                        + (kind == 0 ? ", OK untouched" : kind == 2 ? ", cancelled" : changeText(change));
                    Step<RulesState> step;
                    step.text = what;
                    step.change = [=](RulesModel& m) {
                        if (kind == 2)
                            return;
                        std::vector<Rule>& rules = m.now.rules;
                        const auto it = std::find_if(rules.begin(), rules.end(),
                                                     [&account](const Rule& r) { return r.name == account.resolved; });
                        if (it == rules.end()) {
                            rules.push_back(changed(defaultRule(account.resolved, account.group), change));
                            return;
                        }
                        const Rule edited = changed(*it, change);
                        if (!isDeleted(it->lastUpdated) && edited == *it)
                            return;
                        *it = edited;
                        it->__set_lastUpdated(0);
                    };
                    step.act = [=](const RulesModel&, Session& s) {
                        s.throughDialogs(
                            what, [this] { button("bastorinLogonHoursAddPushButton")->click(); },
                            {Session::on<UserGroupSelectionDialog>([&](UserGroupSelectionDialog* picker) {
                                 windowtest::pickTyped(picker, QString::fromUtf8(account.typed));
                             }),
                             Session::on<LogonHoursDialog>(
                                 [&](LogonHoursDialog* d) { editRule(d, change, kind != 2, what); })});
                    };
                    return step;
                }};
    }

    // The rule editor's change of `row` in the model.
    static void editChange(RulesModel& m, std::size_t row, int kind, const RuleChange& change)
    {
        if (kind == 2)
            return;
        Rule& rule = m.now.rules[row];
        const Rule edited = changed(rule, change);
        if (!(edited == rule)) {
            rule = edited;
            rule.__set_lastUpdated(0);
        }
    }

    static std::string editText(int kind, const RuleChange& change)
    {
        return kind == 0 ? std::string(", OK untouched") : kind == 2 ? ", cancelled" : changeText(change);
    }

    Action<RulesState> editRuleRow()
    {
        return {"Logon hours Edit", 3, [](const RulesModel& m) { return !shownRows(m.now.rules).empty(); },
                [this](const RulesModel& m) {
                    const std::vector<std::size_t> shown = shownRows(m.now.rules);
                    const std::size_t row = pickRow(shown, m.stored->rules.size());
                    const std::vector<std::size_t> order = clickOrder(shown, row);
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {4, 1}, {1, 2}});
                    const RuleChange change = kind == 1 ? *ruleChange() : RuleChange();
                    const std::string what = "Logon hours Edit " + clickText(order) + editText(kind, change);
                    Step<RulesState> step;
                    step.text = what;
                    step.valid = [order](const RulesModel& m) { return allShown(m.now.rules, order); };
                    step.change = [=](RulesModel& m) {
                        m.now.ruleSelection.clicked(order);
                        editChange(m, row, kind, change);
                    };
                    step.act = [=](const RulesModel&, Session& s) {
                        m_session.clickRows(rulesView(), ruleRows(order));
                        s.throughDialog<LogonHoursDialog>(what, [this] { button("bastorinLogonHoursEditPushButton")->click(); },
                                                          [&](LogonHoursDialog* d) { editRule(d, change, kind != 2, what); });
                    };
                    return step;
                }};
    }

    // Edit of the rule the previous action left selected and current, with
    // the button or Return: no row is clicked first.
    Action<RulesState> editRuleSelection()
    {
        return {"Logon hours Edit of the selection", 2,
                [](const RulesModel& m) { return m.now.ruleSelection.hasCurrent(); },
                [this](const RulesModel&) {
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {4, 1}, {1, 2}});
                    const RuleChange change = kind == 1 ? *ruleChange() : RuleChange();
                    const bool key = *rc::gen::arbitrary<bool>();
                    const std::string what = std::string("Logon hours Edit of the row left current")
                        + (key ? " (Return)" : " (button)") + editText(kind, change);
                    Step<RulesState> step;
                    step.text = what;
                    step.valid = [](const RulesModel& m) {
                        return m.now.ruleSelection.hasCurrent() && allShown(m.now.rules, m.now.ruleSelection.rows);
                    };
                    step.change = [=](RulesModel& m) { editChange(m, m.now.ruleSelection.current, kind, change); };
                    step.act = [=](const RulesModel&, Session& s) {
                        s.throughDialog<LogonHoursDialog>(what,
                                                          [this, &s, key] {
                                                              if (key)
                                                                  s.pressKey(rulesView(), Qt::Key_Return);
                                                              else
                                                                  button("bastorinLogonHoursEditPushButton")->click();
                                                          },
                                                          [&](LogonHoursDialog* d) { editRule(d, change, kind != 2, what); });
                    };
                    return step;
                }};
    }

    // What Delete acts on in the logon-hour rules.
    std::shared_ptr<const Deletable<RulesState, Rule>> deletableRules()
    {
        auto target = std::make_shared<Deletable<RulesState, Rule>>();
        target->name = "Logon hours";
        target->rows = &RulesState::rules;
        target->shown = shownRules();
        target->button = [this] { return button("bastorinLogonHoursRemovePushButton"); };
        target->selected = [](const RulesState& s) { return s.ruleSelection.rows; };
        target->unselect = [](RulesState& s) { s.ruleSelection.clear(); };
        return target;
    }

    // Delete of one or several rules clicked, with the button.
    Action<RulesState> deleteRulesClicked()
    {
        return deleteAction(deletableRules(), DeleteDraw());
    }

    // Rules clicked and left selected for a later action.
    Action<RulesState> clickRules()
    {
        return clickRowsAction("Logon hours", &RulesState::rules, &RulesState::ruleSelection, shownRules());
    }

    // Delete of the rules the previous action left selected, with the
    // button or the Delete key; with none selected the button is off and the
    // key does nothing.
    Action<RulesState> deleteRuleSelection()
    {
        return deleteAction(deletableRules(), DeleteDraw::ofSelection());
    }

    // -----------------------------------------------------------------------
    // ACME providers

    Action<RulesState> chooseAcmeProvider()
    {
        return {"ACME provider", 2, nullptr, [this](const RulesModel& m) {
                    ProviderChange c;
                    if (!m.now.providers.empty() && *rc::gen::arbitrary<bool>())
                        c.entry = int(anyBelow(m.now.providers.size()));
                    // 0 untouched, 1 changed, 2 cancelled.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    if (kind == 1) {
                        c.typeBinding = *rc::gen::arbitrary<bool>();
                        if (c.typeBinding) {
                            const bool set = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
                            c.keyIdentifier = set ? "kid-" + std::to_string(*rc::gen::inRange(0, 1000)) : "";
                            c.hmac = set ? "hmac-" + std::to_string(*rc::gen::inRange(0, 1000)) : "";
                        }
                        c.typeDirectory = *rc::gen::arbitrary<bool>();
                        c.directory = "https://acme-" + std::to_string(*rc::gen::inRange(0, 100)) + ".example/directory";
                        c.typeDays = *rc::gen::arbitrary<bool>();
                        c.days = *rc::gen::inRange(1, 100);
                        c.flipEcc = *rc::gen::arbitrary<bool>();
                    }
                    c.ok = kind != 2;
                    std::string what = "ACME provider dialog";
                    what += c.entry >= 0 ? ", entry " + std::to_string(c.entry + 1) : std::string(", entry shown");
                    if (c.typeBinding)
                        what += ", key identifier \"" + c.keyIdentifier + "\", HMAC \"" + c.hmac + "\"";
                    if (c.typeDirectory)
                        what += ", directory " + c.directory + " (where shown)";
                    if (c.typeDays)
                        what += ", renewal " + std::to_string(c.days) + " days (where shown)";
                    if (c.flipEcc)
                        what += ", ECC flipped";
                    what += c.ok ? ", OK" : ", Cancel";
                    Step<RulesState> step;
                    step.text = what;
                    step.valid = [c](const RulesModel& m) { return c.entry < int(m.now.providers.size()); };
                    step.change = [c](RulesModel& m) {
                        const ProviderOutcome out = providerOutcome(m.now, c);
                        if (!c.ok || out.place < 0)
                            return;
                        m.now.providers[std::size_t(out.place)] = out.written;
                        m.now.selected = out.written.id;
                    };
                    step.act = [this, c, what](const RulesModel& m, Session& s) {
                        const ProviderOutcome out = providerOutcome(m.now, c);
                        s.throughDialog<ACMEProviderDialog>(
                            what, [this] { m_session.widget<QPushButton>("bastorinACMEProviderPushButton")->click(); },
                            [&](ACMEProviderDialog* d) {
                                if (c.entry >= 0)
                                    d->findChild<QComboBox*>(QStringLiteral("AcmeProviderSelectProviderComboBox"))
                                        ->setCurrentIndex(c.entry);
                                const auto field = [d](const char* name) { return d->findChild<QLineEdit*>(QLatin1String(name)); };
                                if (c.typeBinding) {
                                    field("AcmeProviderSelectKeyIdentifierLineEdit")->setText(QString::fromStdString(c.keyIdentifier));
                                    field("AcmeProviderSelectHMACLineEdit")->setText(QString::fromStdString(c.hmac));
                                }
                                auto* directory = field("AcmeProviderSelectDirecotryLineEdit");
                                if (c.typeDirectory && !directory->isHidden())
                                    directory->setText(QString::fromStdString(c.directory));
                                auto* days = field("AcmeProviderSelectRenewBeforeExpiryLineEdit");
                                if (c.typeDays && !days->isHidden())
                                    days->setText(QString::number(c.days));
                                if (c.flipEcc) {
                                    auto* ecc = d->findChild<QCheckBox*>(QStringLiteral("AcmeProviderSelectECCCheckBox"));
                                    ecc->setChecked(!ecc->isChecked());
                                }
                                auto* ok = d->findChild<QPushButton*>(QStringLiteral("AcmeProviderSelectButtonFrameExitButton"));
                                if (ok->isEnabled() != out.okOn)
                                    RC_FAIL(what + ": OK is " + (ok->isEnabled() ? "on" : "off"));
                                if (c.ok && out.okOn)
                                    ok->click();
                                else
                                    d->findChild<QPushButton*>(QStringLiteral("AcmeProviderSelectButtonFrameCancelButton"))->click();
                            });
                    };
                    return step;
                }};
    }
};

class SecurityRuleSequencesTest : public QObject
{
    Q_OBJECT

private:
    windowtest::WindowSession m_window;
    Session m_session{m_window};
    std::unique_ptr<SecurityRules> m_rules;

private slots:
    void initTestCase()
    {
        setUpPropertyRuns(60);
        quorvane::standin::StandinOptions options;
        options.admin = {"admin", "QUORVANE", "Rule-Sequ3nces"};
        QVERIFY(m_session.start(options));
        m_rules = std::make_unique<SecurityRules>(m_session);
    }

    void cleanupTestCase() { m_window.stop(); }

    void ruleSequences()
    {
        QVERIFY(rowseq::check<RulesState>("logon hours and ACME providers: row actions", m_session, m_rules->list,
                                          [this] { return m_rules->generateAndLoad(); }));
    }
};

QTEST_MAIN(SecurityRuleSequencesTest)
#include "tst_securityrulesequences.moc"
