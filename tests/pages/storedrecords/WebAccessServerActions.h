/*
 * Builds random test steps that add, edit and delete servers, with one set of templates serving
 * both kinds. What differs between the kinds sits in a Kind table, and the templates reach the
 * model's list, the cached list and the widgets through it. Each action draws its random values
 * first and stores them in a Step, whose change predicts the result in the model while its act
 * drives the real window with the same values. A drawn row is an index into the model's list, so
 * it has to be turned into a view row before it is clicked.
 */
#pragma once

// The remote desktop and RD Gateway servers of the web feed: Add, Edit
// (changed, untouched, cancelled) and Delete, refused while a resource or an
// agent not deleted refers to the server.

#include "WebAccessFeedModel.h"

namespace quorvane::testsupport::rowseq {

class ServerActions : protected virtual FeedLists
{
protected:
    // FeedLists is a virtual base, so this initializer runs only when ServerActions is itself the
    // most derived class; a class deriving from it must initialize FeedLists on its own.
    explicit ServerActions(Session& session)
        : FeedLists(session)
    {
    }

    // One kind of server: its view, buttons, list in the model and cache.
    template <typename Wire, typename Data, typename DataModel, typename Editor>
    struct Kind {
        std::string name;
        const char* view;
        const char* add;
        const char* edit;
        const char* remove;
        const std::string* prefix;
        // A pointer to member rather than to a list, so the same table works on whichever model a
        // step is handed, as m.now.*(kind.rows).
        std::vector<Wire> FeedState::*rows;
        // A function, not a stored list: it is called when a step acts and so gives the servers
        // cached at that moment.
        QList<QSharedPointer<Data>> (*cached)();
        bool (*used)(const FeedState&, const std::string&);
        // Builds the record the model expects after Add; it must match what the editor makes from
        // a name and a host alone.
        Wire (*added)(const std::string& id, const std::string& name, const std::string& host);
    };

    using TerminalKind = Kind<Terminal, QTerminalServerData, QTerminalServerDataModel, TerminalServerEditDialog>;
    using GatewayKind = Kind<Gateway, QGatewayServerData, QGatewayServerDataModel, GatewayServerEditDialog>;

    static const TerminalKind& terminalKind()
    {
        // Static because the actions' lambdas keep a reference to it and run after the call that
        // made them has returned.
        static const TerminalKind kind{
            "remote desktop server", "terminalServerView", "TerminalServerAddButton", "TerminalServerEditButton",
            "TerminalServerDeleteButton", &kTerminalPrefix, &FeedState::terminals,
            [] { return ctx()->rdwaTerminalServers(); }, terminalUsed,
            [](const std::string& id, const std::string& name, const std::string& host) {
                Terminal t;
                t.__set_id(id);
                t.__set_title(name);
                t.__set_hostname(host);
                // The one host typed is expected in both host fields.
                t.__set_alternateHostname(host);
                t.__set_lastUpdated(0);
                return t;
            }};
        return kind;
    }

    static const GatewayKind& gatewayKind()
    {
        static const GatewayKind kind{
            "RD Gateway server", "gatewayServerView", "GatewayServerAddButton", "GatewayServerEditButton",
            "GatewayServerDeleteButton", &kGatewayPrefix, &FeedState::gateways,
            [] { return ctx()->rdwaGatewayServers(); }, gatewayUsed,
            [](const std::string& id, const std::string& name, const std::string& host) {
                Gateway g;
                g.__set_id(id);
                g.__set_title(name);
                g.__set_hostname(host);
                // Zero here as in an edited record, where a changed title sets it back to 0.
                g.__set_lastUpdated(0);
                // As the editor writes a new one left at its defaults.
                g.__set_gatewayusagemethod(1);
                g.__set_gatewayprofileusagemethod(1);
                g.__set_promptcredentialonce(0);
                g.__set_gatewaycredentialssource(4);
                g.__set_ignoredforrdwebclient(true);
                return g;
            }};
        return kind;
    }

    template <typename Editor, typename K>
    Action<FeedState> addServerOf(const K& kind)
    {
        // Add needs no existing row, so unlike Edit and Delete it gives no condition.
        return {"Add " + kind.name, 2, nullptr, [this, &kind](const FeedModel&) {
                    const std::string name = *typedName();
                    const std::string host = *typedHost();
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = "Add " + kind.name + (ok ? " " : ", cancelled: ") + name + ", " + host;
                    // The drawn values are captured by copy, since the step runs after the
                    // generator's locals are gone; only the static kind is held by reference.
                    step.change = [=, &kind](FeedModel& m) {
                        if (!ok)
                            return;
                        auto& rows = m.now.*(kind.rows);
                        // The id is worked out from the list as it stands when the step runs, not
                        // when it was drawn, so servers added in between are counted.
                        rows.push_back(kind.added(nextTemporaryId(rows, *kind.prefix), name, host));
                    };
                    step.act = [=, &kind](const FeedModel&, Session& s) {
                        QPushButton* add = button(kind.add);
                        // The first function opens the editor, the second fills it in. A cancelled
                        // Add still types both fields, which must leave no trace.
                        s.throughDialog<Editor>("Add " + kind.name, [add] { add->click(); }, [&](Editor* d) {
                            d->template findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QString::fromStdString(name));
                            d->template findChild<QLineEdit*>(QStringLiteral("hostEdit"))->setText(QString::fromStdString(host));
                            pressButton(d, "saveButton", ok);
                        });
                    };
                    return step;
                }};
    }

