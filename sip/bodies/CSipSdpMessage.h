#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/platform/parser/SdpMessage.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/ValueTables.h>

#include <memory>
#include <vector>

class CMessage;
class CSipTimeDescription;
class CSipMediaDescription;
struct SipMimeMessage;

namespace sip::bodies {
template <class Child> class SdpChildren;
}

/// An SDP session description (RFC 4566), the body "application/sdp", over the parser core's
/// SdpMessage.
///
/// The object holds one reference on its structure: a new one, a deep copy, or one that it shares
/// with a message or another object, whose SDP its edits then change. An object that holds none
/// (`isValid()` false) fails every operation quietly. Text getters hand out the structure's own
/// texts; setters hand the core copies. The time and media descriptions are reached through
/// wrappers that the object builds on the first indexed get, owns, and keeps in step with its
/// edits; a wrapper stays valid until its element is replaced or removed through this object, the
/// cache is rebuilt, `copy` runs or the object goes.
class CSipSdpMessage : public sip::bodies::InstanceCount<CSipSdpMessage>
{
public:
    /// A new description with the lines that one must have (`initializeDefaultValue`).
    CSipSdpMessage();
    /// Decodes SDP text; an undecodable or null text gives an object that holds none.
    explicit CSipSdpMessage(char const* text);
    /// Live view of the message's SDP body, the first one, also inside a multipart body; a message
    /// without one gives an object that holds none.
    explicit CSipSdpMessage(CMessage const* message);
    /// Shares the structure of `other`.
    explicit CSipSdpMessage(CSipSdpMessage const* other);
    /// A deep copy of a core structure.
    explicit CSipSdpMessage(SdpMessage const* sdp);
    CSipSdpMessage(CSipSdpMessage const& other);
    ~CSipSdpMessage();

    /// A new object decoded from the text, owned by the caller; null when it holds none.
    static CSipSdpMessage* createSdpFromString(char const* text);

    bool isValid() const { return static_cast<bool>(m_pSdpMessage); }
    /// The structure held (borrowed), for whoever puts it into a message body; null for none.
    SdpMessage* getCoreSdpMessage() const { return m_pSdpMessage.get(); }

    /// Clones the other's content into the structure held, which may be shared; no structure, no
    /// change. Both caches are dropped.
    void copy(CSipSdpMessage const& other);
    CSipSdpMessage& operator=(CSipSdpMessage const& other);

    /// The SDP text formed by the core; "" for none or when it does not fit the shared buffer.
    void getString(CBrvStr& text) const;
    /// Adds what a description must have and lacks: v=0, s=-, an origin of this host, c=IN IP4
    /// 0.0.0.0 and t=0 0. 0, or -1 at the first failure.
    int initializeDefaultValue();
    /// Takes the offer's version, session name and first time description: 1 when done, else 0.
    int initializeAnswerWithOffer(CSipSdpMessage const& offer);
    /// The first SDP structure of a multipart body in document order (borrowed); null for none.
    static SdpMessage* getSdpMessageFromMime(SipMimeMessage const* mime);

    // Session-level lines: getters give the structure's own text or null, setters 0 or -1.
    char const* getProtocolVersion() const;
    int setProtocolVersion(char const* version);
    char const* getSession() const;
    int setSession(char const* session);
    char const* getSessionDescription() const;
    int setSessionDescription(char const* information);
    char const* getURI() const;
    int setURI(char const* uri);
    char const* getEncryptionKey() const;
    int setEncryptionKey(char const* key);

    char const* getUserFromOrigin() const;
    int setUserInOrigin(char const* user);
    char const* getSessionIdFromOrigin() const;
    int setSessionIdInOrigin(char const* sessionId);
    char const* getVersionFromOrigin() const;
    int setVersionInOrigin(char const* version);
    char const* getNetworkTypeFromOrigin() const;
    int setNetworkTypeInOrigin(char const* netType);
    char const* getAddressTypeFromOrigin() const;
    int setAddressTypeInOrigin(char const* addrType);
    char const* getAddressFromOrigin() const;
    int setAddressInOrigin(char const* addr);
    /// Null network and address types mean "IN" and "IP4"; fields set before a failure stay set.
    int setOrigin(char const* user, char const* sessionId, char const* version, char const* addr,
                  char const* netType, char const* addrType);
    /// Adds one to the origin's version, modulo 2^32.
    int increaseVersionInOrigin();
    int checkOriginInitialization();

