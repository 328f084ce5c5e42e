/*
 * Predicts what Add and Delete do to the allow list, and builds the steps that do the same through
 * the widgets. The two free functions work on the list alone: they turn the stored names into
 * console text, apply the change and write the names back. The steps call them to update the
 * model, while their other half presses the real buttons or keys. Rows are positions in the stored
 * items throughout, so the selection has to be remapped, cleared or replaced whenever one of these
 * actions changes it.
 */
#pragma once

// The allow list: Add of the picked account, Delete of a row, rows clicked.

#include "WebAccessFeedModel.h"

namespace quorvane::testsupport::rowseq {

// Add of `picked`, as the server should receive the list: the picked name
// first when the list holds it in no letter case, then each stored entry
// at its first occurrence (a later exact repeat is not sent), the texts as
// the console reads them. A selected entry stays selected where it is
// sent; a repeat not sent is no longer there to be selected.
inline void addToAllowList(rdwebaccess::AllowList& list, const std::string& picked, Selection* selected = nullptr)
{
    std::vector<QString> stored;
    for (const std::string& item : list.items)
        stored.push_back(veltrano::data::fromWireText(item));
    const QString name = veltrano::data::fromWireText(picked);
    // Letter case is ignored here but counts for the repeats below. With "LAB\x" and "lab\x"
    // stored, adding "LAB\X" inserts nothing, yet both stored entries stay.
    const bool listed = std::any_of(stored.begin(), stored.end(), [&name](const QString& item) {
        return item.compare(name, Qt::CaseInsensitive) == 0;
    });
    std::vector<std::string> sent;
    if (!listed)
        sent.push_back(veltrano::data::toWireText(name));
    // A selection that is not known is left as it is, since there are no rows to carry over.
    const bool keepSelection = selected && selected->known;
    std::vector<std::size_t> stillSelected;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Only entries before this one are searched, so the first of several equal texts is kept
        // and the later ones are skipped.
        const auto earlier = stored.begin() + std::ptrdiff_t(i);
        if (std::find(stored.begin(), earlier, stored[i]) != earlier)
            continue;
        // The search needs the selected rows in ascending order. The new row is the size of sent
        // before this entry is appended: with A, B, A stored, row 1 selected and N added, the
        // result is N, A, B and the selection moves to row 2. Had row 2 been selected, nothing
        // would stay selected.
        if (keepSelection && std::binary_search(selected->rows.begin(), selected->rows.end(), i))
            stillSelected.push_back(sent.size());
        sent.push_back(veltrano::data::toWireText(stored[i]));
    }
    // Written even when the picked name was already listed, because repeats may have been dropped.
    list.__set_items(sent);
    if (keepSelection)
        *selected = selectionOf(stillSelected);
}

// Delete from the allow list: every exact copy of each selected row's text
// (a text the list holds only in another letter case is left).
inline void deleteFromAllowList(rdwebaccess::AllowList& list, const std::vector<std::size_t>& rows)
{
    QStringList items;
    for (const std::string& item : list.items)
        items.append(veltrano::data::fromWireText(item));
    // The texts are collected before anything is removed, because the row numbers hold only for
    // the untouched list. Rows past its end are skipped.
    QStringList texts;
    for (std::size_t r : rows) {
        if (r < std::size_t(items.size()))
            texts.append(items.at(int(r)));
    }
    bool removed = false;
    for (const QString& text : texts) {
        // The test ignores letter case but removeAll does not, so deleting "A" from "A", "a", "A"
        // leaves "a". An empty text is passed over and its row stays.
        if (!text.isEmpty() && items.contains(text, Qt::CaseInsensitive)) {
            items.removeAll(text);
            removed = true;
        }
    }
    // With nothing to remove, the stored names are left exactly as they were and do not go through
    // the text conversion.
    if (!removed)
        return;
    std::vector<std::string> out;
    for (const QString& item : items)
        out.push_back(veltrano::data::toWireText(item));
    list.__set_items(out);
}
// Rows are passed to the list view as they are, without the translation the agent table needs, so
// the view must show the items in their stored order.
class AllowListActions : protected virtual FeedLists
{
protected:
    explicit AllowListActions(Session& session)
        : FeedLists(session)
    {
    }

