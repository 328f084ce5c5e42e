// Edits of the cached lists: temporary ids, the user database's users and
// groups, the two-factor user list, policy orders and the domain, on data
// loaded from the stand-in.

#include "AppContextQuorvaneAdmin.h"
#include "ContextTestSupport.h"
#include "StandinTestSupport.h"
#include "webaccess/WebAccessStandin.h"

#include <QApplication>
#include <QTest>

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;
using veltrano::data::rdwebaccess::QGatewayServerData;
using veltrano::data::rdwebaccess::QTerminalServerData;
using veltrano::user::management::QQVDomain;
using veltrano::user::management::QQVGroup;
using veltrano::user::management::QQVUser;

class TestListEdits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void temporaryServerIds_data();
    void temporaryServerIds();
    void addedServerIsACopy();
    void serverUsersSkipDeletedResources();
    void userAndGroupIds();
    void temporaryGroupIds_data();
    void temporaryGroupIds();
    void deletingUsersAndGroups();
    void lookupsByName();
    void authenticatorUsers();
    void policyOrders();
    void settingTheDomain();
    void persistentDnsPending_data();
    void persistentDnsPending();

private:
    AppContextQuorvaneAdmin* ctx() { return AppContextQuorvaneAdmin::instance(); }
    std::unique_ptr<quorvane::testsupport::StandinFixture> fixture_;
};

void TestListEdits::initTestCase()
{
    contexttest::isolateSettings();
    QVERIFY(ctx()->init());
    quorvane::standin::StandinOptions options;
    options.admin = {"admin", "QUORVANE", "L1st-Edits"};
    fixture_ = std::make_unique<quorvane::testsupport::StandinFixture>(options);
    QVERIFY(contexttest::connectAndLogon(*fixture_));
}

// Keeps the session of initTestCase() and renews only the data. Without the reload, entries added
// by one test would shift the temporary ids the next one expects, such as -1001 for the first new
// user.
void TestListEdits::init()
{
    fixture_->server().reset();
    QVERIFY(ctx()->isLoggedIn());
    QVERIFY(ctx()->loadAllAreas());
}

void TestListEdits::cleanupTestCase()
{
    ctx()->disconnectServer();
    fixture_.reset();
    ctx()->shutdown();
}

// ids and markers run in parallel: marker i belongs to id i. The expected id is the highest number
// in use after the terminal-server prefix plus one, or 1 if there is none.
void TestListEdits::temporaryServerIds_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QList<qint64>>("markers");
    QTest::addColumn<QString>("expected");
    const QString ts = QStringLiteral("RDWEBACCESS-TEMP-ID-TS");
    QTest::newRow("only server ids") << QStringList{QStringLiteral("17")} << QList<qint64>{1} << ts + "1";
    // 1 and 3 are in use, so the next is 4; the free 2 is passed over.
    QTest::newRow("gaps are not reused") << QStringList{ts + "1", ts + "3"} << QList<qint64>{0, 0} << ts + "4";
    // The entry numbered 5 is marked deleted but still holds its number, so the result is 6 and
    // not 3.
    QTest::newRow("deleted ones count") << QStringList{ts + "5", ts + "2"} << QList<qint64>{-1, 0} << ts + "6";
    // The whole rest of the id has to be a number: "2x" does not count as 2.
    QTest::newRow("letters after the prefix") << QStringList{ts + "abc", ts + "2x"} << QList<qint64>{0, 0} << ts + "1";
    QTest::newRow("other prefix") << QStringList{QStringLiteral("RDWEBACCESS-TEMP-ID-GS7")} << QList<qint64>{0}
                                  << ts + "1";
}

void TestListEdits::temporaryServerIds()
{
    QFETCH(QStringList, ids);
    QFETCH(QList<qint64>, markers);
    QFETCH(QString, expected);
    // Keep the loaded servers from counting: the stand-in's ids carry no prefix.
    for (const auto& server : ctx()->rdwaTerminalServers())
        QVERIFY(!server->id().startsWith(QStringLiteral("RDWEBACCESS-TEMP-ID")));
    for (int i = 0; i < ids.size(); ++i) {
        QTerminalServerData entry;
        const auto added = ctx()->rdwaAddTerminalServer(entry);
        // Set after adding, because adding gives the entry a temporary id of its own. The returned
        // pointer is the cached entry, so the row's id and marker replace what is in the cache.
        added->setId(ids.at(i));
        added->setLastUpdated(markers.at(i));
    }
    QCOMPARE(ctx()->rdwaNewTerminalServerId(), expected);
}

