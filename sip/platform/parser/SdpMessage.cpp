/*
 * Gives the SDP structures their life cycle, deep copies and checked access, while decoding and
 * forming of text lie elsewhere. Structures are made through makeInto and dropped through
 * dropReference, and a destructor releases the texts and parts that its structure owns. The clone
 * functions fill an existing destination field by field and work downwards, from message to media
 * to attributes, with the same init, clone and free functions that callers use. Text setters pass
 * through setIn to setLineText, and element getters go through getCountedAt for counted structures
 * or textAt for plain strings. Failures come back as SipFail with the reason in err.
 */
#include <sip/platform/parser/SdpMessage.h>

#include <sip/platform/parser/BodyText.h>

using sip::body::copyField;
using sip::body::copyTextList;
using sip::body::getCountedAt;
using sip::body::makeInto;
using sip::body::releaseElement;
using sip::body::setLineText;
using sip::core::dropReference;
using sip::core::fail;
using sip::core::succeed;

// Structures

SdpOrigin::~SdpOrigin()
{
    // A new text member must be added to this loop and to sdp_cloneSdpOrigin as well; otherwise it
    // leaks here or is lost in a copy.
    for (char* text : {pUser, pSessionId, pVersion, pNetType, pAddrType, pAddr})
        sip::core::releaseHeapBlock(text);
}

SdpConnection::~SdpConnection()
{
    for (char* text : {pNetType, pAddrType, pAddr})
        sip::core::releaseHeapBlock(text);
}

SdpAttr::~SdpAttr()
{
    sip::core::releaseHeapBlock(pName);
    sip::core::releaseHeapBlock(pValue);
}

SdpTime::~SdpTime()
{
    // slRepeat is not in this loop, because the list was given sip_freeString for its elements
    // when it was constructed.
    for (char* text : {pStart, pStop, pZone})
        sip::core::releaseHeapBlock(text);
}

SdpCrypto::~SdpCrypto()
{
    for (char* text : {pCryptoSuite, pKeySalt, pMki})
        sip::core::releaseHeapBlock(text);
}

// Each of these lists holds counted structures and is bound to the sip_free function of its
// element type, so removing an element drops a reference and does not free a bare block. The text
// lists get sip_freeString in the header instead. A list paired with the wrong function would
// treat its elements as another type.
SdpMedia::SdpMedia()
    : slConnection(releaseElement<SdpConnection, sip_freeSdpConnection>),
      slAttr(releaseElement<SdpAttr, sip_freeSdpAttr>), slCrypto(releaseElement<SdpCrypto, sip_freeSdpCrypto>)
{}

SdpMedia::~SdpMedia()
{
    for (char* text : {pInformation, pKey, pFormat, pProtocol, pMediaValue})
        sip::core::releaseHeapBlock(text);
    // The port count is made with new, unlike the texts above, so it must go through delete and
    // not through releaseHeapBlock.
    delete pPortNum;
}

SdpMessage::SdpMessage()
    : slTime(releaseElement<SdpTime, sip_freeSdpTime>), slAttr(releaseElement<SdpAttr, sip_freeSdpAttr>),
      slMedia(releaseElement<SdpMedia, sip_freeSdpMedia>)
{}

SdpMessage::~SdpMessage()
{
    for (char* text : {pVersion, pSession, pInformation, pUri, pKey})
        sip::core::releaseHeapBlock(text);
    // The message gives up its own reference to each part. Either pointer is NULL when the
    // description has no such line, so this relies on dropReference accepting NULL.
    sip_freeSdpOrigin(pOrigin);
    sip_freeSdpConnection(pConnection);
}

// Making and dropping

