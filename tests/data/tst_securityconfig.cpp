// The security configuration: sorted lists, comparison with its baseline,
// deep copies, ACME providers and what an older server leaves out.

#include "security/QServerConfig.h"
#include "security_types.h"

#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

using namespace veltrano::data::security;
namespace wire = veltrano::thrift::security;

namespace {

// The marker is a fixed 1, so a test can tell an untouched entry from one set to 0 (edited) or -1.
// Comparisons then do not depend on what a new entry starts with.
QIPorRangeEntryPtr entry(const QString& ip, int mask = 0, qint64 marker = 1)
{
    QIPorRangeEntryPtr e(new QIPorRangeEntry(ip, mask));
    e->setLastUpdated(marker);
    return e;
}

// The logon type keeps its default, which cloneIsIndependent() expects to be AlwaysAllowed.
QLogonHoursPtr rule(const QString& name)
{
    QLogonHoursPtr r(new QLogonHours());
    r->setName(name);
    r->setLastUpdated(1);
    return r;
}

// The id is unsigned, so 0xFFFFFFFF can be given here; on the wire the same id is -1.
QACMEProviderPtr provider(quint32 id, const QString& description = QString())
{
    QACMEProviderPtr p(new QACMEProvider());
    p->setId(id);
    p->setDescription(description);
    return p;
}

// Keeps the order of the list it is given, so it shows how the configuration sorted its entries.
QStringList texts(const QList<QIPorRangeEntryPtr>& list)
{
    QStringList result;
    for (const auto& e : list)
        result << e->ipOrRange();
    return result;
}

// The id is signed here, as in the Thrift record. The __set_ calls also mark the fields as
// present, which a plain assignment to the member would not do.
wire::ACMEProvider wireProvider(int32_t id)
{
    wire::ACMEProvider p;
    p.__set_id(id);
    p.__set_description("provider " + std::to_string(id));
    return p;
}

// A configuration with something in every list.
QServerConfigPtr sample()
{
    QServerConfigPtr c(new QServerConfig());
    // A new configuration takes the current time, as defaults() checks. A fixed value keeps
    // samples made in different seconds equal.
    c->setLastUpdated(1700000000);
    c->setGeoipAllowedIsos(QStringLiteral("private,DE,AT"));
    c->setAllowList({entry("10.0.0.1", 1), entry("192.168.0.0/16", 3)});
    c->setDenyList({entry("203.0.113.0/24"), entry("198.51.100.17"), entry("2001:db8::/32")});
    // "bob" comes first once sorted, because lower-case letters have higher code units than
    // upper-case ones.
    c->setLogonHours({rule("Sales"), rule("bob")});
    c->setAcmeHosts({"a.example.com", "b.example.com"});
    c->setAcmeContactEmails({"x@example.com", "y@example.com"});
    // Id 10 is the default selection, so the current provider of the sample is "ten".
    c->setAcmeProviders({provider(1, "one"), provider(10, "ten")});
    return c;
}

using Change = std::function<void(QServerConfig&)>;

// Named edits, each applied to a clone of the sample. Just the name goes through the test table,
// and equality() looks the edit up by it. The map is ordered by name, so the rows run in that
// order and not as written here.
const std::map<QString, Change>& changes()
{
    static const std::map<QString, Change> all = {
        {"deny list reordered", [](QServerConfig& c) {
             // Sets copies of the entries back to front, new objects with the same fields.
             // setDenyList() sorts what it gets, so the shown list comes out the same.
             QList<QIPorRangeEntryPtr> list;
             for (const auto& e : c.denyList())
                 list.prepend(QIPorRangeEntryPtr(new QIPorRangeEntry(*e)));
             c.setDenyList(list);
         }},
        {"deny entry marked edited", [](QServerConfig& c) { c.denyList().first()->setLastUpdated(0); }},
        {"allow entry services changed", [](QServerConfig& c) { c.allowList().first()->setOptionsMask(1); }},
        {"allow entry added", [](QServerConfig& c) {
             // The list is a copy that shares its entries, so the addition takes effect through
             // the setter.
             auto list = c.allowList();
             list << entry("172.16.0.0/12");
             c.setAllowList(list);
         }},
        {"allow entry doubled in place of another", [](QServerConfig& c) {
             // The length stays 2 and every entry here also occurs in the sample. A comparison by
             // length and one-way membership would call the lists equal; the number of occurrences
             // has to count.
             c.setAllowList({entry("10.0.0.1", 1), entry("10.0.0.1", 1)});
         }},
        {"logon rule time changed", [](QServerConfig& c) { c.logonHours().first()->setMondayToTime(QTime(17, 0)); }},
        {"ACME hosts reordered", [](QServerConfig& c) { c.setAcmeHosts({"b.example.com", "a.example.com"}); }},
        {"ACME host replaced", [](QServerConfig& c) { c.setAcmeHosts({"a.example.com", "c.example.com"}); }},
        {"contacts reordered", [](QServerConfig& c) { c.setAcmeContactEmails({"y@example.com", "x@example.com"}); }},
        {"providers reordered", [](QServerConfig& c) { c.setAcmeProviders({provider(10, "ten"), provider(1, "one")}); }},
        {"provider edited", [](QServerConfig& c) { c.acmeProviders().last()->setEccCertificate(true); }},
        {"countries reordered", [](QServerConfig& c) { c.setGeoipAllowedIsos(QStringLiteral("private,AT,DE")); }},
        {"request type reported", [](QServerConfig& c) { c.setAcmeRequestTypeAvailable(false); }},
        {"request type", [](QServerConfig& c) { c.setAcmeRequestType(QServerConfig::PersistentDnsChallenge); }},
        {"persistent challenge", [](QServerConfig& c) { c.setAcmePersistentChallengeInstalled(true); }},
        {"lastUpdated", [](QServerConfig& c) { c.setLastUpdated(c.lastUpdated() + 1); }},
        {"GeoIP token", [](QServerConfig& c) { c.setGeoipToken(QStringLiteral("t")); }},
        {"GeoIP lite", [](QServerConfig& c) { c.setGeoipLite(false); }},
        {"GeoIP last changed", [](QServerConfig& c) { c.setGeoipLastChanged(5); }},
        {"watching time span", [](QServerConfig& c) { c.setBfpWatchingTimeSpan(60); }},
        {"selected provider", [](QServerConfig& c) { c.setSelectedAcmeProvider(1); }},
    };
    return all;
}

} // namespace

