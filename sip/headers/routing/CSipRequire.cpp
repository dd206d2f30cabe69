#include <sip/headers/routing/CSipRequire.h>

bool operator==(CSipRequire const& a, CSipRequire const& b)
{
    return CSipRequire::equal(a, b);
}

bool operator!=(CSipRequire const& a, CSipRequire const& b)
{
    return !(a == b);
}
