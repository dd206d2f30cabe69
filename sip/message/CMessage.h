#pragma once

#include <sip/message/WrapperKinds.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

#include <netinet/in.h>

#include <memory>
#include <string_view>

class CMngData;
class CDialog;
class CTransaction;
class CSipAddrSpec;
class CSipHeader;
class CSipCallID;
class CSipTo;
class CSipFrom;
class CSipCSeq;
class CSipExpires;
class CSipEvent;
class CSipContentType;
class CSipUserAgent;
class CSipSessionExpires;
class CSipMinSE;
class CSipPrivacy;
class CSipAnswerMode;
class CSipPrivAnswerMode;
class CSipContact;
class CSipAccept;
class CSipAcceptEncoding;
class CSipAcceptLanguage;
class CSipSupported;
class CSipVia;
class CSipAllow;
class CSipRequire;
class CSipUnknownHeader;
class CSipRecordRoute;
class CSipAllowEvents;
class CSipAssertedId;
class CSipPreferredId;
class CSipReason;
class CSipHistoryInfo;
class CSipAlertInfo;
class CSipCallInfo;
class CSipPEarlyMedia;
class CSipDiversion;
class CSipPAccessNetworkInfo;
class CSipSdpMessage;
class CSipMsgSummary;
class CSipBulkRegisterMessage;

namespace sip::message {
class WrapperCache;
struct BodyCache;
} // namespace sip::message

/// A SIP message: the parser core's message, everything the stack caches about it, its context,
/// its owners and where it goes. Base of CRequest and CResponse.
///
/// Lifetime is a reference count kept by hand: a new message holds 1, for its maker. A holder
/// takes one with incrRef(); to let go it calls decrRef() and, when getRef() is then 0, deletes
/// the message. The message owns one reference on its core message while it is valid, and owns
/// every wrapper and body it hands out: those pointers are borrowed, valid until the kind is built
/// again, freeAttributes() or the message goes. Const reads build caches.
class CMessage
{
public:
    CMessage(CMessage const&) = delete;
    CMessage& operator=(CMessage const&) = delete;
    virtual ~CMessage();

    // --- What the derived classes give ---------------------------------------------------------
    /// Request: the request-line method; response: the CSeq method; NO_METHOD when none.
    virtual stack::SipRequestMethod getMethod() const = 0;
    /// The context under which a proxy forwards the message: 0, or -1 when there is none.
    virtual int getProxyContext(CContextID& out) const = 0;
    virtual char isRouted() const = 0;
    /// Empties the message: the caches, the core message, the pre-formed bytes and the target URI.
    /// Links, configuration, context and transport fields stay.
    virtual void freeAttributes();
    /// Whether the stack itself traces a received message of this kind for the application.
    virtual int isReceivedMsgTypeAppliTraceByStack() = 0;
    virtual void dump(CBrvStr* out) const = 0;
    /// The instance number printed with "%lX" at the head of the message's traces.
    virtual unsigned long getInstNumber() const = 0;

    // --- References ----------------------------------------------------------------------------
    void incrRef() { ++m_iRefCount; }
    /// Never deletes: the holder deletes the message when the count is then 0.
    void decrRef() { --m_iRefCount; }
    int getRef() const { return m_iRefCount; }
    /// The holder's rule in one place: drops one reference and deletes the message at 0. Null is
    /// ignored.
    static void release(CMessage* message);
    /// Expires when the message is deleted: whoever remembers the message without holding a
    /// reference (the network side, for a connection that fails later) learns whether it is there.
    std::weak_ptr<char> life() const
    {
        // Made when first asked for: most messages are never remembered so.
        if (!m_life)
            m_life = std::make_shared<char>();
        return m_life;
    }

    // --- Owners --------------------------------------------------------------------------------
    /// The parent dialog, or the parent transaction's dialog; null when neither.
    CDialog* getParentDialog() const;
    void setParentDialog(CDialog* dialog) { m_pParentDialog = dialog; }
    CTransaction* getParentTransaction() const { return m_pParentTransaction; }
    void setParentTransaction(CTransaction* transaction) { m_pParentTransaction = transaction; }
    /// The transaction's proxy flag, else the dialog's, else isProxiedMessage().
    char isAProxy() const;

