/*
 * Creates, copies, decodes and forms a whole SDP description held in one SdpMessage. Every
 * constructor here ends with either a complete structure or none, which `isValid` reports. A new
 * description gets its mandatory lines from `initializeDefaultValue`, while an answer then takes
 * over lines of the offer through `initializeAnswerWithOffer`. Copying into an existing object
 * must drop the cached time and media wrappers before the core rewrites the lists that they
 * mirror.
 */
#include <sip/bodies/CSipSdpMessage.h>

#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipTimeDescription.h>
#include <sip/platform/parser/SdpCodec.h>
#include <sip/platform/support/Clock.h>
#include <sip/platform/support/Host.h>
#include <sip/stack/ScratchBuffer.h>

#include <cstdio>

namespace {

constexpr sip::bodies::Voice voice{"CSipSdpMessage"};

void traceFailure(char const* function, SipError err)
{
    SIP_TRACE(TRACE_STACK, "[CSipSdpMessage::CSipSdpMessage] %s FAILED => %s", function,
              stack::getVoziruErrorAsString(err));
}

} // namespace

CSipSdpMessage::CSipSdpMessage()
{
    SipError err = E_NO_ERROR;
    if (!sip_initSdpMessage(m_pSdpMessage.out(), &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "CSipSdpMessage", "sip_initSdpMessage", err);
        return;
    }
    if (initializeDefaultValue() != 0) {
        SIP_TRACE(TRACE_STACK, "[CSipSdpMessage::CSipSdpMessage] initializeDefaultValue FAILED");
        // A description that lacks a mandatory line is dropped whole, so the object reports itself
        // invalid instead of forming incomplete SDP.
        m_pSdpMessage.reset();
    }
}

CSipSdpMessage::CSipSdpMessage(char const* text)
{
    if (!text) {
        voice.invalidParameter();
        return;
    }
    // The decoder takes a writable buffer, so it works on a private copy, which is freed on
    // success and failure alike.
    char* copy = sip::bodies::heapCopy(text);
    SipError err = E_NO_ERROR;
    if (!sip_decodeSdpMessage(m_pSdpMessage.out(), copy, &err)) {
        traceFailure("sip_decodeSdpMessage", err);
        m_pSdpMessage.reset();
    }
    std::free(copy);
}

CSipSdpMessage::CSipSdpMessage(CSipSdpMessage const* other)
{
    if (!other) {
        voice.invalidParameter();
        return;
    }
    m_pSdpMessage.shareFrom(other->m_pSdpMessage.get());
}

CSipSdpMessage::CSipSdpMessage(SdpMessage const* sdp)
{
    if (!sdp) {
        voice.invalidParameter();
        return;
    }
    cloneFrom(sdp);
}

CSipSdpMessage::CSipSdpMessage(CSipSdpMessage const& other) : InstanceCount(other)
{
    if (other.m_pSdpMessage)
        cloneFrom(other.m_pSdpMessage.get());
}

// Clones into a structure just made, so nobody else can see a partial result; a clone that fails
// is dropped and the object holds none.
void CSipSdpMessage::cloneFrom(SdpMessage const* sdp)
{
    SipError err = E_NO_ERROR;
    if (!sip_initSdpMessage(m_pSdpMessage.out(), &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "CSipSdpMessage", "sip_initSdpMessage", err);
        return;
    }
    if (!sdp_cloneSdpMessage(m_pSdpMessage.get(), sdp, &err)) {
        traceFailure("sip_cloneSdpMessage", err);
        m_pSdpMessage.reset();
    }
}

CSipSdpMessage::~CSipSdpMessage()
{
    SIP_TRACE(TRACE_DEBUG, "[DBG: CSipSdpMessage::Destructor]");
    m_pSdpMessage.reset();
    m_timeDescriptions.wrappers.clear();
    m_mediaDescriptions.wrappers.clear();
    SIP_TRACE(TRACE_DEBUG, "[DBG: CSipSdpMessage::Destructor] Ends");
}

