#include "secretclipboard.h"

#include "SecretText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace veltrano::gui {

const char kPasswordManagerHintFormat[] = "x-kde-passwordManagerHint";
const char kPasswordManagerHintSecret[] = "secret";

namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kPlainTextUtf8 = QStringLiteral("text/plain;charset=utf-8");

// Only a digest of the secret waits for the timer, not the secret itself.
// It is taken from the text where it stands (no converted copy of it), and
// the hash's own state is wiped by the one-shot call.
QByteArray digestOf(const QString& text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()) * sizeof(QChar), digest);
    return QByteArray(reinterpret_cast<const char*>(digest), int(sizeof digest));
}

// The clipboard's data for a secret: its text as UTF-16 and, for those who
// ask for bytes, as UTF-8, both made once and handed out shared, and both
// wiped when the clipboard lets go of the data. Nothing asks Qt to convert
// the text, which would leave its converted copies to the allocator.
class SecretMimeData : public QMimeData {
public:
    explicit SecretMimeData(const QString& secret)
        : m_text(secret.constData(), secret.size())
        // Converted into the block it is made in, which the conversion
        // shortens in place: no other block held it.
        , m_utf8(secret.toUtf8())
    {
    }

    ~SecretMimeData() override
    {
        // Whoever still shares the texts loses them too: the secret is off
        // the clipboard.
        if (m_text.capacity() > 0)
            OPENSSL_cleanse(const_cast<QChar*>(m_text.constData()), size_t(m_text.capacity()) * sizeof(QChar));
        if (m_utf8.capacity() > 0)
            OPENSSL_cleanse(const_cast<char*>(m_utf8.constData()), size_t(m_utf8.capacity()));
    }

    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

    QStringList formats() const override
    {
        return {kPlainText, kPlainTextUtf8, QLatin1String(kPasswordManagerHintFormat)};
    }

protected:
    QVariant retrieveData(const QString& mimeType, QVariant::Type type) const override
    {
        if (mimeType == QLatin1String(kPasswordManagerHintFormat))
            return QByteArray(kPasswordManagerHintSecret);
        if (mimeType == kPlainText || mimeType == kPlainTextUtf8)
            return type == QVariant::ByteArray ? QVariant(m_utf8) : QVariant(m_text);
        return QVariant();
    }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The data this console last put on the clipboard, while the clipboard has it.
QPointer<QMimeData> g_onClipboard;

bool holdsSecret(const QClipboard* clipboard, const QByteArray& digest)
{
    const QMimeData* now = clipboard->mimeData(QClipboard::Clipboard);
    if (!now)
        return false;
    if (now == g_onClipboard)
        return true;
    // Another owner (a clipboard manager that took the text over) holds the
    // same secret.
    if (digest.isEmpty() || !now->hasText())
        return false;
    QString text = now->text();
    const bool same = digestOf(text) == digest;
    data::wipeSecret(text);
    return same;
}

} // namespace

void copySecretToClipboard(const QString& secret, std::chrono::milliseconds lifetime)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new SecretMimeData(secret);
    clipboard->setMimeData(data, QClipboard::Clipboard);
    g_onClipboard = data;

    const QByteArray digest = digestOf(secret);
    QTimer::singleShot(int(lifetime.count()), clipboard, [clipboard, digest] {
        if (holdsSecret(clipboard, digest))
            clipboard->clear(QClipboard::Clipboard);
    });
}

void clearSecretFromClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && g_onClipboard && holdsSecret(clipboard, QByteArray()))
        clipboard->clear(QClipboard::Clipboard);
}

} // namespace veltrano::gui