    // --- Context -------------------------------------------------------------------------------
    CContextID* getContext() { return &m_Context; }
    /// The context when it is valid; null with a trace otherwise.
    CContextID* getValidContext();
    /// Copies a valid context into `out`: 0, or -1 with a trace.
    int getContext(CContextID& out) const;
    /// The context's transaction key; null when it has none or it is empty.
    char const* getTransactionKey() const;
    /// The context's dialog key when both To and From carry a tag; else null.
    char const* getDialogKey() const;

    // --- Validity and kind ---------------------------------------------------------------------
    /// 1 when the message holds a core message and its configuration, else 0.
    int isValid() const { return m_bValid && m_pMngData ? 1 : 0; }
    /// The core message (borrowed), null when the message is not valid.
    SipMessage* getSipMessage() const { return m_bValid ? m_pSipMessage : nullptr; }
    /// 0 request, 1 response, 2 neither (not valid, or a core message of another type).
    int getMessageType() const;
    CMngData const* getMngData() const { return m_pMngData; }

    // --- Flags and transport fields ------------------------------------------------------------
    char isClient() const { return m_bClient; }
    char isProxiedMessage() const { return m_bProxied; }
    void setProxied(char proxied) { m_bProxied = proxied; }
    void setAdnsInProgress(char pending) { m_bAdnsInProgress = pending; }
    char isAdnsInProgress() const { return m_bAdnsInProgress; }
    void setSendInProgress(char sending) { m_bSendInProgress = sending; }
    char isSendInProgress() const { return m_bSendInProgress; }
    char getIsAVekSip() const { return m_bIsAVekSip; }
    int setIsAVekSip(char flag)
    {
        m_bIsAVekSip = flag;
        return 0;
    }
    char const* getRemoteHost() const { return m_strRemoteHost.chars(); }
    CBrvStr getRemoteHostCBrvStr() const { return m_strRemoteHost; }
    void setRemoteHost(char const* host) { m_strRemoteHost = host ? host : ""; }
    int getRemotePort() const { return m_iRemotePort; }
    void setRemotePort(int port) { m_iRemotePort = port; }
    int getRemoteEmitPort() const { return m_iRemoteEmitPort; }
    void setRemoteEmitPort(int port) { m_iRemoteEmitPort = port; }
    CTransport::_TransportProtocol getProtocol() const { return m_iProtocol; }
    /// The message's transport and its context's.
    void setProtocol(CTransport::_TransportProtocol protocol);
    /// The message's transport alone (a stateless answer takes its request's Via transport).
    void setTransportField(CTransport::_TransportProtocol protocol) { m_iProtocol = protocol; }
    int getLocalPort() const { return m_iLocalPort; }
    void setLocalPort(int port) { m_iLocalPort = port; }
    void setInitialDomain() { m_strInitialDomain = m_strRemoteHost; }
    char const* getInitialDomain() const { return m_strInitialDomain.chars(); }
    CBrvStr getInitialDomainCBrvStr() const { return m_strInitialDomain; }
    int getManagerIndex() const { return m_iManagerIndex; }
    void setManagerIndex(int index) { m_iManagerIndex = index; }
    /// The pre-formed bytes of the first send (not NUL-terminated for their users; a NUL follows
    /// them all the same), null before; their length.
    char const* getFormedMessage() const { return m_pszFormedMessage; }
    /// The same bytes, for the network side, which rewrites the top Via of a request in place.
    char* getFormedMessageBuffer() { return m_pszFormedMessage; }
    int getFormedMessageLength() const { return m_iFormedMessageLength; }
    /// Keeps a copy of the bytes as the message's pre-formed text (the network callback does it).
    void setFormedMessage(char const* bytes, int length);
    void freeFormedMessage();
    CSipAddrSpec* getTargetURI() const { return m_pTargetURI.get(); }
    /// The next hop that server location sends the request to instead of its Request-URI; the
    /// message owns it from then on (null clears it).
    void setTargetURI(std::unique_ptr<CSipAddrSpec> uri);
    /// Nothing to release: no DNS timer is armed on a message.
    void resetDnsTimer() {}

