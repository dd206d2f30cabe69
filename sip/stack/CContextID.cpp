#include <sip/stack/CContextID.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/platform/parser/SipAddr.h>
#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/support/SameText.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipAddrSpecEscaping.h>
#include <sip/stack/SipMethods.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

unsigned long CContextID::m_ulCurrentNb = 0;
unsigned long CContextID::m_ulTotalNb = 0;
int CContextID::m_iCContextIDCpt = 0;

int CContextID::updateInstCount()
{
    m_iCContextIDCpt = m_iCContextIDCpt >= 256 ? 0 : m_iCContextIDCpt + 1;
    return m_iCContextIDCpt;
}

CContextID::CContextID()
{
    ++m_ulCurrentNb;
    ++m_ulTotalNb;
    m_uiInstCpt = static_cast<unsigned int>(updateInstCount());
}

CContextID::CContextID(CTransport::_TransportProtocol transport) : CContextID()
{
    m_transport = transport;
}

CContextID::CContextID(CContextID const& other) : CContextID()
{
    copy(other);
}

CContextID::~CContextID()
{
    --m_ulCurrentNb;
}

CContextID& CContextID::operator=(CContextID const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

void CContextID::copy(CContextID const& other)
{
    if (&other == this)
        return;
    m_callId.copyOf(other.m_callId);
    m_ethernet = other.m_ethernet;
    m_localAddress.copyOf(other.m_localAddress);
    m_remoteAddress.copyOf(other.m_remoteAddress);
    m_cseq.copyOf(other.m_cseq);
    // The other's texts passed the setters' tests, and its dialog key is formed from its tags.
    m_localTag = other.m_localTag;
    m_remoteTag = other.m_remoteTag;
    m_dialogKey = other.m_dialogKey;
    m_transactionKey = other.m_transactionKey;
    m_natIpAddress = other.m_natIpAddress;
    m_natPort = other.m_natPort;
    m_transport = other.m_transport;
}

namespace {

/// The bodies of two wrappers of one kind, or null when either has none.
template <class Body, class X> std::pair<Body const*, Body const*> bodiesOf(X const& a, X const& b)
{
    SipHeader const* x = a.getCoreHeader();
    SipHeader const* y = b.getCoreHeader();
    if (!x || !y || !x->pHeader || !y->pHeader || x->dType != y->dType)
        return {nullptr, nullptr};
    return {static_cast<Body const*>(x->pHeader), static_cast<Body const*>(y->pHeader)};
}

bool sameTexts(SipList const& a, SipList const& b)
{
    return std::equal(a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(),
                      [](void const* x, void const* y) {
                          return sameText(static_cast<char const*>(x), static_cast<char const*>(y));
                      });
}

bool sameParams(SipList const& a, SipList const& b)
{
    return std::equal(a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(),
                      [](void const* x, void const* y) {
                          auto const* p = static_cast<SipParam const*>(x);
                          auto const* q = static_cast<SipParam const*>(y);
                          return sameText(p->pName, q->pName) && sameTexts(p->slValue, q->slValue);
                      });
}

bool sameUrl(SipUrl const* a, SipUrl const* b)
{
    if (!a || !b)
        return a == b;
    bool const samePort = a->dPort && b->dPort ? *a->dPort == *b->dPort : a->dPort == b->dPort;
    return samePort && sameText(a->pHost, b->pHost) && sameText(a->pUser, b->pUser) &&
           sameText(a->pPassword, b->pPassword) && sameText(a->pHeader, b->pHeader) &&
           sameParams(a->slParam, b->slParam);
}

} // namespace

// A context is copied from a message's own again and again as the transaction answers (100, 180,
// 200 of one INVITE): what it already holds then usually is what it would copy.
bool CContextID::sameData(CSipCallID const& held, CSipCallID const& from)
{
    auto const [a, b] = bodiesOf<SipCallIdHeader>(held, from);
    return a && sameText(a->pValue, b->pValue);
}

bool CContextID::sameData(CSipAddrSpec const& held, CSipAddrSpec const& from)
{
    // Texts as the core holds them, escapes included: the same text, not an equivalent URI.
    // A copy would not carry the application's data.
    SipAddrSpec const* a = held.getCoreAddrSpec();
    SipAddrSpec const* b = from.getCoreAddrSpec();
    if (!a || !b || a->dType != b->dType || held.getClientData())
        return false;
    if (a->dType == SipAddrSipUri || a->dType == SipAddrSipSUri)
        return sameUrl(a->u.pSipUrl, b->u.pSipUrl);
    return a->dType == SipAddrReqUri && sameText(a->u.pUri, b->u.pUri);
}

bool CContextID::sameData(CSipCSeq const& held, CSipCSeq const& from)
{
    // The key is the wrapper's own cache, which a copy takes as it stands.
    auto const [a, b] = bodiesOf<SipCseqHeader>(held, from);
    return a && a->dSeqNum == b->dSeqNum && sameText(a->pMethod, b->pMethod) &&
           std::strcmp(held.getKey(), from.getKey()) == 0;
}

void CContextID::init(CSipCallID const* callId, CSipAddrSpec const* localAddress, char const* localTag,
                      CSipAddrSpec const* remoteAddress, char const* remoteTag, CSipCSeq const* cseq,
                      char const* transactionKey, char const* natIpAddress, int natPort,
                      CTransport::_TransportProtocol transport, ETH_INDEX ethernet)
{
    init(callId ? std::make_unique<CSipCallID>(callId) : nullptr, localAddress, localTag, remoteAddress,
         remoteTag, cseq ? std::make_unique<CSipCSeq>(cseq) : nullptr, transactionKey, natIpAddress, natPort,
         transport, ethernet);
}

void CContextID::init(std::unique_ptr<CSipCallID> callId, CSipAddrSpec const* localAddress,
                      char const* localTag, CSipAddrSpec const* remoteAddress, char const* remoteTag,
                      std::unique_ptr<CSipCSeq> cseq, char const* transactionKey, char const* natIpAddress,
                      int natPort, CTransport::_TransportProtocol transport, ETH_INDEX ethernet)
{
    if (callId)
        m_callId.take(std::move(callId));
    m_ethernet = ethernet;
    if (localAddress)
        m_localAddress.share(localAddress);
    setLocalTag(localTag);
    if (remoteAddress)
        m_remoteAddress.share(remoteAddress);
    setRemoteTag(remoteTag);
    if (cseq)
        m_cseq.take(std::move(cseq));
    setNATIPAddress(natIpAddress);
    m_natPort = natPort;
    if (transactionKey)
        setTransactionKey(transactionKey);
    else if (m_cseq)
        formTransactionKey();
    m_transport = transport;
}

void CContextID::formTransactionKey()
{
    if (m_cseq->getCSeqMethod() != stack::ACK) {
        setTransactionKey(m_cseq->getKey());
        return;
    }
    // The ACK of a non-2xx final response belongs to the INVITE transaction (RFC 3261, 17.1.1.3).
    unsigned int number = 0;
    m_cseq->getCSeqNumber(number);
    setTransactionKey((std::to_string(number) + " " + stack::SipRequestMethodChars[stack::INVITE]).c_str());
}

int CContextID::isValid() const
{
    if (char const* why = whyNotValid()) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContextID::isValid] %s", getInstNumber(), why);
        return 0;
    }
    return 1;
}

