#include <sip/stack/CMngData.h>

#include <sip/io/CIOCom.h>
#include <sip/platform/transport/CDosManager.h>

#include <algorithm>

// What the configuration hands on to the communicator, which owns the transports and the DNS
// manager. Without a communicator the values stay here and nothing else happens.

namespace {

constexpr unsigned int DEFAULT_DNS_DELAY = 3;
constexpr unsigned int MIN_BLACK_LIST_TTL = 60; // s
// The DNS manager's timers take 16 bits: a longer time is passed on as the longest it can hold.
constexpr unsigned int MAX_DNS_TIME = 65535;
// How often a server is asked, and how long a failed domain is remembered (s).
constexpr unsigned short DNS_TRIES = 5;
constexpr unsigned short DNS_FAILURE_MEMORY_SEC = 1;

unsigned short dnsTime(unsigned int value)
{
    return static_cast<unsigned short>(std::min(value, MAX_DNS_TIME));
}

void updateDnsTimers(CMngData const& mng, CIOCom* ioCom)
{
    if (ioCom != nullptr)
        ioCom->updateDnsTimers(dnsTime(mng.getDnsDelay()), DNS_TRIES, DNS_FAILURE_MEMORY_SEC,
                               dnsTime(mng.getBlackListTtl()));
}

} // namespace

void CMngData::setIOCom(CIOCom* ioCom)
{
    CDosManager& floodGuard = *CDosManager::GetInstance();
    // The flood guard serves the whole process: letting go of this configuration's communicator
    // leaves it to the communicator of another stack that holds it now.
    if (ioCom != nullptr || floodGuard.getMessageReceiver() == m_pIOCom)
        floodGuard.setMessageReceiver(ioCom);
    m_pIOCom = ioCom;
}

void CMngData::setDnsDelay(unsigned int delay)
{
    m_uiDnsDelay = delay == 0 ? DEFAULT_DNS_DELAY : delay;
    updateDnsTimers(*this, m_pIOCom);
}

void CMngData::setBlackListTtl(unsigned int seconds)
{
    m_uiBlackListTtl = std::max(seconds, MIN_BLACK_LIST_TTL);
    updateDnsTimers(*this, m_pIOCom);
}

void CMngData::useBlackList(char use)
{
    m_cUseBlackList = use;
    if (m_pIOCom == nullptr)
        return;
    if (use == 0)
        m_pIOCom->resetBlackList();
    m_pIOCom->updateUseBlackList(use);
}

void CMngData::resetBlackList()
{
    if (m_pIOCom)
        m_pIOCom->resetBlackList();
}

void CMngData::resetDnsCache()
{
    if (m_pIOCom)
        m_pIOCom->resetDnsCache();
}

void CMngData::dumpDnsBlackList()
{
    if (m_pIOCom)
        m_pIOCom->dumpDnsBlackList();
}

void CMngData::dumpDnsCache()
{
    if (m_pIOCom)
        m_pIOCom->dumpDnsCache();
}

void CMngData::dumpDnsAll()
{
    if (m_pIOCom)
        m_pIOCom->dumpDnsAll();
}

int CMngData::getBlackListCount()
{
    return m_pIOCom ? m_pIOCom->getBlackListCount() : 0;
}

int CMngData::getDnsCacheCount()
{
    return m_pIOCom ? m_pIOCom->getDnsCacheCount() : 0;
}

int CMngData::getDnsCacheCount(CBrvStr const& domain, CTransport::_TransportProtocol protocol)
{
    return m_pIOCom ? m_pIOCom->getDnsCacheCount(domain, protocol) : 0;
}

void CMngData::getBlackListNext(CBrvString& out, unsigned int index)
{
    if (m_pIOCom)
        m_pIOCom->getBlackListNext(out, index);
}

void CMngData::getDnsCacheNext(CBrvString& out, unsigned int index)
{
    if (m_pIOCom)
        m_pIOCom->getDnsCacheNext(out, index);
}

void CMngData::getDnsList(CDnsRequest::RequestType type, CBrvStr const& domain, CBrvList** list,
                          CTransport::_TransportProtocol protocol)
{
    if (m_pIOCom)
        m_pIOCom->getDnsList(type, domain, list, protocol);
}

void CMngData::setExpandSrvList(char expand)
{
    if (m_pIOCom)
        m_pIOCom->setExpandSrvList(expand);
}

void CMngData::setTransportDynamicParam()
{
    if (m_pIOCom == nullptr)
        return;
    TransportDynamicParams const p = getTransportDynamicParams();
    m_pIOCom->setTransportDynamicParam(p.port, p.dosNbMsgByPeriod, p.dosPeriodSec, p.ipTos, p.vlanPrio,
                                       p.dontFragment, p.mtuSwitchUdpToTcp, p.keepOpenMilliS, p.portEth1,
                                       p.dontFragmentEth1, p.mtuSwitchUdpToTcpEth1, p.ipTosEth1);
}

int CMngData::addTransportListener(CTspListener const& listener)
{
    return m_pIOCom ? m_pIOCom->addTransportListener(getStackIpAddress(ETH_0), listener) : -1;
}

int CMngData::updateTransportListener(CTspListener const& listener)
{
    return m_pIOCom ? m_pIOCom->updateTransportListener(listener) : -1;
}