    // --- Sending -------------------------------------------------------------------------------
    /// Has the core form and send the message, or resends the pre-formed bytes: 0 sent (or waiting
    /// for DNS), -1 failed.
    int send();
    /// Sends to an explicit IPv4 destination: 0 or -1.
    int send(char const* host, int port, CTransport::_TransportProtocol protocol);
    /// Tells the transaction, else the dialog.
    void onSendSuccess();
    /// Tells the transaction, else the dialog, else the communicator.
    void onSendFailed(stack::SipResponseValue code);
    /// What the DNS manager calls with the message: resumes it and drops the reference that the
    /// network callback took.
    static void fnCallBackAfterDns(void* message);
    /// Re-targets the message from the DNS cache and sends it: 1 done, 0 failed (reported).
    int callBackAfterDns();
    void sendAfterDnsResolution(sockaddr_in6 address);
    /// Re-targets the message (and a request's own Via and context) to the address: 1 ready to
    /// send, 0 failed (reported with 404).
    int updateAfterDnsResolution(sockaddr_in6 address);

    // --- Application trace ---------------------------------------------------------------------
    int isAppliTraceEnabled();
    int traceMsgIfAppliTraceByStack(char const* host, unsigned int port,
                                    CTransport::_TransportProtocol protocol);
    int traceMsgIfAppliTraceByStackForced(char const* host, unsigned int port,
                                          CTransport::_TransportProtocol protocol);
    int traceMsgIfAppliTraceByOther(char const* host, unsigned int port,
                                    CTransport::_TransportProtocol protocol);
    int traceMsgIfAppliTraceByOtherForced(char const* host, unsigned int port,
                                          CTransport::_TransportProtocol protocol);
    /// Writes the message for the application unless the trace is the other writer's: 0, or -1
    /// when it cannot be formed.
    int traceMsgIfAppliTrace(char byStack, char forced, char const* host, unsigned int port,
                             CTransport::_TransportProtocol protocol);
    /// One record; direction 1 is received. SRTP keys are masked. The host has initialised Tcl.
    void traceMsgIfAppliTraceEff(char const* text, char direction, char const* host, unsigned int port,
                                 CTransport::_TransportProtocol protocol);

    // --- Headers by core type ------------------------------------------------------------------
    /// A new shell over the message's own header of that kind at that index (0 is the first), with
    /// the body's count raised: the caller owns it (sip_freeSipHeader, then free). Null when the
    /// message is not valid or has no such header.
    SipHeader* getHeaderAtIndexFromSipMessage(en_HeaderType kind, unsigned int index) const;
    SipHeader* getHeaderFromSipMessage(en_HeaderType kind) const
    {
        return getHeaderAtIndexFromSipMessage(kind, 0);
    }
    /// Headers of the kind; a variant (Expires, Contact, Retry-After) counts its own only. 0 when
    /// not valid.
    unsigned int getHeaderCountFromSipMessage(en_HeaderType kind) const;
    /// Deletes header `index` of the kind (nothing past the last): 0, or -1. Wrapper caches are
    /// not told: a caller that deletes a cached kind marks it stale (markWrappersStale).
    int deleteHeaderAtIndexInSipMessage(en_HeaderType kind, unsigned int index);
    int deleteHeadersInSipMessage(en_HeaderType kind);
    /// The core's text of that one header into `out` (emptied first): 0, or -1.
    int getHeaderAsString(unsigned int index, en_HeaderType kind, CBrvStr& out) const;
    /// The first Organization text (the core's own), or null.
    char const* getOrganization() const;
    int setOrganizationHeaderInSipMessage(char const* pcszOrganization);

    // --- Wrapper family ------------------------------------------------------------------------
    /// Clears a kind's wrapper bit: the next read builds its cache again. For writers that change
    /// the core message directly.
    void markWrappersStale(sip::message::Wrapped kind);
    /// Sets the kind's header-set bit: a service or the creation has put a header of the kind.
    void markHeaderSet(sip::message::Wrapped kind);
    bool isHeaderSet(sip::message::Wrapped kind) const;
    bool areWrappersBuilt(sip::message::Wrapped kind) const;

    int createCallIdWrapperFromMessage();
    CSipCallID* getCallId() const;
    int setCallIdHeaderInSipMessage(CSipCallID* pCallId, char bRefresh);
    int createToWrapperFromMessage();
    CSipTo* getTo() const;
    int setToHeaderInSipMessage(CSipTo* pTo, char bRefresh);
    int createFromWrapperFromMessage();
    CSipFrom* getFrom() const;
    int setFromHeaderInSipMessage(CSipFrom* pFrom, char bRefresh);
    int createCSeqWrapperFromMessage();
    CSipCSeq* getCSeq() const;
    int setCSeqHeaderInSipMessage(CSipCSeq* pCSeq, char bRefresh);
    int createExpiresWrapperFromMessage();
    CSipExpires* getExpires() const;
    int setExpiresHeaderInSipMessage(CSipExpires* pExpires, char bRefresh);
    int createContentTypeWrapperFromMessage();
    CSipContentType* getContentType() const;

