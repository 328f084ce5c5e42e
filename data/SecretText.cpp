#include "SecretText.h"

#include "QDataConversions.h"

#include <openssl/crypto.h>

namespace veltrano::data {

void wipeSecret(std::string& text) noexcept
{
    if (!text.empty())
        OPENSSL_cleanse(&text[0], text.size());
    text.clear();
    text.shrink_to_fit();
}

void wipeSecret(QString& text) noexcept
{
    // A literal or raw data has no room of its own (no capacity): it is
    // left alone. Writable access to the characters detaches a text another
    // string still shares, so that only this string's own copy is written
    // over; the text's room beyond its end is taken in first, without a
    // new allocation, as it may hold the end of a longer text it held.
    const int room = text.capacity();
    if (room > 0) {
        text.resize(room);
        OPENSSL_cleanse(text.data(), size_t(text.size()) * sizeof(QChar));
    }
    text = QString();
}

std::string secretToWire(const QString& text)
{
    // Written straight into a string of its final size: no other copy.
    return toWireText(text);
}

} // namespace veltrano::data
