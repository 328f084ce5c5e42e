#pragma once

// Copying a secret (a token, a password) to the clipboard. The copy is
// marked for clipboard managers as a secret ("x-kde-passwordManagerHint"
// "secret": they neither show nor keep it in their history), and the
// clipboard is emptied after a short time, unless it holds something else
// by then.

#include <QString>

#include <chrono>

namespace veltrano::gui {

constexpr std::chrono::milliseconds kSecretClipboardLifetime = std::chrono::seconds(30);

// The MIME type and value clipboard managers look for.
extern const char kPasswordManagerHintFormat[];
extern const char kPasswordManagerHintSecret[];

void copySecretToClipboard(const QString& secret,
                           std::chrono::milliseconds lifetime = kSecretClipboardLifetime);

} // namespace veltrano::gui
