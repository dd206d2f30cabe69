#include <sip/bodies/CSipMediaDescription.h>

#include <sip/bodies/CSipSdpMessage.h>

#include <strings.h>

namespace {

constexpr sip::bodies::Voice voice{"CSipMediaDescription"};
constexpr char defaultTransport[] = "RTP/AVP";

} // namespace

CSipMediaDescription::CSipMediaDescription()
{
    SipError err = E_NO_ERROR;
    if (!sip_initSdpMedia(m_pSdpMedia.out(), &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "CSipMediaDescription", "sip_initSdpMedia", err);
        return;
    }
    if (initializeDefaultValue() != 0) {
        send_alarm(ALARM_OP_FAILED,
                   "[CSipMediaDescription::CSipMediaDescription] initializeDefaultValue FAILED");
        empty();
    }
}

CSipMediaDescription::CSipMediaDescription(CSipSdpMessage const* sdp, unsigned int index)
{
    if (!sdp || index >= sdp->getMediaDescriptionsCount()) {
        voice.invalidParameter();
        return;
    }
    SipError err = E_NO_ERROR;
    if (!sdp_getMediaAtIndex(sdp->getCoreSdpMessage(), m_pSdpMedia.out(), index, &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "CSipMediaDescription", "sdp_getMediaAtIndex", err);
        return;
    }
    if (parseFormatString() != 0) {
        send_alarm(ALARM_INIT_FAILED,
                   "[CSipMediaDescription::CSipMediaDescription] parseFormatString FAILED");
        empty();
    }
}

CSipMediaDescription::CSipMediaDescription(SdpMedia const* media)
{
    if (!media)
        return;
    SipError err = E_NO_ERROR;
    if (!sip_initSdpMedia(m_pSdpMedia.out(), &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "CSipMediaDescription", "sip_initSdpMedia", err);
        return;
    }
    if (!sdp_cloneSdpMedia(m_pSdpMedia.get(), media, &err)) {
        SIP_TRACE(TRACE_DEBUG, "[CSipMediaDescription::CSipMediaDescription] sdp_cloneSdpMedia FAILED => %s",
                  stack::getVoziruErrorAsString(err));
        empty();
        return;
    }
    if (parseFormatString() != 0) {
        SIP_TRACE(TRACE_DEBUG, "[CSipMediaDescription::CSipMediaDescription] parseFormatString FAILED");
        empty();
    }
}

CSipMediaDescription::CSipMediaDescription(CSipMediaDescription const* other)
{
    if (!other || !other->m_pSdpMedia)
        return;
    m_pSdpMedia.shareFrom(other->m_pSdpMedia.get());
    if (parseFormatString() != 0) {
        send_alarm(ALARM_INIT_FAILED,
                   "[CSipMediaDescription::CSipMediaDescription] parseFormatString FAILED");
        empty();
    }
}

CSipMediaDescription::CSipMediaDescription(CSipMediaDescription const& other) : InstanceCount(other)
{
    if (!other.m_pSdpMedia)
        return;
    SipError err = E_NO_ERROR;
    if (!sip_initSdpMedia(m_pSdpMedia.out(), &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "CSipMediaDescription", "sip_initSdpMedia", err);
        return;
    }
    copy(other);
}

void CSipMediaDescription::empty()
{
    m_pSdpMedia.reset();
    deleteFormatList();
    m_pszFormat.reset();
}

int CSipMediaDescription::copy(CSipMediaDescription const& other)
{
    if (!m_pSdpMedia || !other.m_pSdpMedia)
        return -1;
    if (&other == this)
        return 0;
    deleteFormatList();
    SipError err = E_NO_ERROR;
    if (!sdp_cloneSdpMedia(m_pSdpMedia.get(), other.m_pSdpMedia.get(), &err)) {
        SIP_TRACE(TRACE_DEBUG, "[CSipMediaDescription::copy] sdp_cloneSdpMedia FAILED => %s",
                  stack::getVoziruErrorAsString(err));
        empty();
        return -1;
    }
    m_pszFormat = other.m_pszFormat;
    m_formats = other.m_formats;
    return 0;
}