SipBool sip_initSdpMessage(SdpMessage** slot, SipError* err)
{
    return makeInto(slot, err);
}
// The type of the slot selects the structure to make. The signature has to stay the same across
// these functions, because copyPart and copyCountedList take them as the init argument.
SipBool sip_initSdpOrigin(SdpOrigin** slot, SipError* err)
{
    return makeInto(slot, err);
}
SipBool sip_initSdpConnection(SdpConnection** slot, SipError* err)
{
    return makeInto(slot, err);
}
SipBool sip_initSdpTime(SdpTime** slot, SipError* err)
{
    return makeInto(slot, err);
}
SipBool sip_initSdpMedia(SdpMedia** slot, SipError* err)
{
    return makeInto(slot, err);
}
SipBool sip_initSdpAttr(SdpAttr** slot, SipError* err)
{
    return makeInto(slot, err);
}
SipBool sip_initSdpCrypto(SdpCrypto** slot, SipError* err)
{
    return makeInto(slot, err);
}

void sip_freeSdpMessage(SdpMessage* sdp)
{
    dropReference(sdp);
}
// Serves callers, copyPart as its release argument, and the destructor of SdpMessage, so its shape
// of one pointer and no result must be kept.
void sip_freeSdpOrigin(SdpOrigin* origin)
{
    dropReference(origin);
}
void sip_freeSdpConnection(SdpConnection* connection)
{
    dropReference(connection);
}
void sip_freeSdpTime(SdpTime* time)
{
    dropReference(time);
}
void sip_freeSdpMedia(SdpMedia* media)
{
    dropReference(media);
}
void sip_freeSdpAttr(SdpAttr* attr)
{
    dropReference(attr);
}
void sip_freeSdpCrypto(SdpCrypto* crypto)
{
    dropReference(crypto);
}

// Copying

namespace {

/// Replaces an optional sub-structure (origin, connection) by a deep copy of another's.
template <typename T>
SipBool copyPart(T*& dest, T const* source, SipBool (*init)(T**, SipError*),
                 SipBool (*clone)(T*, T const*, SipError*), void (*release)(T*), SipError* err)
{
    // Drops the old part before anything is copied. The destination never writes into the old
    // part, so another holder of a reference to it keeps its content unchanged.
    release(dest);
    // Needed for the early return below: with a NULL source the part is simply absent, and without
    // this line the destination would keep a pointer to a part it no longer holds.
    dest = nullptr;
    if (!source)
        return succeed(err);
    if (!init(&dest, err))
        return SipFail;
    // If the clone fails, the new and perhaps half-filled part stays in dest. It belongs to the
    // enclosing structure, whose destructor drops it, so nothing has to be undone here.
    return clone(dest, source, err);
}

// Returns true when the clone must stop, with err already set, so that callers need only return
// SipFail. The untyped pointers let one check serve every structure.
bool refuseClone(void const* dest, void const* source, SipError* err)
{
    if (!dest || !source) {
        fail(err, E_INV_PARAM);
        return true;
    }
    return false;
}

} // namespace

SipBool sdp_cloneSdpOrigin(SdpOrigin* dest, SdpOrigin const* source, SipError* err)
{
    if (refuseClone(dest, source, err))
        return SipFail;
    // Copying a structure onto itself counts as success and leaves it as it is.
    if (dest == source)
        return succeed(err);
    // Only the content is replaced. The reference count is not among the copied fields, so whoever
    // already holds dest goes on holding it and sees the new values.
    copyField(dest->pUser, source->pUser);
    copyField(dest->pSessionId, source->pSessionId);
    copyField(dest->pVersion, source->pVersion);
    copyField(dest->pNetType, source->pNetType);
    copyField(dest->pAddrType, source->pAddrType);
    copyField(dest->pAddr, source->pAddr);
    return succeed(err);
}

SipBool sdp_cloneSdpConnection(SdpConnection* dest, SdpConnection const* source, SipError* err)
{
    if (refuseClone(dest, source, err))
        return SipFail;
    if (dest == source)
        return succeed(err);
    copyField(dest->pNetType, source->pNetType);
    copyField(dest->pAddrType, source->pAddrType);
    copyField(dest->pAddr, source->pAddr);
    return succeed(err);
}

SipBool sdp_cloneSdpAttr(SdpAttr* dest, SdpAttr const* source, SipError* err)
{
    if (refuseClone(dest, source, err))
        return SipFail;
    if (dest == source)
        return succeed(err);
    copyField(dest->pName, source->pName);
    copyField(dest->pValue, source->pValue);
    return succeed(err);
}

