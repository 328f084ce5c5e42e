#pragma once

// Conversions and comparisons shared by every value class of the data model.
//
// Conventions of a value class X mirroring the wire record T (see also
// QValueField.h, QSharedListModel.h and QMarkerFilterProxyModel.h):
//
//  - No base class (but QMessageSettings, the messages two configurations
//    share), no Q_OBJECT; only the destructor is virtual. Members are
//    Qt value types held by value, so a copy is an independent value (the
//    application context keeps such copies as unchanged baselines).
//  - using XPtr = QSharedPointer<X>; objects are created with new and handed to
//    an XPtr at once. Classes that travel in a QVariant are declared with
//    Q_DECLARE_METATYPE under the exact name the pages expect.
//  - static XPtr fromThrift(const T&): start from the defaults, copy each
//    field; an optional wire field is copied only when its __isset flag is set
//    (and recorded in <field>IsSet where the class keeps one).
//  - static T toThrift(const XPtr&): start from a fresh T, set each field
//    through the generated __set_<field> (so optional fields sent are exactly
//    the ones set).
//  - fromThriftList / toThriftList: the whole list in order (see the templates
//    below); entries marked -1 are included.
//  - lastUpdated of list entries is the change marker: > 0 as loaded from the
//    server, 0 created or edited in the console, -1 deleted in the console
//    (hidden by the filter proxies, still sent on save). Value classes never
//    change it themselves.

#include "KeyedHash.h"
#include "WireText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltrano::data {

// Wire string lists (UTF-8) to and from QStringList, order kept.
QStringList toQStringList(const std::vector<std::string>& list);
std::vector<std::string> toStdStringVector(const QStringList& list);

// A text that records of a list may share with each other (repeatedWireText):
// a QString to whatever takes one, but never a secret. A secret's holder
// (WipedString, a QV_SECRET_FIELD's setter) refuses it at compile time: a
// shared text is one string that wiping one record's copy would not reach
// in the others, nor in the table it came from.
class RepeatedText : public QString
{
public:
    explicit RepeatedText(QString text)
        : QString(std::move(text))
    {
    }
};

// A wire text that many records of a list may repeat (a group named in the
// access control of many resources, a program path, a description): within
// the conversion of a list (convertFromThriftList) each distinct text is
// converted once and the records that repeat it share the one QString (a
// table of a few hundred texts, kept while the list converts); outside a list
// conversion, and for long texts, it is fromWireText. Same value either way.
RepeatedText repeatedWireText(const std::string& text);
// toQStringList whose entries are such texts (names of groups, hosts).
QStringList toRepeatedQStringList(const std::vector<std::string>& list);

// A short code that many records of a list repeat (a country code) as a
// QString shared by all of them, so that a list of thousands of records does
// not hold thousands of copies of a few codes (an id that many records refer
// to is one too). Longer texts, and codes beyond the first few hundred
// distinct ones, are converted as fromWireText would. Same value either way.
QString sharedWireCode(const std::string& code);

// Wire time stamps: whole seconds since 1970 in an i64.
// Reading takes the low 32 bits as an unsigned count and gives a local
// QDateTime; writing gives the unsigned 32-bit count widened to 64 bits, and an
// invalid date-time or one outside that range becomes 4294967295.
// wireTimeSeconds is the reading as a number (no time zone involved):
// fromWireTime(w) is QDateTime::fromSecsSinceEpoch(wireTimeSeconds(w)). Lists
// that refresh often keep that number and build the local QDateTime only for
// what is shown, as building one reads the time-zone rules each time.
QDateTime fromWireTime(std::int64_t seconds);
qint64 wireTimeSeconds(std::int64_t seconds);
std::int64_t toWireTime(const QDateTime& time);
// The same for a time read from the wire as `stored` (none for a time the
// console made): while the time is still the one fromWireTime(stored) gave,
// the stored value goes back as it is, all 64 bits of it, so that a time
// nobody changed is not rewritten (above 2^32, negative, or beyond QDateTime).
std::int64_t toWireTime(const QDateTime& time, const std::optional<std::int64_t>& stored);