    int createEventWrapperFromMessage();
    CSipEvent* getEvent() const;
    int setEventHeaderInSipMessage(CSipEvent* pEvent, char bRefresh);
    int createUserAgentWrapperFromMessage();
    CSipUserAgent* getUserAgent() const;
    /// Every User-Agent header is replaced by this one.
    int setUserAgentHeaderInSipMessage(CSipUserAgent* pUserAgent, char bRefresh);
    int createSessionExpiresWrapperFromMessage();
    CSipSessionExpires* getSessionExpires() const;
    int setSessionExpiresHeaderInSipMessage(CSipSessionExpires const* pSessionExpires, char bRefresh);
    int createMinSEWrapperFromMessage();
    CSipMinSE* getMinSE() const;
    int setMinSEHeaderInSipMessage(CSipMinSE const* pMinSE, char bRefresh);
    int createPrivacyWrapperFromMessage();
    CSipPrivacy* getPrivacy() const;
    /// Appends after the Privacy headers already there; the cache goes on viewing the first.
    int setPrivacyHeaderInSipMessage(CSipPrivacy const* pPrivacy, char bRefresh);
    int createAnswerModeWrapperFromMessage();
    CSipAnswerMode* getAnswerMode() const;
    int setAnswerModeHeaderInSipMessage(CSipAnswerMode const* pAnswerMode, char bRefresh);
    int createPrivAnswerModeWrapperFromMessage();
    CSipPrivAnswerMode* getPrivAnswerMode() const;
    int setPrivAnswerModeHeaderInSipMessage(CSipPrivAnswerMode const* pPrivAnswerMode, char bRefresh);

