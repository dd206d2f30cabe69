#pragma once

#include <cstring>
#include <strings.h>

/// Two texts that are both absent, or both present and equal to the letter.
inline bool sameText(char const* a, char const* b)
{
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

/// Two texts that are both absent, or both present and equal ignoring ASCII case.
inline bool sameTextIgnoringCase(char const* a, char const* b)
{
    return a == b || (a && b && strcasecmp(a, b) == 0);
}
