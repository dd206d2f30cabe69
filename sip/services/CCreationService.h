#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/services/CService.h>
#include <sip/stack/CSipAddrSpec.h>

#include <memory>
#include <string>

/// Gives a new request or response its To, From, first Contact, Request-URI, Organization and, for
/// a request, its transport. The service holds deep copies of what it is given; a Contact URI
/// without transport parameter, and the Request-URI of a request over TCP, get the service's
/// transport as parameter, which stays in the service's copies.
class CCreationService : public CService, public InstanceCount<CCreationService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x5200;
    static inline int& m_iCCreationServiceCpt = m_iRollingCpt;

    /// Holds nothing; the transport is UDP.
    CCreationService();
    /// Holds copies of the valid arguments (an invalid one is traced and left out); a null or
    /// empty organization holds none.
    CCreationService(CSipTo const& to, CSipFrom const& from, CSipContact const& contact,
                     CSipAddrSpec const* requestUri, CTransport::_TransportProtocol transport,
                     char const* organization);
    ~CCreationService() override;

    /// Hold a copy of a valid header or URI: 0. An invalid one is an alarm, -1, and the service no
    /// longer holds one of that kind.
    int setTo(CSipTo const& to);
    int setFrom(CSipFrom const& from);
    int setContact(CSipContact const& contact);
    int setRequestURI(CSipAddrSpec const& requestUri);
    /// Null or "" holds no Organization: 0.
    int setOrganization(char const* organization);
    int setTransportProtocol(CTransport::_TransportProtocol transport);
    /// Kept for the application; creation does not use it.
    int setLocalPort(int port);

    /// Puts what the service holds (fresh copies): 0, or -1 with an alarm.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    /// The request line without method over a copy of `uri`, marked as put: 0, or -1.
    int putRequestLine(CMessage* message, CSipAddrSpec const& uri);

    std::unique_ptr<CSipTo> m_pTo;
    std::unique_ptr<CSipFrom> m_pFrom;
    std::unique_ptr<CSipContact> m_pContact;
    std::unique_ptr<CSipAddrSpec> m_pRequestURI;
    CTransport::_TransportProtocol m_iTransport = CTransport::UDP;
    std::string m_strOrganization; ///< empty: none
    int m_iLocalPort = 0;
};
