// The session's list lines: e=, p=, b=, the a= attributes and the direction among them.

#include <sip/bodies/CSipSdpMessage.h>

#include <sip/bodies/SdpLists.h>

using sip::bodies::AttributeLabels;
using sip::bodies::ListLabels;
using sip::bodies::SdpAttributeList;
using sip::bodies::SdpTextList;

namespace {

constexpr sip::bodies::Voice voice{"CSipSdpMessage"};

constexpr ListLabels emailLabels{"getEmailsCount", "getEmailAt",  "appendEmail",
                                 "setEmailAt",     "removeEmail", "removeAllEmails"};
constexpr ListLabels phoneLabels{"getPhoneNumbersCount", "getPhoneNumberAt",  "appendPhoneNumber",
                                 "setPhoneNumberAt",     "removePhoneNumber", "removeAllPhoneNumbers"};
constexpr ListLabels bandwidthLabels{"getBandwidthsCount", "getBandwidthAt",  "appendBandwidth",
                                     "setBandwidthAt",     "removeBandwidth", "removeAllBandwidths"};
constexpr AttributeLabels attributeLabels{{"getSessionAttributesCount", "getSessionAttributeAt",
                                           "appendSessionAttribute", "setSessionAttributeAt",
                                           "removeSessionAttribute", "removeAllSessionAttributes"},
                                          "sip_setNameInAttr",
                                          "sip_setValueInAttr",
                                          ALARM_INIT_FAILED,
                                          ALARM_INIT_FAILED};

SdpTextList texts(SdpMessage* sdp, SipList SdpMessage::*list, ListLabels const& labels)
{
    return SdpTextList(voice, sdp ? &(sdp->*list) : nullptr, labels);
}

SdpAttributeList attributes(SdpMessage* sdp)
{
    return SdpAttributeList(voice, sdp ? &sdp->slAttr : nullptr, attributeLabels);
}

} // namespace

unsigned int CSipSdpMessage::getEmailsCount() const
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slEmail, emailLabels).count();
}
char const* CSipSdpMessage::getEmailAtIndex(unsigned int index) const
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slEmail, emailLabels).at(index);
}
int CSipSdpMessage::appendEmail(char const* email)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slEmail, emailLabels).append(email);
}
int CSipSdpMessage::setEmailAtIndex(unsigned int index, char const* email)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slEmail, emailLabels).setAt(index, email);
}
int CSipSdpMessage::removeEmail(unsigned int index)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slEmail, emailLabels).remove(index);
}
int CSipSdpMessage::removeAllEmails()
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slEmail, emailLabels).removeAll();
}

unsigned int CSipSdpMessage::getPhoneNumbersCount() const
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slPhone, phoneLabels).count();
}
char const* CSipSdpMessage::getPhoneNumberAtIndex(unsigned int index) const
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slPhone, phoneLabels).at(index);
}
int CSipSdpMessage::appendPhoneNumber(char const* phone)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slPhone, phoneLabels).append(phone);
}
int CSipSdpMessage::setPhoneNumberAtIndex(unsigned int index, char const* phone)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slPhone, phoneLabels).setAt(index, phone);
}
int CSipSdpMessage::removePhoneNumber(unsigned int index)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slPhone, phoneLabels).remove(index);
}
int CSipSdpMessage::removeAllPhoneNumbers()
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slPhone, phoneLabels).removeAll();
}

unsigned int CSipSdpMessage::getBandwidthCount() const
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slBandwidth, bandwidthLabels).count();
}
char const* CSipSdpMessage::getBandwidthAtIndex(unsigned int index) const
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slBandwidth, bandwidthLabels).at(index);
}
int CSipSdpMessage::appendBandwidth(char const* bandwidth)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slBandwidth, bandwidthLabels).append(bandwidth);
}
int CSipSdpMessage::setBandwidthAtIndex(unsigned int index, char const* bandwidth)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slBandwidth, bandwidthLabels).setAt(index, bandwidth);
}
int CSipSdpMessage::removeBandwidth(unsigned int index)
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slBandwidth, bandwidthLabels).remove(index);
}
int CSipSdpMessage::removeAllBandwidth()
{
    return texts(m_pSdpMessage.get(), &SdpMessage::slBandwidth, bandwidthLabels).removeAll();
}

unsigned int CSipSdpMessage::getSessionAttributesCount() const
{
    return attributes(m_pSdpMessage.get()).count();
}
int CSipSdpMessage::getSessionAttributeAtIndex(unsigned int index, char*& name, char*& value) const
{
    return attributes(m_pSdpMessage.get()).getAt(index, name, value);
}
int CSipSdpMessage::appendSessionAttribute(char const* name, char const* value)
{
    return attributes(m_pSdpMessage.get()).append(name, value);
}
int CSipSdpMessage::setSessionAttributeAtIndex(unsigned int index, char const* name, char const* value)
{
    return attributes(m_pSdpMessage.get()).setAt(index, name, value);
}
int CSipSdpMessage::removeSessionAttribute(unsigned int index)
{
    return attributes(m_pSdpMessage.get()).remove(index);
}
int CSipSdpMessage::removeAllSessionAttributes()
{
    return attributes(m_pSdpMessage.get()).removeAll();
}
int CSipSdpMessage::getDirection(stack::SdpMediaDirection& direction) const
{
    return attributes(m_pSdpMessage.get()).getDirection(direction);
}
int CSipSdpMessage::setDirection(stack::SdpMediaDirection direction)
{
    return attributes(m_pSdpMessage.get()).setDirection(direction);
}
