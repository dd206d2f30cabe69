#include <sip/headers/routing/CSipAllow.h>

bool operator==(CSipAllow const& a, CSipAllow const& b)
{
    return CSipAllow::equal(a, b);
}

bool operator!=(CSipAllow const& a, CSipAllow const& b)
{
    return !(a == b);
}