// Two string lists are equal as a permutation when they have the same length
// and every element occurs in both equally often, in any order.
bool equalAsPermutation(const QStringList& a, const QStringList& b);

// The same for any list, with an element comparison of the caller's choice
// (an equivalence). Elements in the same place are paired first; what is left
// is matched pairwise, which takes quadratic time: long lists that are
// reordered give a key (below).
template <typename T, typename Equal>
bool equalAsPermutation(const QList<T>& a, const QList<T>& b, Equal equal)
{
    if (a.size() != b.size())
        return false;
    int start = 0;
    while (start < a.size() && equal(a.at(start), b.at(start)))
        ++start;
    std::vector<bool> used(static_cast<std::size_t>(b.size()), false);
    for (int i = start; i < a.size(); ++i) {
        bool found = false;
        for (int j = start; j < b.size(); ++j) {
            if (!used[static_cast<std::size_t>(j)] && equal(a.at(i), b.at(j))) {
                used[static_cast<std::size_t>(j)] = true;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// The same in linear time on average: `key` gives each element a hashable
// value that equal elements share (a name, an address; unequal elements may
// share it too). Only elements of the same key are compared. The keys are
// a server's: they are hashed with keyedHash, which no choice of keys can
// crowd into one bucket.
template <typename T, typename Equal, typename Key>
bool equalAsPermutation(const QList<T>& a, const QList<T>& b, Equal equal, Key key)
{
    if (a.size() != b.size())
        return false;
    int start = 0;
    while (start < a.size() && equal(a.at(start), b.at(start)))
        ++start;
    if (start == a.size())
        return true;
    using KeyType = std::decay_t<decltype(key(a.at(start)))>;
    // The unmatched elements of b, by key.
    std::unordered_map<KeyType, QVector<int>, KeyedHash> unmatched;
    unmatched.reserve(std::size_t(b.size() - start));
    for (int j = start; j < b.size(); ++j)
        unmatched[key(b.at(j))].append(j);
    for (int i = start; i < a.size(); ++i) {
        const auto candidates = unmatched.find(key(a.at(i)));
        if (candidates == unmatched.end())
            return false;
        QVector<int>& list = candidates->second;
        const auto match =
            std::find_if(list.begin(), list.end(), [&](int j) { return equal(a.at(i), b.at(j)); });
        if (match == list.end())
            return false;
        // Equality is an equivalence: any equal candidate will do.
        *match = list.last();
        list.removeLast();
    }
    return true;
}

// Compares what two shared pointers point to; two null pointers are equal, a
// null and a non-null one are not.
template <typename T>
bool pointeesEqual(const QSharedPointer<T>& a, const QSharedPointer<T>& b)
{
    if (!a || !b)
        return a.isNull() && b.isNull();
    return *a == *b;
}

// Lists of shared value objects compared through the objects, in order.
template <typename T>
bool sharedListsEqual(const QList<QSharedPointer<T>>& a, const QList<QSharedPointer<T>>& b)
{
    return a.size() == b.size()
        && std::equal(a.cbegin(), a.cend(), b.cbegin(), pointeesEqual<T>);
}

// Lists of shared value objects compared through the objects, in any order.
template <typename T>
bool sharedListsEqualAsPermutation(const QList<QSharedPointer<T>>& a,
                                   const QList<QSharedPointer<T>>& b)
{
    return equalAsPermutation(a, b, pointeesEqual<T>);
}

// The same, hashed: `key` maps an object to a hashable value that equal
// objects share (null pointers are keyed apart from every object).
template <typename T, typename Key>
bool sharedListsEqualAsPermutation(const QList<QSharedPointer<T>>& a,
                                   const QList<QSharedPointer<T>>& b, Key key)
{
    using KeyType = std::decay_t<decltype(key(std::declval<const T&>()))>;
    return equalAsPermutation(a, b, pointeesEqual<T>, [&](const QSharedPointer<T>& p) {
        return p ? qMakePair(true, KeyType(key(*p))) : qMakePair(false, KeyType());
    });
}

namespace detail {

// The number of threads a list of `size` records is converted on: one per
// kRecordsPerThread records, at most kMaxThreads and what the machine runs
// at once; 1 inside a conversion already spread (nested lists of a record).
int conversionThreads(std::size_t size);

// The repeated texts of the list conversion running on this thread
// (repeatedWireText): opened when a conversion of `records` records starts on
// this thread (or a slice of one), its table taken at the first text asked
// for (one the thread kept from an earlier scope, emptied, or a new one),
// emptied and kept for the next when it ends, the enclosing one's back. Lists of a few
// records keep the enclosing one (or none).
class RepeatedTextScope {
public:
    explicit RepeatedTextScope(std::size_t records);
    ~RepeatedTextScope();
    RepeatedTextScope(const RepeatedTextScope&) = delete;
    RepeatedTextScope& operator=(const RepeatedTextScope&) = delete;

    class Texts;
    // The table of the innermost open scope on this thread (made now if it
    // was not), or null outside any.
    static Texts* current();

private:
    // The table of this scope, one this thread kept from an earlier scope
    // if it has one.
    Texts* takeTexts();

    std::unique_ptr<Texts> m_texts;
    RepeatedTextScope* m_enclosing = nullptr;
    bool m_open = false;
};

// Runs convert(begin, end) over [0, size) in `threads` contiguous slices, the
// first on the calling thread, the others on the worker pool (WorkerPool.h),
// and returns when all are done; an exception of a slice is thrown here, as
// it was thrown (the first slice's first).
void convertInSlices(std::size_t size, int threads, const std::function<void(std::size_t, std::size_t)>& convert);

} // namespace detail

// fromThriftList / toThriftList bodies: X::fromThrift / X::toThrift of each
// element, in order. A value class writes
//     static QList<XPtr> fromThriftList(const std::vector<T>& l) { return convertFromThriftList<X>(l); }
// A long list is converted on a few threads at once, each its own slice of
// the records, and is complete when this returns: the caller gets the same
// list in the same order, on its own thread. X::fromThrift must touch no
// shared state but the thread-local caches of texts (sharedWireCode,
// repeatedWireText: each slice has its own); value
// classes hold Qt value types only, which may be made on any thread.
//
// convertRecordsWith is the same with make(record) in place of X::fromThrift:
// `Records` is the vector, const or not (a conversion that may take parts of
// the records it no longer needs is handed each record as it is).
template <typename X, typename Records, typename Make>
QList<QSharedPointer<X>> convertRecordsWith(Records& list, Make make)
{
    QList<QSharedPointer<X>> result;
    const int threads = detail::conversionThreads(list.size());
    if (threads <= 1) {
        const detail::RepeatedTextScope texts(list.size());
        result.reserve(static_cast<int>(list.size()));
        for (auto& record : list)
            result.append(make(record));
        return result;
    }
    result.reserve(static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        result.append(QSharedPointer<X>());
    // Detached once here; the slices only assign their own elements.
    const auto out = result.begin();
    detail::convertInSlices(list.size(), threads, [&list, &make, out](std::size_t begin, std::size_t end) {
        const detail::RepeatedTextScope texts(end - begin);
        for (std::size_t i = begin; i < end; ++i)
            out[static_cast<int>(i)] = make(list[i]);
    });
    return result;
}

template <typename X, typename T>
QList<QSharedPointer<X>> convertFromThriftList(const std::vector<T>& list)
{
    return convertRecordsWith<X>(list, [](const T& record) { return X::fromThrift(record); });
}

template <typename X, typename T = decltype(X::toThrift(std::declval<const QSharedPointer<X>&>()))>
std::vector<T> convertToThriftList(const QList<QSharedPointer<X>>& list)
{
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(list.size()));
    for (const QSharedPointer<X>& item : list) {
        if (item)
            result.push_back(X::toThrift(item));
    }
    return result;
}

} // namespace veltrano::data
