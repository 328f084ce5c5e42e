#pragma once

// Records as a server may send them with a huge text in every text field:
// the record is written to bytes and read back through a protocol that gives
// every text field (not the binary ones: icons, pictures) the long text, so
// that each record type gets it in every field without a list of its fields.

#include "ThreadClock.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocolDecorator.h>
#include <thrift/transport/TBufferTransports.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace longtexts {

// `characters` characters of UTF-8 text: letters outside ASCII, a line
// break and a tab here and there, starting with `start`.
inline std::string text(int characters, const std::string& start = std::string())
{
    const std::string piece = u8"Eintrag für Łódź\tzeile\n";
    const int pieceCharacters = int(QString::fromStdString(piece).size());
    std::string result = start;
    result.reserve(size_t(characters) * 2);
    int count = int(QString::fromStdString(start).size());
    while (count + pieceCharacters <= characters) {
        result += piece;
        count += pieceCharacters;
    }
    result.append(size_t(std::max(0, characters - count)), 'x');
    return result;
}

class LongTextProtocol : public apache::thrift::protocol::TProtocolDecorator
{
public:
    LongTextProtocol(std::shared_ptr<apache::thrift::protocol::TProtocol> protocol, const std::string& text)
        : TProtocolDecorator(std::move(protocol))
        , m_text(text)
    {
    }

protected:
    uint32_t readString_virt(std::string& str) override
    {
        const uint32_t read = TProtocolDecorator::readString_virt(str);
        str = m_text;
        return read;
    }

private:
    const std::string& m_text;
};

// `record` with `text` in every text field, lists and maps included.
template <typename Record>
Record withText(const Record& record, const std::string& text)
{
    using namespace apache::thrift;
    auto buffer = std::make_shared<transport::TMemoryBuffer>();
    protocol::TBinaryProtocol writer(buffer);
    record.write(&writer);
    auto reader = std::make_shared<protocol::TBinaryProtocol>(buffer);
    LongTextProtocol longReader(reader, text);
    Record result;
    result.read(&longReader);
    return result;
}

// What reading long texts costs this thread done plainly: a text copied off
// the wire, decoded and kept once more, timed on `text` (the best of three,
// which a busy machine lengthens as it does the window's reading), then
// scaled to as many bytes as a client read.
class PlainReading
{
public:
    explicit PlainReading(const std::string& text)
        : m_bytes(std::max<std::size_t>(text.size(), 1))
    {
        for (int round = 0; round < 3; ++round) {
            const threadclock::ThreadClock clock;
            const std::string wire(text);
            const QString decoded = QString::fromUtf8(wire.data(), int(wire.size()));
            QString kept = decoded;
            kept.detach();
            const auto spent = clock.spent();
            if (kept.size() != decoded.size())
                return;
            m_best = std::min(m_best, spent);
        }
    }

    std::chrono::milliseconds of(std::uint64_t bytes) const
    {
        if (m_best == std::chrono::nanoseconds::max())
            return std::chrono::milliseconds::max();
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::nanoseconds(static_cast<long long>(double(m_best.count()) * double(bytes) / double(m_bytes))));
    }

private:
    std::size_t m_bytes;
    std::chrono::nanoseconds m_best = std::chrono::nanoseconds::max();
};

} // namespace longtexts
