#pragma once

// The web feed's resources: Add of desktops and remote applications (the
// picked account given access), Edit of one or several at once (type,
// program and access list among it), Delete and Duplicate of one or
// several, and rows clicked.

#include "WebAccessFeedModel.h"

namespace quorvane::testsupport::rowseq {

class ResourceActions : protected virtual FeedLists
{
protected:
    explicit ResourceActions(Session& session)
        : FeedLists(session)
    {
    }

    std::vector<int> resourceRows(const std::vector<std::size_t>& rows)
    {
        return rowseq::viewRows(view("resourceView"), QResourceDataModel::ResourceRole, ctx()->rdwaResources(), rows);
    }

    // Delete of the resources clicked (one or several), or of those left
    // selected, with the button.
    Action<FeedState> deleteResources()
    {
        return deleteTableRows<Resource, veltrano::data::rdwebaccess::QResourceDataPtr>(
            "Resources", &FeedState::resources, &FeedState::resourcesSelected, "resourceView",
            QResourceDataModel::ResourceRole, [] { return ctx()->rdwaResources(); }, "ResourceDeleteButton", 3, 8);
    }

    Action<FeedState> duplicateResources()
    {
        return {"Duplicate resources", 2, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.resources), m.now.resourcesSelected,
                                                *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 4}}));
                    Step<FeedState> step;
                    step.text = "Duplicate resources " + t.text();
                    step.valid = [t](const FeedModel& m) { return targetValid(t, m.now.resources, m.now.resourcesSelected); };
                    step.change = [t](FeedModel& m) {
                        const std::vector<std::size_t> rows = t.in(m.now.resourcesSelected);
                        for (std::size_t r : rows) {
                            Resource copy = m.now.resources[r];
                            const std::shared_ptr<const common::Icon> icon = m.now.icons[r];
                            copy.__set_lastUpdated(0);
                            copy.__set_title(copy.title + "-Copy");
                            copy.__set_id("");
                            // A copy is stored with the icon it shows.
                            std::int32_t type = 0;
                            std::memcpy(&type, &icon->iconType, sizeof type);
                            const auto shownType = static_cast<std::int16_t>(type);
                            common::Icon sent;
                            sent.__set_iconType(static_cast<common::ResourceType::type>(shownType));
                            sent.__set_data(shownType != 0 ? icon->data : std::string());
                            copy.__set_icon(sent);
                            m.now.resources.push_back(copy);
                            m.now.icons.push_back(icon);
                        }
                        // The copies go to the end; the originals stay selected.
                        m.now.resourcesSelected = selectionOf(rows);
                    };
                    step.act = [this, t](const FeedModel&, Session&) {
                        if (!t.asLeft)
                            m_session.clickRows(view("resourceView"), resourceRows(t.clicked));
                        // The list's menu entry: the resources have no button for it.
                        for (QAction* action : resourcesTab()->findChildren<QAction*>()) {
                            if (action->text() == QLatin1String("Duplicate"))
                                action->trigger();
                        }
                    };
                    return step;
                }};
    }

    // A resource as Add makes it in the resource editor: a title typed, the
    // listed remote desktop server `server` chosen (its place among those
    // not deleted), and for a remote application its type and program; now
    // and then the picked account given access.
    struct NewResource {
        std::string title;
        int server = 0;
        bool ok = true;
        bool remoteApp = false;
        std::string program;
        bool pickUsers = false;
    };

    // Add through the resource editor, OK (answering Yes to the question a
    // resource without users asks; refused for a server without an id, then
    // Cancel) or Cancel.
    void addResourceThrough(Session& s, const NewResource& n, const std::string& what)
    {
        QPushButton* add = button("ResourceAddButton");
        s.throughDialog<ResourceEditDialog>(what, [add] { add->click(); }, [&](ResourceEditDialog* d) {
            bool ok = n.ok;
            d->findChild<QLineEdit*>(QStringLiteral("Title_lineEdit"))->setText(QString::fromStdString(n.title));
            if (n.remoteApp) {
                d->findChild<QComboBox*>(QStringLiteral("Type_comboBox"))->setCurrentIndex(1);
                typeInto(d->findChild<QLineEdit*>(QStringLiteral("remoteApplicationProgramEdit")),
                         QString::fromStdString(n.program));
            }
            if (n.pickUsers)
                pickAccount(s, d, what);
            // After "Add new Remote Desktop Server" and "none".
            auto* servers = d->findChild<QComboBox*>(QStringLiteral("TS_comboBox"));
            RC_ASSERT(n.server + 2 < servers->count());
            servers->setCurrentIndex(n.server + 2);
            auto* okButton = d->findChild<QPushButton*>(QStringLiteral("okButton"));
            // A server stored without an id cannot be referred to.
            if (ok && servers->currentData().toString().isEmpty()) {
                okButton->click();
                if (!d->isVisible())
                    RC_FAIL(what + ": the editor took a server without an id");
                ok = false;
            }
            if (!ok) {
                pressButton(d, "okButton", false);
                return;
            }
            pressAnsweringYes(s, okButton, what + ": OK");
        });
    }

    Action<FeedState> addResource()
    {
        return {"Add resource", 3, [](const FeedModel& m) { return !shownRows(m.now.terminals).empty(); },
                [this](const FeedModel& m) {
                    const std::size_t server = *rc::gen::elementOf(shownRows(m.now.terminals));
                    NewResource n;
                    n.title = *typedName();
                    n.ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    n.remoteApp = *rc::gen::arbitrary<bool>();
                    if (n.remoteApp)
                        n.program = *rc::gen::element<std::string>("C:\\Tools\\calc.exe", "notepad.exe",
                                                                   "%windir%\\system32\\mspaint.exe", "\"C:\\Program Files\\App\\app.exe\"");
                    n.pickUsers = *rc::gen::arbitrary<bool>();
                    Step<FeedState> step;
                    step.text = std::string("Add ") + (n.remoteApp ? "remote application " : "desktop ") + n.title
                        + (n.remoteApp ? ", program " + n.program : std::string()) + " on server row "
                        + std::to_string(server + 1) + (n.pickUsers ? ", " + kPickedAccount + " picked" : std::string())
                        + (n.ok ? "" : ", cancelled");
                    step.valid = [server](const FeedModel& m) { return allShown(m.now.terminals, {server}); };
                    step.change = [this, server, n](FeedModel& m) {
                        if (!n.ok || m.now.terminals[server].id.empty())
                            return;
                        Resource r = m_added;
                        r.__set_title(n.title);
                        r.__set_serverID(m.now.terminals[server].id);
                        if (n.remoteApp) {
                            r.__set_type(1);
                            r.__set_remoteApplicationProgram(n.program);
                        }
                        if (n.pickUsers)
                            r.__set_accessControl({kPickedAccount});
                        m.now.resources.push_back(r);
                        // Sent without an icon, as any new resource; it shows
                        // the standard icon of its kind, which a copy keeps.
                        m.now.icons.push_back(n.remoteApp ? m_remoteAppIcon : m_addedIcon);
                        // Added at the end: the selected rows stay selected.
                    };
                    step.act = [this, server, n](const FeedModel& m, Session& s) {
                        const auto shown = shownRows(m.now.terminals);
                        NewResource placed = n;
                        placed.server = int(std::find(shown.begin(), shown.end(), server) - shown.begin());
                        addResourceThrough(s, placed, "Add resource");
                    };
                    return step;
                }};
    }

    // One resource's details in its editor: its type set to Remote
    // Application, its program path (part of it edited with the keys, the
    // stored path typed again, or a new one typed), its access list (the
    // picked account added, a row removed, or the picked account moved to
    // the top, which only reorders the list); OK or Cancel.
    struct ResourceChange {
        bool toRemoteApp = false;
        int programHow = 0; // 0 untouched, 1 part edited, 2 typed back, 3 typed
        TextEdit programEdit;
        std::string program;
        std::vector<AccessStep> access;
        bool ok = true;
    };

    static constexpr int kProgramLimit = 32767;

    static QString programAfter(const ResourceChange& c, const QString& stored)
    {
        switch (c.programHow) {
        case 1:
            return editedText(c.programEdit, stored, kProgramLimit);
        case 3:
            return veltrano::data::fromWireText(c.program);
        default:
            return stored;
        }
    }

    // The resource after the change, or none when the editor refuses it (a
    // remote application without a program, a changed program with control
    // characters) or it is cancelled.
    static std::optional<Resource> changedResource(const Resource& r, const ResourceChange& c)
    {
        if (!c.ok)
            return std::nullopt;
        Resource e = r;
        const bool typeChanged = c.toRemoteApp && r.type != 1;
        if (c.toRemoteApp)
            e.__set_type(1);
        const QString stored = veltrano::data::fromWireText(r.remoteApplicationProgram);
        const QString program = programAfter(c, stored);
        const bool programChanged = program != stored;
        if ((e.type == 1 && program.isEmpty() && (typeChanged || programChanged))
            || (programChanged && veltrano::gui::rdwebaccess::holdsControlCharacters(program)))
            return std::nullopt;
        if (programChanged)
            e.__set_remoteApplicationProgram(veltrano::data::toWireText(program));
        for (const AccessStep& a : c.access)
            applyAccess(e.accessControl, a);
        return e;
    }

    static std::string changeText(const ResourceChange& c)
    {
        std::string text;
        if (c.toRemoteApp)
            text += ", type Remote Application";
        if (c.programHow == 1)
            text += ", program: " + describe(c.programEdit);
        else if (c.programHow == 2)
            text += ", program typed again as stored";
        else if (c.programHow == 3)
            text += ", program \"" + c.program + "\"";
        text += accessText(c.access);
        return text + (c.ok ? ", OK" : ", Cancel");
    }

    Action<FeedState> editResourceDetails()
    {
        return {"Edit a resource's details", 3, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.resources), m.now.resourcesSelected, 1);
                    const std::size_t drawnRow = t.in(m.now.resourcesSelected).front();
                    const Resource& r = m.now.resources[drawnRow];
                    ResourceChange c;
                    // Now and then an edit that only reorders the access list,
                    // or one that types the stored program back: neither
                    // changes the resource.
                    const int kind = *rc::gen::weightedElement<int>({{2, 0}, {2, 1}, {1, 2}});
                    if (kind == 1) {
                        c.access.push_back(toTopStep());
                    } else if (kind == 2) {
                        c.programHow = 2;
                    } else {
                        c.toRemoteApp = *rc::gen::arbitrary<bool>();
                        c.programHow = *rc::gen::weightedElement<int>({{1, 0}, {3, 1}, {1, 2}, {1, 3}});
                        if (c.programHow == 1)
                            c.programEdit = *textEdit();
                        c.program = *rc::gen::element<std::string>("C:\\Tools\\calc.exe", "", "notepad.exe");
                        c.access = accessSteps(r.accessControl.size());
                    }
                    c.ok = *rc::gen::weightedElement<bool>({{5, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = "Edit resource " + t.text() + changeText(c);
                    step.valid = [t](const FeedModel& m) {
                        return targetValid(t, m.now.resources, m.now.resourcesSelected)
                            && t.in(m.now.resourcesSelected).size() == 1;
                    };
                    step.change = [t, c](FeedModel& m) {
                        const std::size_t row = t.in(m.now.resourcesSelected).front();
                        m.now.resourcesSelected = selectionOf({row});
                        Resource& r = m.now.resources[row];
                        const auto e = changedResource(r, c);
                        if (!e || sameRecord(*e, r))
                            return;
                        r = *e;
                        r.__set_lastUpdated(0);
                    };
                    step.act = [this, t, c](const FeedModel& m, Session& s) {
                        const std::size_t row = t.in(m.now.resourcesSelected).front();
                        const Resource& r = m.now.resources[row];
                        const bool refused = c.ok && !changedResource(r, c);
                        if (!t.asLeft)
                            m_session.clickRows(view("resourceView"), resourceRows({row}));
                        QPushButton* edit = button("ResourceEditButton");
                        const std::string what = "Edit resource" + changeText(c);
                        s.throughDialog<ResourceEditDialog>(what, [edit] { edit->click(); }, [&](ResourceEditDialog* d) {
                            if (c.toRemoteApp)
                                d->findChild<QComboBox*>(QStringLiteral("Type_comboBox"))->setCurrentIndex(1);
                            auto* program = d->findChild<QLineEdit*>(QStringLiteral("remoteApplicationProgramEdit"));
                            const QString stored = veltrano::data::fromWireText(r.remoteApplicationProgram);
                            if (c.programHow == 1)
                                performEdit(program, c.programEdit, stored);
                            else if (c.programHow == 2 && stored.size() <= kProgramLimit)
                                typeInto(program, stored);
                            else if (c.programHow == 3)
                                typeInto(program, veltrano::data::fromWireText(c.program));
                            editAccess(s, d, r.accessControl, c.access, what);
                            if (!c.ok) {
                                pressButton(d, "okButton", false);
                                return;
                            }
                            auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"));
                            pressAnsweringYes(s, ok, what + ": OK");
                            if (d->isVisible() != refused)
                                RC_FAIL(what + (refused ? ": the editor took what it should refuse" : ": the editor stayed open"));
                            if (refused)
                                pressButton(d, "okButton", false);
                        });
                    };
                    return step;
                }};
    }

    // Edit of one resource, or of several at once (the editor shows what
    // they share, "<different options>" for the rest, and OK writes what
    // was changed into each of them).
    Action<FeedState> editResources()
    {
        return {"Edit resources", 3, [](const FeedModel& m) { return !shownRows(m.now.resources).empty(); },
                [this](const FeedModel& m) {
                    const Target t = drawTarget(shownRows(m.now.resources), m.now.resourcesSelected,
                                                *rc::gen::weightedElement<std::size_t>({{3, 1}, {1, 4}}));
                    const int what = *rc::gen::weightedElement<int>({{2, 0}, {3, 1}, {1, 2}});
                    const std::string title = what != 0 ? *typedName() : std::string();
                    Step<FeedState> step;
                    step.text = "Edit resources " + t.text()
                        + (what == 0 ? std::string(", OK untouched") : ", title " + title)
                        + (what == 2 ? ", cancelled" : "");
                    step.valid = [t](const FeedModel& m) { return targetValid(t, m.now.resources, m.now.resourcesSelected); };
                    step.change = [=](FeedModel& m) {
                        const std::vector<std::size_t> rows = t.in(m.now.resourcesSelected);
                        // The edited rows stay selected.
                        m.now.resourcesSelected = selectionOf(rows);
                        if (what != 1)
                            return;
                        // The title the editor showed: the one they share.
                        const std::string& first = m.now.resources[rows.front()].title;
                        const bool shared = std::all_of(rows.begin(), rows.end(), [&](std::size_t r) {
                            return m.now.resources[r].title == first;
                        });
                        if (shared && first == title)
                            return;
                        for (std::size_t r : rows) {
                            m.now.resources[r].__set_title(title);
                            m.now.resources[r].__set_lastUpdated(0);
                        }
                    };
                    step.act = [=](const FeedModel&, Session& s) {
                        if (!t.asLeft)
                            m_session.clickRows(view("resourceView"), resourceRows(t.clicked));
                        QPushButton* edit = button("ResourceEditButton");
                        s.throughDialog<ResourceEditDialog>("Edit resources", [edit] { edit->click(); }, [&](ResourceEditDialog* d) {
                            if (what != 0)
                                d->findChild<QLineEdit*>(QStringLiteral("Title_lineEdit"))
                                    ->setText(QString::fromStdString(title));
                            if (what == 2) {
                                pressButton(d, "okButton", false);
                                return;
                            }
                            // Without users the editor asks whether to go on.
                            auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"));
                            pressAnsweringYes(s, ok, "Edit resources: OK");
                        });
                    };
                    return step;
                }};
    }

    Action<FeedState> clickResources()
    {
        return clickTableRows("resources", &FeedState::resources, &FeedState::resourcesSelected, "resourceView",
                              [this](const std::vector<std::size_t>& rows) { return resourceRows(rows); }, 4);
    }

    // Adds a resource with a title typed and nothing else chosen, on the
    // stand-in's own feed, and keeps what Add made of it for the model.
    void learnAddedResource()
    {
        m_session.load();
        const int before = ctx()->rdwaResources().size();
        NewResource reference;
        reference.title = "Reference";
        addResourceThrough(m_session, reference, "Add resource");
        RC_ASSERT(ctx()->rdwaResources().size() == before + 1);
        const auto added = ctx()->rdwaResources().last();
        m_added = QResourceData::toThrift(added);
        common::Icon shown;
        shown.__set_iconType(static_cast<common::ResourceType::type>(added->iconType()));
        shown.__set_data(added->iconData());
        m_addedIcon = std::make_shared<const common::Icon>(shown);
        common::Icon remoteApp = shown;
        remoteApp.__set_iconType(common::ResourceType::TYPE_REMOTEAPP_STD);
        m_remoteAppIcon = std::make_shared<const common::Icon>(remoteApp);
    }

    // A resource as Add makes it with a title typed and nothing else
    // chosen, taken once on the stand-in's own feed; and the icon it shows
    // (sent as none: the server gives a new resource its standard one).
    Resource m_added;
    std::shared_ptr<const common::Icon> m_addedIcon;
    // The icon a new remote application shows: the standard one of its kind.
    std::shared_ptr<const common::Icon> m_remoteAppIcon;
};

} // namespace quorvane::testsupport::rowseq
