/*
 * Edits the text lines and attributes of SDP structures through CoreList, which raises the list
 * alarms. A write makes a heap copy or a new attribute first and offers it to the list; once
 * accepted it belongs to the list, otherwise it is freed here. The direction functions sit on top:
 * findDirection scans the attributes, and setDirection then removes, appends or replaces through
 * the same list operations.
 */
#include <sip/bodies/SdpLists.h>

#include <sip/platform/parser/SdpMessage.h>

#include <strings.h>

namespace sip::bodies {

// Text lists

char const* SdpTextList::at(unsigned int index) const
{
    void* text = nullptr;
    return m_list.at(index, text) ? static_cast<char const*>(text) : nullptr;
}

int SdpTextList::append(char const* text) const
{
    if (!m_list.held())
        return -1;
    // The order of the tests matters: an empty text succeeds with nothing added, but only when a
    // list is held.
    if (!text || !*text)
        return 0;
    if (breaksLine(text))
        return -1;
    char* copy = heapCopy(text);
    if (m_list.append(copy))
        return 0;
    // The refused copy is still ours, and without this free it would leak.
    std::free(copy);
    return -1;
}

int SdpTextList::setAt(unsigned int index, char const* text) const
{
    if (!m_list.held())
        return -1;
    // With 2 entries, index 2 or 7 both append, so the new text lands at index 2 and no gap
    // arises.
    if (index >= m_list.count())
        return append(text);
    if (!text || !*text)
        return m_list.remove(index);
    if (breaksLine(text))
        return -1;
    char* copy = heapCopy(text);
    if (m_list.setAt(index, copy))
        return 0;
    std::free(copy);
    return -1;
}

// Attributes

int SdpAttributeList::getAt(unsigned int index, char*& name, char*& value) const
{
    void* element = nullptr;
    if (!m_list.at(index, element))
        return -1;
    auto const* attr = static_cast<SdpAttr const*>(element);
    // A null element still counts as found: the result is 0 with both texts null, so callers must
    // test the name before using it.
    name = attr ? attr->pName : nullptr;
    value = attr ? attr->pValue : nullptr;
    return 0;
}

SdpAttr* SdpAttributeList::build(char const* name, char const* value, char const* operation,
                                 int initLevel) const
{
    Voice const voice = m_list.voice();
    SdpAttr* attr = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_initSdpAttr(&attr, &err)) {
        voice.coreFailed(initLevel, operation, "sip_initSdpAttr", err);
        return nullptr;
    }
    // The name goes in first, and a null value is skipped rather than handed over, which leaves a
    // property attribute. An empty but non-null value does go to the setter. If either step fails,
    // the half-built attribute is freed whole.
    if (handTextToCore(voice, operation, m_labels.nameSetter, name,
                       [attr](char* copy, SipError* e) { return sdp_setNameInAttr(attr, copy, e); }) != 0 ||
        (value &&
         handTextToCore(voice, operation, m_labels.valueSetter, value, [attr](char* copy, SipError* e) {
             return sdp_setValueInAttr(attr, copy, e);
         }) != 0)) {
        sip_freeSdpAttr(attr);
        return nullptr;
    }
    return attr;
}

int SdpAttributeList::append(char const* name, char const* value) const
{
    if (!m_list.held())
        return -1;
    SdpAttr* attr = build(name, value, m_list.labels().append, m_labels.initLevelOnAppend);
    if (!attr)
        return -1;
    if (m_list.append(attr))
        return 0;
    sip_freeSdpAttr(attr);
    return -1;
}

int SdpAttributeList::setAt(unsigned int index, char const* name, char const* value) const
{
    if (!m_list.held())
        return -1;
    // The test comes before build() so that an append uses the append labels and alarm level, and
    // only one attribute is built.
    if (index >= m_list.count())
        return append(name, value);
    SdpAttr* attr = build(name, value, m_list.labels().setAt, m_labels.initLevelOnSet);
    if (!attr)
        return -1;
    if (m_list.setAt(index, attr))
        return 0;
    sip_freeSdpAttr(attr);
    return -1;
}

int SdpAttributeList::find(char const* name, char*& value) const
{
    if (!name)
        return 0;
    unsigned int const count = m_list.count();
    for (unsigned int i = 0; i < count; ++i) {
        char* attrName = nullptr;
        if (getAt(i, attrName, value) == 0 && attrName && strcasecmp(attrName, name) == 0)
            return 1;
    }
    return 0;
}

// The direction is written only on a match, so callers preset it to SdpDirectionNone.
int SdpAttributeList::findDirection(unsigned int from, stack::SdpMediaDirection& direction) const
{
    unsigned int const count = m_list.count();
    for (unsigned int i = from; i < count; ++i) {
        char* name = nullptr;
        char* value = nullptr;
        if (getAt(i, name, value) != 0 || !name)
            continue;
        // The table position is the enum value, so SdpMediaDirectionChars must stay in enum order.
        // The scan starts at SdpRecvOnly, so the entry for no direction is never matched.
        for (int d = stack::SdpRecvOnly; d < stack::SdpMediaDirectionCount; ++d) {
            if (strcasecmp(name, stack::SdpMediaDirectionChars[d]) == 0) {
                direction = static_cast<stack::SdpMediaDirection>(d);
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

int SdpAttributeList::getDirection(stack::SdpMediaDirection& direction) const
{
    if (!m_list.held())
        return -1;
    // Searching into a local leaves the caller's value untouched when no list is held.
    stack::SdpMediaDirection found = stack::SdpDirectionNone;
    findDirection(0, found);
    direction = found;
    return 0;
}

int SdpAttributeList::setDirection(stack::SdpMediaDirection direction) const
{
    if (!m_list.held() || direction < stack::SdpDirectionNone || direction >= stack::SdpMediaDirectionCount)
        return -1;
    stack::SdpMediaDirection found = stack::SdpDirectionNone;
    int index = findDirection(0, found);
    if (direction == stack::SdpDirectionNone) {
        // An empty "a=" line would be no attribute at all: no direction means none is written.
        for (; index >= 0; index = findDirection(static_cast<unsigned int>(index), found))
            if (m_list.remove(static_cast<unsigned int>(index)) != 0)
                return -1;
        return 0;
    }
    char const* name = stack::SdpMediaDirectionChars[direction];
    if (index < 0)
        return append(name, nullptr);
    // Only the first direction attribute is replaced; later ones stay, but getDirection reports
    // the first.
    return setAt(static_cast<unsigned int>(index), name, nullptr);
}

} // namespace sip::bodies