class TestSecurityConfig : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void listsSortedDescending();
    void loadedLogonHoursSorted_data();
    void loadedLogonHoursSorted();
    void equality_data();
    void equality();
    void cloneIsIndependent();
    void loadedRulesCopiedBeforeShown();
    void cloneSendsInStoredOrder_data();
    void cloneSendsInStoredOrder();
    void countryListSplit_data();
    void countryListSplit();
    void olderServer();
    void requestTypeByte();
    void everyFieldRoundTrips();
    void textKeepsNul();
    void providersFromTheWire();
    void findProvider();
};

void TestSecurityConfig::defaults()
{
    // Read before the constructor runs, so the time it takes must lie between this reading and the
    // one made in the check, even if the second changes in between.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QServerConfig c;
    QVERIFY(c.lastUpdated() >= before && c.lastUpdated() <= QDateTime::currentSecsSinceEpoch());
    QVERIFY(!c.geoipEnabled());
    QVERIFY(c.geoipAutoUpdate());
    QVERIFY(c.geoipLite());
    QCOMPARE(c.geoipAllowedIsos(), QStringLiteral("private,loopback"));
    QCOMPARE(c.geoipAllowedIsoList(), (QStringList{"private", "loopback"}));
    QCOMPARE(c.bfpMaxFailedLogins(), 10);
    QCOMPARE(c.bfpWatchingTimeSpan(), 28800);
    QCOMPARE(c.selectedAcmeProvider(), 10);
    QVERIFY(c.acmeRequestTypeAvailable());
    QCOMPARE(c.acmeRequestType(), 1);
    QVERIFY(!c.acmePersistentChallengeInstalled());
    // Provider 10 is selected by default, but a new configuration has no providers, so the lookup
    // finds nothing and gives null.
    QVERIFY(c.currentAcmeProvider().isNull());
}

