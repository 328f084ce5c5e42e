/*
 * Converts two-factor users, with their token lists and registrations, between the console's
 * shared objects and the Thrift records, and clones and compares them. A user's conversion calls
 * those of its token list and registrations, so one call carries the whole tree either way. Tokens
 * and seeds are held as WipedString; on the way out they are built in place or swapped into the
 * record, since an ordinary copy would stay behind in freed memory. Fields filled that way bypass
 * the Thrift setters, so their __isset flags are set by hand.
 */
#include "authenticator/QAuthenticatorUser.h"

#include "authenticator_types.h"

namespace veltrano::data::rdauthenticator {

namespace wire = ::veltrano::thrift::rdauthenticator;

QAuthenticatorTokenList::QAuthenticatorTokenList(QStringList tokens, qint64 lastUpdated)
    : m_lastUpdated(lastUpdated)
{
    setTokens(tokens);
}

QStringList QAuthenticatorTokenList::tokens() const
{
    QStringList list;
    list.reserve(m_tokens.size());
    for (const WipedString& token : m_tokens)
        list.append(token.text());
    return list;
}

// The new vector is complete before it replaces the old one, so tokens taken from this same list
// can be passed back in.
void QAuthenticatorTokenList::setTokens(const QStringList& tokens)
{
    QVector<WipedString> list;
    list.reserve(tokens.size());
    for (const QString& token : tokens)
        list.append(WipedString(token));
    m_tokens = std::move(list);
}

bool QAuthenticatorTokenList::operator==(const QAuthenticatorTokenList& o) const
{
    return m_lastUpdated == o.m_lastUpdated && m_tokens == o.m_tokens;
}

// Null stays null. The copy may share its token texts with the source, but setTokens replaces the
// whole vector, so a later change to one list does not show in the other.
QAuthenticatorTokenListPtr QAuthenticatorTokenList::clone(const QAuthenticatorTokenListPtr& list)
{
    return list ? QAuthenticatorTokenListPtr::create(*list) : QAuthenticatorTokenListPtr();
}

QAuthenticatorTokenListPtr QAuthenticatorTokenList::fromThrift(const wire::TokenList& r)
{
    // Starts empty and is filled directly, so the tokens do not pass through a QStringList on
    // their way into WipedString.
    auto list = QAuthenticatorTokenListPtr::create(QStringList(), r.lastUpdated);
    list->m_tokens.reserve(int(r.tokens.size()));
    for (const std::string& token : r.tokens)
        list->m_tokens.append(WipedString(fromWireText(token)));
    return list;
}

// A null list gives a default record with neither field set by this method, whereas an empty list
// is sent as an empty token field with its mark.
wire::TokenList QAuthenticatorTokenList::toThrift(const QAuthenticatorTokenListPtr& list)
{
    wire::TokenList r;
    if (!list)
        return r;
    // Each made in its place: no copy of a token is left in freed memory.
    r.tokens.reserve(size_t(list->m_tokens.size()));
    for (const WipedString& token : list->m_tokens)
        r.tokens.push_back(secretToWire(token.text()));
    // The tokens were added straight to the field, so the flag the setter would have raised is
    // raised here; without it Thrift may treat the field as not given.
    r.__isset.tokens = true;
    r.__set_lastUpdated(list->m_lastUpdated);
    return r;
}

QAuthenticatorRegistration::QAuthenticatorRegistration(QString id, QString tokenUsed, QString secretBase32,
                                                       qint64 registredAt, QString description, qint64 lastUpdated)
    : m_id(std::move(id))
    , m_tokenUsed(std::move(tokenUsed))
    , m_secretBase32(std::move(secretBase32))
    , m_registredAt(registredAt)
    , m_description(std::move(description))
    , m_lastUpdated(lastUpdated)
{
}

bool QAuthenticatorRegistration::operator==(const QAuthenticatorRegistration& o) const
{
    return m_id == o.m_id && m_tokenUsed == o.m_tokenUsed && m_secretBase32 == o.m_secretBase32
        && m_registredAt == o.m_registredAt && m_description == o.m_description && m_lastUpdated == o.m_lastUpdated;
}

QAuthenticatorRegistrationPtr QAuthenticatorRegistration::clone(const QAuthenticatorRegistrationPtr& registration)
{
    return registration ? QAuthenticatorRegistrationPtr::create(*registration)
                        : QAuthenticatorRegistrationPtr();
}

// Copies the registrations themselves, not just the pointers. A null entry stays null in its
// place, so order and length match the source.
QList<QAuthenticatorRegistrationPtr> QAuthenticatorRegistration::cloneList(const QList<QAuthenticatorRegistrationPtr>& list)
{
    QList<QAuthenticatorRegistrationPtr> copy;
    copy.reserve(list.size());
    for (const QAuthenticatorRegistrationPtr& registration : list)
        copy.append(clone(registration));
    return copy;
}

QAuthenticatorRegistrationPtr QAuthenticatorRegistration::fromThrift(const wire::AuthenticatorRegistration& r)
{
    return QAuthenticatorRegistrationPtr::create(
        fromWireText(r.id), fromWireText(r.tokenUsed), fromWireText(r.secretBase32),
        r.registredAt, fromWireText(r.description), r.lastUpdated);
}

// Reads through the pointer at once, so reg must not be null, unlike in clone.
wire::AuthenticatorRegistration QAuthenticatorRegistration::toThrift(const QAuthenticatorRegistrationPtr& reg)
{
    wire::AuthenticatorRegistration r;
    r.__set_id(toWireText(reg->m_id));
    r.__set_tokenUsed(toWireText(reg->m_tokenUsed));
    // Assigned from the temporary, because the Thrift setter takes its value by reference and
    // would copy the seed, leaving the temporary's text behind.
    r.secretBase32 = secretToWire(reg->m_secretBase32.text());
    r.__isset.secretBase32 = true;
    r.__set_registredAt(reg->m_registredAt);
    r.__set_description(toWireText(reg->m_description));
    r.__set_lastUpdated(reg->m_lastUpdated);
    return r;
}

QList<QAuthenticatorRegistrationPtr> QAuthenticatorRegistration::fromThriftList(
    const std::vector<wire::AuthenticatorRegistration>& list)
{
    return convertFromThriftList<QAuthenticatorRegistration>(list);
}

std::vector<wire::AuthenticatorRegistration> QAuthenticatorRegistration::toThriftList(
    const QList<QAuthenticatorRegistrationPtr>& list)
{
    // Each record carries a seed, so the list is built through secretRecords rather than by a
    // plain loop of copies.
    return secretRecords<QAuthenticatorRegistration>(list);
}

QAuthenticatorUser::QAuthenticatorUser(bool canAutoRegister, qint32 nextTokenNumber, QString userName,
                                       QAuthenticatorTokenListPtr activeTokens,
                                       QList<QAuthenticatorRegistrationPtr> authenticators, qint64 lastUpdated)
    : m_canAutoRegister(canAutoRegister)
    , m_nextTokenNumber(nextTokenNumber)
    , m_userName(std::move(userName))
    , m_lastUpdated(lastUpdated)
    , m_authenticators(std::move(authenticators))
{
    // Goes through the setter so that a null argument, which is also the default, becomes an empty
    // list from the start.
    setActiveTokens(std::move(activeTokens));
}

// Keeps the invariant that m_activeTokens is not null, which lets callers of activeTokens() use
// the result directly. A list that is given is stored as it is, so the caller still shares it; the
// substitute for null has no tokens and a lastUpdated of 0.
void QAuthenticatorUser::setActiveTokens(QAuthenticatorTokenListPtr tokens)
{
    m_activeTokens = tokens ? std::move(tokens) : QAuthenticatorTokenListPtr::create();
}

// The cheap scalar comparisons come first, so the nested lists are walked only when those agree.
// Two users with separate but equal token lists compare equal.
bool QAuthenticatorUser::operator==(const QAuthenticatorUser& o) const
{
    return m_canAutoRegister == o.m_canAutoRegister && m_lastUpdated == o.m_lastUpdated
        && m_nextTokenNumber == o.m_nextTokenNumber && m_userName == o.m_userName
        && sharedListsEqual(m_authenticators, o.m_authenticators) && pointeesEqual(m_activeTokens, o.m_activeTokens);
}

// The copy constructor would copy the shared pointers, and an edit to a token list or registration
// would then show in both users. Cloning each part is what keeps an edited copy apart from its
// source.
QAuthenticatorUserPtr QAuthenticatorUser::clone(const QAuthenticatorUserPtr& user)
{
    if (!user)
        return QAuthenticatorUserPtr();
    return QAuthenticatorUserPtr::create(
        user->m_canAutoRegister, user->m_nextTokenNumber, user->m_userName,
        QAuthenticatorTokenList::clone(user->m_activeTokens),
        QAuthenticatorRegistration::cloneList(user->m_authenticators), user->m_lastUpdated);
}

// Nested records are converted first and handed to the constructor, which takes over the fresh
// objects without copying them again.
QAuthenticatorUserPtr QAuthenticatorUser::fromThrift(const wire::AuthenticatorUser& r)
{
    return QAuthenticatorUserPtr::create(
        r.canAutoRegister, r.nextTokenNumber, fromWireText(r.userName),
        QAuthenticatorTokenList::fromThrift(r.activeTokens),
        QAuthenticatorRegistration::fromThriftList(r.authenticators), r.lastUpdated);
}

// Expects a user that is not null. The order of the fields does not matter, but each secret part
// must be complete before it is swapped in.
wire::AuthenticatorUser QAuthenticatorUser::toThrift(const QAuthenticatorUserPtr& user)
{
    wire::AuthenticatorUser r;
    r.__set_canAutoRegister(user->m_canAutoRegister);
    r.__set_nextTokenNumber(user->m_nextTokenNumber);
    r.__set_userName(toWireText(user->m_userName));
    // Swapped in: a copy would leave the tokens in freed memory.
    auto tokens = QAuthenticatorTokenList::toThrift(user->m_activeTokens);
    using std::swap;
    // The unqualified call lets the compiler pick a swap declared beside the record type, with
    // std::swap as the fallback. Afterwards the local holds the empty default list.
    swap(r.activeTokens, tokens);
    r.__isset.activeTokens = true;
    // Swapped in: a copy would leave the seeds in freed memory.
    auto registrations = QAuthenticatorRegistration::toThriftList(user->m_authenticators);
    // Exchanges the buffers of the two vectors, so the seeds stay where they were written and the
    // local is left with the record's empty vector.
    r.authenticators.swap(registrations);
    r.__isset.authenticators = true;
    r.__set_lastUpdated(user->m_lastUpdated);
    return r;
}

QList<QAuthenticatorUserPtr> QAuthenticatorUser::fromThriftList(const std::vector<wire::AuthenticatorUser>& list)
{
    return convertFromThriftList<QAuthenticatorUser>(list);
}

std::vector<wire::AuthenticatorUser> QAuthenticatorUser::toThriftList(const QList<QAuthenticatorUserPtr>& list)
{
    // User records hold both tokens and seeds, so this list takes the same path as the
    // registrations.
    return secretRecords<QAuthenticatorUser>(list);
}

} // namespace veltrano::data::rdauthenticator