    Action<FeedState> addToAllowListAction()
    {
        // The account is the same each time, so a second Add in a sequence exercises the case of a
        // name already listed.
        return {"Allow list Add", 3, nullptr, [this](const FeedModel&) {
                    const bool ok = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
                    Step<FeedState> step;
                    step.text = std::string("Allow list Add ") + kPickedAccount + (ok ? "" : ", picker cancelled");
                    // A cancelled picker leaves both the list and the selection untouched.
                    step.change = [ok](FeedModel& m) {
                        if (ok)
                            addToAllowList(m.now.allowList, kPickedAccount, &m.now.allowSelected);
                    };
                    step.act = [this, ok](const FeedModel&, Session& s) {
                        QPushButton* add = button("webAccessAllowListAddButton");
                        s.throughDialog<UserGroupSelectionDialog>(
                            "Allow list Add", [add] { add->click(); }, [ok](UserGroupSelectionDialog* picker) {
                                if (ok) {
                                    windowtest::pickTyped(picker, QString::fromLatin1(kTypedAccount));
                                    return;
                                }
                                // The name is typed before cancelling, so the step covers a
                                // filled-in picker being dismissed and not just an empty one.
                                picker->findChild<QTextEdit*>(QStringLiteral("objectTextEdit"))
                                    ->setPlainText(QString::fromLatin1(kTypedAccount));
                                picker->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
                            });
                    };
                    return step;
                }};
    }

    Action<FeedState> deleteFromAllowListAction()
    {
        // Needs an entry, because the target is drawn from the rows of the list.
        return {"Allow list Delete", 2, [](const FeedModel& m) { return !m.now.allowList.items.empty(); },
                [this](const FeedModel& m) {
                    std::vector<std::size_t> all(m.now.allowList.items.size());
                    for (std::size_t i = 0; i < all.size(); ++i)
                        all[i] = i;
                    // The list takes one row at a time.
                    const Target t = drawTarget(all, m.now.allowSelected, 1);
                    // The key and the button share one prediction, so they have to give the same
                    // result.
                    const bool key = *rc::gen::arbitrary<bool>();
                    Step<FeedState> step;
                    step.text = "Allow list Delete " + t.text() + (key ? " (Delete key)" : " (button)");
                    step.valid = [t](const FeedModel& m) {
                        // A target taken as left counts only while the selection is known.
                        // Checking the last row covers them all when the rows are ascending.
                        const auto& rows = t.in(m.now.allowSelected);
                        return (!t.asLeft || m.now.allowSelected.known) && !rows.empty()
                            && rows.back() < m.now.allowList.items.size();
                    };
                    step.change = [t](FeedModel& m) {
                        // Has to come before the selection is cleared, since a target taken as
                        // left reads its rows from there.
                        deleteFromAllowList(m.now.allowList, t.in(m.now.allowSelected));
                        m.now.allowSelected = kNoneSelected;
                    };
                    step.act = [this, t, key](const FeedModel&, Session& s) {
                        auto* list = m_session.widget<QListView>("webAccessAllowListView");
                        // The click is left out for a target taken as left, so Delete acts on
                        // whatever the view really kept selected.
                        if (!t.asLeft)
                            s.clickRows(list, std::vector<int>(t.clicked.begin(), t.clicked.end()));
                        if (key)
                            s.pressKey(list, Qt::Key_Delete);
                        else
                            button("webAccessAllowListDeleteButton")->click();
                    };
                    return step;
                }};
    }

    // One row: the list selects one at a time.
    Action<FeedState> clickAllowList()
    {
        return {"Click rows of the allow list", 3, [](const FeedModel& m) { return !m.now.allowList.items.empty(); },
                [](const FeedModel& m) {
                    std::vector<std::size_t> all(m.now.allowList.items.size());
                    for (std::size_t i = 0; i < all.size(); ++i)
                        all[i] = i;
                    const std::vector<std::size_t> rows = someOf(all, 1);
                    Step<FeedState> step;
                    step.text = "Click allow list " + rowsText(rows);
                    // The list may be shorter than when the row was drawn, so the row is checked
                    // against the model given here.
                    step.valid = [rows](const FeedModel& m) { return rows.back() < m.now.allowList.items.size(); };
                    // Replaces the earlier selection and does not add to it, as a plain click does
                    // in a list that selects one row.
                    step.change = [rows](FeedModel& m) { m.now.allowSelected = selectionOf(rows); };
                    step.act = [rows](const FeedModel&, Session& s) {
                        s.clickRows(s.widget<QListView>("webAccessAllowListView"), std::vector<int>(rows.begin(), rows.end()));
                    };
                    return step;
                }};
    }
};

} // namespace quorvane::testsupport::rowseq
