#include <sip/headers/routing/CSipMaxForwards.h>

namespace {
// The count is a byte on the wire of this stack: the low 8 bits of the word, signed.
char lowByte(SipU32bit word)
{
    return static_cast<char>(static_cast<signed char>(word & 0xFFu));
}
} // namespace

CSipMaxForwards::CSipMaxForwards(int const& hops)
{
    if (holdsBody())
        setHops(lowByte(static_cast<SipU32bit>(hops)));
}

char CSipMaxForwards::getHops() const
{
    if (!usable("getHops"))
        return -1;
    return lowByte(body<SipMaxForwardsHeader>()->dHops);
}

int CSipMaxForwards::setHops(char const& hops)
{
    if (!usable("setHops"))
        return -1;
    signed char const count = static_cast<signed char>(hops);
    if (count < 0)
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setHopsInMaxForwardsHdr(coreHeader(), count, &err)) {
        alarm(ALARM_CORE_FAILED, {"setHops", "sip_setHopsInMaxForwardsHdr"}, err);
        return -1;
    }
    return 0;
}

int CSipMaxForwards::decrementHops()
{
    if (!usable("decrementHops"))
        return -1;
    SipMaxForwardsHeader* maxForwards = body<SipMaxForwardsHeader>();
    if (maxForwards->dHops == 0)
        return -1;
    --maxForwards->dHops;
    return 0;
}

bool CSipMaxForwards::isValid() const
{
    SipMaxForwardsHeader const* maxForwards = body<SipMaxForwardsHeader>();
    return maxForwards && static_cast<signed char>(lowByte(maxForwards->dHops)) > 0;
}

void CSipMaxForwards::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    text << static_cast<int>(static_cast<signed char>(getHops()));
    dumpText(out, text);
}

bool operator==(CSipMaxForwards const& a, CSipMaxForwards const& b)
{
    return CSipMaxForwards::passesGate(a, b) && a.getHops() == b.getHops();
}

bool operator!=(CSipMaxForwards const& a, CSipMaxForwards const& b)
{
    return !(a == b);
}
