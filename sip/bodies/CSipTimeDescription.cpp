#include <sip/bodies/CSipTimeDescription.h>

#include <sip/bodies/CSipSdpMessage.h>
#include <sip/bodies/SdpLists.h>

namespace {

constexpr sip::bodies::Voice voice{"CSipTimeDescription"};

constexpr sip::bodies::ListLabels repeatLabels{"getRepeatCount",   "getReapeatAtIndex", "appendRepeat",
                                               "setRepeatAtIndex", "removeRepeat",      "removeAllRepeat"};

} // namespace

using sip::bodies::SdpTextList;

void CSipTimeDescription::makeNew()
{
    SipError err = E_NO_ERROR;
    if (!sip_initSdpTime(m_pSdpTime.out(), &err))
        voice.coreFailed(ALARM_INIT_FAILED, "CSipTimeDescription", "sip_initSdpTime", err);
}

CSipTimeDescription::CSipTimeDescription()
{
    makeNew();
}

CSipTimeDescription::CSipTimeDescription(char const* start, char const* stop)
{
    makeNew();
    if (start)
        setStartTime(start);
    if (stop)
        setStopTime(stop);
}

CSipTimeDescription::CSipTimeDescription(CSipSdpMessage const* sdp, unsigned int index)
{
    if (!sdp || index >= sdp->getTimeDescriptionsCount()) {
        voice.invalidParameter();
        return;
    }
    SipError err = E_NO_ERROR;
    if (!sdp_getTimeAtIndex(sdp->getCoreSdpMessage(), m_pSdpTime.out(), index, &err))
        voice.coreFailed(ALARM_CORE_FAILED, "CSipTimeDescription", "sdp_getTimeAtIndex", err);
}

CSipTimeDescription::CSipTimeDescription(CSipTimeDescription const* other)
{
    if (other)
        m_pSdpTime.shareFrom(other->m_pSdpTime.get());
}

CSipTimeDescription::CSipTimeDescription(SdpTime const* time)
{
    if (!time)
        return;
    makeNew();
    SipError err = E_NO_ERROR;
    if (m_pSdpTime && !sdp_cloneSdpTime(m_pSdpTime.get(), time, &err)) {
        SIP_TRACE(TRACE_STACK, "[CSipTimeDescription::CSipTimeDescription] sip_cloneSdpTime FAILED => %s",
                  stack::getVoziruErrorAsString(err));
        m_pSdpTime.reset();
    }
}

CSipTimeDescription::CSipTimeDescription(CSipTimeDescription const& other) : InstanceCount(other)
{
    makeNew();
    copy(other);
}

void CSipTimeDescription::copy(CSipTimeDescription const& other)
{
    if (!m_pSdpTime || !other.m_pSdpTime || &other == this)
        return;
    SipError err = E_NO_ERROR;
    if (!sdp_cloneSdpTime(m_pSdpTime.get(), other.m_pSdpTime.get(), &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "copy", "sip_cloneSdpTime", err);
        m_pSdpTime.reset();
    }
}

CSipTimeDescription& CSipTimeDescription::operator=(CSipTimeDescription const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

char const* CSipTimeDescription::getStartTime() const
{
    return m_pSdpTime ? m_pSdpTime->pStart : nullptr;
}

char const* CSipTimeDescription::getStopTime() const
{
    return m_pSdpTime ? m_pSdpTime->pStop : nullptr;
}

char const* CSipTimeDescription::getTimeZone() const
{
    return m_pSdpTime ? m_pSdpTime->pZone : nullptr;
}

int CSipTimeDescription::setText(SipBool (*setter)(SdpTime*, char*, SipError*), char const* operation,
                                 char const* function, char const* text)
{
    if (!m_pSdpTime)
        return -1;
    SdpTime* time = m_pSdpTime.get();
    return sip::bodies::handTextToCore(voice, operation, function, text,
                                       [&](char* copy, SipError* err) { return setter(time, copy, err); });
}

int CSipTimeDescription::setStartTime(char const* start)
{
    return setText(sdp_setStartInTime, "setStartTime", "sdp_setStartInTime", start);
}

int CSipTimeDescription::setStopTime(char const* stop)
{
    return setText(sdp_setStopInTime, "setStopTime", "sdp_setStopInTime", stop);
}

int CSipTimeDescription::setTimeZone(char const* zone)
{
    return setText(sdp_setZoneInTime, "setTimeZone", "sdp_setZoneInTime", zone);
}

namespace {
SdpTextList repeats(SdpTime* time)
{
    return SdpTextList(voice, time ? &time->slRepeat : nullptr, repeatLabels);
}
} // namespace

unsigned int CSipTimeDescription::getRepeatCount() const
{
    return repeats(m_pSdpTime.get()).count();
}

char const* CSipTimeDescription::getReapeatAtIndex(unsigned int index) const
{
    return repeats(m_pSdpTime.get()).at(index);
}

int CSipTimeDescription::appendRepeat(char const* repeat)
{
    return repeats(m_pSdpTime.get()).append(repeat);
}

int CSipTimeDescription::setRepeatAtIndex(char const* repeat, unsigned int index)
{
    return repeats(m_pSdpTime.get()).setAt(index, repeat);
}

int CSipTimeDescription::removeRepeat(unsigned int index)
{
    return repeats(m_pSdpTime.get()).remove(index);
}

int CSipTimeDescription::removeAllRepeat()
{
    return repeats(m_pSdpTime.get()).removeAll();
}
