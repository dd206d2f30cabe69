/*
 * Keeps a header's address field and the view over it in step. Setters obtain their new reference
 * first, then drop the view, free the old address, store the new one and make a view again. A
 * failure before that exchange therefore leaves both the field and the view as they were.
 * putEmptySipUri is static and fills only the field, so its caller has to see to the view.
 */
#include <sip/headers/AddrSpecSlot.h>

using sip::headers::alarmAbout;
using sip::headers::Who;

void AddrSpecSlot::rebuild(SipAddrSpec* const* field)
{
    m_view.reset();
    if (field && *field)
        m_view = std::make_unique<CSipAddrSpec>(static_cast<SipAddrSpec const*>(*field));
}

bool AddrSpecSlot::putEmptySipUri(SipAddrSpec*& field, Who const& who, char const* label, int urlLevel)
{
    AddrSpecRef address;
    SipError err = E_NO_ERROR;
    if (!sip_initSipAddrSpec(address.out(), SipAddrSipUri, &err)) {
        alarmAbout(who, ALARM_INIT_FAILED, {label, "sip_initSipAddrSpec"}, err);
        return false;
    }
    if (!sip_initSipUrl(&address->u.pSipUrl, &err)) {
        alarmAbout(who, urlLevel, {label, "sip_initSipUrl"}, err);
        return false;
    }
    // Plain assignment frees nothing, so an address already in the field would lose its reference.
    // Until here the local reference owns the address and gives it back on either failure.
    field = address.release();
    return true;
}

void AddrSpecSlot::share(SipAddrSpec*& field, SipAddrSpec* address)
{
    // The count is raised before install() frees the old address. If both are the same structure,
    // the count goes up by one and down by one, never reaching zero in between.
    install(field, AddrSpecRef::share(address));
}

void AddrSpecSlot::shareAsView(SipAddrSpec*& field, std::unique_ptr<CSipAddrSpec> uri)
{
    if (!uri || !uri->getCoreAddrSpec())
        return;
    // The field needs a reference of its own, since the view keeps the one it came with.
    AddrSpecRef address = AddrSpecRef::share(uri->getCoreAddrSpec());
    m_view.reset();
    sip_freeSipAddrSpec(field);
    field = address.release();
    m_view = std::move(uri);
}

bool AddrSpecSlot::holdsAddress(CSipAddrSpec const& uri, Who const& who, UriSetterNames names)
{
    if (uri.getCoreAddrSpec())
        return true;
    SIP_TRACE(who.traceMask, "%4x [%s::%s] %s parameter is not valid", who.instNumber, who.className,
              names.method, names.argument);
    return false;
}

int AddrSpecSlot::setCopy(SipAddrSpec*& field, CSipAddrSpec const& uri, Who const& who, UriSetterNames names)
{
    if (!holdsAddress(uri, who, names))
        return -1;
    // Cloning into a separate structure means a refused clone discards only this copy.
    AddrSpecRef copy;
    SipError err = E_NO_ERROR;
    if (!sip_initSipAddrSpec(copy.out(), SipAddrAny, &err)) {
        alarmAbout(who, ALARM_INIT_FAILED, {names.method, "sip_initSipAddrSpec"}, err);
        return -1;
    }
    if (!sip_cloneSipAddrSpec(copy.get(), uri.getCoreAddrSpec(), &err)) {
        SIP_TRACE(who.traceMask, "%4x [%s::%s] sip_cloneSipAddrSpec FAILED => %s", who.instNumber,
                  who.className, names.method, stack::getVoziruErrorAsString(err));
        return -1;
    }
    install(field, std::move(copy));
    return 0;
}

int AddrSpecSlot::setShared(SipAddrSpec*& field, CSipAddrSpec const& uri, Who const& who,
                            UriSetterNames names)
{
    if (!holdsAddress(uri, who, names))
        return -1;
    share(field, uri.getCoreAddrSpec());
    return 0;
}

void AddrSpecSlot::install(SipAddrSpec*& field, AddrSpecRef address)
{
    m_view.reset();
    sip_freeSipAddrSpec(field);
    field = address.release();
    // The view is made last because it must wrap the address the field now holds.
    rebuild(&field);
}
