/*
 * Keeps the received requests in arrival order behind one mutex and answers lookups with copies,
 * so a test can inspect an entry while other threads go on recording. Lookups by method skip
 * entries marked as refused, while the plain list and the size include them.
 */
#include "StandinJournal.h"

#include <stdexcept>

namespace quorvane::standin {

const CallValue* CallValue::field(int16_t fieldId) const
{
    // Elements of lists, sets and maps sit in items too, with id left at 0. Without this check,
    // field(0) on a list would return its first element.
    if (kind != Kind::Struct) {
        return nullptr;
    }
    for (const auto& item : items) {
        if (item.id == fieldId) {
            return &item;
        }
    }
    return nullptr;
}

const CallValue& CallValue::operator[](int16_t fieldId) const
{
    const CallValue* value = field(fieldId);
    if (!value) {
        throw std::out_of_range("no field " + std::to_string(fieldId) + " in the recorded value");
    }
    return *value;
}

void StandinJournal::record(JournalEntry entry)
{
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(std::move(entry));
}

void StandinJournal::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

std::vector<JournalEntry> StandinJournal::entries() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<JournalEntry> StandinJournal::calls(const std::string& serviceMethod) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<JournalEntry> result;
    for (const auto& entry : entries_) {
        if (!entry.refused && entry.serviceMethod() == serviceMethod) {
            result.push_back(entry);
        }
    }
    return result;
}

JournalEntry StandinJournal::last(const std::string& serviceMethod) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Walks back from the newest entry, so the first match is the latest call.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->refused && it->serviceMethod() == serviceMethod) {
            return *it;
        }
    }
    throw std::out_of_range("no call of " + serviceMethod + " was recorded");
}

size_t StandinJournal::size() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

} // namespace quorvane::standin
