#pragma once

#include <sip/headers/routing/CSipUnsupported.h>
#include <sip/platform/support/CBrvList.h>

/// A list of Unsupported headers built from texts, owned by the list.
class CSipUnsupportedList
{
public:
    CSipUnsupportedList() = default;
    CSipUnsupportedList(CSipUnsupportedList const&) = delete;
    CSipUnsupportedList& operator=(CSipUnsupportedList const&) = delete;
    /// Deletes every header of the list.
    virtual ~CSipUnsupportedList();

    /// Appends one Unsupported header holding the whole text as its option tag (not split).
    void addUnsupportedFromString(char const* text);

private:
    CBrvList m_list;
};
