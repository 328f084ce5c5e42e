#pragma once

// Secrets among the configuration (the server's cookie key, the access
// tokens of the web client's custom integration): their text is overwritten
// before the memory that held it is given back, so that no copy is left in
// freed memory once the session is over.

#include <QString>

#include <string>
#include <utility>

namespace veltrano::data {

// Overwrites the text and empties the string.
void wipeSecret(std::string& text) noexcept;

// Overwrites the text unless another QString still shares it (the last of
// them overwrites it when it lets go), then empties this one. The text of a
// literal or of raw data that the string does not own is left alone.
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
// in freed memory on the way.
std::string secretToWire(const QString& text);

} // namespace veltrano::data