void TestListEdits::addedServerIsACopy()
{
    QGatewayServerData entry;
    entry.setLastUpdated(0);
    const auto added = ctx()->rdwaAddGatewayServer(entry);
    // The new id is written back into the caller's object as well, so the caller can refer to the
    // cached entry by it.
    QCOMPARE(entry.id(), QStringLiteral("RDWEBACCESS-TEMP-ID-GS1"));
    QCOMPARE(added->id(), entry.id());
    QVERIFY(added.data() != &entry);
    QVERIFY(ctx()->rdwaGatewayServers().contains(added));
    QVERIFY(ctx()->rdwaIsGatewayServersModified());
    // The entry just added counts at once: GS1 is taken, so GS2 follows.
    QCOMPARE(ctx()->rdwaNewGatewayServerId(), QStringLiteral("RDWEBACCESS-TEMP-ID-GS2"));
}

void TestListEdits::serverUsersSkipDeletedResources()
{
    const auto resources = ctx()->rdwaResources();
    QVERIFY(!resources.isEmpty());
    const auto server = ctx()->rdwaTerminalServerOfResource(resources.first());
    QVERIFY(server);
    QList<QSharedPointer<veltrano::data::rdwebaccess::QResourceData>> users;
    QVERIFY(ctx()->rdwaResourcesUsingTerminalServer(server, users));
    // The list holds shared entries, so this marks the cached resources themselves as deleted.
    for (const auto& resource : users)
        resource->setLastUpdated(-1);
    // The list still holds the first call's resources here; the lookup has to empty it even when
    // it finds nothing.
    QVERIFY(!ctx()->rdwaResourcesUsingTerminalServer(server, users));
    QVERIFY(users.isEmpty());
    // The lookup from a resource still finds its server.
    QCOMPARE(ctx()->rdwaTerminalServerOfResource(resources.first()), server);
}

void TestListEdits::userAndGroupIds()
{
    const auto usersGroup = ctx()->qvumGroupById(2);
    QVERIFY(usersGroup);
    // Makes sure the group starts out unedited; otherwise the marker of 0 checked further down
    // would prove nothing.
    QVERIFY(usersGroup->lastUpdated() != 0);

    QQVUser first;
    first.setName(QStringLiteral("neu1"));
    const auto added = ctx()->qvumAddUser(first);
    QCOMPARE(first.uid(), -1001);
    QCOMPARE(added->uid(), -1001);
    QVERIFY(added.data() != &first);
    QQVUser second;
    second.setName(QStringLiteral("neu2"));
    // Ids count upwards from -1001, so the second new user gets -1000.
    QCOMPARE(ctx()->qvumAddUser(second)->uid(), -1000);
    // New users join the users' group, which is then edited.
    QVERIFY(usersGroup->groupUsers().count(QStringLiteral("neu1")) == 1);
    QCOMPARE(usersGroup->lastUpdated(), qint64(0));

    // Groups count on their own.
    QQVGroup group;
    group.setName(QStringLiteral("Neue Gruppe"));
    QCOMPARE(ctx()->qvumAddGroup(group)->gid(), -1001);
    QCOMPARE(group.gid(), -1001);
    // One new group is cached at -1001, so -1000 is next, while two new users at -1001 and -1000
    // make -999 the next user id.
    QCOMPARE(ctx()->qvumNextGroupId(), -1000);
    QCOMPARE(ctx()->qvumNextId(), -999);
    QVERIFY(ctx()->isUserDatabaseModified());
}

