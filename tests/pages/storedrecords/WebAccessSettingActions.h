#pragma once

// The standard settings, edited in their dialog: Add, Edit (a value typed or
// part of it edited with the keys), Delete and Restore Default.

#include "WebAccessFeedModel.h"

namespace quorvane::testsupport::rowseq {

// The longest value the standard-setting editor takes as typed.
constexpr int kSettingValueLimit = 256;

// One step in the standard-settings dialog: 0 Add, 1 Edit (a new value,
// part of a text value edited with the keys, or Save untouched), 2 Delete,
// 3 Restore Default (answered Restore or No). Edit and Delete act on a
// clicked row or on the row the previous step left selected.
struct SettingStep {
    int kind = 0;
    bool asLeft = false;
    std::size_t row = 0;
    bool text = false;
    std::string name;
    std::string value;
    bool partial = false;
    TextEdit edit;
    bool confirm = true;
};

// The dialog's list and its selected row (-1: none).
struct SettingList {
    std::vector<StdSetting> list;
    long selected = -1;
};

// A stored setting the editor shows as it is and takes back untouched: a
// number or a text one with a name.
inline bool settingEditable(const StdSetting& s)
{
    if (isDeleted(s.lastUpdated) || (s.type != 0 && s.type != 1))
        return false;
    const QString name = veltrano::data::fromWireText(s.name);
    const QString value = veltrano::data::fromWireText(s.stringdata);
    return !name.trimmed().isEmpty() && (s.type == 0 || !value.isEmpty());
}

inline std::size_t settingRow(const SettingList& l, const SettingStep& step)
{
    return step.asLeft ? std::size_t(l.selected) : step.row;
}

// The value an Edit leaves in the field: typed, or the stored one edited
// with the keys; empty for Save untouched.
inline std::string editedSettingValue(const StdSetting& s, const SettingStep& step)
{
    if (!step.partial)
        return step.value;
    return editedWireText(step.edit, s.stringdata, kSettingValueLimit);
}

// Save untouched, or a value edited back to what the field showed: the
// stored value stays as it is.
inline bool settingValueUntouched(const StdSetting& s, const SettingStep& step)
{
    if (!step.partial)
        return step.value.empty();
    const QString stored = veltrano::data::fromWireText(s.stringdata);
    return editedText(step.edit, stored, kSettingValueLimit) == stored;
}

inline void applySettingStep(SettingList& l, const SettingStep& step)
{
    std::vector<StdSetting>& list = l.list;
    switch (step.kind) {
    case 0: {
        StdSetting s;
        s.__set_type(step.text ? 1 : 0);
        s.__set_name(step.name);
        s.__set_stringdata(step.text ? step.value : std::string());
        s.__set_intdata(step.text ? 0 : std::stoi(step.value));
        s.__set_lastUpdated(0);
        list.push_back(s);
        // The list is filled anew: nothing stays selected.
        l.selected = -1;
        break;
    }
    case 1: {
        const std::size_t row = settingRow(l, step);
        l.selected = long(row);
        StdSetting& s = list[row];
        if (settingValueUntouched(s, step))
            return;
        const std::string value = editedSettingValue(s, step);
        StdSetting edited = s;
        if (s.type == 1)
            edited.__set_stringdata(value);
        else
            edited.__set_intdata(std::stoi(value));
        if (!(edited == s)) {
            edited.__set_lastUpdated(0);
            s = edited;
        }
        break;
    }
    case 2:
        markDeleted(list[settingRow(l, step)]);
        l.selected = -1;
        break;
    default:
        if (step.confirm) {
            list = normalisedList(quorvane::standin::defaultStdSettings());
            l.selected = -1;
        }
        break;
    }
}

inline bool settingStepPossible(const SettingList& l, const SettingStep& step)
{
    if (step.asLeft && (l.selected < 0 || std::size_t(l.selected) >= l.list.size()))
        return false;
    const std::size_t row = settingRow(l, step);
    if (step.kind == 1) {
        if (row >= l.list.size() || !settingEditable(l.list[row]))
            return false;
        if (!step.partial)
            return true;
        const StdSetting& s = l.list[row];
        // Part of a text value edited: the editor takes it back unchanged, or
        // a value it would store (not empty, no control characters).
        if (s.type != 1)
            return false;
        const QString shown = veltrano::data::fromWireText(editedSettingValue(s, step));
        return settingValueUntouched(s, step)
            || (!shown.isEmpty() && !veltrano::gui::rdwebaccess::holdsControlCharacters(shown));
    }
    if (step.kind == 2)
        return row < l.list.size() && !isDeleted(l.list[row].lastUpdated);
    return true;
}
class SettingActions : protected virtual FeedLists
{
protected:
    explicit SettingActions(Session& session)
        : FeedLists(session)
    {
    }