void TestSecurityConfig::listsSortedDescending()
{
    QServerConfig c;
    c.setAllowList({entry("10.0.0.1"), entry("192.168.0.0/16"), entry("172.16.0.0/12")});
    // The order is that of the texts, not of the addresses as numbers: the second character
    // decides, '9' before '7' before '0'.
    QCOMPARE(texts(c.allowList()), (QStringList{"192.168.0.0/16", "172.16.0.0/12", "10.0.0.1"}));
    c.setDenyList({entry("2001:db8::1"), entry("198.51.100.17"), entry("::1")});
    // A colon has a higher code than any digit, which puts "::1" first; then '2' comes before '1'.
    QCOMPARE(texts(c.denyList()), (QStringList{"::1", "2001:db8::1", "198.51.100.17"}));

    c.setLogonHours({rule("Alice"), rule("bob"), rule("Carol")});
    QStringList names;
    for (const auto& r : c.logonHours())
        names << r->name();
    // Case is not ignored: 'b' is 0x62, 'C' 0x43 and 'A' 0x41, so the lower-case name leads.
    // Ignoring case would put "Carol" first.
    QCOMPARE(names, (QStringList{"bob", "Carol", "Alice"}));
    // In ascending order (as a server may keep them), with a name twice.
    c.setLogonHours({rule("Alice"), rule("Carol"), rule("Carol"), rule("bob")});
    names.clear();
    for (const auto& r : c.logonHours())
        names << r->name();
    QCOMPARE(names, (QStringList{"bob", "Carol", "Carol", "Alice"}));

    // Loaded lists are sorted too, but go back in the order the server
    // stored them, a new entry after them, also in a copy; providers keep
    // the order they were set in.
    wire::ServerConfig record = QServerConfig::toThrift(QServerConfigPtr(new QServerConfig()));
    // The stored order is neither ascending nor descending and holds one address twice, so neither
    // sorting nor reversing the shown list can reproduce it.
    record.allowList = QIPorRangeEntry::toThriftList({entry("10.0.0.1"), entry("192.168.0.0/16"), entry("10.0.0.1")});
    const QServerConfigPtr loaded = QServerConfig::fromThrift(record);
    QCOMPARE(texts(loaded->allowList()), (QStringList{"192.168.0.0/16", "10.0.0.1", "10.0.0.1"}));
    // Converts the whole configuration on each call, so it shows what would be sent at that
    // moment.
    const auto sentOrder = [](const QServerConfigPtr& config) {
        QStringList order;
        for (const auto& e : QServerConfig::toThrift(config).allowList)
            order << QString::fromStdString(e.ipOrRange);
        return order;
    };
    QCOMPARE(sentOrder(loaded), (QStringList{"10.0.0.1", "192.168.0.0/16", "10.0.0.1"}));
    QList<QIPorRangeEntryPtr> added = loaded->allowList();
    // Put in front on purpose: the entry is still shown at its sorted place, and sent last because
    // the server did not store it. The place in the list passed to the setter decides neither.
    added.prepend(entry("172.16.0.0/12"));
    loaded->setAllowList(added);
    QCOMPARE(texts(loaded->allowList()), (QStringList{"192.168.0.0/16", "172.16.0.0/12", "10.0.0.1", "10.0.0.1"}));
    QCOMPARE(sentOrder(loaded), (QStringList{"10.0.0.1", "192.168.0.0/16", "10.0.0.1", "172.16.0.0/12"}));
    // The copy has to take over the remembered order too, since its own list is sorted and no
    // longer shows it.
    QCOMPARE(sentOrder(loaded->clone()), sentOrder(loaded));
    // Providers set by hand are not sorted: 5 stays ahead of 2.
    loaded->setAcmeProviders({provider(5), provider(2)});
    QCOMPARE(loaded->acmeProviders().first()->id(), quint32(5));
}

// Each name is appended to the start text of its row. The test removes that start again before
// comparing, so both rows are judged by the same rule.
void TestSecurityConfig::loadedLogonHoursSorted_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("names");
    // In the order they were added, a name twice, names that are not ASCII,
    // one beyond the 16-bit characters, an empty one.
    const QStringList added{QStringLiteral("CORP\\user-2"), QString::fromUtf8("CORP\\jürgen"),
                            QStringLiteral("CORP\\user-10"), QString::fromUtf8("\U0001F600 team"),
                            QString::fromUtf8("\uFF21dmins"), QStringLiteral("CORP\\Sales"), QString(),
                            QStringLiteral("CORP\\user-2"), QStringLiteral("corp\\user-1"),
                            QString::fromUtf8("CORP\\\u00C4rzte")};
    QTest::newRow("as added") << QString() << added;
    // All alike at the start, some beyond it for four characters or more,
    // one ending where another holds a NUL.
    QStringList alike = added;
    // After the common start an empty name would be the start alone, so this row leaves it out.
    alike.removeAll(QString());
    // "abcd", "abcdx" and "abcdy" agree in four characters after the start, and "abcd" occurs
    // twice. "abc" with a NUL is one unit longer than "abc", so it must come before it in
    // descending order; a comparison that stops at a NUL would see them as equal.
    alike << QStringLiteral("abcd") << QStringLiteral("abcdx") << QStringLiteral("abcdy") << QStringLiteral("abcd")
          << QString(QStringLiteral("abc")).append(QChar(0)) << QStringLiteral("abc");
    QTest::newRow("alike at the start") << QString::fromUtf8("CORP\\Standort Köln\\") << alike;
}