void TestListEdits::temporaryGroupIds_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("expected");
    // The temporary range runs from -1001 to -1. As long as there is room, the next id is the
    // largest one in use plus one.
    QTest::newRow("after the largest in use") << QList<int>{-1001, -990} << -989;
    // The largest plus one would be 0, which belongs to the server's accounts, so the search goes
    // down from -1 to the first free id.
    QTest::newRow("-1 in use: the largest one free") << QList<int>{-1} << -2;
    // With -1 and -2 taken, -3 is the largest free one; -5 has no influence.
    QTest::newRow("-2 and -1 in use") << QList<int>{-1, -2, -5} << -3;
    // -1002 lies just below the range and the others above it, so numbering starts at -1001 as if
    // no group were there.
    QTest::newRow("ids outside the range do not count") << QList<int>{5, 999, -1002, 70000} << -1001;
}

// A server may hand out ids of the console's temporary range: a new entry
// takes none in use, and never one of the server's own accounts (0 to 999).
void TestListEdits::temporaryGroupIds()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, expected);
    // Loaded groups must lie outside the temporary range, or they would count along with the ids
    // of the row.
    for (const auto& group : ctx()->qvumGroups())
        QVERIFY(group->gid() >= 0);
    for (const int id : ids) {
        QQVGroup group;
        group.setName(QStringLiteral("g%1").arg(id));
        // Replaces the temporary id given on adding, so that only the row's ids are in use at the
        // end.
        ctx()->qvumAddGroup(group)->setGid(id);
    }
    QCOMPARE(ctx()->qvumNextGroupId(), expected);
}

void TestListEdits::deletingUsersAndGroups()
{
    QQVUser user;
    user.setName(QStringLiteral("temp"));
    ctx()->qvumAddUser(user);
    QQVGroup group;
    group.setName(QStringLiteral("tempgroup"));
    ctx()->qvumAddGroup(group);
    // Both sizes are taken after adding, so they include the two new entries.
    const int users = ctx()->qvumUsers().size();
    const int groups = ctx()->qvumGroups().size();

    // Another letter case removes nothing.
    QVERIFY(ctx()->qvumDeleteUser(QStringLiteral("TEMP")));
    // The call above reports success although no name matched, so only the list size and the
    // membership show that nothing was removed.
    QCOMPARE(ctx()->qvumUsers().size(), users);
    QVERIFY(ctx()->qvumGroupById(2)->groupUsers().count(QStringLiteral("temp")) == 1);
    // Deleting a user also takes the name out of the groups' member lists.
    QVERIFY(ctx()->qvumDeleteUser(QStringLiteral("temp")));
    QCOMPARE(ctx()->qvumUsers().size(), users - 1);
    QVERIFY(ctx()->qvumGroupById(2)->groupUsers().count(QStringLiteral("temp")) == 0);

    // Server groups are marked by the page, never removed here.
    QVERIFY(!ctx()->qvumDeleteGroup(2));
    QCOMPARE(ctx()->qvumGroups().size(), groups);
    // -1001 is the id of the group added above, the first new one since the reload.
    QVERIFY(ctx()->qvumDeleteGroup(-1001));
    QCOMPARE(ctx()->qvumGroups().size(), groups - 1);
    QVERIFY(!ctx()->qvumGroupById(-1001));
}

void TestListEdits::lookupsByName()
{
    // Lookup by name ignores letter case, unlike deletion by name.
    const auto anna = ctx()->qvumUserByName(QStringLiteral("ANNA"));
    QVERIFY(anna);
    QCOMPARE(anna->name(), QStringLiteral("anna"));
    const auto admins = ctx()->qvumGroupById(1);
    QVERIFY(admins);
    // Compares pointers: the member list has to hold the cached user object itself, not an equal
    // copy.
    QCOMPARE(ctx()->qvumGroupMembers(admins), QList<QSharedPointer<QQVUser>>{anna});

    // A user marked deleted disappears from lookups by name and from member lists, but can still
    // be found by id.
    anna->setLastUpdated(-1);
    QVERIFY(!ctx()->qvumUserByName(QStringLiteral("anna")));
    QCOMPARE(ctx()->qvumUserById(anna->uid()), anna);
    QVERIFY(ctx()->qvumGroupMembersById(1).isEmpty());
    QVERIFY(ctx()->qvumGroupMembers(QSharedPointer<QQVGroup>()).isEmpty());
}

