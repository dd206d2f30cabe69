#include <sip/stack/CMngData.h>

#include <sip/stack/ConfigText.h>

using sip::config::isEmpty;
using sip::config::takeText;

namespace {

constexpr unsigned int DEFAULT_BLACK_LIST_TTL = 14400; // s

} // namespace

void CMngData::setPrimaryDnsServerAd(char const* address)
{
    if (address == nullptr) {
        m_primaryDns.m_address = m_interfaces[ETH_0].m_url;
        return;
    }
    takeText(m_primaryDns.m_address, address);
}

void CMngData::setSecondaryDnsServerAd(char const* address)
{
    if (isEmpty(address)) {
        m_secondaryDns.m_address = m_interfaces[ETH_0].m_url;
        return;
    }
    takeText(m_secondaryDns.m_address, address);
}

void CMngData::setDnsPrimary(DnsSt* server)
{
    if (server != nullptr) {
        m_primaryDns = *server;
    }
}

void CMngData::setDnsSecondary(DnsSt* server)
{
    if (server != nullptr) {
        m_secondaryDns = *server;
    }
}

unsigned int CMngData::fnGetBlackListTtl(void* context, CBrvStr const& host)
{
    if (context == nullptr) {
        return DEFAULT_BLACK_LIST_TTL;
    }
    return static_cast<CMngData*>(context)->getCtxBlackListTtl(host);
}

char CMngData::fnIsBlackListUsed(void* context, CBrvStr const& host)
{
    if (context == nullptr) {
        return 1;
    }
    return static_cast<CMngData*>(context)->isCtxBlackListUsed(host);
}