    // List kinds: build, read by index and count, insert before `index` (index = count appends;
    // bRefresh 0 leaves the rebuild to the next read), free.
    int createContactWrappersFromMessage();
    CSipContact* getContactAtIndex(unsigned int index) const;
    /// The text of Contact `index` into `out`: 0, or -1.
    int getContactAsString(unsigned int index, CBrvStr& out) const;
    unsigned int getContactHeadersCount() const;
    int setContactHeaderInSipMessage(CSipContact const* pContact, unsigned int index, char bRefresh);
    void freeContactWrappers();
    int createViaWrappersFromMessage();
    CSipVia* getViaAtIndex(unsigned int index) const;
    unsigned int getViaHeadersCount() const;
    int setViaHeaderInSipMessage(CSipVia const* pVia, unsigned int index, char bRefresh);
    void freeViaWrappers();
    /// The topmost Via, or null.
    CSipVia* getFirstViaHeader() const;
    int createAcceptWrappersFromMessage();
    CSipAccept* getAcceptAtIndex(unsigned int index) const;
    unsigned int getAcceptHeadersCount() const;
    int setAcceptHeaderInSipMessage(CSipAccept* pAccept, unsigned int index, char bRefresh);
    void freeAcceptWrappers();
    int createAcceptEncodingWrappersFromMessage();
    CSipAcceptEncoding* getAcceptEncodingAtIndex(unsigned int index) const;
    unsigned int getAcceptEncodingHeadersCount() const;
    int setAcceptEncodingHeaderInSipMessage(CSipAcceptEncoding* pAcceptEncoding, unsigned int index,
                                            char bRefresh);
    void freeAcceptEncodingWrappers();
    int createAcceptLanguageWrappersFromMessage();
    CSipAcceptLanguage* getAcceptLanguageAtIndex(unsigned int index) const;
    unsigned int getAcceptLanguageHeadersCount() const;
    int setAcceptLanguageHeaderInSipMessage(CSipAcceptLanguage* pAcceptLanguage, unsigned int index,
                                            char bRefresh);
    void freeAcceptLanguageWrappers();
    int createSupportedWrappersFromMessage();
    CSipSupported* getSupportedAtIndex(unsigned int index) const;
    unsigned int getSupportedHeadersCount() const;
    int setSupportedHeaderInSipMessage(CSipSupported* pSupported, unsigned int index, char bRefresh);
    void freeSupportedWrappers();
    int createAllowWrappersFromMessage();
    CSipAllow* getAllowAtIndex(unsigned int index) const;
    unsigned int getAllowHeadersCount() const;
    int setAllowHeaderInSipMessage(CSipAllow* pAllow, unsigned int index, char bRefresh);
    void freeAllowWrappers();
    int createRequireWrappersFromMessage();
    CSipRequire* getRequireAtIndex(unsigned int index) const;
    unsigned int getRequireHeadersCount() const;
    int setRequireHeaderInSipMessage(CSipRequire* pRequire, unsigned int index, char bRefresh);
    void freeRequireWrappers();
    int createUnknownHeaderWrappersFromMessage();
    CSipUnknownHeader* getUnknownHeaderAtIndex(unsigned int index) const;
    unsigned int getUnknownHeadersCount() const;
    int setUnknownHeaderInSipMessage(CSipUnknownHeader* pUnknownHeader, unsigned int index, char bRefresh);
    void freeUnknownHeaderWrappers();
    int createRecordRouteWrappersFromMessage();
    CSipRecordRoute* getRecordRouteAtIndex(unsigned int index) const;
    unsigned int getRecordRouteHeadersCount() const;
    int setRecordRouteHeaderInSipMessage(CSipRecordRoute* pRecordRoute, unsigned int index, char bRefresh);
    void freeRecordRouteWrappers();
    int createAllowEventsWrappersFromMessage();
    CSipAllowEvents* getAllowEventsAtIndex(unsigned int index) const;
    unsigned int getAllowEventsHeadersCount() const;
    int setAllowEventsHeaderInSipMessage(CSipAllowEvents* pAllowEvents, unsigned int index, char bRefresh);
    void freeAllowEventsWrappers();
    int createAssertedIdWrapperFromMessage();
    CSipAssertedId* getAssertedIdAtIndex(unsigned int index) const;
    unsigned int getAssertedIdCount() const;
    int setAssertedIdHeaderInSipMessage(CSipAssertedId const* pAssertedId, unsigned int index, char bRefresh);
    void freeAssertedIdWrappers();
    /// The first P-Asserted-Identity with a SIP or SIPS URI, or null.
    CSipAssertedId* getFirstSipUriAssertedId() const;
    /// getFirstSipUriAssertedId(), else the first one; null when there is none.
    CSipAssertedId* getAssertedId() const;
    int createPreferredIdWrapperFromMessage();
    CSipPreferredId* getPreferredIdAtIndex(unsigned int index) const;
    unsigned int getPreferredIdCount() const;
    int setPreferredIdHeaderInSipMessage(CSipPreferredId const* pPreferredId, unsigned int index,
                                         char bRefresh);
    void freePreferredIdWrappers();
    CSipPreferredId* getFirstSipUriPreferredId() const;
    CSipPreferredId* getPreferredId() const;
    int createReasonWrappersFromMessage();
    CSipReason* getReasonAtIndex(unsigned int index) const;
    unsigned int getReasonHeadersCount() const;
    int setReasonHeaderInSipMessage(CSipReason const* pReason, unsigned int index, char bRefresh);
    void freeReasonWrappers();
    int createHistoryInfoWrappersFromMessage();
    CSipHistoryInfo* getHistoryInfoAtIndex(unsigned int index) const;
    unsigned int getHistoryInfoHeadersCount() const;
    int setHistoryInfoHeaderInSipMessage(CSipHistoryInfo const* pHistoryInfo, unsigned int index,
                                         char bRefresh);
    void freeHistoryInfoWrappers();
    int createAlertInfoWrappersFromMessage();
    CSipAlertInfo* getAlertInfoAtIndex(unsigned int index) const;
    unsigned int getAlertInfoHeadersCount() const;
    int setAlertInfoHeaderInSipMessage(CSipAlertInfo* pAlertInfo, unsigned int index, char bRefresh);
    void freeAlertInfoWrappers();
    int createCallInfoWrappersFromMessage();
    CSipCallInfo* getCallInfoAtIndex(unsigned int index) const;
    unsigned int getCallInfoHeadersCount() const;
    int setCallInfoHeaderInSipMessage(CSipCallInfo* pCallInfo, unsigned int index, char bRefresh);
    void freeCallInfoWrappers();
    int createPEarlyMediaWrappersFromMessage();
    CSipPEarlyMedia* getPEarlyMediaAtIndex(unsigned int index) const;
    unsigned int getPEarlyMediaHeadersCount() const;
    int setPEarlyMediaHeaderInSipMessage(CSipPEarlyMedia* pPEarlyMedia, unsigned int index, char bRefresh);
    void freePEarlyMediaWrappers();
    int createDiversionWrappersFromMessage();
    CSipDiversion* getDiversionAtIndex(unsigned int index) const;
    unsigned int getDiversionHeadersCount() const;
    int setDiversionHeaderInSipMessage(CSipDiversion const* pDiversion, unsigned int index, char bRefresh);
    void freeDiversionWrappers();
    int createPAccessNetworkInfoWrappersFromMessage();
    CSipPAccessNetworkInfo* getPAccessNetworkInfoAtIndex(unsigned int index) const;
    unsigned int getPAccessNetworkInfoHeadersCount() const;
    int setPAccessNetworkInfoHeaderInSipMessage(CSipPAccessNetworkInfo const* pPAccessInfo,
                                                unsigned int index, char bRefresh);
    void freePAccessNetworkInfoWrappers();

