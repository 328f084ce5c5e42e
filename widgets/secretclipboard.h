#pragma once

// Copying a secret (a token, a password) to the clipboard. The copy is
// marked for clipboard managers as a secret ("x-kde-passwordManagerHint"
// "secret": they neither show nor keep it in their history), and the
// clipboard is emptied after a short time, unless it holds something else
// by then, and at the end of the session. The clipboard is served from a
// copy of the secret that is wiped when the clipboard lets go of it; the
// timer keeps only a digest of it.

#include <QString>

#include <chrono>

namespace veltrano::gui {

constexpr std::chrono::milliseconds kSecretClipboardLifetime = std::chrono::seconds(30);

// The MIME type and value clipboard managers look for.
extern const char kPasswordManagerHintFormat[];
extern const char kPasswordManagerHintSecret[];

void copySecretToClipboard(const QString& secret,
                           std::chrono::milliseconds lifetime = kSecretClipboardLifetime);

// Empties the clipboard when it still holds a secret this console copied
// (the session is over); leaves anything else on it alone.
void clearSecretFromClipboard();

} // namespace veltrano::gui
