#include "QSharedWireTexts.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace veltrano::data {

namespace {

enum WireTextState : quint8 {
    // The bytes are there, the text is not made yet.
    TextUnread,
    // The text is made; the bytes are still there.
    TextRead,
    // The text alone: it was not sent (null), or too long to wait.
    TextAlone,
};

// A text's slot: its bytes end where the next text's begin.
struct WireTextSlot {
    QString text;
    quint32 end = 0;
    std::atomic<quint8> state{TextUnread};
};

// The first read of a text of a shared block is made under one of these,
// chosen by the block: copies on two threads convert it once between them.
std::mutex& wireTextConversionLock(const void* block)
{
    static std::mutex locks[16];
    return locks[(reinterpret_cast<quintptr>(block) >> 6) % 16];
}

} // namespace

// The block: this header, `count` slots, then the bytes of the texts that
// wait, one after the other.
struct alignas(alignof(WireTextSlot)) WireTextBlock::Data {
    std::atomic<int> ref{1};
    quint32 count = 0;
    // The bytes there is room for.
    quint32 room = 0;

    WireTextSlot* entries() { return reinterpret_cast<WireTextSlot*>(this + 1); }
    char* bytes() { return reinterpret_cast<char*>(entries() + count); }
    quint32 begin(std::size_t i) { return i > 0 ? entries()[i - 1].end : 0; }
};

static_assert(alignof(WireTextBlock::Data) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block's memory is aligned for it");
static_assert(sizeof(WireTextSlot) == 16, "a slot is a text and where its bytes end");
static_assert(alignof(WireTextSlot) <= alignof(WireTextBlock::Data) && sizeof(WireTextBlock::Data) % alignof(WireTextSlot) == 0,
              "the slots follow the header");

namespace {

// The texts a block is made of: `count` fields, then the entries of `more`.
struct WireTextSource {
    const std::string* const* texts;
    std::size_t count;
    const std::vector<std::string>* more;
    std::size_t longestUnread;

    std::size_t size() const { return count + (more ? more->size() : 0); }
    const std::string* at(std::size_t i) const { return i < count ? texts[i] : &(*more)[i - count]; }
    bool waits(const std::string* text) const { return text && text->size() <= longestUnread; }
    // The bytes of the texts that wait.
    std::size_t bytes() const
    {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < size(); ++i) {
            if (const std::string* text = at(i); waits(text))
                bytes += text->size();
        }
        return bytes;
    }
};

// Room for `bytes`: a connection's texts made over for another connection's
// mostly fit the room the first one's took.
std::size_t roomFor(std::size_t bytes)
{
    return (bytes + 31) & ~std::size_t(31);
}

// Whether a block of `room` bytes is kept for texts of `bytes`: not one
// grown for texts many times as long.
bool keptFor(std::size_t room, std::size_t bytes)
{
    return bytes <= room && room <= 4 * bytes + 256;
}

} // namespace

WireTextBlock::WireTextBlock(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more,
                             std::size_t longestUnread)
{
    const WireTextSource source{texts, count, more, longestUnread};
    const std::size_t all = source.size();
    if (all == 0)
        return;
    const std::size_t room = roomFor(source.bytes());
    // A reply is bounded far below 4 GiB.
    Q_ASSERT(all < std::numeric_limits<quint32>::max() && room < std::numeric_limits<quint32>::max());
    m_d = new (::operator new(sizeof(Data) + all * sizeof(WireTextSlot) + room)) Data;
    m_d->count = static_cast<quint32>(all);
    m_d->room = static_cast<quint32>(room);
    WireTextSlot* slotsOf = m_d->entries();
    for (std::size_t i = 0; i < all; ++i)
        new (slotsOf + i) WireTextSlot;
    fill(texts, count, more, longestUnread);
}