// Rules as a server keeps them come in descending order of their UTF-16
// code units, each rule with its own fields, and go back in that order.
void TestSecurityConfig::loadedLogonHoursSorted()
{
    QFETCH(QString, start);
    QFETCH(QStringList, names);
    wire::ServerConfig record;
    // Long enough to be sorted in parts, not by insertion alone.
    for (int i = 0; i < 60; ++i) {
        wire::LogonHours r;
        // Past the given names, the numbers come from i * 37 % 61. As 61 is prime they do not
        // repeat within 60 rules, and they arrive scattered: i = 10, 11, 12 give 4, 41, 17.
        const QString name = i < names.size() ? names.at(i) : QStringLiteral("CORP\\user-%1").arg(i * 37 % 61);
        r.__set_name((start + name).toStdString());
        // A different time for each rule tells even two rules of the same name apart, so fields
        // that moved to another rule show up.
        r.__set_lastUpdated(1000 + i);
        r.__set_logonType(static_cast<int8_t>(1 + i % 3));
        record.logonHours.push_back(r);
    }
    const QServerConfigPtr c = QServerConfig::fromThrift(record);
    QCOMPARE(c->logonHours().size(), int(record.logonHours.size()));
    // Collected without regard to order, to check first that no rule was lost, doubled or mixed
    // with another. The order is checked separately below.
    std::multiset<std::tuple<QString, qint64, int>> sent;
    std::multiset<std::tuple<QString, qint64, int>> loaded;
    for (const wire::LogonHours& r : record.logonHours)
        sent.emplace(QString::fromStdString(r.name), r.lastUpdated, r.logonType);
    QStringList order;
    for (const QLogonHoursPtr& r : c->logonHours()) {
        loaded.emplace(r->name(), r->lastUpdated(), r->logonType());
        order << r->name().mid(start.size());
    }
    QVERIFY(loaded == sent);
    QStringList expected = order;
    // The arguments are swapped for a descending order. The ranges use size(), so a NUL inside a
    // name is compared like any other unit.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return std::lexicographical_compare(b.utf16(), b.utf16() + b.size(), a.utf16(), a.utf16() + a.size());
    });
    QCOMPARE(order, expected);
    // Code units, not characters: U+FF21 before U+1F600 (D83D DE00).
    QCOMPARE(order.mid(0, 3), (QStringList{QString::fromUtf8("\uFF21dmins"), QString::fromUtf8("\U0001F600 team"),
                                           QStringLiteral("corp\\user-1")}));
    // They go back in the order the server stored them.
    const std::vector<wire::LogonHours> back = QServerConfig::toThrift(c).logonHours;
    // Checked first, because the loop below uses the size of one list to index the other.
    QCOMPARE(back.size(), record.logonHours.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        QCOMPARE(back[i], record.logonHours[i]);
}

void TestSecurityConfig::equality_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("equal");
    // These names must match keys of changes(). Reordered countries are not among them: that list
    // is kept as one text, and a different text is a different setting. Whether the server
    // reported a request type does not count as a difference.
    const QStringList stillEqual{"deny list reordered", "ACME hosts reordered", "contacts reordered",
                                 "providers reordered", "request type reported"};
    for (const auto& [name, change] : changes())
        QTest::newRow(qPrintable(name)) << name << stillEqual.contains(name);
}

void TestSecurityConfig::equality()
{
    QFETCH(QString, change);
    QFETCH(bool, equal);
    const QServerConfigPtr base = sample();
    const QServerConfigPtr edited = base->clone();
    // Shows that the clone starts out equal, so a difference found later comes from the edit
    // alone.
    QVERIFY(*edited == *base);
    // The edit works on the clone in place. If the clone shared entries with the base, both would
    // change together and stay equal.
    changes().at(change)(*edited);
    QCOMPARE(*edited == *base, equal);
    QCOMPARE(*edited != *base, !equal);
}

