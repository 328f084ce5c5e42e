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

    WireTextSlot* entries() { return reinterpret_cast<WireTextSlot*>(this + 1); }
    char* bytes() { return reinterpret_cast<char*>(entries() + count); }
    quint32 begin(std::size_t i) { return i > 0 ? entries()[i - 1].end : 0; }
};

static_assert(alignof(WireTextBlock::Data) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block's memory is aligned for it");
static_assert(sizeof(WireTextSlot) == 16, "a slot is a text and where its bytes end");
static_assert(alignof(WireTextSlot) <= alignof(WireTextBlock::Data) && sizeof(WireTextBlock::Data) % alignof(WireTextSlot) == 0,
              "the slots follow the header");

WireTextBlock::WireTextBlock(const std::string* const* texts, std::size_t count, const std::vector<std::string>* more)
{
    const std::size_t all = count + (more ? more->size() : 0);
    if (all == 0)
        return;
    auto at = [&](std::size_t i) -> const std::string* { return i < count ? texts[i] : &(*more)[i - count]; };
    auto waits = [](const std::string* text) { return text && text->size() <= kLongestUnreadWireText; };
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < all; ++i) {
        if (const std::string* text = at(i); waits(text))
            bytes += text->size();
    }
    // A reply is bounded far below 4 GiB.
    Q_ASSERT(all < std::numeric_limits<quint32>::max() && bytes < std::numeric_limits<quint32>::max());
    m_d = new (::operator new(sizeof(Data) + all * sizeof(WireTextSlot) + bytes)) Data;
    m_d->count = static_cast<quint32>(all);
    WireTextSlot* slotsOf = m_d->entries();
    char* to = m_d->bytes();
    quint32 end = 0;
    for (std::size_t i = 0; i < all; ++i) {
        WireTextSlot* slot = new (slotsOf + i) WireTextSlot;
        const std::string* text = at(i);
        if (waits(text)) {
            std::memcpy(to + end, text->data(), text->size());
            end += static_cast<quint32>(text->size());
            slot->end = end;
        } else {
            slot->end = end;
            if (text)
                slot->text = fromWireText(*text);
            slot->state.store(TextAlone, std::memory_order_relaxed);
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
