// The wrappers of the extension headers.

#include <sip/message/CRequest.h>
#include <sip/message/WrapperCache.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipAddrSpec.h>

#include <strings.h>

#include <sip/headers/extension/CSipAccept.h>
#include <sip/headers/extension/CSipAcceptEncoding.h>
#include <sip/headers/extension/CSipAcceptLanguage.h>
#include <sip/headers/extension/CSipAlertInfo.h>
#include <sip/headers/extension/CSipAnswerMode.h>
#include <sip/headers/extension/CSipAssertedId.h>
#include <sip/headers/extension/CSipCallInfo.h>
#include <sip/headers/extension/CSipDiversion.h>
#include <sip/headers/extension/CSipHistoryInfo.h>
#include <sip/headers/extension/CSipPAccessNetworkInfo.h>
#include <sip/headers/extension/CSipPEarlyMedia.h>
#include <sip/headers/extension/CSipPreferredId.h>
#include <sip/headers/extension/CSipPrivAnswerMode.h>
#include <sip/headers/extension/CSipPrivacy.h>
#include <sip/headers/extension/CSipReason.h>
#include <sip/headers/extension/CSipResourcePriority.h>
#include <sip/headers/extension/CSipUnknownHeader.h>

using sip::message::Wrapped;
using sip::message::WrapperCache;

int CMessage::createPrivacyWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipPrivacy>(*this, Wrapped::Privacy);
}

CSipPrivacy* CMessage::getPrivacy() const
{
    return WrapperCache::single<CSipPrivacy>(*this, Wrapped::Privacy);
}

int CMessage::setPrivacyHeaderInSipMessage(CSipPrivacy const* pPrivacy, char bRefresh)
{
    return WrapperCache::setSingle<CSipPrivacy>(*this, Wrapped::Privacy, pPrivacy, bRefresh);
}

int CMessage::createAnswerModeWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipAnswerMode>(*this, Wrapped::AnswerMode);
}

CSipAnswerMode* CMessage::getAnswerMode() const
{
    return WrapperCache::single<CSipAnswerMode>(*this, Wrapped::AnswerMode);
}

int CMessage::setAnswerModeHeaderInSipMessage(CSipAnswerMode const* pAnswerMode, char bRefresh)
{
    return WrapperCache::setSingle<CSipAnswerMode>(*this, Wrapped::AnswerMode, pAnswerMode, bRefresh);
}

int CMessage::createPrivAnswerModeWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipPrivAnswerMode>(*this, Wrapped::PrivAnswerMode);
}

CSipPrivAnswerMode* CMessage::getPrivAnswerMode() const
{
    return WrapperCache::single<CSipPrivAnswerMode>(*this, Wrapped::PrivAnswerMode);
}

int CMessage::setPrivAnswerModeHeaderInSipMessage(CSipPrivAnswerMode const* pPrivAnswerMode, char bRefresh)
{
    return WrapperCache::setSingle<CSipPrivAnswerMode>(*this, Wrapped::PrivAnswerMode, pPrivAnswerMode,
                                                       bRefresh);
}

int CMessage::createAcceptWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Accept);
}

CSipAccept* CMessage::getAcceptAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAccept>(*this, Wrapped::Accept, index);
}

unsigned int CMessage::getAcceptHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Accept);
}

int CMessage::setAcceptHeaderInSipMessage(CSipAccept* pAccept, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Accept, pAccept, index, bRefresh);
}

void CMessage::freeAcceptWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Accept);
}

int CMessage::createAcceptEncodingWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::AcceptEncoding);
}

CSipAcceptEncoding* CMessage::getAcceptEncodingAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAcceptEncoding>(*this, Wrapped::AcceptEncoding, index);
}

unsigned int CMessage::getAcceptEncodingHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::AcceptEncoding);
}

int CMessage::setAcceptEncodingHeaderInSipMessage(CSipAcceptEncoding* pAcceptEncoding, unsigned int index,
                                                  char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::AcceptEncoding, pAcceptEncoding, index, bRefresh);
}

void CMessage::freeAcceptEncodingWrappers()
{
    WrapperCache::freeList(*this, Wrapped::AcceptEncoding);
}

int CMessage::createAcceptLanguageWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::AcceptLanguage);
}