char const* CContextID::whyNotValid() const
{
    if (!m_callId || !m_callId->isValid())
        return "Call-ID is not valid";
    if (!m_localAddress || !m_localAddress->isValid())
        return "Local address is not valid";
    if (!m_remoteAddress || !m_remoteAddress->isValid())
        return "Remote address is not valid";
    if (!m_transactionKey)
        return "No Transaction Key";
    return nullptr;
}

void CContextID::initDialogKey()
{
    // One block for the whole key, written in place: tags are long, and growing the text by parts
    // moves it twice.
    std::string_view const local = m_localTag ? std::string_view(*m_localTag) : std::string_view();
    std::string_view const remote = m_remoteTag ? std::string_view(*m_remoteTag) : std::string_view();
    auto& key = m_dialogKey.emplace(local.size() + 1 + remote.size(), ';');
    local.copy(key.data(), local.size());
    remote.copy(key.data() + local.size() + 1, remote.size());
}

char const* CContextID::getDialogKey() const
{
    if (!m_dialogKey)
        const_cast<CContextID*>(this)->initDialogKey();
    return m_dialogKey->c_str();
}

int CContextID::dialogHasTags() const
{
    return m_localTag && m_remoteTag ? 1 : 0;
}

CSipCallID* CContextID::getCallID() const
{
    return m_callId.get();
}

CSipAddrSpec* CContextID::getLocalAddress() const
{
    return m_localAddress.get();
}

CSipAddrSpec* CContextID::getRemoteAddress() const
{
    return m_remoteAddress.get();
}

CSipCSeq* CContextID::getCSeq() const
{
    return m_cseq.get();
}

void CContextID::setCallID(CSipCallID const& callId)
{
    m_callId.copyOf(callId);
}

void CContextID::setLocalAddress(CSipAddrSpec const& address)
{
    m_localAddress.copyOf(address);
}

void CContextID::setRemoteAddress(CSipAddrSpec const& address)
{
    m_remoteAddress.copyOf(address);
}

void CContextID::setCSeq(CSipCSeq const& cseq)
{
    m_cseq.copyOf(cseq);
}

void CContextID::setText(Text& field, char const* text, char const* operation)
{
    if (stack::uri::isEmpty(text)) {
        field.reset();
        return;
    }
    // One pass finds the end of the text or its first line break.
    std::size_t const length = std::strcspn(text, "\r\n");
    if (text[length] != '\0') {
        SIP_TRACE(TRACE_STACK, "%4x [CContextID::%s] Invalid parameter", getInstNumber(), operation);
        return;
    }
    if (field)
        field->assign(text, length); // the text may be this field's own
    else
        field.emplace(text, length);
}

void CContextID::setLocalTag(char const* tag)
{
    setText(m_localTag, tag, "setLocalTag");
    m_dialogKey.reset();
}

void CContextID::setRemoteTag(char const* tag)
{
    setText(m_remoteTag, tag, "setRemoteTag");
    m_dialogKey.reset();
}

void CContextID::setTransactionKey(char const* key)
{
    setText(m_transactionKey, key, "setTransactionKey");
}

void CContextID::setNATIPAddress(char const* address)
{
    setText(m_natIpAddress, address, "setNATIPAddress");
}

void CContextID::setLocalDispName(char const* name)
{
    setText(m_localDispName, name, "setLocalDispName");
}
