#pragma once

#include <sip/stack/CSipAddrSpec.h>

#include <cstring>

/// The equality of To and From once both passed the gate: the first tags agree (letter case
/// counts; a tag and none differ), then the URIs are equal (RFC 3261, 19.1.4).
template <class X> bool sameTagsAndUris(X const& a, X const& b)
{
    char const* first = a.getTag();
    char const* second = b.getTag();
    if (!first != !second)
        return false;
    if (first && std::strcmp(first, second) != 0)
        return false;
    return *a.getAddrSpec() == *b.getAddrSpec();
}