// Loaded rules copied before anybody looked at them: each object shows its
// rules sorted and sends them in the server's order, whichever is read first.
void TestSecurityConfig::loadedRulesCopiedBeforeShown()
{
    // Neither ascending nor descending, and with one name twice, so the stored order cannot be
    // derived from the sorted one.
    const QStringList stored{"carol", "Alice", "dave", "bob", "Alice"};
    wire::ServerConfig record = QServerConfig::toThrift(QServerConfigPtr(new QServerConfig()));
    QList<QLogonHoursPtr> rules;
    for (const QString& name : stored)
        rules << rule(name);
    record.logonHours = QLogonHours::toThriftList(rules);
    const auto names = [](const QList<QLogonHoursPtr>& list) {
        QStringList out;
        for (const auto& r : list)
            out << r->name();
        return out;
    };
    const auto sent = [](const QServerConfigPtr& config) {
        QStringList out;
        for (const auto& r : QServerConfig::toThrift(config).logonHours)
            out << QString::fromStdString(r.name);
        return out;
    };
    const QStringList shown{"dave", "carol", "bob", "Alice", "Alice"};
    // Each pass loads afresh, so the first read happens once on the copy and once on the original.
    for (const bool copyFirst : {true, false}) {
        const QServerConfigPtr loaded = QServerConfig::fromThrift(record);
        const QServerConfigPtr copy = loaded->clone();
        const QServerConfigPtr first = copyFirst ? copy : loaded;
        const QServerConfigPtr second = copyFirst ? loaded : copy;
        // What is sent is read before the sorted rules are asked for and again after, so a first
        // look at the rules must not change the order that goes out.
        QCOMPARE(sent(first), stored);
        QCOMPARE(names(first->logonHours()), shown);
        QCOMPARE(sent(first), stored);
        QCOMPARE(sent(second), stored);
        QCOMPARE(names(second->logonHours()), shown);
        QVERIFY(*copy == *loaded);
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY(copy->logonHours().at(i) != loaded->logonHours().at(i));
        // A copy made after the rules were shown sends them as stored too.
        QCOMPARE(sent(loaded->clone()), stored);
    }
}

void TestSecurityConfig::cloneIsIndependent()
{
    const QServerConfigPtr source = sample();
    const QServerConfigPtr copy = source->clone();
    // Compares the pointers, that is, which object it is; the next line compares the contents.
    QVERIFY(copy != source);
    QVERIFY(*copy == *source);
    QCOMPARE(copy->geoipAllowedIsoList(), source->geoipAllowedIsoList());
    QCOMPARE(texts(copy->denyList()), texts(source->denyList()));
    // Equal contents do not show that the entries were copied, so the entries at each place are
    // also compared as objects.
    for (int i = 0; i < source->denyList().size(); ++i)
        QVERIFY(copy->denyList().at(i) != source->denyList().at(i));
    QVERIFY(copy->logonHours().first() != source->logonHours().first());
    QVERIFY(copy->acmeProviders().first() != source->acmeProviders().first());

    // Edits to the source's entries never reach the copy, and the other way round.
    source->allowList().first()->setLastUpdated(-1);
    source->logonHours().first()->setLogonType(QLogonHours::AlwaysDenied);
    source->acmeProviders().first()->setExternalAccountBindingHMAC(QStringLiteral("k"));
    // 1 is the marker entry() gave it; the source now has -1.
    QCOMPARE(copy->allowList().first()->lastUpdated(), qint64(1));
    QCOMPARE(copy->logonHours().first()->logonType(), quint8(QLogonHours::AlwaysAllowed));
    QVERIFY(copy->acmeProviders().first()->externalAccountBindingHMAC().isEmpty());
    QVERIFY(*copy != *source);

    // A fresh pair for the other direction, since the first source has been edited by now.
    const QServerConfigPtr second = sample();
    const QServerConfigPtr secondCopy = second->clone();
    secondCopy->denyList().last()->setIpOrRange(QStringLiteral("192.0.2.1"));
    QCOMPARE(second->denyList().last()->ipOrRange(), QStringLiteral("198.51.100.17"));
    QVERIFY(*secondCopy != *second);

    // A list long enough to be copied on several threads: every entry
    // copied, in its place.
    QList<QLogonHoursPtr> many;
    // The names run from user9999 down to user5000, all with four digits, so they are already in
    // descending text order.
    for (int i = 0; i < 5000; ++i)
        many << rule(QStringLiteral("user%1").arg(9999 - i, 4, 10, QLatin1Char('0')));
    // A null entry among the rules: setting, sorting and copying the list must cope with it and
    // keep it.
    many.insert(17, QLogonHoursPtr());
    second->setLogonHours(many);
    const QServerConfigPtr longCopy = second->clone();
    QCOMPARE(longCopy->logonHours().size(), many.size());
    for (int i = 0; i < many.size(); ++i) {
        const QLogonHoursPtr& original = second->logonHours().at(i);
        const QLogonHoursPtr& copied = longCopy->logonHours().at(i);
        // The copy is compared with the list the original shows, not with the one built above,
        // because sorting may have moved the null entry.
        QCOMPARE(copied.isNull(), original.isNull());
        if (original) {
            QVERIFY(copied != original);
            QCOMPARE(copied->name(), original->name());
        }
    }
}

