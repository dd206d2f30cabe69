// The lists of a media description: c=, b=, a= (with the direction) and the crypto attributes.

#include <sip/bodies/CSipMediaDescription.h>

#include <sip/bodies/CSipSdpMediaCrypto.h>
#include <sip/bodies/SdpLists.h>

using sip::bodies::AttributeLabels;
using sip::bodies::CoreList;
using sip::bodies::ListLabels;
using sip::bodies::SdpAttributeList;

namespace {

constexpr sip::bodies::Voice voice{"CSipMediaDescription"};

// The labels are matched by position: count, at, append, set, remove, remove all. A swapped pair
// would report a failure under the wrong operation.
constexpr ListLabels connectionLabels{"getConnectionsCount", "getConnectionAt",  "appendConnection",
                                      "setConnectionAt",     "removeConnection", "removeAllConnections"};
constexpr ListLabels bandwidthLabels{"getBandwidthCount", "getBandwidthAt",  "appendBandwidth",
                                     "setBandwidthAt",    "removeBandwidth", "removeAllBandwidth"};
constexpr ListLabels cryptoLabels{"getCryptoCount",   "getCryptoAtIndex", "appendCrypto",
                                  "setCryptoAtIndex", "removeCrypto",     "removeAllCryptos"};
// Besides the six operation names, the attribute list needs the names of the two core setters it
// reports and the alarm codes for its failures.
constexpr AttributeLabels attributeLabels{{"getAttributesCount", "getAttributeAt", "appendAttribute",
                                           "setAttributeAt", "removeAttribute", "removeAllAttributes"},
                                          "sdp_setNameInAttr",
                                          "sdp_setValueInAttr",
                                          ALARM_CORE_FAILED,
                                          ALARM_INIT_FAILED};

// A CoreList is made anew for each call over the list inside the structure, so nothing here can go
// stale when the structure changes. A null media gives a list over nothing, which the setters
// below detect with held().
CoreList connections(SdpMedia* media)
{
    return CoreList(voice, media ? &media->slConnection : nullptr, connectionLabels);
}
CoreList bandwidths(SdpMedia* media)
{
    return CoreList(voice, media ? &media->slBandwidth : nullptr, bandwidthLabels);
}
CoreList cryptos(SdpMedia* media)
{
    return CoreList(voice, media ? &media->slCrypto : nullptr, cryptoLabels);
}
SdpAttributeList attributes(SdpMedia* media)
{
    return SdpAttributeList(voice, media ? &media->slAttr : nullptr, attributeLabels);
}

/// Puts an element that the list takes over at the end, or in place of the one at `index`; the
/// caller's `release` frees it when the list refuses it.
template <class T> int put(CoreList const& list, unsigned int index, T* element, void (*release)(T*))
{
    // An index at or past the count means append, so callers never leave a gap: with two elements,
    // index 5 puts the new one at index 2.
    bool const appended = index >= list.count();
    if (appended ? list.append(element) : list.setAt(index, element))
        return 0;
    // The list did not take the element, so it is still owned here. Callers must not touch it
    // after put, whatever the result.
    release(element);
    return -1;
}

} // namespace

// c=

SdpConnection* CSipMediaDescription::buildConnection(char const* netType, char const* addrType,
                                                     char const* addr, char const* operation) const
{
    SdpConnection* connection = nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_initSdpConnection(&connection, &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, operation, "sip_initSdpConnection", err);
        return nullptr;
    }
    using Setter = SipBool (*)(SdpConnection*, char*, SipError*);
    struct Field
    {
        char const* text;
        Setter setter;
        char const* name;
    };
    // The three setters share one signature, so a table drives them and one failure path serves
    // all. The first text that is refused ends the work.
    for (Field const& field : {Field{netType, sdp_setNetTypeInConnection, "sdp_setNetTypeInConnection"},
                               Field{addrType, sdp_setAddrTypeInConnection, "sdp_setAddrTypeInConnection"},
                               Field{addr, sdp_setAddrInConnection, "sdp_setAddrInConnection"}}) {
        if (sip::bodies::handTextToCore(
                voice, operation, field.name, field.text,
                [&](char* copy, SipError* e) { return field.setter(connection, copy, e); }) != 0) {
            // The connection is in no list yet, so nobody else would free it.
            sip_freeSdpConnection(connection);
            return nullptr;
        }
    }
    return connection;
}

unsigned int CSipMediaDescription::getConnectionsCount() const
{
    return connections(m_pSdpMedia.get()).count();
}

// Gives the element's own texts, not copies: they last only as long as the connection stays in the
// list. On -1 the three outputs are left untouched, while an empty element gives 0 with three
// nulls.
int CSipMediaDescription::getConnectionAtIndex(unsigned int index, char*& netType, char*& addrType,
                                               char*& addr) const
{
    void* element = nullptr;
    if (!connections(m_pSdpMedia.get()).at(index, element))
        return -1;
    auto const* connection = static_cast<SdpConnection const*>(element);
    netType = connection ? connection->pNetType : nullptr;
    addrType = connection ? connection->pAddrType : nullptr;
    addr = connection ? connection->pAddr : nullptr;
    return 0;
}

int CSipMediaDescription::appendConnection(char const* netType, char const* addrType, char const* addr)
{
    // The count is the first index past the end, so the setter takes its append branch. Without a
    // structure, its held() test gives the -1.
    return setConnectionAtIndex(getConnectionsCount(), netType, addrType, addr);
}

