/*
 * Builds the random actions that a row sequence can draw for the agent list. The generator of an
 * edit or an add draws its inputs once and returns a step whose closures hold them by value: one
 * predicts the outcome on the model, another drives the real editor. Both work from the same drawn
 * values, so a rule changed in one has to be changed in the other. Target rows are worked out from
 * the model's selection when a closure runs, not when the step is drawn. Delete and click are
 * handed to shared helpers, with this list's fields, view and role filled in.
 */
#pragma once

// The workstation agents: Add, Edit through the agent's connection test
// (its access list among it), Delete, and rows clicked.

#include "WebAccessFeedModel.h"

namespace quorvane::testsupport::rowseq {

// FeedLists is a virtual base, so a class that combines several of these action classes holds one
// FeedLists, and that most derived class has to construct it itself; the initialiser below is
// skipped then. The factories capture this, so the object must outlive the actions and steps it
// made.
class AgentActions : protected virtual FeedLists
{
protected:
    explicit AgentActions(Session& session)
        : FeedLists(session)
    {
    }

    // The test the editor's "Test and Save" runs takes an agent with a host
    // and a port from 1 to 65535; the editor stays open otherwise.
    static bool agentTestable(const Agent& a) { return !a.host.empty() && a.port >= 1 && a.port <= 65535; }

    // "Test and Save" of the agent editor, answering Yes to the question
    // an agent without users asks; whether the editor closed.
    static bool testAndSave(Session& s, VLWorkstationEditDialog* d, const std::string& what)
    {
        // The button is found by its object name, so a rename in the form makes this lookup return
        // null.
        auto* save = d->findChild<QPushButton*>(QStringLiteral("testsaveButton"));
        pressAnsweringYes(s, save, what + ": Test and Save");
        // The outcome is read from the dialog's visibility after the press, so d must still exist
        // at that point.
        return !d->isVisible();
    }

    Action<FeedState> addAgent()
    {
        // There is no precondition, since an agent can be added to an empty list too.
        return {"Add agent", 3, nullptr, [this](const FeedModel&) {
                    // The upper bound is exclusive, so hosts run from ws-1 to ws-59. Nothing keeps
                    // one from being drawn twice, and the model then appends a second agent with
                    // the same host.
                    const std::string host = *rc::gen::map(rc::gen::inRange(1, 60), [](int n) {
                        return "ws-" + std::to_string(n) + ".lab.local";
                    });
                    const std::string user = *rc::gen::element<std::string>("LAB\\agent", "svc-ws");
                    const std::string password = *rc::gen::element<std::string>("", "Ag3nt!");
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = "Add agent " + host + ", user " + user + (password.empty() ? ", no password" : "")
                        + (ok ? "" : ", cancelled");
                    step.change = [=](FeedModel& m) {
                        if (!ok)
                            return;
                        // As the editor makes a new one: the default port,
                        // on, for the built-in Users group.
                        Agent a;
                        // The Thrift __set_ methods also mark an optional field as present, which
                        // a plain assignment would not do; generated comparisons of optional
                        // fields take that mark into account.
                        a.__set_id(0);
                        a.__set_host(host);
                        a.__set_port(VLWorkstationEditDialog::kDefaultAgentPort);
                        a.__set_username(user);
                        a.__set_password(password);
                        a.__set_accessControl({"BUILTIN\\Users"});
                        a.__set_lastUpdated(0);
                        a.__set_enabled(true);
                        a.__set_lastError("");
                        // Follows the drawn password: false for the empty one, true for the other.
                        a.__set_hasPassword(!password.empty());
                        a.__set_gatewayID("");
                        m.now.agents.push_back(a);
                    };
                    step.act = [=](const FeedModel&, Session& s) {
                        QPushButton* add = button("WorkStationAddonAddButton");
                        // The port field is not typed into, so the model's kDefaultAgentPort has
                        // to be what the editor fills in for a new agent.
                        s.throughDialog<VLWorkstationEditDialog>("Add agent", [add] { add->click(); }, [&](VLWorkstationEditDialog* d) {
                            d->findChild<QLineEdit*>(QStringLiteral("hostEdit"))->setText(QString::fromStdString(host));
                            d->findChild<QLineEdit*>(QStringLiteral("userNameEdit"))->setText(QString::fromStdString(user));
                            d->findChild<QLineEdit*>(QStringLiteral("passwordEdit"))->setText(QString::fromStdString(password));
                            // The fields are filled in before cancelling as well, so the step also
                            // shows that typed text does not reach the list.
                            if (!ok) {
                                pressButton(d, "testsaveButton", false);
                                return;
                            }
                            if (!testAndSave(s, d, "Add agent"))
                                RC_FAIL("Add agent: the editor stayed open");
                        });
                    };
                    return step;
                }};
    }