SipBool sdp_cloneSdpTime(SdpTime* dest, SdpTime const* source, SipError* err)
{
    if (refuseClone(dest, source, err))
        return SipFail;
    if (dest == source)
        return succeed(err);
    copyField(dest->pStart, source->pStart);
    copyField(dest->pStop, source->pStop);
    copyTextList(dest->slRepeat, source->slRepeat);
    copyField(dest->pZone, source->pZone);
    return succeed(err);
}

SipBool sdp_cloneSdpCrypto(SdpCrypto* dest, SdpCrypto const* source, SipError* err)
{
    if (refuseClone(dest, source, err))
        return SipFail;
    if (dest == source)
        return succeed(err);
    dest->dTag = source->dTag;
    copyField(dest->pCryptoSuite, source->pCryptoSuite);
    copyField(dest->pKeySalt, source->pKeySalt);
    // Copied as a plain number, so the -1 of an absent lifetime stays absent in the copy, while 20
    // still stands for "|2^20".
    dest->dLifetime = source->dLifetime;
    copyField(dest->pMki, source->pMki);
    copyTextList(dest->slSessionParam, source->slSessionParam);
    return succeed(err);
}

SipBool sdp_cloneSdpMedia(SdpMedia* dest, SdpMedia const* source, SipError* err)
{
    using sip::body::copyCountedList;
    if (refuseClone(dest, source, err))
        return SipFail;
    // This return must come before the fields are touched: with dest and source the same, the
    // delete of pPortNum below would free the very number that the next line reads.
    if (dest == source)
        return succeed(err);
    copyField(dest->pInformation, source->pInformation);
    copyTextList(dest->slBandwidth, source->slBandwidth);
    copyField(dest->pKey, source->pKey);
    copyField(dest->pFormat, source->pFormat);
    dest->dPort = source->dPort;
    delete dest->pPortNum;
    // The copy gets a number of its own, since both destructors delete theirs and a shared pointer
    // would be freed twice. A source without a count gives NULL, which keeps "no count" distinct
    // from a value.
    dest->pPortNum = source->pPortNum ? new SipU32bit(*source->pPortNum) : nullptr;
    copyField(dest->pProtocol, source->pProtocol);
    copyField(dest->pMediaValue, source->pMediaValue);
    copyTextList(dest->slIncorrectLines, source->slIncorrectLines);
    // The lists are copied in turn and the first failure ends the chain, without restoring what
    // was replaced before it. If the attributes fail, for example, the texts and connections are
    // already those of the source while slCrypto has not been reached. After SipFail the
    // destination should be dropped or cloned again, not used.
    return copyCountedList(dest->slConnection, source->slConnection, sip_initSdpConnection,
                           sdp_cloneSdpConnection, sip_freeSdpConnection, err) &&
           copyCountedList(dest->slAttr, source->slAttr, sip_initSdpAttr, sdp_cloneSdpAttr, sip_freeSdpAttr,
                           err) &&
           copyCountedList(dest->slCrypto, source->slCrypto, sip_initSdpCrypto, sdp_cloneSdpCrypto,
                           sip_freeSdpCrypto, err);
}

