#include "KmqQuorvaneHttpClient.h"

#include "KmqQuorvaneSSLSocketFactory.h"


#include <thrift/TConfiguration.h>
#include <thrift/transport/TVirtualTransport.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace apache::thrift::transport {

namespace {

std::string describeBytes(uint64_t bytes)
{
    constexpr uint64_t mebibyte = 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0) {
        return std::to_string(bytes / mebibyte) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes / 1024) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

std::string trimmed(const char* begin, const char* end)
{
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) {
        --end;
    }
    return std::string(begin, end);
}

bool sameText(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool endsWithText(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    return text.size() >= length && sameText(text.substr(text.size() - length), suffix);
}

// Overwrites `size` bytes with zeros in a way the compiler keeps. The C
// library's version writes a word or a vector at a time; the reply buffers
// of a large load hold megabytes.
void wipeBytes(void* bytes, size_t size) noexcept
{
    explicit_bzero(bytes, size);
}

// How far into its block a memory buffer has been written: the offset of
// its write position.
uint32_t writeOffset(const TMemoryBuffer& buffer)
{
    return buffer.getBufferSize() - buffer.available_write();
}

// The largest block a memory buffer keeps between calls. A block grown for a
// larger request or reply goes once it is wiped: one reply of megabytes does
// not hold its block, per service, for the rest of the session.
constexpr uint32_t kKeptBlockBytes = 64 * 1024;

// Overwrites what was written into a memory buffer's block since its last
// wipe (`written`, kept by reserveWiped()) and empties it. The rest of the
// block holds nothing of ours: a block grown for a large reply is not wiped
// whole after every small one. A block larger than kKeptBlockBytes is then
// let go of.
void wipe(TMemoryBuffer& buffer, uint32_t& written) noexcept
{
    buffer.resetBuffer();
    const uint32_t size = std::min(written, buffer.available_write());
    if (size > 0) {
        wipeBytes(buffer.getWritePtr(size), size);
    }
    written = 0;
    if (buffer.getBufferSize() > kKeptBlockBytes) {
        try {
            buffer.resetBuffer(kKeptBlockBytes);
        } catch (...) {
            // Without memory for the small block the wiped large one stays.
        }
    }
}

// Makes room for `more` bytes beyond what the buffer holds unread, and counts
// them as written: every write into the request and reply buffers comes
// after this, so `written` covers it even when the write fails half-way. The
// write position goes back to the start whenever the buffer is reset, so
// `written` keeps the furthest extent since the last wipe. A buffer grows by
// moving to a larger block, twice what it needs (or, `exact`, what it needs:
// for a length known whole); the old one is wiped before it goes.
void reserveWiped(TMemoryBuffer& buffer, uint32_t& written, uint32_t more, bool exact = false)
{
    if (buffer.available_write() < more) {
        uint8_t* data = nullptr;
        uint32_t held = 0;
        buffer.getBuffer(&data, &held);
        std::string kept(reinterpret_cast<const char*>(data), held);
        wipe(buffer, written);
        const uint64_t size = std::max<uint64_t>(1024, (exact ? 1 : 2) * (uint64_t(held) + more));
        buffer.resetBuffer(static_cast<uint32_t>(std::min<uint64_t>(size, 0xffffffffu)));
        written = held;
        buffer.write(reinterpret_cast<const uint8_t*>(kept.data()), held);
        if (!kept.empty()) {
            wipeBytes(&kept[0], kept.size());
        }
    }
    written = std::max(written, writeOffset(buffer) + more);
}

// Chunk lines of a chunked body beyond its data, at most.
uint64_t chunkFramingAllowance(uint64_t bodyBytes)
{
    return bodyBytes / 8 + 4096;
}

} // namespace

// Counts every byte the HTTP parser reads for one reply and refuses to read
// beyond what the reply may hold: header lines that never end, endless 100
// responses and chunks beyond the body limit all stop here.
class KmqQuorvaneReplyBudget : public TVirtualTransport<KmqQuorvaneReplyBudget> {
public:
    explicit KmqQuorvaneReplyBudget(std::shared_ptr<TTransport> inner)
        : inner_(std::move(inner))
    {
    }