// Columns: the rules as the server stored them, the names added after loading, and whether the
// last added rule is also put into the list a second time.
void TestSecurityConfig::cloneSendsInStoredOrder_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("oneRuleTwice");
    // Shown in descending order, these rules appear exactly reversed, so sending them as shown
    // would fail here.
    QTest::newRow("ascending") << QStringList{"CORP\\a", "CORP\\b", "CORP\\c", "CORP\\d"} << QStringList()
                               << false;
    QTest::newRow("descending") << QStringList{"d", "c", "b", "a"} << QStringList() << false;
    QTest::newRow("mixed") << QStringList{"b", "d", "a", "c"} << QStringList() << false;
    QTest::newRow("a name twice") << QStringList{"a", "b", "b", "c"} << QStringList() << false;
    QTest::newRow("one") << QStringList{"a"} << QStringList() << false;
    QTest::newRow("none") << QStringList() << QStringList() << false;
    // One added name sorts between the stored ones and the other below them, yet both must be sent
    // after "a" and "c".
    QTest::newRow("added after the load") << QStringList{"a", "c"} << QStringList{"b", "0"} << false;
    QTest::newRow("one rule listed twice") << QStringList{"b", "d", "a", "c"} << QStringList{"e"} << true;
}

// A copy of a loaded configuration sends its own rules (edited after the
// copy was made) in the order the original sends them: the server's, then
// what was added.
void TestSecurityConfig::cloneSendsInStoredOrder()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, added);
    QFETCH(bool, oneRuleTwice);
    wire::ServerConfig record;
    for (int i = 0; i < stored.size(); ++i) {
        wire::LogonHours r;
        r.__set_name(stored.at(i).toStdString());
        // The time records the stored place: in the row with "b" twice the two are 101 and 102, so
        // swapping them is noticed.
        r.__set_lastUpdated(100 + i);
        record.logonHours.push_back(r);
    }
    const QServerConfigPtr loaded = QServerConfig::fromThrift(record);
    if (!added.isEmpty()) {
        QList<QLogonHoursPtr> list = loaded->logonHours();
        for (const QString& name : added)
            list.append(rule(name));
        // The same rule object in two places of the list.
        if (oneRuleTwice)
            list.insert(1, list.last());
        loaded->setLogonHours(list);
    }
    const auto sent = [](const QServerConfigPtr& config) {
        QList<std::pair<QString, qint64>> rules;
        for (const wire::LogonHours& r : QServerConfig::toThrift(config).logonHours)
            rules.append({QString::fromStdString(r.name), r.lastUpdated});
        return rules;
    };
    const auto original = sent(loaded);
    // A rule listed twice is also sent twice: 4 stored, 1 added and 1 repeated make 6.
    QCOMPARE(original.size(), stored.size() + added.size() + (oneRuleTwice ? 1 : 0));
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(original.at(i), std::make_pair(stored.at(i), qint64(100 + i)));

    const QServerConfigPtr copy = loaded->clone();
    QCOMPARE(sent(copy), original);
    // The copy's rules, each its own object, are the ones it sends, each once.
    std::multiset<std::pair<QString, qint64>> shown;
    qint64 step = 0;
    for (const QLogonHoursPtr& r : copy->logonHours()) {
        // The step grows, so each rule gets its own increase. In the last row "e" (time 1) heads
        // the copy's list twice and becomes 1001 and 2001. Were both places one object, it would
        // be raised twice to 3001 and sent so both times, which would not match the values noted
        // here.
        step += 1000;
        r->setLastUpdated(r->lastUpdated() + step);
        shown.emplace(r->name(), r->lastUpdated());
    }
    const auto copied = sent(copy);
    QCOMPARE(copied.size(), original.size());
    // Names alone are compared by place, since the times were changed above.
    for (int i = 0; i < copied.size(); ++i)
        QCOMPARE(copied.at(i).first, original.at(i).first);
    const std::multiset<std::pair<QString, qint64>> sentRules(copied.cbegin(), copied.cend());
    QVERIFY(sentRules == shown);
    // The original still sends its old times, so the edits stayed in the copy.
    QCOMPARE(sent(loaded), original);
}

void TestSecurityConfig::countryListSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    // An empty text gives a list with one empty entry, not an empty list.
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("gap") << "DE,,AT" << QStringList{"DE", "", "AT"};
    // Spaces and letter case are kept as typed.
    QTest::newRow("no trimming") << " de , AT" << QStringList{" de ", " AT"};
    QTest::newRow("trailing comma") << "private," << QStringList{"private", ""};
}

