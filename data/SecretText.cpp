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
    QString::DataPtr& d = text.data_ptr();
    // Owned text (not a literal, not raw data) of which this is the last holder.
    if (d->size > 0 && d->alloc > 0 && !d->ref.isStatic() && !d->ref.isShared())
        OPENSSL_cleanse(d->data(), size_t(d->alloc) * sizeof(ushort));
    text = QString();
}

std::string secretToWire(const QString& text)
{
    // Written straight into a string of its final size: no other copy.
    return toWireText(text);
}

} // namespace veltrano::data
