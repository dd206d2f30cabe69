#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/platform/parser/SdpMessage.h>

class CSipSdpMessage;

/// One time description of an SDP session: the t= line's start and stop, its r= repeat lines and
/// the z= adjustments, over the parser core's SdpTime.
///
/// Like every SDP wrapper it holds one reference on its structure, which it may share with a
/// session description (a live view) or another wrapper; an object that holds none fails every
/// operation quietly. Getters hand out the structure's own texts.
class CSipTimeDescription : public sip::bodies::InstanceCount<CSipTimeDescription>
{
public:
    CSipTimeDescription();
    /// A new time description with these times; a null text leaves its time unset.
    CSipTimeDescription(char const* start, char const* stop);
    /// Live view of the session's time description at `index`.
    CSipTimeDescription(CSipSdpMessage const* sdp, unsigned int index);
    /// Shares the other's structure; null gives an object that holds none.
    explicit CSipTimeDescription(CSipTimeDescription const* other);
    /// A deep copy of a core structure; null gives an object that holds none.
    explicit CSipTimeDescription(SdpTime const* time);
    CSipTimeDescription(CSipTimeDescription const& other);
    ~CSipTimeDescription() = default;

    /// The structure held (borrowed), null for none.
    SdpTime* getCoreSdpTime() const { return m_pSdpTime.get(); }

    /// Clones the other's content into the structure held (so into the session that shares it).
    /// When the core refuses, this object gives its structure back and holds none.
    void copy(CSipTimeDescription const& other);
    CSipTimeDescription& operator=(CSipTimeDescription const& other);

    char const* getStartTime() const;
    char const* getStopTime() const;
    char const* getTimeZone() const;
    int setStartTime(char const* start);
    int setStopTime(char const* stop);
    int setTimeZone(char const* zone);

    // r= lines, with the rule of the session's text lists: a null or empty text appends nothing
    // and, set at an index, removes the entry there.
    unsigned int getRepeatCount() const;
    char const* getReapeatAtIndex(unsigned int index) const;
    int appendRepeat(char const* repeat);
    /// The text first, the index second.
    int setRepeatAtIndex(char const* repeat, unsigned int index);
    int removeRepeat(unsigned int index);
    int removeAllRepeat();

private:
    using TimeHandle = sip::bodies::CoreHandle<SdpTime, sip_freeSdpTime>;

    /// A fresh structure, or none after the level-2 alarm.
    void makeNew();
    int setText(SipBool (*setter)(SdpTime*, char*, SipError*), char const* operation, char const* function,
                char const* text);

    TimeHandle m_pSdpTime;
};
