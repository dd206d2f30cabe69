#include <sip/transaction/CDuplicationData.h>

void CDuplicationData::copy(CDuplicationData const& other)
{
    if (&other == this)
        return;
    m_requestUri = other.m_requestUri;
    m_callId = other.m_callId;
    m_localUri = other.m_localUri;
    m_localTag = other.m_localTag;
    m_remoteUri = other.m_remoteUri;
    m_remoteTag = other.m_remoteTag;
    m_uiLocalCSeq = other.m_uiLocalCSeq;
    m_uiRemoteCSeq = other.m_uiRemoteCSeq;
    m_iRole = other.m_iRole;
    setRouteSet(other.m_pRouteSet.get());
    setViaSet(other.m_pViaSet.get());
}

// Each setter builds the new set before it lets the held one go: the given set may be the held one.
void CDuplicationData::setRouteSet(CRouteSet const* routeSet)
{
    m_pRouteSet = std::make_unique<CRouteSet>(routeSet);
}

void CDuplicationData::setViaSet(CViaSetSerializer const* viaSet)
{
    m_pViaSet = std::make_unique<CViaSetSerializer>(viaSet);
}