CSipAcceptLanguage* CMessage::getAcceptLanguageAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAcceptLanguage>(*this, Wrapped::AcceptLanguage, index);
}

unsigned int CMessage::getAcceptLanguageHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::AcceptLanguage);
}

int CMessage::setAcceptLanguageHeaderInSipMessage(CSipAcceptLanguage* pAcceptLanguage, unsigned int index,
                                                  char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::AcceptLanguage, pAcceptLanguage, index, bRefresh);
}

void CMessage::freeAcceptLanguageWrappers()
{
    WrapperCache::freeList(*this, Wrapped::AcceptLanguage);
}

int CMessage::createUnknownHeaderWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::UnknownHeader);
}

CSipUnknownHeader* CMessage::getUnknownHeaderAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipUnknownHeader>(*this, Wrapped::UnknownHeader, index);
}

unsigned int CMessage::getUnknownHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::UnknownHeader);
}

int CMessage::setUnknownHeaderInSipMessage(CSipUnknownHeader* pUnknownHeader, unsigned int index,
                                           char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::UnknownHeader, pUnknownHeader, index, bRefresh);
}

void CMessage::freeUnknownHeaderWrappers()
{
    WrapperCache::freeList(*this, Wrapped::UnknownHeader);
}

int CMessage::createAssertedIdWrapperFromMessage()
{
    SIP_TRACE(TRACE_STACK, "%lX [CMessage::createAssertedIdWrapperFromMessage]", getInstNumber());
    if (isValid() && WrapperCache::listMade(*this, Wrapped::AssertedId))
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::createAssertedIdWrapperFromMessage] deleting the old m_pAssertedId",
                  getInstNumber());
    int const r = WrapperCache::buildList(*this, Wrapped::AssertedId);
    if (r == 0)
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::createAssertedIdWrapperFromMessage] there is %d P-Asserted-Identity header "
                  "in the message",
                  getInstNumber(), static_cast<int>(WrapperCache::listCount(*this, Wrapped::AssertedId)));
    return r;
}

CSipAssertedId* CMessage::getAssertedIdAtIndex(unsigned int index) const
{
    if (!areWrappersBuilt(Wrapped::AssertedId)) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getAssertedIdAtIndex] need to create the wrapper",
                  getInstNumber());
        const_cast<CMessage*>(this)->createAssertedIdWrapperFromMessage();
    }
    return WrapperCache::listAt<CSipAssertedId>(*this, Wrapped::AssertedId, index);
}

unsigned int CMessage::getAssertedIdCount() const
{
    if (!areWrappersBuilt(Wrapped::AssertedId)) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getAssertedIdCount] need to create the wrapper",
                  getInstNumber());
        const_cast<CMessage*>(this)->createAssertedIdWrapperFromMessage();
    }
    return WrapperCache::listCount(*this, Wrapped::AssertedId);
}

int CMessage::setAssertedIdHeaderInSipMessage(CSipAssertedId const* pAssertedId, unsigned int index,
                                              char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::AssertedId, pAssertedId, index, bRefresh);
}

void CMessage::freeAssertedIdWrappers()
{
    WrapperCache::freeList(*this, Wrapped::AssertedId);
}

int CMessage::createPreferredIdWrapperFromMessage()
{
    int const r = WrapperCache::buildList(*this, Wrapped::PreferredId);
    if (r == 0)
        SIP_TRACE(TRACE_STACK,
                  "%lX [CMessage::createPreferredIdWrapperFromMessage] there is %d P-Preferred-Identity "
                  "header in the message",
                  getInstNumber(), static_cast<int>(WrapperCache::listCount(*this, Wrapped::PreferredId)));
    return r;
}

CSipPreferredId* CMessage::getPreferredIdAtIndex(unsigned int index) const
{
    if (!areWrappersBuilt(Wrapped::PreferredId)) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getPreferredIdAtIndex] need to create the wrapper",
                  getInstNumber());
        const_cast<CMessage*>(this)->createPreferredIdWrapperFromMessage();
    }
    return WrapperCache::listAt<CSipPreferredId>(*this, Wrapped::PreferredId, index);
}

unsigned int CMessage::getPreferredIdCount() const
{
    if (!areWrappersBuilt(Wrapped::PreferredId)) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getPreferredIdCount] need to create the wrapper",
                  getInstNumber());
        const_cast<CMessage*>(this)->createPreferredIdWrapperFromMessage();
    }
    return WrapperCache::listCount(*this, Wrapped::PreferredId);
}