    template <typename Editor, typename K>
    Action<FeedState> editServerOf(const K& kind)
    {
        return {"Edit " + kind.name, 3, [&kind](const FeedModel& m) { return !shownRows(m.now.*(kind.rows)).empty(); },
                [this, &kind](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.*(kind.rows)));
                    // 0 untouched, 1 name typed, 2 name typed and cancelled.
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    // A name is drawn only when one will be typed.
                    const std::string name = what != 0 ? *typedName() : std::string();
                    Step<FeedState> step;
                    // Rows are counted from 1 in the text: index 0 reads "row 1".
                    step.text = "Edit " + kind.name + " in row " + std::to_string(row + 1)
                        + (what == 0 ? std::string(", OK untouched") : ", name " + name)
                        + (what == 2 ? ", cancelled" : "");
                    // Checked again for the step itself, as an earlier step may have deleted the
                    // row.
                    step.valid = [row, &kind](const FeedModel& m) { return allShown(m.now.*(kind.rows), {row}); };
                    step.change = [=, &kind](FeedModel& m) {
                        // Untouched (0) and cancelled (2) both leave the record as it was, though
                        // act still goes through the editor.
                        if (what != 1)
                            return;
                        auto& server = (m.now.*(kind.rows))[row];
                        // Typing the present name again is no change, so lastUpdated must keep its
                        // value too: with title "A" and name "A" nothing is written.
                        if (server.title == name)
                            return;
                        server.__set_title(name);
                        server.__set_lastUpdated(0);
                    };
                    step.act = [=, &kind](const FeedModel&, Session& s) {
                        m_session.clickRows(view(kind.view), viewRows(view(kind.view), 256, kind.cached(), {row}));
                        QPushButton* edit = button(kind.edit);
                        s.throughDialog<Editor>("Edit " + kind.name, [edit] { edit->click(); }, [&](Editor* d) {
                            if (what != 0)
                                d->template findChild<QLineEdit*>(QStringLiteral("nameEdit"))
                                    ->setText(QString::fromStdString(name));
                            // Only 2 cancels; 0 and 1 both save.
                            pressButton(d, "saveButton", what != 2);
                        });
                    };
                    return step;
                }};
    }

    template <typename K>
    Action<FeedState> deleteServerOf(const K& kind)
    {
        return {"Delete " + kind.name, 3, [&kind](const FeedModel& m) { return !shownRows(m.now.*(kind.rows)).empty(); },
                [this, &kind](const FeedModel& m) {
                    const std::size_t row = *rc::gen::elementOf(shownRows(m.now.*(kind.rows)));
                    Step<FeedState> step;
                    step.text = "Delete " + kind.name + " in row " + std::to_string(row + 1);
                    step.valid = [row, &kind](const FeedModel& m) { return allShown(m.now.*(kind.rows), {row}); };
                    // The record is marked in place and not erased, so the indexes of the rows
                    // after it still hold for later steps.
                    step.change = [row, &kind](FeedModel& m) {
                        auto& server = (m.now.*(kind.rows))[row];
                        // Refused while anything not deleted refers to it.
                        if (!kind.used(m.now, server.id))
                            markDeleted(server);
                    };
                    step.act = [this, row, &kind](const FeedModel& m, Session& s) {
                        // The same test that change uses, so the refusal expected here and the
                        // model's result cannot disagree.
                        const bool used = kind.used(m.now, (m.now.*(kind.rows))[row].id);
                        m_session.clickRows(view(kind.view), viewRows(view(kind.view), 256, kind.cached(), {row}));
                        QPushButton* remove = button(kind.remove);
                        // The only dialog handled is a message box, which is accepted so that the
                        // run can go on; a result above zero is taken as a refusal.
                        const bool refused =
                            s.throughDialogs("Delete " + kind.name, [remove] { remove->click(); },
                                             {Session::on<QMessageBox>([](QMessageBox* box) { box->accept(); })}, true)
                            > 0;
                        // Fails both ways: a box for a server nothing refers to, or none for one
                        // still referred to.
                        if (refused != used)
                            RC_FAIL("Delete " + kind.name + ": " + (refused ? "refused, though nothing refers to it"
                                                                            : "not refused, though it is referred to"));
                    };
                    return step;
                }};
    }
    // The editor type has to be named because it cannot be deduced from the kind passed in; Delete
    // opens no editor and needs none.
    Action<FeedState> addTerminalServer() { return addServerOf<TerminalServerEditDialog>(terminalKind()); }
    Action<FeedState> editTerminalServer() { return editServerOf<TerminalServerEditDialog>(terminalKind()); }
    Action<FeedState> deleteTerminalServer() { return deleteServerOf(terminalKind()); }
    Action<FeedState> addGatewayServer() { return addServerOf<GatewayServerEditDialog>(gatewayKind()); }
    Action<FeedState> editGatewayServer() { return editServerOf<GatewayServerEditDialog>(gatewayKind()); }
    Action<FeedState> deleteGatewayServer() { return deleteServerOf(gatewayKind()); }
};

} // namespace quorvane::testsupport::rowseq
