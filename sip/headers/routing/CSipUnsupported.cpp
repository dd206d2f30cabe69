#include <sip/headers/routing/CSipUnsupported.h>

bool operator==(CSipUnsupported const& a, CSipUnsupported const& b)
{
    return CSipUnsupported::equal(a, b);
}

bool operator!=(CSipUnsupported const& a, CSipUnsupported const& b)
{
    return !(a == b);
}