int CMessage::setPreferredIdHeaderInSipMessage(CSipPreferredId const* pPreferredId, unsigned int index,
                                               char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::PreferredId, pPreferredId, index, bRefresh);
}

void CMessage::freePreferredIdWrappers()
{
    WrapperCache::freeList(*this, Wrapped::PreferredId);
}

int CMessage::createReasonWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Reason);
}

CSipReason* CMessage::getReasonAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipReason>(*this, Wrapped::Reason, index);
}

unsigned int CMessage::getReasonHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Reason);
}

int CMessage::setReasonHeaderInSipMessage(CSipReason const* pReason, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Reason, pReason, index, bRefresh);
}

void CMessage::freeReasonWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Reason);
}

int CMessage::createHistoryInfoWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::HistoryInfo);
}

CSipHistoryInfo* CMessage::getHistoryInfoAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipHistoryInfo>(*this, Wrapped::HistoryInfo, index);
}

unsigned int CMessage::getHistoryInfoHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::HistoryInfo);
}

int CMessage::setHistoryInfoHeaderInSipMessage(CSipHistoryInfo const* pHistoryInfo, unsigned int index,
                                               char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::HistoryInfo, pHistoryInfo, index, bRefresh);
}

void CMessage::freeHistoryInfoWrappers()
{
    WrapperCache::freeList(*this, Wrapped::HistoryInfo);
}

int CMessage::createAlertInfoWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::AlertInfo);
}

CSipAlertInfo* CMessage::getAlertInfoAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipAlertInfo>(*this, Wrapped::AlertInfo, index);
}

unsigned int CMessage::getAlertInfoHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::AlertInfo);
}

int CMessage::setAlertInfoHeaderInSipMessage(CSipAlertInfo* pAlertInfo, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::AlertInfo, pAlertInfo, index, bRefresh);
}

void CMessage::freeAlertInfoWrappers()
{
    WrapperCache::freeList(*this, Wrapped::AlertInfo);
}

int CMessage::createCallInfoWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::CallInfo);
}

CSipCallInfo* CMessage::getCallInfoAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipCallInfo>(*this, Wrapped::CallInfo, index);
}

unsigned int CMessage::getCallInfoHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::CallInfo);
}

int CMessage::setCallInfoHeaderInSipMessage(CSipCallInfo* pCallInfo, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::CallInfo, pCallInfo, index, bRefresh);
}

void CMessage::freeCallInfoWrappers()
{
    WrapperCache::freeList(*this, Wrapped::CallInfo);
}

int CMessage::createPEarlyMediaWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::PEarlyMedia);
}

CSipPEarlyMedia* CMessage::getPEarlyMediaAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipPEarlyMedia>(*this, Wrapped::PEarlyMedia, index);
}

unsigned int CMessage::getPEarlyMediaHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::PEarlyMedia);
}

int CMessage::setPEarlyMediaHeaderInSipMessage(CSipPEarlyMedia* pPEarlyMedia, unsigned int index,
                                               char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::PEarlyMedia, pPEarlyMedia, index, bRefresh);
}

void CMessage::freePEarlyMediaWrappers()
{
    WrapperCache::freeList(*this, Wrapped::PEarlyMedia);
}

int CMessage::createDiversionWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Diversion);
}

CSipDiversion* CMessage::getDiversionAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipDiversion>(*this, Wrapped::Diversion, index);
}

unsigned int CMessage::getDiversionHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Diversion);
}

int CMessage::setDiversionHeaderInSipMessage(CSipDiversion const* pDiversion, unsigned int index,
                                             char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Diversion, pDiversion, index, bRefresh);
}

void CMessage::freeDiversionWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Diversion);
}

int CMessage::createPAccessNetworkInfoWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::PAccessNetworkInfo);
}

