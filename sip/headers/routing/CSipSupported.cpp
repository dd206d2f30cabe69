#include <sip/headers/routing/CSipSupported.h>

bool operator==(CSipSupported const& a, CSipSupported const& b)
{
    return CSipSupported::equal(a, b);
}

bool operator!=(CSipSupported const& a, CSipSupported const& b)
{
    return !(a == b);
}