    Action<FeedState> editAgent()
    {
        // A row must be shown, because the generator draws its target from the shown rows.
        return {"Edit agent", 3, [](const FeedModel& m) { return !shownRows(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.agents), m.now.agentsSelected, 1);
                    // 0 untouched, 1 changed, 2 changed and cancelled.
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const bool typePort = what != 0 && *rc::gen::arbitrary<bool>();
                    // Forced on when no port is typed, so a changed or cancelled edit touches at
                    // least one field. With what at 1 and typePort false, toggle is true; with
                    // what at 0 both are false.
                    const bool toggle = what != 0 && (!typePort || *rc::gen::arbitrary<bool>());
                    // Now and then the stored port typed again (-1): no change.
                    const int port = *rc::gen::element(3390, 65535, 1, -1, -1);
                    Step<FeedState> step;
                    const std::string label = "Edit agent " + t.text()
                        + (what == 0 ? std::string(", OK untouched") : what == 2 ? ", cancelled" : "")
                        + (typePort ? (port < 0 ? std::string(", port typed again as stored") : ", port " + std::to_string(port)) : "")
                        + (toggle ? ", enabled toggled" : "");
                    step.text = label;
                    // Checked against the model passed in, which need not be the one the target
                    // was drawn from. Exactly one row is required because the closures below take
                    // only the front one.
                    step.valid = [t](const FeedModel& m) {
                        return targetValid(t, m.now.agents, m.now.agentsSelected) && t.in(m.now.agentsSelected).size() == 1;
                    };
                    // Shared by the prediction and the run, so both judge the same edited agent. A
                    // port of -1 leaves the agent's own port in place.
                    const auto edited = [=](const Agent& a) {
                        Agent e = a;
                        if (typePort && port >= 0)
                            e.__set_port(port);
                        if (toggle)
                            e.__set_enabled(!a.enabled);
                        return e;
                    };
                    step.change = [=](FeedModel& m) {
                        // Copied out before the next line replaces the selection that t.in reads.
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        // Set ahead of the early return, because the row is selected even when the
                        // edit is cancelled, refused or changes nothing.
                        m.now.agentsSelected = selectionOf({row});
                        Agent& a = m.now.agents[row];
                        const Agent e = edited(a);
                        // Compared before the stamp is zeroed, so the stamp does not count as an
                        // edit. An agent with lastUpdated 5 whose port is typed again as stored
                        // keeps the 5; one whose enabled flag is toggled gets 0.
                        if (what == 2 || !agentTestable(e) || e == a)
                            return;
                        a = e;
                        a.__set_lastUpdated(0);
                    };
                    step.act = [=](const FeedModel& m, Session& s) {
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        // Resolves -1 to the port the model holds for this row, so the text is
                        // really typed but the value stays the same.
                        const int typed = port >= 0 ? port : m.now.agents[row].port;
                        // The drawn ports are all in range, so a refusal comes from an empty host
                        // or from a bad stored port left in place. With a host set, a stored port
                        // of 0 is refused after a toggle alone but taken once 3390 is typed.
                        const bool testable = agentTestable(edited(m.now.agents[row]));
                        // A target taken as left relies on the selection an earlier step made;
                        // clicking here would hide a selection the view had lost.
                        if (!t.asLeft)
                            m_session.clickRows(view("WorkStationAddonView"), agentRows({row}));
                        QPushButton* edit = button("WorkStationAddonEditButton");
                        s.throughDialog<VLWorkstationEditDialog>(label, [edit] { edit->click(); }, [&](VLWorkstationEditDialog* d) {
                            if (typePort)
                                d->findChild<QLineEdit*>(QStringLiteral("portEdit"))->setText(QString::number(typed));
                            if (toggle) {
                                auto* box = d->findChild<QCheckBox*>(QStringLiteral("VLWSEnabledCheckBox"));
                                // Flips what the box shows rather than setting the model's value,
                                // so a box loaded wrongly ends up as a wrong saved flag.
                                box->setChecked(!box->isChecked());
                            }
                            if (what == 2) {
                                pressButton(d, "testsaveButton", false);
                                return;
                            }
                            const bool closed = testAndSave(s, d, "Edit agent");
                            // Fails both ways: when the editor closes on an agent that should be
                            // refused, and when it stays open on one that should be taken.
                            if (closed != testable)
                                RC_FAIL(std::string("Edit agent: the editor ") + (closed ? "took an agent its test refuses" : "stayed open"));
                            // After an expected refusal the editor is still open and has to be
                            // dismissed; the model has left the agent unchanged for this case.
                            if (!closed)
                                pressButton(d, "testsaveButton", false);
                        });
                    };
                    return step;
                }};
    }