SipBool sdp_cloneSdpMessage(SdpMessage* dest, SdpMessage const* source, SipError* err)
{
    using sip::body::copyCountedList;
    if (refuseClone(dest, source, err))
        return SipFail;
    // Must precede the copying: for a message copied onto itself, copyPart would release the
    // origin and then be asked to copy from it.
    if (dest == source)
        return succeed(err);
    copyField(dest->pVersion, source->pVersion);
    copyField(dest->pSession, source->pSession);
    copyField(dest->pInformation, source->pInformation);
    copyField(dest->pUri, source->pUri);
    copyTextList(dest->slEmail, source->slEmail);
    copyTextList(dest->slPhone, source->slPhone);
    copyTextList(dest->slBandwidth, source->slBandwidth);
    copyField(dest->pKey, source->pKey);
    copyTextList(dest->slIncorrectLines, source->slIncorrectLines);
    // The counted parts come last and stop at the first failure, as in sdp_cloneSdpMedia. The
    // media list calls that function for each element, so a failure in one crypto attribute of one
    // media makes the whole message clone fail and leaves dest partly replaced.
    return copyPart(dest->pOrigin, source->pOrigin, sip_initSdpOrigin, sdp_cloneSdpOrigin, sip_freeSdpOrigin,
                    err) &&
           copyPart(dest->pConnection, source->pConnection, sip_initSdpConnection, sdp_cloneSdpConnection,
                    sip_freeSdpConnection, err) &&
           copyCountedList(dest->slTime, source->slTime, sip_initSdpTime, sdp_cloneSdpTime, sip_freeSdpTime,
                           err) &&
           copyCountedList(dest->slAttr, source->slAttr, sip_initSdpAttr, sdp_cloneSdpAttr, sip_freeSdpAttr,
                           err) &&
           copyCountedList(dest->slMedia, source->slMedia, sip_initSdpMedia, sdp_cloneSdpMedia,
                           sip_freeSdpMedia, err);
}

// Session level

namespace {

// The pointer to member names the field, so one body serves the text setters of all the
// structures. A NULL owner is refused before the text is looked at, which means that the caller
// still owns the text and has to free it.
template <typename T> SipBool setIn(T* owner, char* T::*field, char* text, SipError* err)
{
    if (!owner)
        return fail(err, E_INV_PARAM);
    return setLineText(owner->*field, text, err);
}

// Reads a string from a text list. No reference is taken, as strings have no count: the result
// lives only as long as the list keeps that element, and the caller must not free it.
SipBool textAt(SipList const* list, char** text, SipU32bit index, SipError* err)
{
    if (!text)
        return fail(err, E_INV_PARAM);
    // The element is fetched into a local first, so *text keeps its former value when the index is
    // refused.
    void* element = nullptr;
    if (!sip_listGetAt(list, index, &element, err))
        return SipFail;
    *text = static_cast<char*>(element);
    return succeed(err);
}

// The list is never NULL here, since callers test the media and then pass the address of one of
// its members.
SipBool countOf(SipList const* list, SipU32bit* count, SipError* err)
{
    return sip_listSizeOf(list, count, err);
}

} // namespace

SipBool sdp_setVersion(SdpMessage* sdp, char* version, SipError* err)
{
    return setIn(sdp, &SdpMessage::pVersion, version, err);
}
SipBool sdp_setSession(SdpMessage* sdp, char* session, SipError* err)
{
    return setIn(sdp, &SdpMessage::pSession, session, err);
}
SipBool sdp_setInfo(SdpMessage* sdp, char* information, SipError* err)
{
    return setIn(sdp, &SdpMessage::pInformation, information, err);
}
SipBool sdp_setUri(SdpMessage* sdp, char* uri, SipError* err)
{
    return setIn(sdp, &SdpMessage::pUri, uri, err);
}
SipBool sdp_setKey(SdpMessage* sdp, char* key, SipError* err)
{
    return setIn(sdp, &SdpMessage::pKey, key, err);
}

SipBool sdp_getTimeAtIndex(SdpMessage const* sdp, SdpTime** time, SipU32bit index, SipError* err)
{
    if (!sdp)
        return fail(err, E_INV_PARAM);
    // The reference taken here keeps the time description alive even after the message is freed,
    // and each successful call needs its own sip_freeSdpTime.
    return getCountedAt(&sdp->slTime, time, index, err);
}

SipBool sdp_getMediaAtIndex(SdpMessage const* sdp, SdpMedia** media, SipU32bit index, SipError* err)
{
    if (!sdp)
        return fail(err, E_INV_PARAM);
    return getCountedAt(&sdp->slMedia, media, index, err);
}

// Reaches the lines kept at session level only; those that belong to a media description are read
// with sdp_getIncorrectLineAtIndexFromMedia.
SipBool sdp_getIncorrectLineAtIndex(SdpMessage const* sdp, char** line, SipU32bit index, SipError* err)
{
    if (!sdp)
        return fail(err, E_INV_PARAM);
    return textAt(&sdp->slIncorrectLines, line, index, err);
}

