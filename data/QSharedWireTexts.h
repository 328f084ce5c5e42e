#pragma once

// Texts of a record kept as the wire gave them until each is first read
// (WireTextBlock, one block the record's copies share), and the text fields
// of a value class that reads them (QSharedWireTexts,
// QV_SHARED_WIRE_TEXT_FIELD): a configuration's records, of which the
// console keeps copies, and the connections of the monitoring tables, of
// which a table of thousands shows a few dozen.

#include "WireText.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace veltrano::data {

// A text longer than this is converted when its record is: the first read
// of a record's texts (an editor opening, a cell) then converts a few
// kilobytes at most, whatever the server sent; a text of megabytes is
// converted once, with the answer, as it was before.
constexpr std::size_t kLongestUnreadWireText = 1024;
// Every text waits, however long: a record read on the window's thread as
// it comes (a monitoring table's connection), whose cells convert the start
// of a text only (start()).
constexpr std::size_t kEveryTextUnread = std::numeric_limits<std::size_t>::max();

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
    // null QString). `more` adds texts after them (a list's entries). A
    // text longer than `longestUnread` bytes is converted now.
    WireTextBlock(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more = nullptr,
                  std::size_t longestUnread = kLongestUnreadWireText);
    WireTextBlock(const WireTextBlock& other) noexcept;
    WireTextBlock(WireTextBlock&& other) noexcept
        : m_d(std::exchange(other.m_d, nullptr))
    {
    }
    WireTextBlock& operator=(const WireTextBlock& other) noexcept;
    WireTextBlock& operator=(WireTextBlock&& other) noexcept;
    ~WireTextBlock();

    // Holds the texts given as the constructor does, in place of its own,
    // where nothing else holds this block and its room fits them (the
    // object of a connection made over for another): answers whether it
    // did (else nothing changed).
    bool refill(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more,
                std::size_t longestUnread);

    bool isNull() const { return m_d == nullptr; }
    std::size_t size() const;
    // Text `i`, converted at its first read.
    const QString& text(std::size_t i) const;
    // Text `i` as far as its first `characters` characters at least (whole
    // when it is no longer): while the text is unread, only that start of
    // it is converted and the text stays unread, so that a cell of a
    // connection whose text is of megabytes converts a few kilobytes of it.
    QString start(std::size_t i, int characters) const;
    // Text `i` as the wire holds it: the bytes it came as ("" for a text
    // not sent).
    std::string wire(std::size_t i) const;
    // The same block (so every text the same).
    bool sameBlock(const WireTextBlock& other) const { return m_d == other.m_d; }

    struct Data;

private:
    // The texts into the slots of m_d, which fit them.
    void fill(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more,
              std::size_t longestUnread);

    Data* m_d = nullptr;
};

// The texts of a value class: `Count` fields, each either the wire's (the
// block's text of that number, until set) or set by hand (held here). Texts
// longer than `LongestUnread` bytes are converted with the record.
template <int Count, std::size_t LongestUnread = kLongestUnreadWireText>
class QSharedWireTexts {
public:
    // Fields 0 .. Count-1 from the wire (a null pointer: not sent), then
    // the entries of `more`, which the class reads through block(). Texts
    // read or set before, of whatever record, go.
    void setWire(std::initializer_list<const std::string*> fields, const std::vector<std::string>* more = nullptr)
    {
        Q_ASSERT(fields.size() == std::size_t(Count));
        if (!m_block.refill(fields.begin(), fields.size(), more, LongestUnread))
            m_block = WireTextBlock(fields.begin(), fields.size(), more, LongestUnread);
        if (m_fromWire != kAll) {
            for (QString& text : m_texts)
                text = QString();
        }
        m_fromWire = kAll;
    }

    const QString& text(int i) const
    {
        return (m_fromWire >> i) & 1u ? m_block.text(std::size_t(i)) : m_texts[std::size_t(i)];
    }
    // Field `i` as far as its first `characters` characters at least
    // (WireTextBlock::start).
    QString start(int i, int characters) const
    {
        return (m_fromWire >> i) & 1u ? m_block.start(std::size_t(i), characters) : m_texts[std::size_t(i)];
    }
    void set(int i, QString text)
    {
        m_texts[std::size_t(i)] = std::move(text);
        m_fromWire &= ~(1u << i);
    }
    // Field `i` as it goes back: the bytes it came as while it is the
    // wire's, else toWireText of what was set.
    std::string wire(int i) const
    {
        return (m_fromWire >> i) & 1u ? m_block.wire(std::size_t(i)) : toWireText(m_texts[std::size_t(i)]);
    }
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

// A text field of a value class, as QV_FIELD makes one, kept as field
// `index` of the class's QSharedWireTexts `texts`.
#define QV_SHARED_WIRE_TEXT_FIELD(name, setter, texts, index)                                            \
public:                                                                                                  \
    const QString& name() const { return texts.text(index); }                                            \
    /* Its first `characters` characters at least, as a cell shows them. */                              \
    QString name##Start(int characters) const { return texts.start(index, characters); }                 \
    void setter(QString value) { texts.set(index, std::move(value)); }                                   \
                                                                                                         \
private:                                                                                                 \
    static_assert(true, "")

} // namespace veltrano::data
