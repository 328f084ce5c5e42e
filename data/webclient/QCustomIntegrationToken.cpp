/*
 * Holds the integration tokens: their conversion to and from Thrift records, their comparison, and
 * the table that lists them. Unlike an agent's password, the token text is loaded from the server
 * and sent back, so the sending side takes care to leave no stray copies. In the table a long
 * token is shortened by shownToken, which looks at the other tokens of the list to keep the
 * shortened texts distinguishable. The full token is reached through the object behind TokenRole.
 */
#include "webclient/QCustomIntegrationToken.h"

#include "QDataDisplay.h"

#include "webclient_types.h"

#include "SecretText.h"

#include <QColor>

namespace veltrano::data::rdwebclient {

using veltrano::thrift::rdwebclient::CustomIntegrationToken;


bool QCustomIntegrationToken::operator==(const QCustomIntegrationToken& o) const
{
    // The order of the allowed addresses does not matter, so re-sorting them is no change.
    return m_id == o.m_id && m_token == o.m_token && m_tokenDescription == o.m_tokenDescription
        && m_enabled == o.m_enabled && m_lastUpdated == o.m_lastUpdated
        && equalAsPermutation(m_allowedIPs, o.m_allowedIPs);
}

QCustomIntegrationTokenPtr QCustomIntegrationToken::fromThrift(const CustomIntegrationToken& r)
{
    auto t = QCustomIntegrationTokenPtr::create();
    t->m_id = r.id;
    t->m_token = fromWireText(r.token);
    t->m_tokenDescription = fromWireText(r.tokenDescription);
    t->m_enabled = r.enabled;
    t->m_allowedIPs = toQStringList(r.allowedIPs);
    t->m_lastUpdated = r.lastUpdated;
    return t;
}

CustomIntegrationToken QCustomIntegrationToken::toThrift(const QCustomIntegrationTokenPtr& t)
{
    CustomIntegrationToken r;
    r.__set_lastUpdated(t->m_lastUpdated);
    r.__set_id(t->m_id);
    r.token = secretToWire(t->m_token.text());
    // The token is assigned past its setter, so the flag is raised by hand.
    r.__isset.token = true;
    r.__set_tokenDescription(toWireText(t->m_tokenDescription));
    r.__set_enabled(t->m_enabled);
    r.__set_allowedIPs(toStdStringVector(t->m_allowedIPs));
    return r;
}

QList<QCustomIntegrationTokenPtr> QCustomIntegrationToken::fromThriftList(const std::vector<CustomIntegrationToken>& list)
{
    return convertFromThriftList<QCustomIntegrationToken>(list);
}

std::vector<CustomIntegrationToken> QCustomIntegrationToken::toThriftList(const QList<QCustomIntegrationTokenPtr>& list)
{
    // Each record is swapped into its place: the generated records have no
    // move operations, and a copy would leave the token behind in the
    // temporary's freed memory.
    std::vector<CustomIntegrationToken> result;
    // Needed for more than speed: a vector that grows would copy the records into new storage and
    // free the old one with the tokens still in it. Null entries are skipped, so the size of the
    // list is an upper bound.
    result.reserve(static_cast<std::size_t>(list.size()));
    for (const QCustomIntegrationTokenPtr& item : list) {
        if (!item)
            continue;
        CustomIntegrationToken record = toThrift(item);
        result.emplace_back();
        using std::swap;
        // The unqualified call finds the swap generated beside the record type; std::swap would go
        // through a copy. Afterwards the local record holds the empty values of the new element.
        swap(result.back(), record);
    }
    return result;
}

namespace {

// Longest token shown whole (the width of the list's column).
constexpr int kWholeTokenLength = 20;

} // namespace

// Shortens a token to its first 8 characters, dots and at least its last 6, with a longer tail
// where another token of the list would look the same.
QString shownToken(const QString& token, const QList<QCustomIntegrationTokenPtr>& list)
{
    constexpr int kHead = 8;
    constexpr int kTail = 6;
    if (token.size() <= kWholeTokenLength)
        return token;
    const QStringRef head = token.leftRef(kHead);
    int tail = kTail;
    for (const QCustomIntegrationTokenPtr& other : list) {
        // Skips the token itself and its duplicates; against an equal text the tail would grow
        // until nothing was left to shorten.
        if (!other || other->token() == token)
            continue;
        const QString& text = other->token();
        // The other is shown whole, or its start differs: nothing to tell apart.
        if (text.size() <= kWholeTokenLength || !text.startsWith(head))
            continue;
        // If two 30-character tokens share their start and their last 6 characters but differ in
        // the seventh from the end, the tail becomes 7. It never shrinks, so a difference found
        // against an earlier token stays visible. The bound stops the tail where it meets the
        // head.
        while (kHead + tail < token.size() && text.rightRef(tail) == token.rightRef(tail))
            ++tail;
    }
    // Shortened no shorter than whole: whole.
    const QString dots = QStringLiteral("...");
    // At 30 characters a tail of 7 gives 8 + 3 + 7 = 18, so the token is shortened; a tail of 19
    // gives 30, and the dots would save nothing.
    if (kHead + dots.size() + tail >= token.size())
        return token;
    return token.left(kHead) + dots + token.right(tail);
}

QVariant QCustomIntegrationTokenModel::itemData(const QCustomIntegrationTokenPtr& token, const QModelIndex& index,
                                                int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return token->enabled() ? tr("Enabled") : tr("Disabled");
        case 1:
            // The text of this cell depends on the other rows too: a new token with the same start
            // and end can lengthen the tail shown here.
            return shownInCell(shownToken(token->token(), list()));
        case 2:
            return shownInCell(token->tokenDescription());
        default:
            return QVariant();
        }
    case Qt::ForegroundRole:
        // An empty variant leaves the colour of enabled rows to the view.
        return token->enabled() ? QVariant() : QVariant(QColor(Qt::gray));
    case TokenRole:
        return QVariant::fromValue(token);
    case MarkerRole:
        // The cast fixes the type held by the variant to qint64, whatever integer type the getter
        // returns.
        return QVariant::fromValue(static_cast<qint64>(token->lastUpdated()));
    default:
        return QVariant();
    }
}

QString QCustomIntegrationTokenModel::headerTitle(int section) const
{
    switch (section) {
    case 0:
        return tr("Status");
    case 1:
        return tr("Token");
    default:
        return tr("Description");
    }
}

} // namespace veltrano::data::rdwebclient
