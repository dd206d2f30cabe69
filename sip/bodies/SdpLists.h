#pragma once

// The lists inside SDP structures, as the SDP classes edit them: the text lists of the e=, p=, b=
// and r= lines, and the a= attributes with the direction attribute on top of them.
//
// Each is a light view over a core list inside a structure that its owner holds; a null list
// stands for an owner that holds none, on which every operation fails quietly. Core refusals are
// alarms in the owner's voice, with the labels that the owner gives each operation.

#include <sip/bodies/CoreList.h>
#include <sip/stack/ValueTables.h>

struct SdpAttr;

namespace sip::bodies {

/// A list of texts with the rule of SDP's line lists: appending a null or empty text adds nothing,
/// setting one removes the entry, an index past the end appends. A text with CR or LF is refused
/// (-1), since the list takes its texts as they stand.
class SdpTextList
{
public:
    SdpTextList(Voice voice, SipList* list, ListLabels const& labels) : m_list(voice, list, labels) {}

    unsigned int count() const { return m_list.count(); }
    /// The list's own text, or null.
    char const* at(unsigned int index) const;
    int append(char const* text) const;
    int setAt(unsigned int index, char const* text) const;
    int remove(unsigned int index) const { return m_list.remove(index); }
    int removeAll() const { return m_list.removeAll(); }

private:
    CoreList m_list;
};

/// How an owner's attribute alarms read beyond the list labels.
struct AttributeLabels
{
    ListLabels list;
    char const* nameSetter;  ///< the name that the alarm of sdp_setNameInAttr gives it
    char const* valueSetter; ///< likewise for sdp_setValueInAttr
    int initLevelOnAppend;   ///< the alarm level of a refused sip_initSdpAttr
    int initLevelOnSet;
};

/// The a= lines of a session or media description: SdpAttr structures, each a name and a value
/// (null for a property attribute).
class SdpAttributeList
{
public:
    SdpAttributeList(Voice voice, SipList* list, AttributeLabels const& labels)
        : m_list(voice, list, labels.list), m_labels(labels)
    {}

    unsigned int count() const { return m_list.count(); }
    /// 0 with the attribute's own texts (either may be null), -1 past the end or for none.
    int getAt(unsigned int index, char*& name, char*& value) const;
    int append(char const* name, char const* value) const;
    /// Replaces the attribute at the index; past the end it appends.
    int setAt(unsigned int index, char const* name, char const* value) const;
    int remove(unsigned int index) const { return m_list.remove(index); }
    int removeAll() const { return m_list.removeAll(); }

    /// 1 when an attribute has that name (case ignored), its value in `value`; 0 otherwise, and
    /// `value` then holds the value of the last attribute looked at.
    int find(char const* name, char*& value) const;

    /// The first direction attribute ("recvonly", "sendrecv", "sendonly", "orient", "inactive",
    /// any case) as its value; 0 when there is none. -1 for none held.
    int getDirection(stack::SdpMediaDirection& direction) const;
    /// Puts the direction, as a property attribute, in place of the first direction attribute or at
    /// the end. SdpDirectionNone removes every direction attribute, so that the description has no
    /// direction; a value outside the table is refused.
    int setDirection(stack::SdpMediaDirection direction) const;

private:
    /// A new attribute with copies of the texts, or null after an alarm.
    SdpAttr* build(char const* name, char const* value, char const* operation, int initLevel) const;
    /// The index of the first direction attribute from `from` on, its direction in `direction`; -1
    /// when there is none.
    int findDirection(unsigned int from, stack::SdpMediaDirection& direction) const;

    CoreList m_list;
    AttributeLabels const& m_labels;
};

} // namespace sip::bodies
