#include "QSelfSortingModel.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace veltrano::data {

bool sortKeyLess(const QSortKey& a, const QSortKey& b)
{
    // A row without a key sorts after every row with one.
    if (a.kind == QSortKey::None)
        return false;
    if (b.kind == QSortKey::None)
        return true;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.kind == QSortKey::Number)
        return a.number < b.number;
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
}

namespace {

// A text as QString::compare(…, Qt::CaseInsensitive) compares it: each
// UTF-16 unit folded on its own, but the low half of a surrogate pair as
// the folded code point of the pair. Two such texts compare as the two
// QStrings do without regard to case, the shorter first where one begins
// the other.
std::u32string foldedForComparison(const QString& text)
{
    std::u32string folded;
    folded.resize(std::size_t(text.size()));
    const ushort* unit = text.utf16();
    uint last = 0;
    for (int i = 0; i < text.size(); ++i) {
        uint ucs4 = unit[i];
        if (QChar::isLowSurrogate(ucs4) && QChar::isHighSurrogate(last))
            ucs4 = QChar::surrogateToUcs4(ushort(last), ushort(ucs4));
        last = unit[i];
        folded[std::size_t(i)] = char32_t(QChar::toCaseFolded(ucs4));
    }
    return folded;
}

// The positions of the keys of one kind (all numbers or all texts) in the
// order of sortKeyLess, stable: compared in place, without its checks of the
// kinds.
QVector<int> sortedPositionsOfOneKind(const QVector<QSortKey>& keys, QSortKey::Kind kind, Qt::SortOrder order)
{
    const bool ascending = order == Qt::AscendingOrder;
    QVector<int> positions;
    positions.reserve(keys.size());
    QVector<int> without;
    if (kind == QSortKey::Number) {
        std::vector<std::pair<qint64, int>> numbers;
        numbers.reserve(std::size_t(keys.size()));
        for (int i = 0; i < keys.size(); ++i) {
            if (keys.at(i).kind == QSortKey::None)
                without.append(i);
            else
                numbers.emplace_back(keys.at(i).number, i);
        }
        if (ascending)
            std::stable_sort(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::stable_sort(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
        if (!ascending)
            positions += without;
        for (const auto& number : numbers)
            positions.append(number.second);
    } else {
        QVector<int> texts;
        texts.reserve(keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            if (keys.at(i).kind == QSortKey::None)
                without.append(i);
            else
                texts.append(i);
        }
        // Each text folded once, as QString::compare without regard to case
        // folds it at every comparison: a sort compares each row's text
        // with many others.
        std::vector<std::u32string> folded(std::size_t(keys.size()));
        for (const int i : qAsConst(texts))
            folded[std::size_t(i)] = foldedForComparison(keys.at(i).text);
        const std::u32string* fold = folded.data();
        auto less = [fold](int a, int b) { return fold[a] < fold[b]; };
        if (ascending)
            std::stable_sort(texts.begin(), texts.end(), less);
        else
            std::stable_sort(texts.begin(), texts.end(), [&less](int a, int b) { return less(b, a); });
        if (!ascending)
            positions += without;
        positions += texts;
    }
    if (ascending)
        positions += without;
    return positions;
}

} // namespace

QVector<int> sortedPositions(const QVector<QSortKey>& keys, Qt::SortOrder order)
{
    // A column's keys are of one kind (the usual case): sorted as that kind.
    QSortKey::Kind kind = QSortKey::None;
    bool mixed = false;
    for (const QSortKey& key : keys) {
        if (key.kind == QSortKey::None || key.kind == kind)
            continue;
        mixed = kind != QSortKey::None;
        kind = key.kind;
        if (mixed)
            break;
    }
    if (!mixed && kind != QSortKey::None)
        return sortedPositionsOfOneKind(keys, kind, order);

    QVector<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    const QSortKey* key = keys.constData();
    if (order == Qt::AscendingOrder)
        std::stable_sort(positions.begin(), positions.end(), [key](int a, int b) { return sortKeyLess(key[a], key[b]); });
    else
        std::stable_sort(positions.begin(), positions.end(), [key](int a, int b) { return sortKeyLess(key[b], key[a]); });
    return positions;
}

} // namespace veltrano::data
