#pragma once

// Texts of a record kept as the wire sent them until each is first read
// (QLazyWireTexts), and the text field of a value class that reads one
// (QV_WIRE_TEXT_FIELD).

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace veltrano::data {

// The texts of a connection's record, kept as the wire sent them until each
// is first read: a table of thousands of connections shows a few dozen of
// them, and a connection that comes and goes unseen (or is only sorted by
// its id) is never converted. The record's texts are kept together, within
// the object where they are short (no allocation of their own), else in one
// block that is let go of once each text is read. The first read of a text
// converts it (`Convert`: fromWireText, or sharedWireCode for a code); a
// text set by hand is kept as it is. Read by one thread at a time, as the
// object that holds them is (whichever thread reads a text first converts
// it).
template <int Count>
class QLazyWireTexts {
public:
    // The bytes of m_inline are written before any is read.
    QLazyWireTexts() {}
    QLazyWireTexts(const QLazyWireTexts& other) { *this = other; }
    QLazyWireTexts& operator=(const QLazyWireTexts& other)
    {
        if (this == &other)
            return *this;
        m_texts = other.m_texts;
        m_ends = other.m_ends;
        m_unread = other.m_unread;
        m_heap.reset();
        if (m_unread)
            std::memcpy(room(m_ends.back()), other.bytes(), m_ends.back());
        return *this;
    }

    // The record's texts by number; a null one is not sent (its text is a
    // null QString). Texts read or set before, of whatever record, go.
    void setWire(std::initializer_list<const std::string*> wire)
    {
        Q_ASSERT(wire.size() == std::size_t(Count));
        const std::string* const* text = wire.begin();
        std::size_t size = 0;
        for (int i = 0; i < Count; ++i)
            size += text[i] ? text[i]->size() : 0;
        // A reply is bounded far below 4 GiB.
        Q_ASSERT(size < std::numeric_limits<quint32>::max());
        m_heap.reset();
        char* to = room(size);
        quint32 end = 0;
        m_unread = 0;
        for (int i = 0; i < Count; ++i) {
            if (!m_texts[std::size_t(i)].isNull())
                m_texts[std::size_t(i)] = QString();
            if (text[i]) {
                std::memcpy(to + end, text[i]->data(), text[i]->size());
                end += quint32(text[i]->size());
                m_unread |= 1u << i;
            }
            m_ends[std::size_t(i)] = end;
        }
    }

    template <QString (*Convert)(const std::string&)>
    const QString& text(int i) const
    {
        const quint32 bit = 1u << i;
        if (m_unread & bit) {
            const quint32 begin = i > 0 ? m_ends[std::size_t(i - 1)] : 0;
            m_texts[std::size_t(i)] = Convert(std::string(bytes() + begin, m_ends[std::size_t(i)] - begin));
            letGoOf(bit);
        }
        return m_texts[std::size_t(i)];
    }

    // Text `i` as far as its first `characters` characters at least (whole
    // when it is no longer): while the text is unread, only that start of
    // it is converted and the text stays unread, so that a cell of a
    // connection whose text is of megabytes converts a few kilobytes of it.
    template <QString (*Convert)(const std::string&)>
    QString start(int i, int characters) const
    {
        if (!(m_unread & (1u << i)))
            return m_texts[std::size_t(i)];
        const quint32 begin = i > 0 ? m_ends[std::size_t(i - 1)] : 0;
        const std::size_t size = m_ends[std::size_t(i)] - begin;
        // A character is at most four bytes, and each byte that is not
        // part of one is one character: the start holds `characters` and
        // more, whole, before a character the cut may have halved.
        const std::size_t most = (std::size_t(qMax(characters, 0)) + 2) * 4;
        if (size <= most)
            return text<Convert>(i);
        return Convert(std::string(bytes() + begin, most));
    }

    void set(int i, QString text)
    {
        m_texts[std::size_t(i)] = std::move(text);
        letGoOf(1u << i);
    }

private:
    // Room for texts of `size` bytes: within the object where they fit.
    char* room(std::size_t size)
    {
        if (size <= sizeof m_inline)
            return m_inline;
        m_heap.reset(new char[size]);
        return m_heap.get();
    }
    const char* bytes() const { return m_heap ? m_heap.get() : m_inline; }
    void letGoOf(quint32 bit) const
    {
        m_unread &= ~bit;
        if (!m_unread)
            m_heap.reset();
    }

    static_assert(Count > 0 && Count < 32, "a text's bit in m_unread");
    mutable std::array<QString, std::size_t(Count)> m_texts;
    // Where each text ends among the bytes.
    std::array<quint32, std::size_t(Count)> m_ends{};
    // A bit for each text not read yet.
    mutable quint32 m_unread = 0;
    mutable std::unique_ptr<char[]> m_heap;
    // A connection's texts are mostly a few names and addresses.
    char m_inline[96];
};

// A text field of a connection's class, as QV_FIELD makes one, kept as text
// `index` of the class's QLazyWireTexts `texts`, converted by `convert`.
#define QV_WIRE_TEXT_FIELD(name, setter, texts, index, convert)                                          \
public:                                                                                                  \
    const QString& name() const { return texts.text<convert>(index); }                                   \
    /* Its first `characters` characters at least, as a cell shows them. */                              \
    QString name##Start(int characters) const { return texts.start<convert>(index, characters); }        \
    void setter(QString value) { texts.set(index, std::move(value)); }                                   \
                                                                                                         \
private:                                                                                                 \
    static_assert(true, "")

} // namespace veltrano::data
