#include <sip/headers/routing/CSipAllowEvents.h>

bool operator==(CSipAllowEvents const& a, CSipAllowEvents const& b)
{
    return CSipAllowEvents::equal(a, b);
}

bool operator!=(CSipAllowEvents const& a, CSipAllowEvents const& b)
{
    return !(a == b);
}