bool WireTextBlock::refill(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more,
                           std::size_t longestUnread)
{
    const WireTextSource source{texts, count, more, longestUnread};
    // Nothing else holds it: every holder that let go of it did so with a
    // release, and what it wrote is seen.
    if (!m_d || m_d->count != source.size() || m_d->ref.load(std::memory_order_acquire) != 1
        || !keptFor(m_d->room, source.bytes()))
        return false;
    WireTextSlot* slotsOf = m_d->entries();
    for (quint32 i = 0; i < m_d->count; ++i) {
        WireTextSlot& slot = slotsOf[i];
        if (!slot.text.isNull())
            slot.text = QString();
        slot.state.store(TextUnread, std::memory_order_relaxed);
    }
    fill(texts, count, more, longestUnread);
    return true;
}

void WireTextBlock::fill(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more,
                         std::size_t longestUnread)
{
    const WireTextSource source{texts, count, more, longestUnread};
    WireTextSlot* slotsOf = m_d->entries();
    char* to = m_d->bytes();
    quint32 end = 0;
    for (quint32 i = 0; i < m_d->count; ++i) {
        WireTextSlot& slot = slotsOf[i];
        const std::string* text = source.at(i);
        if (source.waits(text)) {
            std::memcpy(to + end, text->data(), text->size());
            end += static_cast<quint32>(text->size());
            slot.end = end;
        } else {
            slot.end = end;
            if (text)
                slot.text = fromWireText(*text);
            slot.state.store(TextAlone, std::memory_order_relaxed);
        }
    }
}

WireTextBlock::WireTextBlock(const WireTextBlock& other) noexcept
    : m_d(other.m_d)
{
    if (m_d)
        m_d->ref.fetch_add(1, std::memory_order_relaxed);
}

WireTextBlock& WireTextBlock::operator=(const WireTextBlock& other) noexcept
{
    WireTextBlock copy(other);
    std::swap(m_d, copy.m_d);
    return *this;
}

WireTextBlock& WireTextBlock::operator=(WireTextBlock&& other) noexcept
{
    WireTextBlock taken(std::move(other));
    std::swap(m_d, taken.m_d);
    return *this;
}

WireTextBlock::~WireTextBlock()
{
    if (!m_d || m_d->ref.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    WireTextSlot* slotsOf = m_d->entries();
    for (quint32 i = 0; i < m_d->count; ++i)
        slotsOf[i].~WireTextSlot();
    m_d->~Data();
    ::operator delete(static_cast<void*>(m_d));
}

std::size_t WireTextBlock::size() const
{
    return m_d ? m_d->count : 0;
}

const QString& WireTextBlock::text(std::size_t i) const
{
    Q_ASSERT(m_d && i < m_d->count);
    WireTextSlot& slot = m_d->entries()[i];
    if (slot.state.load(std::memory_order_acquire) == TextUnread) {
        const std::lock_guard<std::mutex> lock(wireTextConversionLock(m_d));
        if (slot.state.load(std::memory_order_relaxed) == TextUnread) {
            const quint32 begin = m_d->begin(i);
            slot.text = fromWireText(m_d->bytes() + begin, slot.end - begin);
            slot.state.store(TextRead, std::memory_order_release);
        }
    }
    return slot.text;
}

QString WireTextBlock::start(std::size_t i, int characters) const
{
    Q_ASSERT(m_d && i < m_d->count);
    const WireTextSlot& slot = m_d->entries()[i];
    if (slot.state.load(std::memory_order_acquire) != TextUnread)
        return slot.text;
    const quint32 begin = m_d->begin(i);
    const std::size_t size = slot.end - begin;
    // A character is at most four bytes, and each byte that is not part of
    // one is one character: the start holds `characters` and more, whole,
    // before a character the cut may have halved.
    const std::size_t most = (std::size_t(qMax(characters, 0)) + 2) * 4;
    if (size <= most)
        return text(i);
    return fromWireText(m_d->bytes() + begin, most);
}

std::string WireTextBlock::wire(std::size_t i) const
{
    Q_ASSERT(m_d && i < m_d->count);
    WireTextSlot& slot = m_d->entries()[i];
    if (slot.state.load(std::memory_order_acquire) == TextAlone)
        return toWireText(slot.text);
    const quint32 begin = m_d->begin(i);
    return std::string(m_d->bytes() + begin, slot.end - begin);
}

} // namespace veltrano::data
