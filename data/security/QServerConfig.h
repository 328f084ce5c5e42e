#pragma once

// The security module's configuration: IP allow and deny lists, GeoIP
// country filtering, brute-force protection, logon hours and ACME.

#include "QDataKit.h"
#include "security/QACMEProvider.h"
#include "security/QIPorRangeEntry.h"
#include "security/QLogonHours.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace veltrano::thrift::security {
class ServerConfig;
} // namespace veltrano::thrift::security

namespace veltrano::data::security {

class QServerConfig;
using QServerConfigPtr = QSharedPointer<QServerConfig>;

class QServerConfig {
    // Seconds since 1970; a new object holds the time of its construction.
    QV_FIELD(qint64, lastUpdated, setLastUpdated);
    QV_FIELD(bool, geoipEnabled, setGeoipEnabled) = false;
    // Access token of the account the GeoIP database is downloaded from.
    QV_SECRET_FIELD(geoipToken, setGeoipToken);
    QV_FIELD(bool, geoipAutoUpdate, setGeoipAutoUpdate) = true;
    QV_FIELD(qint64, geoipLastChanged, setGeoipLastChanged) = 0;
    // true: the free lite edition of the country database.
    QV_FIELD(bool, geoipLite, setGeoipLite) = true;
    QV_FIELD(bool, bfpEnabled, setBfpEnabled) = false;
    QV_FIELD(int, bfpMaxFailedLogins, setBfpMaxFailedLogins) = 10;
    // Seconds.
    QV_FIELD(int, bfpWatchingTimeSpan, setBfpWatchingTimeSpan) = 28800;
    QV_FIELD(bool, logonHoursEnabled, setLogonHoursEnabled) = false;
    QV_FIELD(bool, acmeEnabled, setAcmeEnabled) = false;
    QV_FIELD(QStringList, acmeHosts, setAcmeHosts);
    QV_FIELD(QStringList, acmeContactEmails, setAcmeContactEmails);
    // In the order set; from the server in ascending id order.
public:
    // In the order set (from the server: ascending id, for the pages); sent
    // as the address lists are (see allowList()).
    const QList<QACMEProviderPtr>& acmeProviders() const { return m_acmeProviders; }
    void setAcmeProviders(QList<QACMEProviderPtr> providers);

private:
    QList<QACMEProviderPtr> m_acmeProviders;
    // The id (not the position) of the chosen provider.
    QV_FIELD(int, selectedAcmeProvider, setSelectedAcmeProvider) = 10;
    // Whether the server knows the ACME validation method (older ones do not).
    QV_FIELD(bool, acmeRequestTypeAvailable, setAcmeRequestTypeAvailable) = true;
    QV_FIELD(int, acmeRequestType, setAcmeRequestType) = HttpChallenge;
    QV_FIELD(bool, acmePersistentChallengeInstalled, setAcmePersistentChallengeInstalled) = false;

public:
    // ACME validation methods the console offers.
    enum AcmeRequestType { HttpChallenge = 1, PersistentDnsChallenge = 2 };

    QServerConfig();
    virtual ~QServerConfig() = default;
    QServerConfig(const QServerConfig&) = default;
    QServerConfig& operator=(const QServerConfig&) = default;

    // Country codes and special networks ("private", "loopback") joined by
    // ","; setting it also sets geoipAllowedIsoList.
    const QString& geoipAllowedIsos() const { return m_geoipAllowedIsos; }
    void setGeoipAllowedIsos(QString isos);
    // geoipAllowedIsos split at every "," (empty parts kept).
    const QStringList& geoipAllowedIsoList() const { return m_geoipAllowedIsoList; }

    // Kept sorted by ipOrRange, descending (ordinal comparison), for the
    // pages. toThrift sends the entries in the order they were set in first:
    // the server's order for what it sent, then new entries in the order the
    // setter was given them, so that a save does not reorder what nobody
    // touched.
    const QList<QIPorRangeEntryPtr>& allowList() const { return m_allowList; }
    void setAllowList(QList<QIPorRangeEntryPtr> list);
    const QList<QIPorRangeEntryPtr>& denyList() const { return m_denyList; }
    void setDenyList(QList<QIPorRangeEntryPtr> list);

    // Sorted by name, descending (ordinal comparison); sent as the address
    // lists are. The order is made at the first read after the list was set
    // (a load sets thousands that nobody may look at before the next), so
    // two threads never read it from one object at once.
    const QList<QLogonHoursPtr>& logonHours() const;
    void setLogonHours(QList<QLogonHoursPtr> list);

    // The provider whose id is selectedAcmeProvider, or a null pointer.
    QACMEProviderPtr currentAcmeProvider() const;

    // Scalars equal, and the lists holding equal entries in any order (the
    // derived geoipAllowedIsoList and acmeRequestTypeAvailable take no part).
    bool operator==(const QServerConfig& other) const;
    bool operator!=(const QServerConfig& other) const { return !(*this == other); }

    // A deep copy: new entry objects in every list, so that changes to the
    // entries of either object never show in the other.
    QServerConfigPtr clone() const;

    static QServerConfigPtr fromThrift(const ::veltrano::thrift::security::ServerConfig& record);
    // The validation method and the persistent-challenge flag are always
    // sent, whether or not the server reported them.
    static ::veltrano::thrift::security::ServerConfig toThrift(const QServerConfigPtr& config);

private:
    QString m_geoipAllowedIsos;
    QStringList m_geoipAllowedIsoList;
    QList<QIPorRangeEntryPtr> m_allowList;
    QList<QIPorRangeEntryPtr> m_denyList;
    // In the order set until logonHours() sorts it.
    mutable QList<QLogonHoursPtr> m_logonHours;
    mutable bool m_logonHoursSorted = true;
    // The same entries in the order they are sent in (see allowList()).
    QList<QIPorRangeEntryPtr> m_allowListSent;
    QList<QIPorRangeEntryPtr> m_denyListSent;
    QList<QLogonHoursPtr> m_logonHoursSent;
    QList<QACMEProviderPtr> m_acmeProvidersSent;
};

} // namespace veltrano::data::security
