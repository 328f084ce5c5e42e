#pragma once

// Secrets among the configuration (the server's cookie key, the access
// tokens of the web client's custom integration): their text is overwritten
// before the memory that held it is given back, so that no copy is left in
// freed memory once the session is over.

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace veltrano::data {

// A text records of a list share (QDataConversions.h): never a secret.
class RepeatedText;

// Overwrites the text and empties the string.
void wipeSecret(std::string& text) noexcept;

// Overwrites the text, all the room the string has for it, then empties
// the string. A text another QString still shares is not overwritten under
// it (the last of them overwrites it when it lets go): this string's own
// copy of it is. The text of a literal or of raw data that the string does
// not own is left alone.
void wipeSecret(QString& text) noexcept;

// A secret member of a value class: its text is wiped (as by wipeSecret)
// when it is replaced and when the value goes, so that copying, assigning
// and destroying the value leave nothing behind. The class gives it out as
// a QString through a getter of its own.
class WipedString {
public:
    WipedString() = default;
    WipedString(QString text) // NOLINT: a QString is what it holds
        : text_(std::move(text))
    {
    }
    WipedString(const RepeatedText&) = delete;
    WipedString& operator=(const RepeatedText&) = delete;
    WipedString(const WipedString&) = default;
    WipedString& operator=(const WipedString& other)
    {
        if (this != &other) {
            QString old = std::exchange(text_, other.text_);
            wipeSecret(old);
        }
        return *this;
    }
    WipedString& operator=(QString text)
    {
        std::swap(text_, text);
        wipeSecret(text);
        return *this;
    }
    ~WipedString() { wipeSecret(text_); }

    const QString& text() const { return text_; }
    bool operator==(const WipedString& other) const { return text_ == other.text_; }
    bool operator!=(const WipedString& other) const { return text_ != other.text_; }

private:
    QString text_;
};

// The UTF-8 form of a secret for a wire record, without a copy left behind
// in freed memory on the way. Assign it to the record's member (a move);
// the record's __set_ would copy it.
std::string secretToWire(const QString& text);

// The wire records of a list of values that hold a secret, each swapped
// into its place: the generated records have no move operations, and a copy
// would leave the secret behind in the temporary's freed memory.
template <typename X, typename T = decltype(X::toThrift(std::declval<const QSharedPointer<X>&>()))>
std::vector<T> secretRecords(const QList<QSharedPointer<X>>& list)
{
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(list.size()));
    for (const QSharedPointer<X>& item : list) {
        if (!item)
            continue;
        T record = X::toThrift(item);
        result.emplace_back();
        using std::swap;
        swap(result.back(), record);
    }
    return result;
}

} // namespace veltrano::data

// QV_SECRET_FIELD: a secret text field of a value class, as QV_FIELD makes a
// QString field (a getter named as the field, a setter), held in a
// WipedString so that the text is wiped when replaced and when the value
// goes. Leaves the class in private access.
#define QV_SECRET_FIELD(name, setter)                                                  \
public:                                                                                \
    const QString& name() const { return m_##name.text(); }                            \
    void setter(QString value) { m_##name = std::move(value); }                        \
    void setter(const ::veltrano::data::RepeatedText&) = delete;                       \
                                                                                       \
private:                                                                               \
    ::veltrano::data::WipedString m_##name
