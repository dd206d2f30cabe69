// The Contact wrappers of a message, and its first SIP contact.

#include <sip/message/WrapperCache.h>

#include <sip/headers/core/CSipContact.h>
#include <sip/stack/CSipAddrSpec.h>

using sip::message::Wrapped;
using sip::message::WrapperCache;

int CMessage::createContactWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Contact);
}

CSipContact* CMessage::getContactAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipContact>(*this, Wrapped::Contact, index);
}

unsigned int CMessage::getContactHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Contact);
}

int CMessage::setContactHeaderInSipMessage(CSipContact const* pContact, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Contact, pContact, index, bRefresh);
}

void CMessage::freeContactWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Contact);
}

CSipContact* CMessage::getFirstSipContact() const
{
    unsigned int const count = getContactHeadersCount();
    for (unsigned int i = 0; i < count; ++i) {
        CSipContact* contact = getContactAtIndex(i);
        // A star contact, or a view without a core header, names no address.
        if (!contact || contact->getType() != SipHdrTypeContactNormal)
            continue;
        CSipAddrSpec const* uri = contact->getAddrSpec();
        if (isSipUri(uri))
            return contact;
    }
    return nullptr;
}