void TestSecurityConfig::countryListSplit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QServerConfig c;
    c.setGeoipAllowedIsos(text);
    QCOMPARE(c.geoipAllowedIsoList(), list);
    wire::ServerConfig record;
    // Assigned without marking the field as present, and the conversion still has to read it,
    // unlike the two optional ACME fields in olderServer().
    record.geoipAllowedIsos = text.toStdString();
    QCOMPARE(QServerConfig::fromThrift(record)->geoipAllowedIsoList(), list);
}

void TestSecurityConfig::olderServer()
{
    // Fields 20 and 21 absent, whatever the record's members hold.
    wire::ServerConfig record;
    // A plain assignment leaves the __isset flag false, as if the field had not arrived. The
    // conversion must go by the flag and use the default 1, not this 2.
    record.acmeRequestType = 2;
    record.acmePersistentChallengeInstalled = true;
    const QServerConfigPtr c = QServerConfig::fromThrift(record);
    QVERIFY(!c->acmeRequestTypeAvailable());
    QCOMPARE(c->acmeRequestType(), 1);
    QVERIFY(!c->acmePersistentChallengeInstalled());

    const wire::ServerConfig back = QServerConfig::toThrift(c);
    // Both fields are sent even though they were absent on loading, with the defaults as their
    // values.
    QVERIFY(back.__isset.acmeRequestType);
    QCOMPARE(back.acmeRequestType, int8_t(1));
    QVERIFY(back.__isset.acmePersistentChallengeInstalled);
    QCOMPARE(back.acmePersistentChallengeInstalled, false);

    // The setters store the same values as above but also set the flags, and now the values are
    // taken over.
    record.__set_acmeRequestType(2);
    record.__set_acmePersistentChallengeInstalled(true);
    const QServerConfigPtr newer = QServerConfig::fromThrift(record);
    QVERIFY(newer->acmeRequestTypeAvailable());
    QCOMPARE(newer->acmeRequestType(), 2);
    QVERIFY(newer->acmePersistentChallengeInstalled());
}

void TestSecurityConfig::requestTypeByte()
{
    wire::ServerConfig record;
    record.__set_acmeRequestType(-1);
    const QServerConfigPtr c = QServerConfig::fromThrift(record);
    // The byte is signed and an unknown value is neither replaced nor clamped: -1 stays -1 and
    // does not become 255.
    QCOMPARE(c->acmeRequestType(), -1);
    QCOMPARE(QServerConfig::toThrift(c).acmeRequestType, int8_t(-1));
}

void TestSecurityConfig::everyFieldRoundTrips()
{
    wire::ServerConfig r;
    r.__set_geoipEnabled(true);
    r.__set_geoipToken("token-\xc3\xa4");
    r.__set_geoipAutoUpdate(false);
    r.__set_geoipLastChanged(1699990000);
    r.__set_geoipLite(false);
    r.__set_geoipAllowedIsos("DE,private");
    r.__set_bfpEnabled(true);
    r.__set_bfpMaxFailedLogins(7);
    r.__set_bfpWatchingTimeSpan(3600);
    // Different masks and markers per entry, so a mix-up between entries or between the two lists
    // would show.
    r.__set_allowList(QIPorRangeEntry::toThriftList({entry("192.168.0.0/16", 3, 17), entry("10.1.1.1", 2, 18)}));
    r.__set_denyList(QIPorRangeEntry::toThriftList({entry("203.0.113.7", 0, 19)}));
    r.__set_logonHoursEnabled(true);
    r.__set_logonHours(QLogonHours::toThriftList({rule("bob"), rule("Admins")}));
    r.__set_lastUpdated(1700000001);
    r.__set_acmeEnabled(true);
    r.__set_acmeHosts({"rdp.example.com", "remote.example.com"});
    r.__set_acmeContactEmails({"it@example.com"});
    wire::ACMEProvider p = wireProvider(11);
    p.__set_lastUpdated(5);
    p.__set_direcotryUrl("https://acme.example/directory");
    p.__set_externalAccountBinding(true);
    p.__set_externalAccountBindingKeyIdentifier("kid");
    p.__set_externalAccountBindingHMAC("hmac");
    p.__set_documentationLink("https://docs.example/acme");
    p.__set_renewDaysBeforeExpiry(30);
    p.__set_eccCertificate(true);
    // In ascending order of id, the order QACMEProvider::fromThriftList() returns, so sorting does
    // not disturb the comparison of whole records.
    r.__set_acmeProviders({wireProvider(3), p});
    r.__set_selectedAcmeProvider(11);
    r.__set_acmeRequestType(2);
    r.__set_acmePersistentChallengeInstalled(true);

    const QServerConfigPtr c = QServerConfig::fromThrift(r);
    QCOMPARE(c->geoipToken(), QString::fromUtf8("token-ä"));
    // Goes through the selected id, 11, and so also checks that the selection leads to the fully
    // filled provider.
    QCOMPARE(c->currentAcmeProvider()->direcotryUrl(), QStringLiteral("https://acme.example/directory"));
    // Compares the whole record, so a field dropped in either direction fails here without a check
    // of its own.
    QCOMPARE(QServerConfig::toThrift(c), r);
    QVERIFY(*QServerConfig::fromThrift(QServerConfig::toThrift(c)) == *c);
}