// o= and c=

SipBool sdp_setUserInOrigin(SdpOrigin* origin, char* user, SipError* err)
{
    return setIn(origin, &SdpOrigin::pUser, user, err);
}
SipBool sdp_setSessionIdInOrigin(SdpOrigin* origin, char* sessionId, SipError* err)
{
    return setIn(origin, &SdpOrigin::pSessionId, sessionId, err);
}
SipBool sdp_setVersionInOrigin(SdpOrigin* origin, char* version, SipError* err)
{
    return setIn(origin, &SdpOrigin::pVersion, version, err);
}
SipBool sdp_setNetTypeInOrigin(SdpOrigin* origin, char* netType, SipError* err)
{
    return setIn(origin, &SdpOrigin::pNetType, netType, err);
}
SipBool sdp_setAddrTypeInOrigin(SdpOrigin* origin, char* addrType, SipError* err)
{
    return setIn(origin, &SdpOrigin::pAddrType, addrType, err);
}
SipBool sdp_setAddrInOrigin(SdpOrigin* origin, char* addr, SipError* err)
{
    return setIn(origin, &SdpOrigin::pAddr, addr, err);
}

SipBool sdp_setNetTypeInConnection(SdpConnection* connection, char* netType, SipError* err)
{
    return setIn(connection, &SdpConnection::pNetType, netType, err);
}
SipBool sdp_setAddrTypeInConnection(SdpConnection* connection, char* addrType, SipError* err)
{
    return setIn(connection, &SdpConnection::pAddrType, addrType, err);
}
SipBool sdp_setAddrInConnection(SdpConnection* connection, char* addr, SipError* err)
{
    return setIn(connection, &SdpConnection::pAddr, addr, err);
}

// t=, r=, z= and a=

SipBool sdp_setStartInTime(SdpTime* time, char* start, SipError* err)
{
    return setIn(time, &SdpTime::pStart, start, err);
}
SipBool sdp_setStopInTime(SdpTime* time, char* stop, SipError* err)
{
    return setIn(time, &SdpTime::pStop, stop, err);
}
SipBool sdp_setZoneInTime(SdpTime* time, char* zone, SipError* err)
{
    return setIn(time, &SdpTime::pZone, zone, err);
}

SipBool sdp_setNameInAttr(SdpAttr* attr, char* name, SipError* err)
{
    return setIn(attr, &SdpAttr::pName, name, err);
}
// Passing NULL clears the value and so turns the attribute into a property one: the name
// "sendrecv" without a value stands for "a=sendrecv".
SipBool sdp_setValueInAttr(SdpAttr* attr, char* value, SipError* err)
{
    return setIn(attr, &SdpAttr::pValue, value, err);
}

// Media level

SipBool sdp_setMvalueInMedia(SdpMedia* media, char* mediaValue, SipError* err)
{
    return setIn(media, &SdpMedia::pMediaValue, mediaValue, err);
}

SipBool sdp_setPortInMedia(SdpMedia* media, SipU16bit port, SipError* err)
{
    if (!media)
        return fail(err, E_INV_PARAM);
    // The whole 16-bit range is accepted, including 0, which in an SDP answer marks a refused
    // stream.
    media->dPort = port;
    return succeed(err);
}

SipBool sdp_setNumportInMedia(SdpMedia* media, SipU32bit count, SipError* err)
{
    if (!media)
        return fail(err, E_INV_PARAM);
    // The earlier number is freed first, so repeated calls do not leak; delete on NULL does
    // nothing when none was set.
    delete media->pPortNum;
    // The number lives on the heap so that NULL can mean absent. A count of 2 on port 49170 stands
    // for "49170/2", and a count of 0 leaves just "49170".
    media->pPortNum = count ? new SipU32bit(count) : nullptr;
    return succeed(err);
}

