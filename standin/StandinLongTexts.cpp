/*
 * Wraps Thrift protocols so that strings grow by a shared filler on the way out and lose it on the
 * way in. set() publishes the options as one immutable shared snapshot, and writer() and reader()
 * each take the snapshot current at that moment, so a wrapper keeps its options even when a test
 * changes them during a call. With long texts off there is no snapshot, and the protocols are
 * handed back unwrapped.
 */
#include "StandinLongTexts.h"

#include <thrift/protocol/TProtocolDecorator.h>
#include <thrift/transport/TTransport.h>

#include <atomic>
#include <vector>

namespace quorvane::standin {

using apache::thrift::protocol::TMessageType;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TProtocolDecorator;
using apache::thrift::protocol::TType;

namespace {

// Only a running total that orders nothing else, so relaxed access is enough.
std::atomic<std::uint64_t> longBytes{0};

bool isMarked(const std::string& text)
{
    return text.compare(0, kLongTextMarker.size(), kLongTextMarker) == 0;
}

// Writes a long string as the stored one followed by the filler, in the
// binary protocol's form (its length, then its bytes), straight from both:
// the filler handed on by reference to a transport that sends it from where
// it is kept (SharedTextSink).
class LongTextWriter : public TProtocolDecorator {
public:
    // The base class is initialised first and copies the pointer, so moving it into out_
    // afterwards is fine. out_ is kept because long strings are written past the decorator.
    LongTextWriter(std::shared_ptr<TProtocol> out, std::shared_ptr<const LongTextOptions> options)
        : TProtocolDecorator(out)
        , out_(std::move(out))
        , options_(std::move(options))
    {
    }

protected:
    uint32_t writeMessageBegin_virt(const std::string& name, const TMessageType type, const int32_t seqid) override
    {
        // "qv:getAllData" is looked up as "getAllData"; a name without a colon is looked up whole.
        const auto colon = name.find(':');
        keptMessage_ = options_->keptMethods.count(colon == std::string::npos ? name : name.substr(colon + 1)) > 0;
        return TProtocolDecorator::writeMessageBegin_virt(name, type, seqid);
    }

    uint32_t writeFieldBegin_virt(const char* name, const TType fieldType, const int16_t fieldId) override
    {
        // A nested field inherits the flag of the field around it, so everything below a kept
        // field stays as stored. Each begin pushes one entry and each end pops one, which keeps
        // the stack in step with the nesting.
        fields_.push_back(options_->keptFields.count(name) > 0 || (!fields_.empty() && fields_.back()));
        return TProtocolDecorator::writeFieldBegin_virt(name, fieldType, fieldId);
    }

    uint32_t writeFieldEnd_virt() override
    {
        if (!fields_.empty())
            fields_.pop_back();
        return TProtocolDecorator::writeFieldEnd_virt();
    }

    uint32_t writeString_virt(const std::string& text) override
    {
        const bool marked = isMarked(text);
        // A string stays as stored when the method is kept, when an enclosing field is kept, or
        // when only marked strings grow and this one has no marker. A marker is cut off on both
        // paths.
        if (keptMessage_ || (!fields_.empty() && fields_.back()) || (!options_->everyString && !marked)) {
            if (!marked)
                return TProtocolDecorator::writeString_virt(text);
            return TProtocolDecorator::writeString_virt(text.substr(kLongTextMarker.size()));
        }
        const size_t skip = marked ? kLongTextMarker.size() : 0;
        const std::string& filler = *options_->filler;
        const auto stored = static_cast<uint32_t>(text.size() - skip);
        const auto length = static_cast<uint32_t>(stored + filler.size());
        // The length covers both parts: 5 stored bytes and a filler of 1000 announce 1005. The
        // parts then go to the transport without a length of their own, so they must follow at
        // once and in this order.
        uint32_t written = out_->writeI32(static_cast<int32_t>(length));
        longBytes.fetch_add(length, std::memory_order_relaxed);
        auto* transport = out_->getTransport().get();
        transport->write(reinterpret_cast<const uint8_t*>(text.data() + skip), stored);
        // The sink notes its place by what has been written so far, so the stored part has to be
        // in the buffer already.
        if (auto* sink = dynamic_cast<SharedTextSink*>(transport))
            sink->writeShared(options_->filler);
        else
            transport->write(reinterpret_cast<const uint8_t*>(filler.data()), static_cast<uint32_t>(filler.size()));
        return written + length;
    }

private:
    std::shared_ptr<TProtocol> out_;
    std::shared_ptr<const LongTextOptions> options_;
    bool keptMessage_ = false;
    // Per open field: whether its strings are written as stored.
    std::vector<bool> fields_;
};

// Takes the filler off a string that ends with it: the string as stored.
class LongTextReader : public TProtocolDecorator {
public:
    LongTextReader(std::shared_ptr<TProtocol> in, std::shared_ptr<const LongTextOptions> options)
        : TProtocolDecorator(std::move(in))
        , options_(std::move(options))
    {
    }

protected:
    uint32_t readString_virt(std::string& text) override
    {
        const uint32_t read = TProtocolDecorator::readString_virt(text);
        const std::string& filler = *options_->filler;
        if (text.size() >= filler.size() && text.compare(text.size() - filler.size(), filler.size(), filler) == 0) {
            text.resize(text.size() - filler.size());
            // With only marked strings long, one that came back with the filler was stored with
            // the marker, which is put back so that the key matches. For storedFor() the whole
            // text is the filler: it shrinks to nothing and becomes the bare marker.
            if (!options_->everyString)
                text.insert(0, kLongTextMarker);
        }
        // The bytes taken off the wire, filler included, not the length of the shortened text.
        return read;
    }

private:
    std::shared_ptr<const LongTextOptions> options_;
};

} // namespace

void StandinLongTexts::set(LongTextOptions options)
{
    // Stays null without a filler, which is how long texts are switched off; clear() relies on it.
    // The copy is made before locking, so only the pointer is swapped under the mutex.
    std::shared_ptr<const LongTextOptions> shared;
    if (options.filler)
        shared = std::make_shared<const LongTextOptions>(std::move(options));
    std::lock_guard<std::mutex> lock(mutex_);
    options_ = std::move(shared);
}

LongTextOptions StandinLongTexts::options() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return options_ ? *options_ : LongTextOptions();
}

std::uint64_t StandinLongTexts::bytesWritten()
{
    return longBytes.load(std::memory_order_relaxed);
}

std::string StandinLongTexts::storedFor(const std::string& text)
{
    // Counted in bytes: 1000 is still short, 1001 switches to the marker.
    if (text.size() <= 1000) {
        clear();
        return text;
    }
    LongTextOptions options;
    options.filler = std::make_shared<const std::string>(text);
    options.everyString = false;
    set(std::move(options));
    return kLongTextMarker;
}

std::shared_ptr<const LongTextOptions> StandinLongTexts::current() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return options_;
}

std::shared_ptr<TProtocol> StandinLongTexts::writer(std::shared_ptr<TProtocol> out) const
{
    auto options = current();
    return options ? std::make_shared<LongTextWriter>(std::move(out), std::move(options)) : out;
}

std::shared_ptr<TProtocol> StandinLongTexts::reader(std::shared_ptr<TProtocol> in) const
{
    auto options = current();
    return options ? std::make_shared<LongTextReader>(std::move(in), std::move(options)) : in;
}

} // namespace quorvane::standin
