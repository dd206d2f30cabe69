#pragma once

// The headers that carry a display name and a URI: To, From, Refer-To, Referred-By.

#include <sip/headers/AddrSpecSlot.h>
#include <sip/headers/HeaderFamily.h>

/// What a name-addr header class says of its display name and its value constructor.
struct NameAddrTexts
{
    SipBool (*displayNameSetter)(SipHeader*, char*, SipError*);
    char const* displayNameSetterName;
    char const* valueConstructorLabel; ///< the method that the value constructor's alarms name
    char const* missingUriTrace;       ///< traced (after the number) when it is given no URI
    int valueConstructorUrlLevel = ALARM_INIT_FAILED;
};

/// Base of a header class X whose body holds a display name and an address (`pDispName`,
/// `pAddrSpec`: the name-addr headers, Contact): the construction modes
/// with the URI view, the default header with an empty sip URI, the value constructor that shares
/// its URI, the display name, the two URI setters and `copy`. X names its `nameAddr` texts and
/// states its own operations with their own names.
template <class X, class Body = SipNameAddrHeader> class NameAddrFamily : public HeaderFamily<X>
{
public:
    /// The base test, and a valid URI.
    bool isValid() const override { return this->holdsBody() && m_uri.holdsValidUri(); }

    /// Makes this object a deep copy of the other (display name, URI, tags and every parameter).
    void copy(X const& other)
    {
        m_uri.drop();
        CSipHeader::copy(other);
        m_uri.rebuild(field());
    }

protected:
    struct SharingUri
    {};

    struct WithoutUri
    {};
    /// A new header of one of the class's kinds that holds no URI yet (the star Contact, or a
    /// Contact that its text fills).
    NameAddrFamily(WithoutUri, en_HeaderType kind) : HeaderFamily<X>(kind) {}

    /// A new header holding a new, empty sip URI.
    NameAddrFamily()
    {
        if (!this->holdsBody())
            return;
        if (!AddrSpecSlot::putEmptySipUri(*field(), this->who(), X::traits.className)) {
            this->dropCoreHeader();
            return;
        }
        m_uri.rebuild(field());
    }
    /// A new header that shares the URI's address (nothing copied), or holds an empty sip URI when
    /// it is given none.
    NameAddrFamily(SharingUri, CSipAddrSpec const* uri)
    {
        if (!this->holdsBody())
            return;
        if (uri && uri->getCoreAddrSpec()) {
            m_uri.share(*field(), uri->getCoreAddrSpec());
            return;
        }
        SIP_TRACE(X::traits.traceMask, "%4x %s", this->getInstNumber(), X::nameAddr.missingUriTrace);
        if (!AddrSpecSlot::putEmptySipUri(*field(), this->who(), X::nameAddr.valueConstructorLabel,
                                          X::nameAddr.valueConstructorUrlLevel)) {
            this->dropCoreHeader();
            return;
        }
        m_uri.rebuild(field());
    }
    /// Live view of the class's header at that index in the message (0 is the first).
    explicit NameAddrFamily(CMessage const* message, unsigned int index = 0) : HeaderFamily<X>(message, index)
    {
        m_uri.rebuild(field());
    }
    explicit NameAddrFamily(ViewedHeader viewed) : HeaderFamily<X>(std::move(viewed))
    {
        m_uri.rebuild(field());
    }
    explicit NameAddrFamily(SipHeader const* core) : HeaderFamily<X>(core) { m_uri.rebuild(field()); }
    NameAddrFamily(NameAddrFamily const& other) : HeaderFamily<X>(other) { m_uri.rebuild(field()); }
    explicit NameAddrFamily(X const* other) : HeaderFamily<X>(other) { m_uri.rebuild(field()); }
    NameAddrFamily& operator=(NameAddrFamily const& other)
    {
        HeaderFamily<X>::operator=(other);
        return *this;
    }
    // The view goes with the members, before the base lets the core header go.
    ~NameAddrFamily() override = default;

    /// The URI view, owned by the header; null when it holds no URI.
    CSipAddrSpec* uri() const { return m_uri.view(); }
    /// For the classes whose new header is not valid until it is given a URI: no view over the
    /// empty URI (none at all, or a wrapper of the unusable URI that the caller gave).
    void unviewUri(CSipAddrSpec const* given, bool wrapGiven)
    {
        if (wrapGiven)
            m_uri.wrapGiven(given);
        else
            m_uri.drop();
    }
    /// For the classes whose live view and shared wrapper view a header without URI too: the view
    /// of the core header's address (as X's own view constructor makes it) is then not valid.
    void viewEvenWithoutUri()
    {
        if (this->holdsBody() && !uri())
            m_uri.adopt(std::make_unique<CSipAddrSpec>(static_cast<SipHeader const*>(this->getCoreHeader())));
    }
    int setUriCopy(CSipAddrSpec const& uri, UriSetterNames names)
    {
        if (!this->usable(names.method))
            return -1;
        return m_uri.setCopy(*field(), uri, this->who(), names);
    }
    int setUriShared(CSipAddrSpec const& uri, UriSetterNames names)
    {
        if (!this->usable(names.method))
            return -1;
        return m_uri.setShared(*field(), uri, this->who(), names);
    }
    /// The header takes the address of a URI object made for it, which becomes its view: one URI
    /// object, not a second one over the same address. Nothing when it holds no address.
    void takeUri(std::unique_ptr<CSipAddrSpec> uri)
    {
        if (this->holdsBody())
            m_uri.shareAsView(*field(), std::move(uri));
    }
    /// A new, empty sip URI for a header that holds none yet, with its view: false after the
    /// alarm when the core refuses.
    bool putEmptyUri(char const* label)
    {
        if (!AddrSpecSlot::putEmptySipUri(*field(), this->who(), label))
            return false;
        m_uri.rebuild(field());
        return true;
    }

    /// The display name as it stands (quotes included), the core's own text; null when none.
    char const* displayName() const
    {
        if (!this->usable("getDisplayName"))
            return nullptr;
        return this->template body<Body>()->pDispName;
    }
    /// Null or empty removes the display name; the text goes to the core unchanged.
    int setDisplayNameText(char const* name)
    {
        return this->setText(X::nameAddr.displayNameSetter, name,
                             {"setDisplayName", X::nameAddr.displayNameSetterName});
    }

    /// "Label: ", the display name and a blank when there is one, "<", the URI text, ">", then
    /// ";tag=" and the tag when one is given.
    CBrvStr nameAddrText(char const* name, char const* tag) const
    {
        CBrvStr text(X::traits.dumpLabel);
        if (name)
            text << name << ' ';
        text << '<' << uriText() << '>';
        if (tag)
            text << ";tag=" << tag;
        return text;
    }
    /// The URI's text form, empty when there is no URI or its view is not valid.
    CBrvStr uriText() const
    {
        CBrvStr text;
        if (uri() && uri()->isValid())
            uri()->dump(&text);
        return text;
    }

private:
    SipAddrSpec** field() const
    {
        Body* body = this->template body<Body>();
        return body ? &body->pAddrSpec : nullptr;
    }

    AddrSpecSlot m_uri;
};
