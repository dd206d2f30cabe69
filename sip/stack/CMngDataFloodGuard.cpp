#include <sip/stack/CMngData.h>

#include <sip/platform/transport/CDosManager.h>

namespace {

CDosManager& floodGuard()
{
    return *CDosManager::GetInstance();
}

} // namespace

void CMngData::setTransportQuarantinePeriodMilliS(int period)
{
    floodGuard().setQuarantinePeriodMilliS(period);
}

int CMngData::getTransportQuarantinePeriodMilliS() const
{
    return floodGuard().getQuarantinePeriodMilliS();
}

void CMngData::setTransportQuarantinedIPaddresses(CBrvStr const& addresses)
{
    floodGuard().addListToDenied(addresses.chars());
}

int CMngData::getTransportQuarantinedIPaddresses(CBrvList& addresses) const
{
    return floodGuard().getAllDenied(addresses);
}

int CMngData::dumpTransportQuarantinedIPaddresses(CBrvStr& out) const
{
    return floodGuard().dumpAllDenied(out);
}

void CMngData::addTransportQuarantinedIPaddress(char const* address)
{
    floodGuard().addSingleToDenied(address, 1);
}

void CMngData::removeTransportQuarantinedIPaddress(char const* address)
{
    floodGuard().removeFromDenied(address);
}

void CMngData::setTransportTrustedIPaddresses(CBrvStr const& addresses)
{
    floodGuard().addListToTrusted(addresses.chars());
}

int CMngData::getTransportTrustedIPaddresses(CBrvList& addresses) const
{
    return floodGuard().getAllTrusted(addresses);
}

int CMngData::dumpTransportTrustedIPaddresses(CBrvStr& out) const
{
    return floodGuard().dumpAllTrusted(out);
}

void CMngData::addTransportTrustedIPaddress(char const* address)
{
    floodGuard().addSingleToTrusted(address);
}

void CMngData::removeTransportTrustedIPaddress(char const* address)
{
    floodGuard().removeFromTrusted(address);
}