    // The setting the standard-settings dialog has selected: its place in
    // the cached list, or -1.
    static long selectedSetting(QTableView* table)
    {
        const auto cached = ctx()->rdwaStandardSettings();
        const auto rows = Session::selectedViewRows(table);
        if (rows.empty())
            return -1;
        if (rows.size() > 1)
            RC_FAIL("standard settings: " + std::to_string(rows.size()) + " rows selected in a list that takes one");
        const auto entry = table->model()
                               ->index(rows.front(), 0)
                               .data(QStandardSettingsDataModel::SettingRole)
                               .value<veltrano::data::rdwebaccess::QStandardSettingsDataPtr>();
        for (int i = 0; i < cached.size(); ++i) {
            if (cached.at(i) == entry)
                return i;
        }
        RC_FAIL("standard settings: the selected row shows no listed setting");
    }

    // One step in the standard-settings dialog drawn for its list as the
    // previous steps left it.
    static SettingStep drawSettingStep(const SettingList& list)
    {
        const auto editable = indexesWhere<StdSetting>(list.list, settingEditable);
        const auto shown =
            indexesWhere<StdSetting>(list.list, [](const StdSetting& s) { return !isDeleted(s.lastUpdated); });
        const bool left = list.selected >= 0;
        const bool leftEditable = left && settingEditable(list.list[std::size_t(list.selected)]);
        SettingStep step;
        step.kind = *rc::gen::weightedElement<int>(
            {{2, 0}, {editable.empty() ? 0u : 5u, 1}, {shown.empty() ? 0u : 2u, 2}, {1, 3}});
        // Edit and Delete on the row the previous step left
        // selected, about as often as on a clicked one.
        step.asLeft = ((step.kind == 1 && leftEditable) || (step.kind == 2 && left))
            && *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
        step.text = *rc::gen::arbitrary<bool>();
        step.name = *rc::gen::element<std::string>("audiomode", " padded name ", "name:with;marks", "K\xc3\xb6ln");
        step.confirm = *rc::gen::weightedElement<bool>({{2, true}, {1, false}});
        if (step.kind == 1 && !step.asLeft)
            step.row = *rc::gen::elementOf(editable);
        if (step.kind == 2 && !step.asLeft)
            step.row = *rc::gen::elementOf(shown);
        const std::size_t row = settingRow(list, step);
        if (step.kind == 1) {
            const bool isText = list.list[row].type == 1;
            // 0 Save untouched, 1 a new value, 2 part of a text
            // value edited with the keys, 3 the stored value
            // typed again.
            const int how = *rc::gen::weightedElement<int>(
                {{1, 0}, {1, 1}, {isText ? 3u : 0u, 2}, {isText ? 1u : 0u, 3}});
            step.partial = how == 2;
            if (how == 2)
                step.edit = *textEdit();
            step.value = how == 0 || how == 2 ? std::string()
                : how == 3                    ? list.list[row].stringdata
                : isText ? *rc::gen::element<std::string>("on;off", "x", "Gr\xc3\xbc\xc3\x9f" "e")
                         : *rc::gen::element<std::string>("0", "-7", "2147483647", "42");
            // A stored value no one types, or one the editor
            // would refuse typed, is left as it is.
            const QString typedBack = veltrano::data::fromWireText(step.value);
            if (how == 3
                && (typedBack.size() > kSettingValueLimit
                    || veltrano::gui::rdwebaccess::holdsControlCharacters(typedBack)))
                step.value.clear();
        } else if (step.kind == 0) {
            step.value = step.text ? *rc::gen::element<std::string>("on;off", "text: value", "x")
                                   : *rc::gen::element<std::string>("0", "-2147483648", "3389");
        }
        // A part edit the editor would refuse becomes Save untouched.
        if (!settingStepPossible(list, step)) {
            step.partial = false;
            step.value.clear();
        }
        return step;
    }

    static std::string settingStepText(const SettingList& list, const SettingStep& step)
    {
        const std::size_t row = settingRow(list, step);
        const std::string where =
            step.asLeft ? std::string("the row left selected") : "row " + std::to_string(row + 1);
        if (step.kind == 0)
            return std::string(" [Add ") + (step.text ? "text" : "number") + " \"" + step.name + "\" = "
                + step.value + "]";
        else if (step.kind == 1)
            return " [Edit " + where
                + (step.partial         ? ", value: " + describe(step.edit)
                       : step.value.empty() ? std::string(", Save untouched")
                                            : ", value " + step.value.substr(0, 40))
                + "]";
        else if (step.kind == 2)
            return " [Delete " + where + "]";
        else
            return std::string(" [Restore Default, ") + (step.confirm ? "Restore" : "No") + "]";
    }

