#include <sip/headers/routing/CSipUserAgent.h>

bool operator==(CSipUserAgent const& a, CSipUserAgent const& b)
{
    return CSipUserAgent::equal(a, b);
}

bool operator!=(CSipUserAgent const& a, CSipUserAgent const& b)
{
    return !(a == b);
}
