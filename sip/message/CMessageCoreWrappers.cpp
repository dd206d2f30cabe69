// The wrappers of the core headers that every message carries.

#include <sip/message/WrapperCache.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContentType.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>

using sip::message::Wrapped;
using sip::message::WrapperCache;

int CMessage::createCallIdWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipCallID>(*this, Wrapped::CallId);
}

CSipCallID* CMessage::getCallId() const
{
    return WrapperCache::single<CSipCallID>(*this, Wrapped::CallId);
}

int CMessage::setCallIdHeaderInSipMessage(CSipCallID* pCallId, char bRefresh)
{
    return WrapperCache::setSingle<CSipCallID>(*this, Wrapped::CallId, pCallId, bRefresh);
}

int CMessage::createToWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipTo>(*this, Wrapped::To);
}

CSipTo* CMessage::getTo() const
{
    return WrapperCache::single<CSipTo>(*this, Wrapped::To);
}

int CMessage::setToHeaderInSipMessage(CSipTo* pTo, char bRefresh)
{
    return WrapperCache::setSingle<CSipTo>(*this, Wrapped::To, pTo, bRefresh);
}

int CMessage::createFromWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipFrom>(*this, Wrapped::From);
}

CSipFrom* CMessage::getFrom() const
{
    return WrapperCache::single<CSipFrom>(*this, Wrapped::From);
}

int CMessage::setFromHeaderInSipMessage(CSipFrom* pFrom, char bRefresh)
{
    return WrapperCache::setSingle<CSipFrom>(*this, Wrapped::From, pFrom, bRefresh);
}

int CMessage::createCSeqWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipCSeq>(*this, Wrapped::CSeq);
}

CSipCSeq* CMessage::getCSeq() const
{
    return WrapperCache::single<CSipCSeq>(*this, Wrapped::CSeq);
}

int CMessage::setCSeqHeaderInSipMessage(CSipCSeq* pCSeq, char bRefresh)
{
    return WrapperCache::setSingle<CSipCSeq>(*this, Wrapped::CSeq, pCSeq, bRefresh);
}

int CMessage::createExpiresWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipExpires>(*this, Wrapped::Expires);
}

CSipExpires* CMessage::getExpires() const
{
    return WrapperCache::single<CSipExpires>(*this, Wrapped::Expires);
}

int CMessage::setExpiresHeaderInSipMessage(CSipExpires* pExpires, char bRefresh)
{
    return WrapperCache::setSingle<CSipExpires>(*this, Wrapped::Expires, pExpires, bRefresh);
}

int CMessage::createContentTypeWrapperFromMessage()
{
    return WrapperCache::buildSingle<CSipContentType>(*this, Wrapped::ContentType);
}

CSipContentType* CMessage::getContentType() const
{
    return WrapperCache::single<CSipContentType>(*this, Wrapped::ContentType);
}