CSipPAccessNetworkInfo* CMessage::getPAccessNetworkInfoAtIndex(unsigned int index) const
{
    SIP_TRACE(TRACE_STACK, "%lX GetPAccessNetwork22", getInstNumber());
    if (!areWrappersBuilt(Wrapped::PAccessNetworkInfo)) {
        // The number in a field of one digit, with no blank after it.
        SIP_TRACE(TRACE_STACK, "%1XGetPAccessNetworkatindex", static_cast<unsigned int>(getInstNumber()));
        const_cast<CMessage*>(this)->createPAccessNetworkInfoWrappersFromMessage();
        SIP_TRACE(TRACE_STACK, "%lX GetPAccessNetworkcc", getInstNumber());
    }
    return WrapperCache::listAt<CSipPAccessNetworkInfo>(*this, Wrapped::PAccessNetworkInfo, index);
}

unsigned int CMessage::getPAccessNetworkInfoHeadersCount() const
{
    SIP_TRACE(TRACE_STACK, "%lX GetPAccessNetwork11", getInstNumber());
    if (!areWrappersBuilt(Wrapped::PAccessNetworkInfo)) {
        SIP_TRACE(TRACE_STACK, "%lX GetPAccessNetwork", getInstNumber());
        SIP_TRACE(TRACE_STACK, "%lX GetPAccessNetworkaa", getInstNumber());
        const_cast<CMessage*>(this)->createPAccessNetworkInfoWrappersFromMessage();
        SIP_TRACE(TRACE_STACK, "%lX GetPAccessNetworkbb", getInstNumber());
    }
    return WrapperCache::listCount(*this, Wrapped::PAccessNetworkInfo);
}

int CMessage::setPAccessNetworkInfoHeaderInSipMessage(CSipPAccessNetworkInfo const* pPAccessInfo,
                                                      unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::PAccessNetworkInfo, pPAccessInfo, index, bRefresh);
}

void CMessage::freePAccessNetworkInfoWrappers()
{
    WrapperCache::freeList(*this, Wrapped::PAccessNetworkInfo);
}

namespace {

/// The first identity of the list whose URI is a SIP or SIPS URI, or null.
template <class X, class Reader> X* firstSipUri(unsigned int count, Reader at)
{
    for (unsigned int i = 0; i < count; ++i) {
        X* identity = at(i);
        CSipAddrSpec const* uri = identity ? identity->getAddrSpec() : nullptr;
        if (uri && (uri->getType() == stack::SipAddrSpecSip || uri->getType() == stack::SipAddrSpecSips))
            return identity;
    }
    return nullptr;
}

} // namespace

CSipAssertedId* CMessage::getFirstSipUriAssertedId() const
{
    return firstSipUri<CSipAssertedId>(getAssertedIdCount(),
                                       [this](unsigned int i) { return getAssertedIdAtIndex(i); });
}

CSipAssertedId* CMessage::getAssertedId() const
{
    if (getAssertedIdCount() == 0)
        return nullptr;
    CSipAssertedId* sip = getFirstSipUriAssertedId();
    return sip ? sip : getAssertedIdAtIndex(0);
}

CSipPreferredId* CMessage::getFirstSipUriPreferredId() const
{
    return firstSipUri<CSipPreferredId>(getPreferredIdCount(),
                                        [this](unsigned int i) { return getPreferredIdAtIndex(i); });
}

CSipPreferredId* CMessage::getPreferredId() const
{
    if (getPreferredIdCount() == 0)
        return nullptr;
    CSipPreferredId* sip = getFirstSipUriPreferredId();
    return sip ? sip : getPreferredIdAtIndex(0);
}

CSipUnknownHeader* CMessage::getUnknwonHeaderFromIndex(char const* name, char const* other,
                                                       unsigned int from) const
{
    if (!name)
        return nullptr;
    unsigned int const count = getUnknownHeadersCount();
    for (unsigned int i = from; i < count; ++i) {
        CSipUnknownHeader* header = getUnknownHeaderAtIndex(i);
        char const* own = header ? header->getName() : nullptr;
        if (own && (strcasecmp(own, name) == 0 || (other && strcasecmp(own, other) == 0)))
            return header;
    }
    return nullptr;
}

int CRequest::createResourcePriorityWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::ResourcePriority);
}

CSipResourcePriority* CRequest::getResourcePriorityAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipResourcePriority>(*this, Wrapped::ResourcePriority, index);
}

unsigned int CRequest::getResourcePriorityHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::ResourcePriority);
}

int CRequest::setResourcePriorityHeaderInSipMessage(CSipResourcePriority const* pResourcePriority,
                                                    unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::ResourcePriority, pResourcePriority, index, bRefresh);
}
