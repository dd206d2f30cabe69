#pragma once

#include <sip/platform/parser/SipPool.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/EthIndex.h>

#include <memory>
#include <optional>
#include <string>

class CSipCallID;
class CSipCSeq;

/// The context of a SIP message: its call (Call-ID), its dialog (the local and remote URIs and
/// tags, and the dialog key of the two tags), its transaction (CSeq and transaction key) and how it
/// travels (transport, Ethernet interface, NAT address and port).
///
/// The local side is always this stack's own: the To party of a request that it receives and of a
/// response that it sends, the From party of a request that it sends and of a response that it
/// receives.
///
/// The context holds its header and URI objects and owns its texts. `init` fills it with shared
/// wrappers (the context and the given objects, usually views into a message, see the same core
/// data); the setters take deep copies. A copy is deep: it shares nothing with its source, so it
/// does not follow the message that `init` shared, nor a later change of its source, and a change
/// made through one context's getter is not seen by the other. Getters hand out the context's own
/// objects and texts, which stay valid until that field is next set (by its setter, `init` or
/// `copy`) or the context goes. An empty text is never stored, and a text with CR or LF is refused
/// (the field keeps its value). No operation reports a failure.
class CContextID
{
public:
    CContextID();
    explicit CContextID(CTransport::_TransportProtocol transport);
    CContextID(CContextID const& other);
    ~CContextID();

    /// Copy of every field but the instance number, as deep as the class comment says; a copy onto
    /// itself changes nothing.
    void copy(CContextID const& other);
    CContextID& operator=(CContextID const& other);

    /// Fills the context from a message's parts. A null Call-ID, address or CSeq keeps the one held;
    /// the tags and the NAT address are always set (null clears). A null key is formed from the
    /// CSeq held (an ACK gets the key of its INVITE); a key of "" leaves none.
    void init(CSipCallID const* callId, CSipAddrSpec const* localAddress, char const* localTag,
              CSipAddrSpec const* remoteAddress, char const* remoteTag, CSipCSeq const* cseq,
              char const* transactionKey, char const* natIpAddress, int natPort,
              CTransport::_TransportProtocol transport, ETH_INDEX ethernet);
    /// The same with the Call-ID and CSeq objects themselves, which the context keeps in place of
    /// wrappers of its own over them: each must be a wrapper of a message's header, as init's
    /// shared ones are, that nothing else holds.
    void init(std::unique_ptr<CSipCallID> callId, CSipAddrSpec const* localAddress, char const* localTag,
              CSipAddrSpec const* remoteAddress, char const* remoteTag, std::unique_ptr<CSipCSeq> cseq,
              char const* transactionKey, char const* natIpAddress, int natPort,
              CTransport::_TransportProtocol transport, ETH_INDEX ethernet);

    /// 1 with a valid Call-ID, valid local and remote addresses and a transaction key; else 0, with
    /// a trace of the first that fails.
    int isValid() const;
    /// What isValid traces of the first test that fails, or null when the context is valid; traces
    /// nothing itself.
    char const* whyNotValid() const;

    /// Local tag, ";" and remote tag ("a1;b2", "a1;", ";"); formed on demand and kept until a tag
    /// changes. Never null.
    char const* getDialogKey() const;
    /// Forms the dialog key again at once.
    void initDialogKey();
    /// 1 when both tags are set.
    int dialogHasTags() const;

    /// The context's own objects: a caller may change them, and only this context (with the message
    /// that `init` shared them with) sees the change.
    CSipCallID* getCallID() const;
    void setCallID(CSipCallID const& callId);
    CSipAddrSpec* getLocalAddress() const;
    void setLocalAddress(CSipAddrSpec const& address);
    CSipAddrSpec* getRemoteAddress() const;
    void setRemoteAddress(CSipAddrSpec const& address);
    CSipCSeq* getCSeq() const;
    /// Does not change the transaction key.
    void setCSeq(CSipCSeq const& cseq);

    char const* getLocalTag() const { return textOf(m_localTag); }
    void setLocalTag(char const* tag);
    char const* getRemoteTag() const { return textOf(m_remoteTag); }
    void setRemoteTag(char const* tag);
    char const* getTransactionKey() const { return textOf(m_transactionKey); }
    void setTransactionKey(char const* key);
    char const* getNATIPAddress() const { return textOf(m_natIpAddress); }
    void setNATIPAddress(char const* address);
    /// Kept for the application; nothing in the library reads it.
    void setLocalDispName(char const* name);