    // Turns model rows into rows of the table, using the context's agent list and the entry each
    // table row gives under AgentRole. The view's order may differ from the model's, so model rows
    // must not be clicked directly.
    std::vector<int> agentRows(const std::vector<std::size_t>& rows)
    {
        return rowseq::viewRows(view("WorkStationAddonView"), QVLWSAgentDataModel::AgentRole, ctx()->rdwaWorkstationAgents(),
                                rows);
    }

    Action<FeedState> editAgentAccess()
    {
        return {"Edit agent's access list", 3, [](const FeedModel& m) { return !shownRows(m.now.agents).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.agents), m.now.agentsSelected, 1);
                    // Used only to fit the access steps to the length of this agent's list; the
                    // closures work out the row again for themselves.
                    const std::size_t drawnRow = t.in(m.now.agentsSelected).front();
                    // Now and then only a move of the picked name to the top:
                    // the list reordered, nothing else.
                    const std::vector<AccessStep> steps = *rc::gen::arbitrary<bool>()
                        ? std::vector<AccessStep>{toTopStep()}
                        : accessSteps(m.now.agents[drawnRow].accessControl.size(), 1);
                    Step<FeedState> step;
                    step.text = "Edit agent " + t.text() + accessText(steps);
                    step.valid = [t](const FeedModel& m) {
                        return targetValid(t, m.now.agents, m.now.agentsSelected) && t.in(m.now.agentsSelected).size() == 1;
                    };
                    step.change = [t, steps](FeedModel& m) {
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        m.now.agentsSelected = selectionOf({row});
                        Agent& a = m.now.agents[row];
                        // The access steps touch neither host nor port, so the stored agent alone
                        // decides whether the editor can save them.
                        if (!agentTestable(a))
                            return;
                        // The steps run on a copy, so the result can be compared with the names
                        // held before.
                        Agent e = a;
                        for (const AccessStep& s : steps)
                            applyAccess(e.accessControl, s);
                        // An agent's access list is a set of names: another
                        // order of the same names is no change.
                        if (sameNames(e.accessControl, a.accessControl))
                            return;
                        // Reached only when the set of names differs. Turning A, B into B, A
                        // returned above and left the old order and the stamp alone; adding C to
                        // them gets here and zeroes the stamp.
                        a = e;
                        a.__set_lastUpdated(0);
                    };
                    const std::string text = step.text;
                    step.act = [this, t, steps, text](const FeedModel& m, Session& s) {
                        const std::size_t row = t.in(m.now.agentsSelected).front();
                        const bool testable = agentTestable(m.now.agents[row]);
                        if (!t.asLeft)
                            s.clickRows(view("WorkStationAddonView"), agentRows({row}));
                        QPushButton* edit = button("WorkStationAddonEditButton");
                        s.throughDialog<VLWorkstationEditDialog>(text, [edit] { edit->click(); }, [&](VLWorkstationEditDialog* d) {
                            editAccess(s, d, m.now.agents[row].accessControl, steps, text);
                            // Unlike the plain edit, this does not press Test and Save on an agent
                            // the test refuses; it cancels, and the access changes are dropped as
                            // in the model.
                            if (!testable) {
                                pressButton(d, "testsaveButton", false);
                                return;
                            }
                            if (!testAndSave(s, d, text))
                                RC_FAIL(text + ": the editor stayed open");
                        });
                    };
                    return step;
                }};
    }

    Action<FeedState> deleteAgent()
    {
        // The agent list is passed as a function, so it is fetched from the context when needed
        // and not held from the time the action was built.
        return deleteTableRows<Agent, veltrano::data::rdwebaccess::QVLWSAgentDataPtr>(
            "Agents", &FeedState::agents, &FeedState::agentsSelected, "WorkStationAddonView",
            QVLWSAgentDataModel::AgentRole, [] { return ctx()->rdwaWorkstationAgents(); },
            "WorkStationAddonDeleteButton", 2, 3);
    }

    Action<FeedState> clickAgents()
    {
        // The rows go through agentRows when the click is made, so they follow the order the table
        // has at that moment.
        return clickTableRows("agents", &FeedState::agents, &FeedState::agentsSelected, "WorkStationAddonView",
                              [this](const std::vector<std::size_t>& rows) { return agentRows(rows); }, 3);
    }
};

} // namespace quorvane::testsupport::rowseq