void TestListEdits::authenticatorUsers()
{
    const int before = ctx()->rdauUsers().size();
    QVERIFY(ctx()->rdauAddUser(QStringLiteral("EXAMPLE\\new.user")));
    QCOMPARE(ctx()->rdauUsers().size(), before + 1);
    QVERIFY(!ctx()->rdauAddUser(QStringLiteral("EXAMPLE\\new.user")));
    // Another letter case is another user.
    QVERIFY(ctx()->rdauAddUser(QStringLiteral("example\\NEW.USER")));
    QCOMPARE(ctx()->rdauUsers().size(), before + 2);

    // A user marked deleted comes back in place, without registrations.
    const auto user = ctx()->rdauUsers().first();
    // Gives the user a registration and a token number other than 1, so that the reset on adding
    // the name again can be seen.
    user->setAuthenticators({QSharedPointer<veltrano::data::rdauthenticator::QAuthenticatorRegistration>::create()});
    user->setNextTokenNumber(7);
    user->setLastUpdated(-1);
    QVERIFY(ctx()->rdauAddUser(user->userName()));
    // The count stays the same because the deleted entry is revived, not joined by a second one.
    QCOMPARE(ctx()->rdauUsers().size(), before + 2);
    QCOMPARE(ctx()->rdauUsers().first(), user);
    QVERIFY(user->authenticators().isEmpty());
    QCOMPARE(user->nextTokenNumber(), 1);
    QCOMPARE(user->lastUpdated(), qint64(0));
    QVERIFY(user->activeTokens()->tokens().isEmpty());
}

void TestListEdits::policyOrders()
{
    auto policies = ctx()->rdgwClientPolicies();
    QVERIFY(policies.size() >= 3);
    // The first three policies get 1, 2 and 7, the rest 0, which leaves a gap and a clear maximum.
    const QList<qint16> orders{1, 2, 7};
    for (int i = 0; i < policies.size(); ++i)
        policies.at(i)->setPolicyOrder(i < orders.size() ? orders.at(i) : qint16(0));
    // The policy with order 7 is marked deleted but keeps its order: the next one is 8, and
    // looking up 7 still finds it.
    policies.at(2)->setLastUpdated(-1);
    QCOMPARE(ctx()->rdgwNextClientPolicyOrder(), 8);
    QCOMPARE(ctx()->rdgwClientPolicyByOrder(7), policies.at(2));
    QVERIFY(!ctx()->rdgwClientPolicyByOrder(5));
    for (const auto& policy : policies)
        policy->setPolicyOrder(-3);
    // With every order at -3, the largest plus one would be -2; the next order never falls below 1
    // here.
    QCOMPARE(ctx()->rdgwNextClientPolicyOrder(), 1);
}

void TestListEdits::settingTheDomain()
{
    QVERIFY(!ctx()->qvumUsers().isEmpty());
    const auto current = ctx()->qvumDomain();
    // A separate object with equal content: setting it changes nothing, so the caller keeps its
    // pointer and the context its own domain.
    auto same = QSharedPointer<QQVDomain>::create(*current);
    ctx()->qvumSetDomain(same);
    QVERIFY(same);
    QVERIFY(ctx()->qvumDomain() == current);

    // A new domain that starts afresh drops users and groups, new ones too.
    QQVUser user;
    user.setName(QStringLiteral("pending"));
    ctx()->qvumAddUser(user);
    auto fresh = QSharedPointer<QQVDomain>::create();
    fresh->setNetBiosName(QStringLiteral("NEU"));
    fresh->setDnsName(QStringLiteral("neu.example"));
    fresh->setResetAllData(true);
    // Remembered because qvumSetDomain() takes the object over and empties the caller's pointer;
    // it serves only to compare identity.
    const QQVDomain* freshObject = fresh.data();
    ctx()->qvumSetDomain(fresh);
    QVERIFY(!fresh);
    QCOMPARE(ctx()->qvumDomain().data(), freshObject);
    QVERIFY(ctx()->qvumUsers().isEmpty());
    QVERIFY(ctx()->qvumGroups().isEmpty());
    QVERIFY(ctx()->qvumIsDomainModified());
}