int CSipMediaDescription::setConnectionAtIndex(unsigned int index, char const* netType, char const* addrType,
                                               char const* addr)
{
    CoreList const list = connections(m_pSdpMedia.get());
    // Tested before anything is built, so no connection is made for a list that is not there.
    if (!list.held())
        return -1;
    // Only picks the name used in reports; put compares the index with the count again to choose
    // between adding and replacing.
    bool const appended = index >= list.count();
    SdpConnection* connection =
        buildConnection(netType, addrType, addr, appended ? connectionLabels.append : connectionLabels.setAt);
    if (!connection)
        return -1;
    return put(list, index, connection, sip_freeSdpConnection);
}

int CSipMediaDescription::removeConnection(unsigned int index)
{
    return connections(m_pSdpMedia.get()).remove(index);
}

int CSipMediaDescription::removeAllConnections()
{
    return connections(m_pSdpMedia.get()).removeAll();
}

// b=

unsigned int CSipMediaDescription::getBandwidthCount() const
{
    return bandwidths(m_pSdpMedia.get()).count();
}

// Null stands both for an index past the end and for no structure. The text belongs to the list,
// so the caller must not free it or keep it past an edit.
char const* CSipMediaDescription::getBandwidthAtIndex(unsigned int index) const
{
    void* text = nullptr;
    return bandwidths(m_pSdpMedia.get()).at(index, text) ? static_cast<char const*>(text) : nullptr;
}

int CSipMediaDescription::appendBandwidth(char const* bandwidth)
{
    return setBandwidthAtIndex(getBandwidthCount(), bandwidth);
}

int CSipMediaDescription::setBandwidthAtIndex(unsigned int index, char const* bandwidth)
{
    CoreList const list = bandwidths(m_pSdpMedia.get());
    // The list takes the text as it stands: a line break would add a line to the body.
    if (!list.held() || !bandwidth || sip::bodies::breaksLine(bandwidth))
        return -1;
    // The list keeps a heap copy, so the caller's text may go away afterwards. The plus sign turns
    // the lambda into a plain function pointer; without it the compiler could not deduce T for
    // put.
    return put(
        list, index, sip::bodies::heapCopy(bandwidth), +[](char* text) { std::free(text); });
}

int CSipMediaDescription::removeBandwidth(unsigned int index)
{
    return bandwidths(m_pSdpMedia.get()).remove(index);
}

int CSipMediaDescription::removeAllBandwidth()
{
    return bandwidths(m_pSdpMedia.get()).removeAll();
}

// a=

unsigned int CSipMediaDescription::getAttributesCount() const
{
    return attributes(m_pSdpMedia.get()).count();
}
// From here the a= methods only forward: the rules for names, values and indices are those of
// SdpAttributeList, and a change there reaches all of them.
int CSipMediaDescription::getAttributeAtIndex(unsigned int index, char*& name, char*& value) const
{
    return attributes(m_pSdpMedia.get()).getAt(index, name, value);
}
int CSipMediaDescription::appendAttribute(char const* name, char const* value)
{
    return attributes(m_pSdpMedia.get()).append(name, value);
}
int CSipMediaDescription::setAttributeAtIndex(unsigned int index, char const* name, char const* value)
{
    return attributes(m_pSdpMedia.get()).setAt(index, name, value);
}
int CSipMediaDescription::removeAttribute(unsigned int index)
{
    return attributes(m_pSdpMedia.get()).remove(index);
}
int CSipMediaDescription::removeAllAttributes()
{
    return attributes(m_pSdpMedia.get()).removeAll();
}
int CSipMediaDescription::findAttribute(char const* name, char*& value) const
{
    return attributes(m_pSdpMedia.get()).find(name, value);
}
// The direction has no field of its own here: it is read from the same attribute list that the
// methods above edit, and setDirection works on that list too.
int CSipMediaDescription::getDirection(stack::SdpMediaDirection& direction) const
{
    return attributes(m_pSdpMedia.get()).getDirection(direction);
}
int CSipMediaDescription::setDirection(stack::SdpMediaDirection direction)
{
    return attributes(m_pSdpMedia.get()).setDirection(direction);
}

// Cryptos

unsigned int CSipMediaDescription::getCryptoCount() const
{
    return cryptos(m_pSdpMedia.get()).count();
}

// Unlike the texts of a connection, the crypto is handed out with a reference of its own, so it
// outlives its removal from the list. The caller has to give it back with sip_freeSdpCrypto.
int CSipMediaDescription::getCryptoAtIndex(unsigned int index, SdpCrypto*& crypto) const
{
    void* element = nullptr;
    // An empty element is refused here, as there would be no count to raise.
    if (!cryptos(m_pSdpMedia.get()).at(index, element) || !element)
        return -1;
    crypto = static_cast<SdpCrypto*>(element);
    ++crypto->dRefCount; // the caller's
    return 0;
}

int CSipMediaDescription::appendCrypto(CSipSdpMediaCrypto const* crypto)
{
    return setCryptoAtIndex(getCryptoCount(), crypto);
}

// Puts the wrapper's own structure into the list rather than a copy, so later changes made to that
// structure show in this media description.
int CSipMediaDescription::setCryptoAtIndex(unsigned int index, CSipSdpMediaCrypto const* crypto)
{
    CoreList const list = cryptos(m_pSdpMedia.get());
    SdpCrypto* shared = crypto ? crypto->getCoreSdpCrypto() : nullptr;
    if (!list.held() || !shared)
        return -1;
    // Counted before put, because put releases one reference when the list refuses the element. A
    // count of 1 goes to 2 and stays there on success, or falls back to 1, leaving the wrapper's
    // own.
    ++shared->dRefCount; // the list's, shared with the wrapper
    return put(list, index, shared, sip_freeSdpCrypto);
}

int CSipMediaDescription::removeCrypto(unsigned int index)
{
    return cryptos(m_pSdpMedia.get()).remove(index);
}

int CSipMediaDescription::removeAllCryptos()
{
    return cryptos(m_pSdpMedia.get()).removeAll();
}