void TestSecurityConfig::textKeepsNul()
{
    wire::ServerConfig record;
    // The length is given because the constructor would otherwise stop at the NUL and keep 3 of
    // the 7 bytes.
    record.geoipToken = std::string("abc\0def", 7);
    wire::ACMEProvider p = wireProvider(1);
    p.description = std::string("CA\0x", 4);
    record.acmeProviders = {p};
    const QServerConfigPtr c = QServerConfig::fromThrift(record);
    QCOMPARE(c->geoipToken(), QString::fromUtf8("abc\0def", 7));
    QCOMPARE(c->acmeProviders().first()->description(), QString::fromUtf8("CA\0x", 4));
    const wire::ServerConfig back = QServerConfig::toThrift(c);
    QCOMPARE(back.geoipToken, record.geoipToken);
    QCOMPARE(back.acmeProviders.front().description, p.description);
}

void TestSecurityConfig::providersFromTheWire()
{
    const auto ids = [](const QList<QACMEProviderPtr>& list) {
        QList<quint32> result;
        for (const auto& p : list)
            result << p->id();
        return result;
    };
    // Providers from the wire are sorted by ascending id, while the setter of the configuration
    // keeps the order it is given.
    QCOMPARE(ids(QACMEProvider::fromThriftList({wireProvider(3), wireProvider(10), wireProvider(1)})),
             (QList<quint32>{1, 3, 10}));
    // Wire id -1 becomes 0xFFFFFFFF, the largest unsigned value, so it sorts after 10000 and not
    // before 0.
    QCOMPARE(ids(QACMEProvider::fromThriftList({wireProvider(-1), wireProvider(10000), wireProvider(0)})),
             (QList<quint32>{0, 10000, 0xFFFFFFFFu}));
    QVERIFY(QACMEProvider::fromThriftList({}).isEmpty());
    QVERIFY(QACMEProvider::toThriftList({}).empty());
    // The way back restores the signed id, so such a provider keeps its identity on the wire.
    QCOMPARE(QACMEProvider::toThrift(QACMEProvider::fromThriftList({wireProvider(-1)}).first()).id, -1);

    const QACMEProvider fresh;
    QCOMPARE(fresh.renewDaysBeforeExpiry(), 21);
    QCOMPARE(fresh.id(), quint32(0));
    QACMEProvider other = fresh;
    other.setDocumentationLink(QStringLiteral("x"));
    QVERIFY(fresh != other);
}

void TestSecurityConfig::findProvider()
{
    // Two providers with the same id, told apart by their description and by being different
    // objects.
    const QACMEProviderPtr first = provider(10, "first");
    const QACMEProviderPtr second = provider(10, "second");
    QVERIFY(findAcmeProvider({provider(1), provider(11)}, 10).isNull());
    // With a repeated id the first match in list order wins.
    QCOMPARE(findAcmeProvider({provider(1), first, second}, 10), first);
    // The id searched for is signed: -1 has to find the provider whose unsigned id is 0xFFFFFFFF.
    QCOMPARE(findAcmeProvider({provider(0xFFFFFFFFu, "custom")}, -1)->description(), QStringLiteral("custom"));
    QVERIFY(findAcmeProvider({}, 10).isNull());

    QServerConfig c;
    // No selection is made yet, so the default 10 applies; "second" is found because it now stands
    // before "first".
    c.setAcmeProviders({provider(20), second, first});
    QCOMPARE(c.currentAcmeProvider(), second);
    c.setSelectedAcmeProvider(20);
    QCOMPARE(c.currentAcmeProvider()->id(), quint32(20));
    // An id that no provider has gives null; there is no fallback to the first provider or to the
    // default.
    c.setSelectedAcmeProvider(99);
    QVERIFY(c.currentAcmeProvider().isNull());
}

QTEST_MAIN(TestSecurityConfig)
#include "tst_securityconfig.moc"