    // --- Header queries ------------------------------------------------------------------------
    /// The first unknown header, from list position `from` on, named `name` or `other` (any case).
    CSipUnknownHeader* getUnknwonHeaderFromIndex(char const* name, char const* other,
                                                 unsigned int from) const;
    int isSupported(char const* optionTag) const;
    int isRequire(char const* optionTag) const;
    /// The first normal Contact with a SIP or SIPS URI, or null.
    CSipContact* getFirstSipContact() const;
    int containsMagicCookieInFirstVia() const;
    int containsTags() const;
    int containsTagInToHeader() const;
    /// Asks the core, not the Record-Route wrappers.
    int hasRecordRouteHeader() const;

    // --- The stack's own Via and Record-Route --------------------------------------------------
    /// 1 when the Via names this stack (its URL or physical name with its UDP or TLS port, its
    /// IPv4 or IPv6 address with the port of the message's transport, or the context's NAT address
    /// and port).
    int isMyViaHeader(CSipVia const* via) const;
    /// The first own Via at or after position `from`, its position in `index`; null when none.
    CSipVia* getMyViaHeader(unsigned int& index, unsigned int from);
    /// 1 when the topmost (all 0) or any Record-Route names this stack, its position in `index`.
    int hasMyRecordRouteHeader(unsigned int& index, char all) const;
    /// keepList non-zero keeps the Via wrappers in step instead of marking them stale.
    int deleteViaAtIndexInSipMessage(unsigned int index, char keepList);
    int deleteAllViaHeadersInSipMessage();

    // --- Bodies --------------------------------------------------------------------------------
    CSipSdpMessage* getSdpMessage() const;
    CSipMsgSummary* getMessageSummary() const;
    /// The message of the first application/sip body, wrapped; the message holds its reference.
    CMessage* getAppSipMessageBody() const;
    CSipBulkRegisterMessage* getBulkRegistrationBody() const;
    int createSdpMessageWrapperFromMessage();
    int createMsgSummaryWrapperFromMessage();
    int createAppSipMessageWrapperFromMessage();
    int createBulkRegMsgFromMessage();
    /// The bytes of the first body of a kind the core does not parse: 0, or -1 (text unchanged).
    int getUnknownBody(CBrvStr& text);
    /// The bytes of the first such body whose MIME Content-Type is `contentType` (case counts).
    int getUnknownBodyInMime(CBrvStr& text, char const* contentType);
    /// Gives the message Content-Type multipart/mixed;boundary=boundary1 when it has none: 0; 0
    /// also when it is multipart/mixed already, -1 for another type.
    int setMimeMultipartMixedContentTypeHeaderInSipMessage();
    /// 0 with the Content-Length value, -1 without the header.
    int getContentLength(unsigned int& length) const;

    // Header-set and wrapper-flag words (bits in WrapperKinds.cpp; bodies in CMessageBody.cpp).
    unsigned int m_ulHeadersSet = 0;
    unsigned int m_ulWrappersBuilt = 0;
    unsigned int m_ulWrappersBuilt2 = 0;
    unsigned int m_ulHeadersSet2 = 0;

protected:
    /// A received message: adopts the caller's reference on `message`. A null configuration is an
    /// alarm; a null message a trace; either leaves the message not valid.
    CMessage(SipMessage* message, CMngData const* mngData);
    /// A message to be made for a dialog or a transaction; not valid until the derived create.
    CMessage(CDialog* dialog, CMngData const* mngData);
    CMessage(CTransaction* transaction, CMngData const* mngData);

