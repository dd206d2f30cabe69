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
/// data); the setters take deep copies. A copy is deep: it does not follow the message that `init`
/// shared, nor a later setter of its source. The objects that a setter or a copy made are never
/// changed in place, so copies of a context share them; read them through the getters, and change a
/// field with its setter. Getters hand out objects and texts that stay valid until that field is next
/// set or the context goes. An empty text is never stored, and a text with CR or LF is refused (the
/// field keeps its value). No operation reports a failure.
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

    /// 1 with a valid Call-ID, valid local and remote addresses and a transaction key; else 0, with
    /// a trace of the first that fails.
    int isValid() const;

    /// Local tag, ";" and remote tag ("a1;b2", "a1;", ";"); formed on demand and kept until a tag
    /// changes. Never null.
    char const* getDialogKey() const;
    /// Forms the dialog key again at once.
    void initDialogKey();
    /// 1 when both tags are set.
    int dialogHasTags() const;

    /// The context's own objects: a caller may change them, and only this context sees the change.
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
    static bool sameData(CSipAddrSpec const&, CSipAddrSpec const&) { return false; }

    /// A header or URI object of the context: one that `init` shared with the caller's (live, held
    /// alone), or one that a setter or a copy made, which nothing changes and copies share.
    template <class T> class Part
    {
    public:
        /// The object for a caller that may change it: one shared with copies is copied first, so
        /// that a change through a getter stays this context's own, as with a deep copy.
        T* get() const
        {
            if (m_live)
                return m_live.get();
            if (m_made && m_made.use_count() > 1)
                m_made = std::allocate_shared<T>(sip::core::PoolAllocator<T>(), *m_made);
            return m_made.get();
        }
        explicit operator bool() const { return m_live || m_made; }
        /// The object for reading only.
        T const* operator->() const { return m_live ? m_live.get() : m_made.get(); }
        /// A wrapper that sees the given object's core data.
        void share(T const* given)
        {
            // Made before the object it replaces goes, which may be its very argument.
            auto wrapper = std::make_unique<T>(given);
            m_made.reset();
            m_live = std::move(wrapper);
        }
        /// A deep copy of the given object.
        void copyOf(T const& given)
        {
            auto copy = std::allocate_shared<T>(sip::core::PoolAllocator<T>(), given);
            m_live.reset();
            m_made = std::move(copy);
        }
        /// The other's object when nothing changes it, else a deep copy of it (or the object held,
        /// when it already is one).
        void copyOf(Part const& other)
        {
            if (other.m_live) {
                if (m_made && sameData(*m_made, *other.m_live))
                    m_live.reset();
                else
                    copyOf(*other.m_live);
                return;
            }
            m_made = other.m_made;
            m_live.reset();
        }

    private:
        std::unique_ptr<T> m_live;
        mutable std::shared_ptr<T> m_made;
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
