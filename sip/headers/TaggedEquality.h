#pragma once

#include <sip/platform/support/SameText.h>
#include <sip/stack/CSipAddrSpec.h>

/// The equality of To and From once both passed the gate: the first tags agree (letter case
/// counts; a tag and none differ), then the URIs are equal (RFC 3261, 19.1.4).
template <class X> bool sameTagsAndUris(X const& a, X const& b)
{
    if (!sameText(a.getTag(), b.getTag()))
        return false;
    return *a.getAddrSpec() == *b.getAddrSpec();
}
