#pragma once

// Texts of a configuration record kept as the wire gave them until each is
// first read (WireTextBlock, one block the record's copies share), and the
// text fields of a value class that reads them (QSharedWireTexts,
// QV_SHARED_WIRE_TEXT_FIELD).

#include "WireText.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace veltrano::data {

// A text longer than this is converted when its record is: the first read
// of a record's texts (an editor opening, a cell) then converts a few
// kilobytes at most, whatever the server sent; a text of megabytes is
// converted once, with the answer, as it was before.
constexpr std::size_t kLongestUnreadWireText = 1024;

// The texts of one record: the bytes the wire gave, in one block that every
// copy of the record shares. A text is converted (fromWireText) at its first
// read, by whichever copy reads it, on whichever thread (the conversion is
// locked, a read of a converted text is not), and kept in the block for all
// of them; a copy costs a count. The block never changes otherwise: a text
// set by hand is held by its record (QSharedWireTexts).
class WireTextBlock {
public:
    WireTextBlock() = default;
    // `count` texts; a null pointer is a text the server did not send (a
    // null QString). `more` adds texts after them (a list's entries).
    WireTextBlock(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more = nullptr);
    WireTextBlock(const WireTextBlock& other) noexcept;
    WireTextBlock(WireTextBlock&& other) noexcept
        : m_d(std::exchange(other.m_d, nullptr))
    {
    }
    WireTextBlock& operator=(const WireTextBlock& other) noexcept;
    WireTextBlock& operator=(WireTextBlock&& other) noexcept;
    ~WireTextBlock();

    bool isNull() const { return m_d == nullptr; }
    std::size_t size() const;
    // Text `i`, converted at its first read.
    const QString& text(std::size_t i) const;
    // Text `i` as the wire holds it: the bytes it came as ("" for a text
    // not sent).
    std::string wire(std::size_t i) const;
    // The same block (so every text the same).
    bool sameBlock(const WireTextBlock& other) const { return m_d == other.m_d; }

    struct Data;

private:
    Data* m_d = nullptr;
};

// The texts of a value class: `Count` fields, each either the wire's (the
// block's text of that number, until set) or set by hand (held here).
template <int Count>
class QSharedWireTexts {
public:
    // Fields 0 .. Count-1 from the wire (a null pointer: not sent), then
    // the entries of `more`, which the class reads through block().
    void setWire(std::initializer_list<const std::string*> fields, const std::vector<std::string>* more = nullptr)
    {
        Q_ASSERT(fields.size() == std::size_t(Count));
        m_block = WireTextBlock(fields.begin(), fields.size(), more);
        m_fromWire = kAll;
        for (QString& text : m_texts)
            text = QString();
    }

    const QString& text(int i) const
    {
        return (m_fromWire >> i) & 1u ? m_block.text(std::size_t(i)) : m_texts[std::size_t(i)];
    }
    void set(int i, QString text)
    {
        m_texts[std::size_t(i)] = std::move(text);
        m_fromWire &= ~(1u << i);
    }
    // Field `i` as it goes back: the bytes it came as while it is the
    // wire's, else toWireText of what was set.
    std::string wire(int i) const;
    // Field `i` is the same in both: copies of one record that kept it as
    // the wire gave it compare without converting it.
    bool same(int i, const QSharedWireTexts& other) const
    {
        const quint32 bit = 1u << i;
        if ((m_fromWire & bit) && (other.m_fromWire & bit) && m_block.sameBlock(other.m_block))
            return true;
        return text(i) == other.text(i);
    }

    // The record's block (null for a record the console made): the fields'
    // texts, then the entries of `more`.
    const WireTextBlock& block() const { return m_block; }

private:
    static_assert(Count > 0 && Count < 32, "a field's bit in m_fromWire");
    static constexpr quint32 kAll = (1u << Count) - 1;

    WireTextBlock m_block;
    std::array<QString, std::size_t(Count)> m_texts;
    // A bit for each field that is still the wire's.
    quint32 m_fromWire = 0;
};

template <int Count>
std::string QSharedWireTexts<Count>::wire(int i) const
{
    return (m_fromWire >> i) & 1u ? m_block.wire(std::size_t(i)) : toWireText(m_texts[std::size_t(i)]);
}

// A text field of a value class, as QV_FIELD makes one, kept as field
// `index` of the class's QSharedWireTexts `texts`.
#define QV_SHARED_WIRE_TEXT_FIELD(name, setter, texts, index)                                            \
public:                                                                                                  \
    const QString& name() const { return texts.text(index); }                                            \
    void setter(QString value) { texts.set(index, std::move(value)); }                                   \
                                                                                                         \
private:                                                                                                 \
    static_assert(true, "")

} // namespace veltrano::data