    char const* getNetworkTypeFromConnection() const;
    int setNetworkTypeInConnection(char const* netType);
    char const* getAddressTypeFromConnection() const;
    int setAddressTypeInConnection(char const* addrType);
    char const* getAddressFromConnection() const;
    int setAddressInConnection(char const* addr);
    int setConnection(char const* addr, char const* netType, char const* addrType);
    int checkConnectionInitialization();

    // e=, p= and b= lines. Appending a null or empty text adds nothing; setting one removes the
    // entry; an index past the end appends (set) or removes nothing (remove).
    unsigned int getEmailsCount() const;
    char const* getEmailAtIndex(unsigned int index) const;
    int appendEmail(char const* email);
    int setEmailAtIndex(unsigned int index, char const* email);
    int removeEmail(unsigned int index);
    int removeAllEmails();
    unsigned int getPhoneNumbersCount() const;
    char const* getPhoneNumberAtIndex(unsigned int index) const;
    int appendPhoneNumber(char const* phone);
    int setPhoneNumberAtIndex(unsigned int index, char const* phone);
    int removePhoneNumber(unsigned int index);
    int removeAllPhoneNumbers();
    unsigned int getBandwidthCount() const;
    char const* getBandwidthAtIndex(unsigned int index) const;
    int appendBandwidth(char const* bandwidth);
    int setBandwidthAtIndex(unsigned int index, char const* bandwidth);
    int removeBandwidth(unsigned int index);
    int removeAllBandwidth();

    // a= session attributes: a name and a value, null for a property attribute.
    unsigned int getSessionAttributesCount() const;
    int getSessionAttributeAtIndex(unsigned int index, char*& name, char*& value) const;
    int appendSessionAttribute(char const* name, char const* value);
    int setSessionAttributeAtIndex(unsigned int index, char const* name, char const* value);
    int removeSessionAttribute(unsigned int index);
    int removeAllSessionAttributes();
    /// The session's first direction attribute; SdpDirectionNone without one.
    int getDirection(stack::SdpMediaDirection& direction) const;
    /// Replaces the first direction attribute or appends one; SdpDirectionNone removes them.
    int setDirection(stack::SdpMediaDirection direction);

    // t= time descriptions.
    unsigned int getTimeDescriptionsCount() const;
    /// The cached wrapper (owned by this object), null past the end.
    CSipTimeDescription* getTimeDescriptionAtIndex(unsigned int index) const;
    /// Appends the other's structure itself, shared: later edits through it show here too.
    int appendTimeDescription(CSipTimeDescription const* time);
    int appendTimeDescription(char const* start, char const* stop);
    int setTimeDescriptionAtIndex(unsigned int index, CSipTimeDescription const* time);
    int setTimeDescriptionAtIndex(unsigned int index, char const* start, char const* stop);
    int removeTimeDescription(unsigned int index);
    int removeAllTimeDescriptions();
    void createTimeWrappers() const;
    void freeTimeDescriptions() const;

    // m= media descriptions, likewise.
    unsigned int getMediaDescriptionsCount() const;
    CSipMediaDescription* getMediaDescriptionAtIndex(unsigned int index) const;
    int appendMediaDescription(CSipMediaDescription const* media);
    int setMediaDescriptionAtIndex(unsigned int index, CSipMediaDescription const* media);
    int removeMediaDescription(unsigned int index);
    int removeAllMediaDescriptions();
    void createMediaWrappers() const;
    void freeMediaDescriptions() const;

private:
    using SdpHandle = sip::bodies::CoreHandle<SdpMessage, sip_freeSdpMessage>;
    template <class Child> friend class sip::bodies::SdpChildren;

    /// The wrappers of one child list, in list order, while `built` says that they mirror it.
    template <class Child> struct WrapperCache
    {
        std::vector<std::unique_ptr<Child>> wrappers;
        bool built = false;
    };

    /// A fresh structure holding a deep copy of `sdp`, or none after an alarm or a trace.
    void cloneFrom(SdpMessage const* sdp);
    int setSessionText(SipBool (*setter)(SdpMessage*, char*, SipError*), char const* operation,
                       char const* function, char const* text);
    int setOriginField(SipBool (*setter)(SdpOrigin*, char*, SipError*), char const* operation,
                       char const* function, char const* text);
    int setConnectionField(SipBool (*setter)(SdpConnection*, char*, SipError*), char const* operation,
                           char const* function, char const* text);

    SdpHandle m_pSdpMessage;
    mutable WrapperCache<CSipTimeDescription> m_timeDescriptions;
    mutable WrapperCache<CSipMediaDescription> m_mediaDescriptions;
};