    bool isOpen() const override { return inner_->isOpen(); }
    bool peek() override { return inner_->peek(); }
    void open() override { inner_->open(); }
    void close() override { inner_->close(); }
    void flush() override { inner_->flush(); }
    const std::string getOrigin() const override { return inner_->getOrigin(); }

    uint32_t read(uint8_t* buf, uint32_t len)
    {
        if (used_ >= allowance_) {
            throw TTransportException(TTransportException::CORRUPTED_DATA, overrun_);
        }
        len = static_cast<uint32_t>(std::min<uint64_t>(len, allowance_ - used_));
        const uint32_t got = inner_->read(buf, len);
        used_ += got;
        return got;
    }

    void write(const uint8_t* buf, uint32_t len) { inner_->write(buf, len); }

    // A new reply: the header block gets `allowance` bytes.
    void startReply(uint64_t allowance, std::string overrun)
    {
        used_ = 0;
        allowance_ = allowance;
        overrun_ = std::move(overrun);
    }

    // The header announced the body: the reply may hold this many bytes.
    void allow(uint64_t allowance, std::string overrun)
    {
        allowance_ = std::max(allowance_, allowance);
        overrun_ = std::move(overrun);
    }

private:
    std::shared_ptr<TTransport> inner_;
    uint64_t used_ = 0;
    uint64_t allowance_ = 0;
    std::string overrun_;
};

// ---------------------------------------------------------------------------

KmqQuorvaneHttpClient::KmqQuorvaneHttpClient(std::shared_ptr<TTransport> transport, std::string host,
                                             std::string path, const KmqQuorvaneTransportLimits& limits)
    : THttpClient(std::make_shared<KmqQuorvaneReplyBudget>(transport), std::move(host), std::move(path),
                  std::make_shared<TConfiguration>(static_cast<int>(limits.replyBytes())))
    , limits_(limits)
    , socket_(std::dynamic_pointer_cast<KmqQuorvaneSSLSocket>(transport))
{
    budget_ = std::static_pointer_cast<KmqQuorvaneReplyBudget>(transport_);
}

KmqQuorvaneHttpClient::~KmqQuorvaneHttpClient()
{
    wipeBuffers();
}

void KmqQuorvaneHttpClient::wipeBuffers() noexcept
{
    wipe(writeBuffer_, writeWritten_);
    wipe(readBuffer_, readWritten_);
    if (httpBuf_ != nullptr) {
        wipeBytes(httpBuf_, httpBufSize_);
    }
    httpPos_ = 0;
    httpBufLen_ = 0;
}

void KmqQuorvaneHttpClient::open()
{
    THttpClient::open();
    exchange_ = Exchange::Idle;
}

void KmqQuorvaneHttpClient::close()
{
    wipeBuffers();
    THttpClient::close();
}

void KmqQuorvaneHttpClient::checkUsable()
{
    switch (exchange_) {
    case Exchange::Broken:
        throw TTransportException(TTransportException::NOT_OPEN,
                                  "The connection was dropped after a call to the server failed");
    case Exchange::Reply:
        // The last reply was not read to its end: what follows on the
        // connection cannot be told apart from the next reply.
        breakExchange();
        throw TTransportException(TTransportException::NOT_OPEN,
                                  "The connection was dropped: the last reply was not read to its end");
    case Exchange::Idle:
    case Exchange::Request:
        break;
    }
}

void KmqQuorvaneHttpClient::beginExchange()
{
    exchange_ = Exchange::Request;
    requestSent_ = false;
    if (socket_) {
        socket_->beginCall();
    }
}

void KmqQuorvaneHttpClient::breakExchange() noexcept
{
    exchange_ = Exchange::Broken;
    bodyComplete_ = true;
    wipeBuffers();
    setRemainingMessageSize(0);
    try {
        transport_->close();
    } catch (...) {
    }
}

void KmqQuorvaneHttpClient::write_virt(const uint8_t* buf, uint32_t len)
{
    checkUsable();
    if (exchange_ == Exchange::Idle) {
        beginExchange();
    }
    reserveWiped(writeBuffer_, writeWritten_, len);
    THttpTransport::write(buf, len);
}