void TestListEdits::persistentDnsPending_data()
{
    // change names the steps to apply, separated by ", ". ready has a meaning only when pending is
    // true.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("ready");
    QTest::newRow("nothing changed") << "" << false << false;
    // Hosts are compared without regard to their order.
    QTest::newRow("hosts reordered") << "reorder" << false << false;
    QTest::newRow("host added") << "add host" << true << true;
    QTest::newRow("other provider field") << "description" << true << true;
    // From here on the change is pending, but its DNS data is not ready yet.
    QTest::newRow("directory changed") << "directory" << true << false;
    QTest::newRow("key type changed") << "ecc" << true << false;
    QTest::newRow("provider switched") << "switch" << true << false;
    // The loaded configuration has to use request type 2 as well; with type 1 there, even an added
    // host is not pending.
    QTest::newRow("loaded with the HTTP challenge") << "baseline http, add host" << false << false;
}

void TestListEdits::persistentDnsPending()
{
    QFETCH(QString, change);
    QFETCH(bool, pending);
    QFETCH(bool, ready);
    auto current = ctx()->rdsecServerConfig();
    auto baseline = ctx()->rdsecServerConfigBaseline();
    QVERIFY(current && baseline && current != baseline);
    // Account URL and CAA identity must be filled, or the comparisons at the end would match empty
    // strings.
    QVERIFY(!ctx()->rdsecAcmeAccountURL().isEmpty());
    QVERIFY(!ctx()->rdsecAcmeCAAIdentity().isEmpty());
    const QStringList hosts{QStringLiteral("a.example.org"), QStringLiteral("b.example.org")};
    // Puts both configurations on the same request type and hosts, so that only the row's steps
    // make them differ.
    for (const auto& config : {current, baseline}) {
        config->setAcmeRequestType(2);
        config->setAcmeHosts(hosts);
    }
    QVERIFY(current->currentAcmeProvider());
    // The providers must be separate objects; otherwise an edit would change the baseline too and
    // go unnoticed.
    QVERIFY(current->currentAcmeProvider() != baseline->currentAcmeProvider());

    const auto provider = current->currentAcmeProvider();
    // Skipping empty parts makes the empty change of the first row run no step at all.
    for (const QString& step : change.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("reorder"))
            current->setAcmeHosts({hosts.at(1), hosts.at(0)});
        else if (step == QLatin1String("add host"))
            current->setAcmeHosts(hosts + QStringList{QStringLiteral("c.example.org")});
        else if (step == QLatin1String("description"))
            provider->setDescription(provider->description() + QStringLiteral(" (edited)"));
        else if (step == QLatin1String("directory"))
            provider->setDirecotryUrl(QStringLiteral("https://acme.other.example/directory"));
        else if (step == QLatin1String("ecc"))
            provider->setEccCertificate(!provider->eccCertificate());
        else if (step == QLatin1String("switch"))
            current->setSelectedAcmeProvider(current->selectedAcmeProvider() + 1000);
        else if (step == QLatin1String("baseline http"))
            baseline->setAcmeRequestType(1);
        else
            QFAIL("unknown change");
    }

    // Starts as the opposite of the expected value, so a flag the call never sets cannot pass for
    // a right answer.
    bool dnsDataReady = !ready;
    QStringList gotHosts{QStringLiteral("untouched")};
    QString accountUrl = QStringLiteral("untouched");
    QString caaIdentity = QStringLiteral("untouched");
    QCOMPARE(ctx()->rdsecAcmePersistentDnsPending(dnsDataReady, gotHosts, accountUrl, caaIdentity), pending);
    if (!pending) {
        // When nothing is pending the outputs stay as passed in: ready is false in those rows, so
        // the flag went in as true and must still be true.
        QCOMPARE(dnsDataReady, !ready);
        QCOMPARE(accountUrl, QStringLiteral("untouched"));
        return;
    }
    QCOMPARE(dnsDataReady, ready);
    if (ready) {
        QCOMPARE(gotHosts, current->acmeHosts());
        QCOMPARE(accountUrl, ctx()->rdsecAcmeAccountURL());
        QCOMPARE(caaIdentity, ctx()->rdsecAcmeCAAIdentity());
    }
}

QTEST_MAIN(TestListEdits)
#include "tst_listedits.moc"
