#include <sip/headers/routing/CSipProxyRequire.h>

bool operator==(CSipProxyRequire const& a, CSipProxyRequire const& b)
{
    return CSipProxyRequire::equal(a, b);
}

bool operator!=(CSipProxyRequire const& a, CSipProxyRequire const& b)
{
    return !(a == b);
}
