#pragma once

// Two-factor users: their one-time registration tokens and the authenticator
// apps registered for them.

#include "QDataKit.h"
#include "SecretText.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace veltrano::thrift::rdauthenticator {
class AuthenticatorRegistration;
class AuthenticatorUser;
class TokenList;
} // namespace veltrano::thrift::rdauthenticator

namespace veltrano::data::rdauthenticator {

class QAuthenticatorTokenList;
using QAuthenticatorTokenListPtr = QSharedPointer<QAuthenticatorTokenList>;

// A user's one-time tokens. The two-factor page marks the list -1 to ask the
// server for a fresh set at the next save. The tokens register an
// authenticator app for the user: each is wiped when the last list that holds
// it goes (WipedString), and whoever takes them out (tokens()) lets go of
// them before the list does.
class QAuthenticatorTokenList {
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    explicit QAuthenticatorTokenList(QStringList tokens = QStringList(), qint64 lastUpdated = 0);
    virtual ~QAuthenticatorTokenList() = default;
    QAuthenticatorTokenList(const QAuthenticatorTokenList&) = default;
    QAuthenticatorTokenList& operator=(const QAuthenticatorTokenList&) = default;

    // The tokens, sharing the list's texts.
    QStringList tokens() const;
    void setTokens(const QStringList& tokens);
    int size() const { return m_tokens.size(); }
    const QString& tokenAt(int i) const { return m_tokens.at(i).text(); }

    // lastUpdated and the tokens in order.
    bool operator==(const QAuthenticatorTokenList& other) const;
    bool operator!=(const QAuthenticatorTokenList& other) const { return !(*this == other); }

    static QAuthenticatorTokenListPtr clone(const QAuthenticatorTokenListPtr& list);

    static QAuthenticatorTokenListPtr fromThrift(const ::veltrano::thrift::rdauthenticator::TokenList& record);
    static ::veltrano::thrift::rdauthenticator::TokenList toThrift(const QAuthenticatorTokenListPtr& list);

private:
    QVector<WipedString> m_tokens;
};

class QAuthenticatorRegistration;
using QAuthenticatorRegistrationPtr = QSharedPointer<QAuthenticatorRegistration>;

// One authenticator app registered for a user.
class QAuthenticatorRegistration {
    QV_FIELD(QString, id, setId);
    QV_FIELD(QString, tokenUsed, setTokenUsed);
    QV_SECRET_FIELD(secretBase32, setSecretBase32);
    // Seconds since 1970.
    QV_FIELD(qint64, registredAt, setRegistredAt) = 0;
    QV_FIELD(QString, description, setDescription);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    explicit QAuthenticatorRegistration(QString id = QString(), QString tokenUsed = QString(),
                                        QString secretBase32 = QString(), qint64 registredAt = 0,
                                        QString description = QString(), qint64 lastUpdated = 0);
    virtual ~QAuthenticatorRegistration() = default;
    QAuthenticatorRegistration(const QAuthenticatorRegistration&) = default;
    QAuthenticatorRegistration& operator=(const QAuthenticatorRegistration&) = default;

    bool operator==(const QAuthenticatorRegistration& other) const;
    bool operator!=(const QAuthenticatorRegistration& other) const { return !(*this == other); }

    static QAuthenticatorRegistrationPtr clone(const QAuthenticatorRegistrationPtr& registration);
    static QList<QAuthenticatorRegistrationPtr> cloneList(const QList<QAuthenticatorRegistrationPtr>& list);

    static QAuthenticatorRegistrationPtr fromThrift(const ::veltrano::thrift::rdauthenticator::AuthenticatorRegistration& record);
    static ::veltrano::thrift::rdauthenticator::AuthenticatorRegistration toThrift(const QAuthenticatorRegistrationPtr& registration);
    static QList<QAuthenticatorRegistrationPtr> fromThriftList(
        const std::vector<::veltrano::thrift::rdauthenticator::AuthenticatorRegistration>& list);
    static std::vector<::veltrano::thrift::rdauthenticator::AuthenticatorRegistration> toThriftList(
        const QList<QAuthenticatorRegistrationPtr>& list);
};

class QAuthenticatorUser;
using QAuthenticatorUserPtr = QSharedPointer<QAuthenticatorUser>;

class QAuthenticatorUser {
    QV_FIELD(bool, canAutoRegister, setCanAutoRegister) = true;
    QV_FIELD(qint32, nextTokenNumber, setNextTokenNumber) = 1;
    QV_FIELD(QString, userName, setUserName);
    QV_FIELD(qint64, lastUpdated, setLastUpdated) = 0;

public:
    explicit QAuthenticatorUser(bool canAutoRegister = true, qint32 nextTokenNumber = 1,
                                QString userName = QString(),
                                QAuthenticatorTokenListPtr activeTokens = QAuthenticatorTokenListPtr(),
                                QList<QAuthenticatorRegistrationPtr> authenticators = {}, qint64 lastUpdated = 0);
    virtual ~QAuthenticatorUser() = default;
    QAuthenticatorUser(const QAuthenticatorUser&) = default;
    QAuthenticatorUser& operator=(const QAuthenticatorUser&) = default;

    // Never null: a user given no token list gets an empty one.
    QAuthenticatorTokenListPtr activeTokens() const { return m_activeTokens; }
    void setActiveTokens(QAuthenticatorTokenListPtr tokens);

    QList<QAuthenticatorRegistrationPtr> authenticators() const { return m_authenticators; }
    void setAuthenticators(QList<QAuthenticatorRegistrationPtr> list) { m_authenticators = std::move(list); }

    // The scalars, the registrations by value in order, and the token lists
    // by value.
    bool operator==(const QAuthenticatorUser& other) const;
    bool operator!=(const QAuthenticatorUser& other) const { return !(*this == other); }

    // A copy with its own token list and registrations: editing it leaves the
    // source untouched.
    static QAuthenticatorUserPtr clone(const QAuthenticatorUserPtr& user);

    static QAuthenticatorUserPtr fromThrift(const ::veltrano::thrift::rdauthenticator::AuthenticatorUser& record);
    static ::veltrano::thrift::rdauthenticator::AuthenticatorUser toThrift(const QAuthenticatorUserPtr& user);
    static QList<QAuthenticatorUserPtr> fromThriftList(
        const std::vector<::veltrano::thrift::rdauthenticator::AuthenticatorUser>& list);
    static std::vector<::veltrano::thrift::rdauthenticator::AuthenticatorUser> toThriftList(
        const QList<QAuthenticatorUserPtr>& list);

private:
    QAuthenticatorTokenListPtr m_activeTokens;
    QList<QAuthenticatorRegistrationPtr> m_authenticators;
};

} // namespace veltrano::data::rdauthenticator

Q_DECLARE_METATYPE(veltrano::data::rdauthenticator::QAuthenticatorUserPtr)
Q_DECLARE_METATYPE(veltrano::data::rdauthenticator::QAuthenticatorRegistrationPtr)
