#pragma once

// The web feed's name, description and custom path, edited in part with the
// keys or typed.

#include "WebAccessFeedModel.h"

namespace quorvane::testsupport::rowseq {

// The texts of the web feed's settings tab: the field, its text in the
// configuration and the form's limit for typing.
struct FeedField {
    const char* name;
    const char* widget;
    std::string rdwebaccess::ServerConfig::*text;
    int limit;
};

inline const FeedField kFeedFields[] = {
    {"feed name", "webAccessSettingsResourceNameLineEdit", &rdwebaccess::ServerConfig::webFeedName, 32767},
    {"feed description", "webAccessSettingsResourceDescriptionLineEdit", &rdwebaccess::ServerConfig::webFeedDescription,
     32767},
    {"custom web app path", "webAccessCustomLineEdit", &rdwebaccess::ServerConfig::customWebAppPath, 256},
};

// One edit of a feed text: part of it with the keys, the stored text typed
// again, or a new one typed.
struct FeedEdit {
    enum How { Part, TypedBack, Typed };
    std::size_t field = 0;
    How how = Part;
    TextEdit edit;
    std::string typed;
};

inline bool plainTyped(const QString& text)
{
    return text.size() <= 200
        && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x7f; });
}

inline QString feedNameCleaned(const QString& text)
{
    return veltrano::gui::webaccess::WebAccessSettingsTab::getFeedNameNormalized(text);
}

// What the field holds after the edit, on `stored`; a stored text that is
// not typed again key by key (too long, or not plain) is left as it came.
// The feed name takes what is typed or pasted into it with the characters
// a name cannot carry replaced; what it held stays as it was.
inline QString feedFieldAfter(const FeedEdit& e, const QString& stored)
{
    const FeedField& f = kFeedFields[e.field];
    const bool name = e.field == 0;
    switch (e.how) {
    case FeedEdit::Part: {
        TextEdit edit = e.edit;
        if (name)
            edit.typed = veltrano::data::toWireText(feedNameCleaned(veltrano::data::fromWireText(edit.typed)));
        return editedText(edit, stored, f.limit);
    }
    case FeedEdit::TypedBack:
        return name && plainTyped(stored) && stored.size() <= f.limit ? feedNameCleaned(stored) : stored;
    case FeedEdit::Typed:
        break;
    }
    const QString typed = veltrano::data::fromWireText(e.typed);
    return name ? feedNameCleaned(typed) : typed;
}

// The text the configuration then holds, the field's text; none when the
// tab refuses it (a feed name other than the stored one that is empty once
// its forbidden characters are replaced).
inline std::optional<std::string> feedTextAfter(const FeedEdit& e, const std::string& stored, const std::string& loaded)
{
    const QString was = veltrano::data::fromWireText(stored);
    const QString now = feedFieldAfter(e, was);
    // Typed back key by key, each key changes the field; else only an edit
    // that changes the field's text reaches the configuration.
    const bool typedAgain = e.how == FeedEdit::TypedBack && plainTyped(was) && was.size() <= kFeedFields[e.field].limit;
    if (now == was && !typedAgain)
        return stored;
    if (e.field == 0 && now != veltrano::data::fromWireText(loaded) && feedNameCleaned(now).trimmed().isEmpty())
        return std::nullopt;
    return veltrano::data::toWireText(now);
}

inline std::string describe(const FeedEdit& e)
{
    const std::string field = kFeedFields[e.field].name;
    switch (e.how) {
    case FeedEdit::Part:
        return field + ": " + describe(e.edit);
    case FeedEdit::TypedBack:
        return field + " typed again as stored";
    case FeedEdit::Typed:
        break;
    }
    return field + " typed \"" + e.typed + "\"";
}
class FeedTextActions : protected virtual FeedLists
{
protected:
    explicit FeedTextActions(Session& session)
        : FeedLists(session)
    {
    }

    Action<FeedState> editFeedSettings()
    {
        return {"Web feed settings", 3, nullptr, [this](const FeedModel&) {
                    FeedEdit e;
                    e.field = *rc::gen::inRange<std::size_t>(0, 3);
                    // Part of the stored text edited with the keys, the stored
                    // text typed again (no change), or a new text.
                    e.how = static_cast<FeedEdit::How>(*rc::gen::weightedElement<int>({{3, 0}, {2, 1}, {1, 2}}));
                    if (e.how == FeedEdit::Part)
                        e.edit = *textEdit();
                    if (e.field == 0)
                        e.typed = *rc::gen::element<std::string>("Work Resources", "Feed/One", "  Intranet  ", "K\xc3\xb6ln");
                    else if (e.field == 1)
                        e.typed = *rc::gen::element<std::string>("", "Published apps", "Gr\xc3\xbc\xc3\x9f" "e");
                    else
                        e.typed = *rc::gen::element<std::string>("/custom", "", "webapp/v2");
                    const FeedField& f = kFeedFields[e.field];
                    Step<FeedState> step;
                    step.text = "Web feed settings: " + describe(e);
                    step.valid = [e, &f](const FeedModel& m) {
                        return feedTextAfter(e, m.now.config.*(f.text), (*m.stored).config.*(f.text)).has_value();
                    };
                    step.change = [e, &f](FeedModel& m) {
                        std::string& text = m.now.config.*(f.text);
                        text = *feedTextAfter(e, text, (*m.stored).config.*(f.text));
                    };
                    step.act = [this, e, &f](const FeedModel& m, Session&) {
                        auto* field = m_session.widget<QLineEdit>(f.widget);
                        windowtest::reveal(field);
                        if (!field->isEnabled())
                            RC_FAIL(std::string("Web feed settings: the ") + f.name + " is off");
                        const QString stored = veltrano::data::fromWireText(m.now.config.*(f.text));
                        switch (e.how) {
                        case FeedEdit::Part:
                            performEdit(field, e.edit, stored);
                            break;
                        case FeedEdit::TypedBack:
                            // A text no one types key by key is left as it came.
                            if (plainTyped(stored) && stored.size() <= f.limit)
                                typeInto(field, stored);
                            break;
                        case FeedEdit::Typed:
                            typeInto(field, veltrano::data::fromWireText(e.typed));
                            break;
                        }
                    };
                    return step;
                }};
    }
};

} // namespace quorvane::testsupport::rowseq