    int getNATPort() const { return m_natPort; }
    void setNATPort(int port) { m_natPort = port; }
    CTransport::_TransportProtocol getTransport() const { return m_transport; }
    void setTransport(CTransport::_TransportProtocol transport) { m_transport = transport; }
    ETH_INDEX getEthernetInterface() const { return m_ethernet; }
    void setEthernetInterface(ETH_INDEX ethernet) { m_ethernet = ethernet; }

    /// A context's number is INST_BASE plus its draw of the rolling counter (1 to 256, then 0).
    static constexpr unsigned int INST_BASE = 0x3500;
    unsigned int getInstNumber() const { return INST_BASE + m_uiInstCpt; }
    static int updateInstCount();
    static unsigned long getCurrentNb() { return m_ulCurrentNb; }
    static unsigned long getTotalNb() { return m_ulTotalNb; }

    static unsigned long m_ulCurrentNb;
    static unsigned long m_ulTotalNb;
    static int m_iCContextIDCpt;

private:
    // Contexts are made and copied several times for every message: their texts (tags and keys,
    // most too long to be held inside the string) are blocks of the core's pool.
    using Text =
        std::optional<std::basic_string<char, std::char_traits<char>, sip::core::PoolAllocator<char>>>;
    static char const* textOf(Text const& text) { return text ? text->c_str() : nullptr; }
    /// Stores a copy of the text; null and "" clear the field, CR or LF keep its value.
    void setText(Text& field, char const* text, char const* operation);
    /// The key of a transaction formed from the CSeq held, when no key was given.
    void formTransactionKey();

    // Whether a deep copy of `from` would hold what `held` holds, so that it need not be made.
    static bool sameData(CSipCallID const& held, CSipCallID const& from);
    static bool sameData(CSipCSeq const& held, CSipCSeq const& from);
    static bool sameData(CSipAddrSpec const& held, CSipAddrSpec const& from);

    /// A header or URI object of the context, its own: a wrapper that `init` made of the caller's
    /// object (it sees the caller's core data), or a deep copy that a setter or a copy made.
    template <class T> class Part
    {
    public:
        T* get() const { return m_object.get(); }
        explicit operator bool() const { return m_object != nullptr; }
        T const* operator->() const { return m_object.get(); }
        /// A wrapper that sees the given object's core data.
        void share(T const* given) { hold(make(given), true); }
        /// The given wrapper of another's core data itself.
        void take(std::unique_ptr<T> given) { hold(std::move(given), true); }
        /// A deep copy of the given object.
        void copyOf(T const& given) { hold(make(given), false); }
        /// A deep copy of the other's object; the object held stays when it is a copy of its own
        /// that already holds the same data.
        void copyOf(Part const& other)
        {
            if (!other.m_object)
                hold(nullptr, false);
            else if (!m_object || m_shared || !sameData(*m_object, *other.m_object))
                copyOf(*other.m_object);
        }

    private:
        // Headers and URIs come from the core's pool (their own operator new).
        using Held = std::unique_ptr<T>;

        // Made before the object it replaces goes, which may be its very argument.
        template <class From> static Held make(From const& given) { return std::make_unique<T>(given); }
        void hold(Held object, bool shared)
        {
            m_object = std::move(object);
            m_shared = shared;
        }

        Held m_object;
        bool m_shared = false; ///< a wrapper of the caller's data, which a copy cannot stand for
    };

    Text m_natIpAddress;
    int m_natPort = 0;
    Part<CSipCallID> m_callId;
    ETH_INDEX m_ethernet = ETH_0;
    Part<CSipAddrSpec> m_localAddress;
    Text m_localTag;
    Part<CSipAddrSpec> m_remoteAddress;
    Text m_remoteTag;
    Part<CSipCSeq> m_cseq;
    Text m_localDispName;
    Text m_transactionKey;
    CTransport::_TransportProtocol m_transport = CTransport::UDP;
    mutable Text m_dialogKey;
    unsigned int m_uiInstCpt = 0;
};