    /// The flag words of a kind: a derived class's words for its own kinds (ownWords), the first
    /// words for any other. Asked at every read of a wrapper: no virtual call.
    unsigned int* wrapperWord(sip::message::Word word) const
    {
        auto& self = const_cast<CMessage&>(*this);
        return wordAmong(word, self.m_ulWrappersBuilt, self.m_ulWrappersBuilt2, m_pOwnWrappersBuilt);
    }
    unsigned int* headerSetWord(sip::message::Word word) const
    {
        auto& self = const_cast<CMessage&>(*this);
        return wordAmong(word, self.m_ulHeadersSet, self.m_ulHeadersSet2, m_pOwnHeadersSet);
    }
    /// Names the derived class's own pair of flag words (Request or Response); its constructors
    /// call it first.
    void ownWords(sip::message::Word word, unsigned int* wrappersBuilt, unsigned int* headersSet)
    {
        m_ownWord = word;
        m_pOwnWrappersBuilt = wrappersBuilt;
        m_pOwnHeadersSet = headersSet;
    }

private:
    /// One of a kind's flag words: the second, the derived class's own, or the first.
    unsigned int* wordAmong(sip::message::Word word, unsigned int& first, unsigned int& second,
                            unsigned int* own) const
    {
        if (word == sip::message::Word::Second)
            return &second;
        return word != sip::message::Word::First && word == m_ownWord ? own : &first;
    }

protected:
    /// After the Via's sent-by is rewritten by DNS: the request's Via, Record-Route and context.
    virtual int updateRequestAfterDns() { return 1; }
    /// Completes the message before its text is formed (a request's pending own Via): 0, or -1.
    virtual int prepareToSend() { return 0; }

    /// Takes a core message as the message's own (one reference adopted); drops the one held.
    void adoptSipMessage(SipMessage* message);
    /// getHeaderCountFromSipMessage(kind) != 0, asked of the first header found rather than of a
    /// count of them all.
    bool holdsHeaderInSipMessage(en_HeaderType kind) const;
    /// The first header of the kind looked up once: false when holdsHeaderInSipMessage would be
    /// false; else true, with the new shell that getHeaderFromSipMessage would give in `shell` (the
    /// caller's; null, with its alarm, when none could be made).
    bool firstHeaderFromSipMessage(en_HeaderType kind, SipHeader*& shell) const;

    CDialog* m_pParentDialog = nullptr;
    CTransaction* m_pParentTransaction = nullptr;
    SipMessage* m_pSipMessage = nullptr;
    char m_bValid = 0;
    char m_bClient = 0;
    char m_bSendInProgress = 0;
    char m_bAdnsInProgress = 0;
    char m_bProxied = 0;
    char m_bIsAVekSip = 0;
    int m_iRefCount = 1;
    CContextID m_Context;
    CMngData const* m_pMngData = nullptr;
    char* m_pszFormedMessage = nullptr;
    int m_iFormedMessageLength = 0;
    int m_iManagerIndex = 0;
    CBrvStr m_strRemoteHost;
    CBrvStr m_strInitialDomain;
    int m_iRemotePort;
    int m_iRemoteEmitPort = 0;
    CTransport::_TransportProtocol m_iProtocol = CTransport::UDP;
    int m_iLocalPort = -1;
    std::unique_ptr<CSipAddrSpec> m_pTargetURI;

    // The wrapper and body caches, made on first use and given back by freeAttributes.
    mutable std::unique_ptr<sip::message::WrapperCache> m_pWrappers;
    mutable std::unique_ptr<sip::message::BodyCache> m_pBodies;

private:
    mutable std::shared_ptr<char> m_life;
    sip::message::Word m_ownWord = sip::message::Word::First;
    unsigned int* m_pOwnWrappersBuilt = nullptr;
    unsigned int* m_pOwnHeadersSet = nullptr;

    friend class sip::message::WrapperCache;
    void initAttributes();
    int sendFormed(unsigned int traceMask, SipTranspAddr& address, SipS8bit type);
    void writeAppliTrace(std::string_view text, char direction, char const* host, unsigned int port,
                         CTransport::_TransportProtocol protocol);
};
