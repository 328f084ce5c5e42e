#pragma once

// The stand-in's record of every request it received, for tests. It holds
// call arguments (passwords included), so it lives in memory only and is
// never written to a log.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::standin {

// One value read off the wire without knowing its declared type: enough to
// check what the console sent, field by field.
class CallValue {
public:
    enum class Kind { Bool, Byte, I16, I32, I64, Double, String, Struct, List, Set, Map };

    Kind kind = Kind::Struct;
    int16_t id = 0;          // field id, when this value is a field of a struct
    bool boolean = false;    // Bool
    int64_t number = 0;      // Byte, I16, I32, I64
    double real = 0;         // Double
    std::string text;        // String (the raw bytes)
    // Struct: the fields in the order they arrived; List and Set: the
    // elements; Map: keys and values alternating.
    std::vector<CallValue> items;

    bool has(int16_t fieldId) const { return field(fieldId) != nullptr; }
    // The struct's field with that id, or nullptr.
    const CallValue* field(int16_t fieldId) const;
    // The struct's field with that id; throws std::out_of_range when absent.
    const CallValue& operator[](int16_t fieldId) const;
};

struct JournalEntry {
    std::string service;     // "qv"; empty for a refused HTTP request
    std::string method;      // "logon"
    std::string requestLine; // "POST /thrift/binary HTTP/1.1"
    std::string host;        // the Host header
    CallValue arguments;     // the call's argument struct (field id = argument id)
    bool refused = false;    // the HTTP request was refused before any call was read
    // The call's bytes as they arrived (binary protocol, message header and
    // arguments): a test reads them into the generated argument record.
    std::string message;

    std::string serviceMethod() const { return service + ":" + method; }
};

class StandinJournal {
public:
    void record(JournalEntry entry);
    void clear();

    std::vector<JournalEntry> entries() const;
    // The calls of one "service:method", oldest first.
    std::vector<JournalEntry> calls(const std::string& serviceMethod) const;
    // The most recent call of "service:method"; throws std::out_of_range when none.
    JournalEntry last(const std::string& serviceMethod) const;
    size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<JournalEntry> entries_;
};

} // namespace quorvane::standin
