#include "secretclipboard.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace veltrano::gui {

const char kPasswordManagerHintFormat[] = "x-kde-passwordManagerHint";
const char kPasswordManagerHintSecret[] = "secret";

namespace {

// Only a digest of the secret waits for the timer, not the secret itself.
QByteArray digestOf(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

void copySecretToClipboard(const QString& secret, std::chrono::milliseconds lifetime)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setText(secret);
    data->setData(QLatin1String(kPasswordManagerHintFormat), QByteArray(kPasswordManagerHintSecret));
    clipboard->setMimeData(data, QClipboard::Clipboard);

    const QByteArray digest = digestOf(secret);
    QTimer::singleShot(int(lifetime.count()), clipboard, [clipboard, digest] {
        const QMimeData* now = clipboard->mimeData(QClipboard::Clipboard);
        if (now && now->hasText() && digestOf(now->text()) == digest)
            clipboard->clear(QClipboard::Clipboard);
    });
}

} // namespace veltrano::gui
