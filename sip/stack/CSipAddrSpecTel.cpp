// A URI that holds a tel URL.

#include <sip/stack/CSipAddrSpec.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipTelUrl.h>

CSipAddrSpec::CSipAddrSpec(CSipTelUrl const* telUrl) : CSipAddrSpec(Counted{})
{
    if (!telUrl || !telUrl->getCoreTelUrl()) {
        trace("CSipAddrSpec", "Invalid parameter");
        return;
    }
    SipError error = E_NO_ERROR;
    SipAddrSpec* address = nullptr;
    if (!sip_initSipAddrSpec(&address, SipAddrReqUri, &error)) {
        alarm(ALARM_INIT_FAILED, "CSipAddrSpec", "sip_initSipAddrSpec", error);
        return;
    }
    if (!sip_setTelUrlInAddrSpec(address, telUrl->getCoreTelUrl(), &error)) {
        sip_freeSipAddrSpec(address);
        alarm(ALARM_INIT_FAILED, "CSipAddrSpec", "sip_setTelUrlInAddrSpec", error);
        return;
    }
    hold(address);
}

int CSipAddrSpec::isTelUrl() const
{
    return m_pSipAddrSpec && sip_isTelUrl(m_pSipAddrSpec, nullptr) ? 1 : 0;
}