CSipSdpMessage* CSipSdpMessage::createSdpFromString(char const* text)
{
    auto sdp = std::make_unique<CSipSdpMessage>(text);
    // `release` hands the object to the caller; when decoding failed, the `unique_ptr` deletes it
    // on the way out.
    return sdp->isValid() ? sdp.release() : nullptr;
}

void CSipSdpMessage::copy(CSipSdpMessage const& other)
{
    if (!m_pSdpMessage || !other.m_pSdpMessage || &other == this)
        return;
    // The free calls only empty the wrapper vectors. `built` must be cleared as well, or the next
    // indexed get would take the empty cache for a current one and return null.
    freeTimeDescriptions();
    freeMediaDescriptions();
    m_timeDescriptions.built = false;
    m_mediaDescriptions.built = false;
    SipError err = E_NO_ERROR;
    if (!sdp_cloneSdpMessage(m_pSdpMessage.get(), other.m_pSdpMessage.get(), &err))
        SIP_TRACE(TRACE_STACK, "[CSdpMessage::copy] sip_cloneSdpMessage FAILED => %s",
                  stack::getVoziruErrorAsString(err));
}

CSipSdpMessage& CSipSdpMessage::operator=(CSipSdpMessage const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

void CSipSdpMessage::getString(CBrvStr& text) const
{
    // Emptied first, so each early return leaves "" and no text from an earlier call.
    text = "";
    if (!m_pSdpMessage)
        return;
    SipError err = E_NO_ERROR;
    auto const formed = stack::formInScratchBuffer([&](char const* end, char** cursor) {
        return sip_formSdpBody(end, m_pSdpMessage.get(), cursor, &err);
    });
    if (!formed) {
        send_alarm(ALARM_CORE_FAILED, "[CSipSdpMessage::display] sip_formSdpBody FAILED => %s",
                   stack::getVoziruErrorAsString(err));
        return;
    }
    text = *formed;
}

// Fills only what is absent, so a second call changes nothing. For the texts, absent means a null
// pointer: an empty text that is present stays. Lines added before a failure remain in the
// structure.
int CSipSdpMessage::initializeDefaultValue()
{
    if (!m_pSdpMessage)
        return -1;
    if (!getProtocolVersion() && setProtocolVersion("0") != 0)
        return -1;
    if (!getSession() && setSession("-") != 0)
        return -1;
    if (!m_pSdpMessage->pOrigin) {
        // The longest 64-bit value, 18446744073709551615, has 20 digits and fits with its
        // terminator.
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%lu", GetSeconds());
        // The same clock value serves as session id and version: with 1700000000 the line starts
        // "o=default 1700000000 1700000000". The two nulls select "IN" and "IP4".
        if (setOrigin("default", seconds, seconds, get_host_address(), nullptr, nullptr) != 0)
            return -1;
    }
    if (!m_pSdpMessage->pConnection && setConnection("0.0.0.0", "IN", "IP4") != 0)
        return -1;
    if (getTimeDescriptionsCount() == 0 && appendTimeDescription("0", "0") != 0)
        return -1;
    return 0;
}

// Success is 1 and failure 0, the reverse of the setters' 0 and -1. Lines taken before a failure
// stay set, and a line that the offer lacks leaves the answer's own in place.
int CSipSdpMessage::initializeAnswerWithOffer(CSipSdpMessage const& offer)
{
    char const* version = offer.getProtocolVersion();
    if (version && *version && setProtocolVersion(version) != 0)
        return 0;
    char const* session = offer.getSession();
    if (session && *session && setSession(session) != 0)
        return 0;
    if (CSipTimeDescription const* time = offer.getTimeDescriptionAtIndex(0)) {
        // A copy of its own, so that later edits of the offer do not reach the answer.
        CSipTimeDescription const copy(*time);
        // Replaces the default "t=0 0" of a new answer, or appends when the answer has no time
        // description. The list keeps the structure of `copy` alive after the local wrapper ends.
        if (setTimeDescriptionAtIndex(0, &copy) != 0)
            return 0;
    }
    return 1;
}