void KmqQuorvaneHttpClient::flush()
{
    checkUsable();
    if (exchange_ == Exchange::Idle) {
        beginExchange();
    }
    try {
        // Nothing of an earlier reply is read as part of this one.
        readBuffer_.resetBuffer();
        httpPos_ = 0;
        httpBufLen_ = 0;
        httpBuf_[0] = '\0';
        bodyComplete_ = false;
        bodyReceived_ = 0;
        budget_->startReply(KmqQuorvaneTransportLimits::kMaxHeaderBytes,
                            "The HTTP header of the reply is larger than "
                                + describeBytes(KmqQuorvaneTransportLimits::kMaxHeaderBytes));
        THttpClient::flush();
    } catch (...) {
        breakExchange();
        throw;
    }
    requestSent_ = true;
    wipe(writeBuffer_, writeWritten_);
    exchange_ = Exchange::Reply;
    updateRemaining();
}

void KmqQuorvaneHttpClient::parseHeader(char* header)
{
    const char* colon = std::strchr(header, ':');
    if (colon == nullptr) {
        return;
    }
    const std::string name = trimmed(header, colon);
    const std::string value = trimmed(colon + 1, colon + std::strlen(colon));
    const uint64_t limit = limits_.replyBytes();
    const std::string overrun = "The reply is larger than the limit of " + describeBytes(limit);

    if (sameText(name, "Transfer-Encoding")) {
        if (endsWithText(value, "chunked")) {
            // Chunked framing wins over any Content-Length.
            chunked_ = true;
            budget_->allow(KmqQuorvaneTransportLimits::kMaxHeaderBytes + limit + chunkFramingAllowance(limit),
                           overrun);
        }
    } else if (sameText(name, "Content-Length") && !chunked_) {
        // Digits only; counting stops as soon as the limit is passed, so no
        // claimed length can overflow.
        uint64_t length = 0;
        bool valid = !value.empty();
        for (char c : value) {
            if (c < '0' || c > '9') {
                valid = false;
                break;
            }
            if (length <= limit) {
                length = length * 10 + static_cast<uint64_t>(c - '0');
            }
        }
        if (!valid) {
            throw TTransportException(TTransportException::CORRUPTED_DATA,
                                      "The reply has no valid Content-Length: \"" + value.substr(0, 40) + "\"");
        }
        if (length > limit) {
            throw TTransportException(TTransportException::CORRUPTED_DATA, overrun);
        }
        contentLength_ = static_cast<uint32_t>(length);
        budget_->allow(KmqQuorvaneTransportLimits::kMaxHeaderBytes + length, overrun);
    }
}

uint32_t KmqQuorvaneHttpClient::readBody(uint8_t* buf, uint32_t len)
{
    if (exchange_ == Exchange::Broken) {
        checkUsable();
    }
    if (exchange_ != Exchange::Reply) {
        throw TTransportException(TTransportException::NOT_OPEN, "No request is waiting for a reply");
    }
    if (readBuffer_.available_read() == 0) {
        if (bodyComplete_) {
            throw TTransportException(TTransportException::END_OF_FILE, "The reply ended before its message did");
        }
        readBuffer_.resetBuffer();
        const uint32_t got = fetchBody();
        if (got == 0) {
            throw TTransportException(TTransportException::END_OF_FILE, "The reply ended before its message did");
        }
    }
    const uint32_t got = readBuffer_.read(buf, len);
    updateRemaining();
    return got;
}

uint32_t KmqQuorvaneHttpClient::fetchBody()
{
    if (httpPos_ == httpBufLen_) {
        refill();
    }
    if (readHeaders_) {
        readHeaders();
    }
    if (!chunked_) {
        // Content-Length was checked against the limit with the header:
        // the buffer takes the body's length at once, so that no block it
        // grew out of is left to wipe.
        reserveWiped(readBuffer_, readWritten_, contentLength_, true);
        const uint32_t size = readContentWiped(contentLength_);
        readHeaders_ = true;
        bodyReceived_ += size;
        bodyComplete_ = true;
        return size;
    }
    const uint64_t size = chunkSize(readLine());
    if (size == 0) {
        readChunkedFooters();
        bodyComplete_ = true;
        return 0;
    }
    if (bodyReceived_ + size > limits_.replyBytes()) {
        throw TTransportException(TTransportException::CORRUPTED_DATA,
                                  "The reply is larger than the limit of " + describeBytes(limits_.replyBytes()));
    }
    readContentWiped(static_cast<uint32_t>(size));
    // The line break after the chunk's data.
    readLine();
    bodyReceived_ += size;
    return static_cast<uint32_t>(size);
}

