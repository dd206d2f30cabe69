// The session-level lines of one value: v=, s=, i=, u=, k=, and the fields of o= and c=.

#include <sip/bodies/CSipSdpMessage.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr sip::bodies::Voice voice{"CSipSdpMessage"};

} // namespace

using sip::bodies::handTextToCore;

int CSipSdpMessage::setSessionText(SipBool (*setter)(SdpMessage*, char*, SipError*), char const* operation,
                                   char const* function, char const* text)
{
    if (!m_pSdpMessage)
        return -1;
    SdpMessage* sdp = m_pSdpMessage.get();
    return handTextToCore(voice, operation, function, text,
                          [&](char* copy, SipError* err) { return setter(sdp, copy, err); });
}

char const* CSipSdpMessage::getProtocolVersion() const
{
    return m_pSdpMessage ? m_pSdpMessage->pVersion : nullptr;
}
int CSipSdpMessage::setProtocolVersion(char const* version)
{
    return setSessionText(sdp_setVersion, "setProtocolVersion", "sdp_setVersion", version);
}

char const* CSipSdpMessage::getSession() const
{
    return m_pSdpMessage ? m_pSdpMessage->pSession : nullptr;
}
int CSipSdpMessage::setSession(char const* session)
{
    return setSessionText(sdp_setSession, "setSession", "sdp_setSession", session);
}

char const* CSipSdpMessage::getSessionDescription() const
{
    return m_pSdpMessage ? m_pSdpMessage->pInformation : nullptr;
}
int CSipSdpMessage::setSessionDescription(char const* information)
{
    return setSessionText(sdp_setInfo, "setSessionDescription", "sdp_setInfo", information);
}

char const* CSipSdpMessage::getURI() const
{
    return m_pSdpMessage ? m_pSdpMessage->pUri : nullptr;
}
int CSipSdpMessage::setURI(char const* uri)
{
    return setSessionText(sdp_setUri, "setURI", "sdp_setUri", uri);
}

char const* CSipSdpMessage::getEncryptionKey() const
{
    return m_pSdpMessage ? m_pSdpMessage->pKey : nullptr;
}
int CSipSdpMessage::setEncryptionKey(char const* key)
{
    return setSessionText(sdp_setKey, "setEncryptionKey", "sdp_setKey", key);
}

// o=

int CSipSdpMessage::checkOriginInitialization()
{
    if (!m_pSdpMessage)
        return -1;
    SipError err = E_NO_ERROR;
    if (!m_pSdpMessage->pOrigin && !sip_initSdpOrigin(&m_pSdpMessage->pOrigin, &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "checkOriginInitialization", "sip_initSdpOrigin", err);
        return -1;
    }
    return 0;
}

int CSipSdpMessage::setOriginField(SipBool (*setter)(SdpOrigin*, char*, SipError*), char const* operation,
                                   char const* function, char const* text)
{
    if (checkOriginInitialization() != 0)
        return -1;
    SdpOrigin* origin = m_pSdpMessage->pOrigin;
    return handTextToCore(voice, operation, function, text,
                          [&](char* copy, SipError* err) { return setter(origin, copy, err); });
}

namespace {
template <class Field> char const* originField(SdpMessage const* sdp, Field field)
{
    return sdp && sdp->pOrigin ? sdp->pOrigin->*field : nullptr;
}
template <class Field> char const* connectionField(SdpMessage const* sdp, Field field)
{
    return sdp && sdp->pConnection ? sdp->pConnection->*field : nullptr;
}
} // namespace

char const* CSipSdpMessage::getUserFromOrigin() const
{
    return originField(m_pSdpMessage.get(), &SdpOrigin::pUser);
}
int CSipSdpMessage::setUserInOrigin(char const* user)
{
    return setOriginField(sdp_setUserInOrigin, "setUserInOrigin", "sdp_setUserInOrigin", user);
}
char const* CSipSdpMessage::getSessionIdFromOrigin() const
{
    return originField(m_pSdpMessage.get(), &SdpOrigin::pSessionId);
}
int CSipSdpMessage::setSessionIdInOrigin(char const* sessionId)
{
    return setOriginField(sdp_setSessionIdInOrigin, "setSessionIdInOrigin", "sdp_setSessionIdInOrigin",
                          sessionId);
}
char const* CSipSdpMessage::getVersionFromOrigin() const
{
    return originField(m_pSdpMessage.get(), &SdpOrigin::pVersion);
}
int CSipSdpMessage::setVersionInOrigin(char const* version)
{
    return setOriginField(sdp_setVersionInOrigin, "setVersionInOrigin", "sdp_setVersionInOrigin", version);
}
char const* CSipSdpMessage::getNetworkTypeFromOrigin() const
{
    return originField(m_pSdpMessage.get(), &SdpOrigin::pNetType);
}
int CSipSdpMessage::setNetworkTypeInOrigin(char const* netType)
{
    return setOriginField(sdp_setNetTypeInOrigin, "setNetworkTypeInOrigin", "sdp_setNetTypeInOrigin",
                          netType);
}
char const* CSipSdpMessage::getAddressTypeFromOrigin() const
{
    return originField(m_pSdpMessage.get(), &SdpOrigin::pAddrType);
}
int CSipSdpMessage::setAddressTypeInOrigin(char const* addrType)
{
    return setOriginField(sdp_setAddrTypeInOrigin, "setAddressTypeInOrigin", "sdp_setAddrTypeInOrigin",
                          addrType);
}
char const* CSipSdpMessage::getAddressFromOrigin() const
{
    return originField(m_pSdpMessage.get(), &SdpOrigin::pAddr);
}
int CSipSdpMessage::setAddressInOrigin(char const* addr)
{
    return setOriginField(sdp_setAddrInOrigin, "setAddressInOrigin", "sdp_setAddrInOrigin", addr);
}