SipBool sdp_incrementPortInMedia(SdpMedia* media, SipError* err)
{
    if (!media)
        return fail(err, E_INV_PARAM);
    // Tested before the increment because the 16-bit port would wrap from 65535 to 0 and change
    // its meaning. On this error the port stays as it was; otherwise 5004 becomes 5005, and the
    // port count is not touched.
    if (media->dPort == 0xffff)
        return fail(err, E_INV_RANGE);
    ++media->dPort;
    return succeed(err);
}

SipBool sdp_setProtoInMedia(SdpMedia* media, char* protocol, SipError* err)
{
    return setIn(media, &SdpMedia::pProtocol, protocol, err);
}
// Replaces the whole token list at once, such as "0 8 101". To add a format, build a new heap text
// from the old one and set that; do not pass back the pointer from sdp_getFormatFromMedia, because
// the media already owns it.
SipBool sdp_setFormatInMedia(SdpMedia* media, char* format, SipError* err)
{
    return setIn(media, &SdpMedia::pFormat, format, err);
}

SipBool sdp_getFormatFromMedia(SdpMedia const* media, char** format, SipError* err)
{
    if (!media || !format)
        return fail(err, E_INV_PARAM);
    *format = media->pFormat;
    // Success does not mean that there is a format: *format may be NULL. A pointer obtained here
    // goes stale once the format is set again, the media is cloned into, or the media is freed.
    return succeed(err);
}

SipBool sdp_setInfoInMedia(SdpMedia* media, char* information, SipError* err)
{
    return setIn(media, &SdpMedia::pInformation, information, err);
}
SipBool sdp_setKeyInMedia(SdpMedia* media, char* key, SipError* err)
{
    return setIn(media, &SdpMedia::pKey, key, err);
}

SipBool sdp_getConnectionCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err)
{
    // The media is tested before the address of its list is formed, here and in the getters below,
    // so a NULL media ends in E_INV_PARAM and never reaches the list functions.
    return media ? countOf(&media->slConnection, count, err) : fail(err, E_INV_PARAM);
}
SipBool sdp_getConnectionAtIndexFromMedia(SdpMedia const* media, SdpConnection** connection, SipU32bit index,
                                          SipError* err)
{
    return media ? getCountedAt(&media->slConnection, connection, index, err) : fail(err, E_INV_PARAM);
}
SipBool sdp_getBandwidthCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err)
{
    return media ? countOf(&media->slBandwidth, count, err) : fail(err, E_INV_PARAM);
}
SipBool sdp_getBandwidthAtIndexFromMedia(SdpMedia const* media, char** bandwidth, SipU32bit index,
                                         SipError* err)
{
    return media ? textAt(&media->slBandwidth, bandwidth, index, err) : fail(err, E_INV_PARAM);
}
SipBool sdp_getAttrCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err)
{
    return media ? countOf(&media->slAttr, count, err) : fail(err, E_INV_PARAM);
}
// Crypto attributes are held in slCrypto, so a caller that wants every "a=" line of the media has
// to walk both this list and the crypto one.
SipBool sdp_getAttrAtIndexFromMedia(SdpMedia const* media, SdpAttr** attr, SipU32bit index, SipError* err)
{
    return media ? getCountedAt(&media->slAttr, attr, index, err) : fail(err, E_INV_PARAM);
}
SipBool sdp_getCryptoCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err)
{
    return media ? countOf(&media->slCrypto, count, err) : fail(err, E_INV_PARAM);
}
SipBool sdp_getCryptoAtIndexFromMedia(SdpMedia const* media, SdpCrypto** crypto, SipU32bit index,
                                      SipError* err)
{
    // Hands out the stored structure itself, not a copy: changes made through it show in the
    // media, and it must be dropped with sip_freeSdpCrypto.
    return media ? getCountedAt(&media->slCrypto, crypto, index, err) : fail(err, E_INV_PARAM);
}
SipBool sdp_getIncorrectLineAtIndexFromMedia(SdpMedia const* media, char** line, SipU32bit index,
                                             SipError* err)
{
    return media ? textAt(&media->slIncorrectLines, line, index, err) : fail(err, E_INV_PARAM);
}