uint32_t KmqQuorvaneHttpClient::readContentWiped(uint32_t size)
{
    // Piece by piece: a chunk's buffer grows with what arrives.
    constexpr uint32_t kPiece = 64 * 1024;
    for (uint32_t left = size; left > 0;) {
        const uint32_t piece = std::min(left, kPiece);
        reserveWiped(readBuffer_, readWritten_, piece);
        readContent(piece);
        left -= piece;
    }
    return size;
}

uint64_t KmqQuorvaneHttpClient::chunkSize(const char* line) const
{
    while (*line == ' ' || *line == '\t') {
        ++line;
    }
    // Hex digits up to an extension (";") or the end; counting stops once
    // the limit is passed, so no size can overflow.
    const uint64_t cap = uint64_t(limits_.replyBytes()) + 1;
    uint64_t size = 0;
    const char* digits = line;
    for (; std::isxdigit(static_cast<unsigned char>(*line)); ++line) {
        const int c = std::tolower(static_cast<unsigned char>(*line));
        size = std::min(cap, size * 16 + uint64_t(c <= '9' ? c - '0' : c - 'a' + 10));
    }
    while (*line == ' ' || *line == '\t') {
        ++line;
    }
    if (line == digits || (*line != '\0' && *line != ';')) {
        throw TTransportException(TTransportException::CORRUPTED_DATA,
                                  "The reply has an invalid chunk size: \"" + std::string(digits).substr(0, 40) + "\"");
    }
    return size;
}

void KmqQuorvaneHttpClient::updateRemaining()
{
    uint64_t left = readBuffer_.available_read();
    if (!bodyComplete_) {
        const uint64_t limit = limits_.replyBytes();
        left += bodyReceived_ < limit ? limit - bodyReceived_ : 0;
    }
    setRemainingMessageSize(static_cast<long>(left));
}

uint32_t KmqQuorvaneHttpClient::read_virt(uint8_t* buf, uint32_t len)
{
    try {
        return readBody(buf, len);
    } catch (...) {
        breakExchange();
        throw;
    }
}

uint32_t KmqQuorvaneHttpClient::readAll_virt(uint8_t* buf, uint32_t len)
{
    // The protocol reads a reply a field at a time, nearly every read a few
    // bytes of a body already in the buffer: those are taken here at once.
    // What is left (updateRemaining: the buffer's bytes, and while the body
    // is not all in, the rest the limit allows) falls by the bytes taken:
    // nothing else has changed since it was last counted.
    if (exchange_ == Exchange::Reply && readBuffer_.available_read() >= len) {
        readBuffer_.read(buf, len);
        setRemainingMessageSize(getRemainingMessageSize() - static_cast<long>(len));
        return len;
    }
    return readAllFetching(buf, len);
}

uint32_t KmqQuorvaneHttpClient::readAllFetching(uint8_t* buf, uint32_t len)
{
    try {
        uint32_t have = 0;
        while (have < len) {
            have += readBody(buf + have, len - have);
        }
        return have;
    } catch (...) {
        breakExchange();
        throw;
    }
}

uint32_t KmqQuorvaneHttpClient::readEnd()
{
    if (exchange_ != Exchange::Reply) {
        return 0;
    }
    try {
        // The rest of a chunked body, up to its last chunk.
        while (!bodyComplete_) {
            fetchBody();
        }
    } catch (...) {
        breakExchange();
        throw;
    }
    exchange_ = Exchange::Idle;
    wipeBuffers();
    if (socket_) {
        socket_->endCall();
    }
    return 0;
}

} // namespace apache::thrift::transport