int CSipSdpMessage::setOrigin(char const* user, char const* sessionId, char const* version, char const* addr,
                              char const* netType, char const* addrType)
{
    if (setUserInOrigin(user) != 0 || setSessionIdInOrigin(sessionId) != 0 ||
        setVersionInOrigin(version) != 0 || setNetworkTypeInOrigin(netType ? netType : "IN") != 0 ||
        setAddressTypeInOrigin(addrType ? addrType : "IP4") != 0 || setAddressInOrigin(addr) != 0)
        return -1;
    return 0;
}

int CSipSdpMessage::increaseVersionInOrigin()
{
    char const* version = getVersionFromOrigin();
    if (!version)
        return -1;
    // Read as strtoul reads it, saturated at 32 bits, then one more modulo 2^32 (RFC 4566, 5.2 asks
    // the version to grow with each change of the session).
    unsigned long const read = std::strtoul(version, nullptr, 10);
    auto const current = static_cast<unsigned int>(read > 0xFFFFFFFFul ? 0xFFFFFFFFul : read);
    unsigned int const next = current + 1u;
    char text[80] = {};
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(next));
    return setVersionInOrigin(text);
}

// c=

int CSipSdpMessage::checkConnectionInitialization()
{
    if (!m_pSdpMessage)
        return -1;
    SipError err = E_NO_ERROR;
    if (!m_pSdpMessage->pConnection && !sip_initSdpConnection(&m_pSdpMessage->pConnection, &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "checkConnectionInitialization", "sip_initSdpConnection", err);
        return -1;
    }
    return 0;
}

int CSipSdpMessage::setConnectionField(SipBool (*setter)(SdpConnection*, char*, SipError*),
                                       char const* operation, char const* function, char const* text)
{
    if (checkConnectionInitialization() != 0)
        return -1;
    SdpConnection* connection = m_pSdpMessage->pConnection;
    return handTextToCore(voice, operation, function, text,
                          [&](char* copy, SipError* err) { return setter(connection, copy, err); });
}

char const* CSipSdpMessage::getNetworkTypeFromConnection() const
{
    return connectionField(m_pSdpMessage.get(), &SdpConnection::pNetType);
}
int CSipSdpMessage::setNetworkTypeInConnection(char const* netType)
{
    return setConnectionField(sdp_setNetTypeInConnection, "setNetworkTypeInConnection",
                              "sdp_setNetTypeInConnection", netType);
}
char const* CSipSdpMessage::getAddressTypeFromConnection() const
{
    return connectionField(m_pSdpMessage.get(), &SdpConnection::pAddrType);
}
int CSipSdpMessage::setAddressTypeInConnection(char const* addrType)
{
    return setConnectionField(sdp_setAddrTypeInConnection, "setAddressTypeInConnection",
                              "sdp_setAddrTypeInConnection", addrType);
}
char const* CSipSdpMessage::getAddressFromConnection() const
{
    return connectionField(m_pSdpMessage.get(), &SdpConnection::pAddr);
}
int CSipSdpMessage::setAddressInConnection(char const* addr)
{
    return setConnectionField(sdp_setAddrInConnection, "setAddressInConnection", "sdp_setAddrInConnection",
                              addr);
}

int CSipSdpMessage::setConnection(char const* addr, char const* netType, char const* addrType)
{
    if (setAddressInConnection(addr) != 0 || setNetworkTypeInConnection(netType ? netType : "IN") != 0 ||
        setAddressTypeInConnection(addrType ? addrType : "IP4") != 0)
        return -1;
    return 0;
}
