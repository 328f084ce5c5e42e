#pragma once

// The selection of a list that selects one row at a time and keeps it on
// its entry across a refill (the user and two-factor lists), as the row
// sequences' model holds it: the model row selected, none, or not known.

#include "RowSequence.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QList>
#include <QModelIndex>
#include <QTableView>

#include <initializer_list>
#include <string>

namespace quorvane::testsupport::rowseq {

// The row selected as the previous action left it: a model row, or one of
// these.
constexpr long kNoneSelected = -1;
constexpr long kSelectionUnknown = -2; // whatever the view kept

// Fails the case unless `view` selects what the model holds: no row for
// kNoneSelected, else exactly one row, showing `cached` (the context's list)
// entry `selected` under `role`; and the `buttons` that act on the selected
// row are on exactly while one is selected. `kind` names the list's rows in
// the message ("user"), `name` the model row's entry.
template <typename Ptr>
void expectSingleSelection(const QTableView* view, int role, const QList<Ptr>& cached, long selected,
                           std::initializer_list<const QAbstractButton*> buttons, const std::string& kind,
                           const std::string& name, const std::string& after)
{
    if (selected == kSelectionUnknown)
        return;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    const bool any = !rows.isEmpty();
    for (const QAbstractButton* button : buttons) {
        if (button->isEnabled() != any)
            RC_FAIL(after + ": " + button->text().toStdString() + " is " + (any ? "off" : "on") + " with "
                    + (any ? "a " : "no ") + kind + " row selected");
    }
    if (selected == kNoneSelected) {
        if (any)
            RC_FAIL(after + ": a " + kind + " row is selected, the model has none");
        return;
    }
    const Ptr wanted = cached.value(int(selected));
    if (rows.size() != 1 || rows.first().data(role).template value<Ptr>() != wanted)
        RC_FAIL(after + ": the selection is not on " + kind + " row " + std::to_string(selected + 1) + " (\""
                + (name.size() > 80 ? name.substr(0, 80) + "...\", " + std::to_string(name.size()) + " bytes" : name + "\"")
                + ")" + (rows.isEmpty() ? ": none selected" : ""));
}

} // namespace quorvane::testsupport::rowseq