    // Step `i` made in the open standard-settings dialog, whose list (in the
    // model) is `list` before it and after it.
    static void makeSettingStep(Session& s, StdValueDialog* d, SettingList& list, const SettingStep& step,
                                std::size_t i)
    {
        auto* table = d->findChild<QTableView*>(QStringLiteral("stdValueView"));
        const auto pressed = [d](const char* name) {
            return [d, name] { d->findChild<QPushButton*>(QLatin1String(name))->click(); };
        };
        const std::size_t row = settingRow(list, step);
        if ((step.kind == 1 || step.kind == 2) && !step.asLeft) {
            const auto cached = ctx()->rdwaStandardSettings();
            RC_ASSERT(row < std::size_t(cached.size()));
            s.clickRows(table, Session::rowsShowing(table, QStandardSettingsDataModel::SettingRole,
                                                    QList<veltrano::data::rdwebaccess::QStandardSettingsDataPtr>{
                                                        cached.at(int(row))}));
        }
        if (step.kind == 0 || step.kind == 1) {
            s.throughDialog<StdValueEditDialog>(
                "Standard settings: editor", pressed(step.kind == 0 ? "StdValueAddButton" : "StdValueEditButton"),
                [&](StdValueEditDialog* e) {
                    auto* value = e->findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
                    if (step.kind == 0) {
                        e->findChild<QComboBox*>(QStringLiteral("Type_comboBox"))->setCurrentIndex(step.text ? 1 : 0);
                        e->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(veltrano::data::fromWireText(step.name));
                    }
                    if (step.partial)
                        performEdit(value, step.edit, veltrano::data::fromWireText(list.list[row].stringdata));
                    else if (!step.value.empty())
                        typeInto(value, veltrano::data::fromWireText(step.value));
                    e->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
                    if (e->isVisible())
                        RC_FAIL("the standard-setting editor refused what it was given");
                });
        } else if (step.kind == 2) {
            pressed("StdValueDeleteButton")();
        } else {
            s.throughDialog<QMessageBox>(
                "Standard settings: Restore Default", pressed("StdValueRestoreDefaultButton"),
                [&](QMessageBox* box) {
                    box->button(step.confirm ? QMessageBox::RestoreDefaults : QMessageBox::No)->click();
                });
        }
        applySettingStep(list, step);
        const long selected = selectedSetting(table);
        if (selected != list.selected)
            RC_FAIL("standard settings, after step " + std::to_string(i + 1) + ": "
                    + (selected < 0 ? std::string("no row") : "row " + std::to_string(selected + 1))
                    + " selected, the model has "
                    + (list.selected < 0 ? std::string("none") : "row " + std::to_string(list.selected + 1)));
    }

    Action<FeedState> standardSettings()
    {
        return {"Standard settings", 4, nullptr, [this](const FeedModel& m) {
                    SettingList list{m.now.stdValues, -1};
                    std::vector<SettingStep> steps;
                    std::string text = "Standard settings:";
                    const int count = *rc::gen::inRange(1, 5);
                    for (int i = 0; i < count; ++i) {
                        const SettingStep step = drawSettingStep(list);
                        text += settingStepText(list, step);
                        applySettingStep(list, step);
                        steps.push_back(step);
                    }
                    Step<FeedState> step;
                    step.text = text + " Close";
                    step.valid = [steps](const FeedModel& m) {
                        SettingList list{m.now.stdValues, -1};
                        for (const SettingStep& s : steps) {
                            if (!settingStepPossible(list, s))
                                return false;
                            applySettingStep(list, s);
                        }
                        return true;
                    };
                    step.change = [steps](FeedModel& m) {
                        SettingList list{m.now.stdValues, -1};
                        for (const SettingStep& s : steps)
                            applySettingStep(list, s);
                        m.now.stdValues = list.list;
                    };
                    step.act = [this, steps](const FeedModel& m, Session& s) {
                        QPushButton* open = button("StandardSettingsButton");
                        s.throughDialog<StdValueDialog>("Standard settings", [open] { open->click(); }, [&](StdValueDialog* d) {
                            SettingList list{m.now.stdValues, -1};
                            for (std::size_t i = 0; i < steps.size(); ++i)
                                makeSettingStep(s, d, list, steps[i], i);
                            d->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
                        });
                    };
                    return step;
                }};
    }
};

} // namespace quorvane::testsupport::rowseq
