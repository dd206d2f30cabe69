#pragma once

// The parser core's list functions as the body classes call them: with the alarms of their owner.

#include <sip/bodies/BodyCore.h>
#include <sip/platform/parser/SipList.h>

namespace sip::bodies {

/// The operation names that a list's alarms carry.
struct ListLabels
{
    char const* count;
    char const* getAt;
    char const* append;
    char const* setAt;
    char const* remove;
    char const* removeAll;
};

/// The core's list functions with the alarms of their owner.
class CoreList
{
public:
    CoreList(Voice voice, SipList* list, ListLabels const& labels)
        : m_voice(voice), m_list(list), m_labels(labels)
    {}

    bool held() const { return m_list != nullptr; }
    /// The number of elements; 0 for none, and after a refusal (alarm).
    unsigned int count() const;
    /// The element at an index (borrowed); false past the end (no alarm) or on a refusal (alarm).
    bool at(unsigned int index, void*& element) const;
    /// Adds or replaces an element that the list takes over; false on a refusal (alarm), when the
    /// caller still owns the element.
    bool append(void* element) const;
    bool setAt(unsigned int index, void* element) const;
    /// -1 for none or a refusal (alarm); 0 otherwise, also past the end, where nothing is removed.
    int remove(unsigned int index) const;
    int removeAll() const;

    Voice voice() const { return m_voice; }
    ListLabels const& labels() const { return m_labels; }

private:
    Voice m_voice;
    SipList* m_list;
    ListLabels const& m_labels;
};

} // namespace sip::bodies