CSipMediaDescription& CSipMediaDescription::operator=(CSipMediaDescription const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

int CSipMediaDescription::setText(SipBool (*setter)(SdpMedia*, char*, SipError*), char const* operation,
                                  char const* function, char const* text)
{
    if (!m_pSdpMedia)
        return -1;
    SdpMedia* media = m_pSdpMedia.get();
    return sip::bodies::handTextToCore(voice, operation, function, text,
                                       [&](char* copy, SipError* err) { return setter(media, copy, err); });
}

namespace {
/// Runs a core operation on the media without a text: its alarm on a refusal.
template <class Call> int onMedia(SdpMedia* media, char const* operation, char const* function, Call&& call)
{
    if (!media)
        return -1;
    SipError err = E_NO_ERROR;
    if (call(media, &err))
        return 0;
    voice.coreFailed(ALARM_CORE_FAILED, operation, function, err);
    return -1;
}
} // namespace

// The m= line

stack::SdpMediaType CSipMediaDescription::getMediaType() const
{
    char const* text = getMediaTypeAsString();
    if (!text)
        return stack::SdpMediaNone;
    for (int type = stack::SdpAudio; type < stack::SdpMediaTypeCount; ++type)
        if (strcasecmp(text, stack::SdpMediaTypeChars[type]) == 0)
            return static_cast<stack::SdpMediaType>(type);
    return stack::SdpMediaNone;
}

char const* CSipMediaDescription::getMediaTypeAsString() const
{
    return m_pSdpMedia ? m_pSdpMedia->pMediaValue : nullptr;
}

int CSipMediaDescription::setMediaType(stack::SdpMediaType type, char const* text)
{
    if (!m_pSdpMedia || type < stack::SdpMediaNone || type >= stack::SdpMediaTypeCount)
        return -1;
    if (type == stack::SdpMediaNone && !text)
        return 0;
    char const* value = type == stack::SdpMediaNone ? text : stack::SdpMediaTypeChars[type];
    return setText(sdp_setMvalueInMedia, "setMediaType", "sdp_setMvalueInMedia", value);
}

int CSipMediaDescription::getPort(unsigned short& port) const
{
    if (!m_pSdpMedia)
        return -1;
    port = m_pSdpMedia->dPort;
    return 0;
}

int CSipMediaDescription::setPort(unsigned short port)
{
    return onMedia(m_pSdpMedia.get(), "setPort", "sdp_setPortInMedia",
                   [port](SdpMedia* media, SipError* err) { return sdp_setPortInMedia(media, port, err); });
}

int CSipMediaDescription::incrementPort()
{
    return onMedia(m_pSdpMedia.get(), "incrementPort", "sdp_incrementPortInMedia",
                   [](SdpMedia* media, SipError* err) { return sdp_incrementPortInMedia(media, err); });
}

int CSipMediaDescription::getPortNumber(unsigned int& count) const
{
    if (!m_pSdpMedia || !m_pSdpMedia->pPortNum)
        return -1;
    count = *m_pSdpMedia->pPortNum;
    return 0;
}

int CSipMediaDescription::setPortNumber(unsigned int count)
{
    return onMedia(
        m_pSdpMedia.get(), "setPortNumber", "sdp_setNumportInMedia",
        [count](SdpMedia* media, SipError* err) { return sdp_setNumportInMedia(media, count, err); });
}

char const* CSipMediaDescription::getTransport() const
{
    return m_pSdpMedia ? m_pSdpMedia->pProtocol : nullptr;
}

int CSipMediaDescription::setTransport(char const* transport)
{
    return setText(sdp_setProtoInMedia, "setTransport", "sdp_setProtoInMedia", transport);
}

int CSipMediaDescription::initializeDefaultValue()
{
    if (!m_pSdpMedia)
        return -1;
    return getTransport() ? 0 : setTransport(defaultTransport);
}

char const* CSipMediaDescription::getInformation() const
{
    return m_pSdpMedia ? m_pSdpMedia->pInformation : nullptr;
}

int CSipMediaDescription::setInformation(char const* information)
{
    return setText(sdp_setInfoInMedia, "setInformation", "sdp_setInfoInMedia", information);
}

char const* CSipMediaDescription::getEncryptionKey() const
{
    return m_pSdpMedia ? m_pSdpMedia->pKey : nullptr;
}

int CSipMediaDescription::setEncryptionKey(char const* key)
{
    return setText(sdp_setKeyInMedia, "setEncryptionKey", "sdp_setKeyInMedia", key);
}
