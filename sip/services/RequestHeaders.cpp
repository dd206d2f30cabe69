#include <sip/services/RequestHeaders.h>

#include <sip/headers/CSipHeader.h>
#include <sip/headers/CoreRef.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipMessage.h>

namespace sip::services {

namespace {

/// A new core header holding a deep copy of the header's body; null when it has none.
HeaderShell deepCopyOf(CSipHeader const& header)
{
    SipHeader const* core = header.getCoreHeader();
    if (!core || !core->pHeader)
        return HeaderShell();
    HeaderShell copy;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(copy.out(), SipHdrTypeAny, &err) || !sip_cloneSipHeader(copy.get(), core, &err))
        return HeaderShell();
    return copy;
}

template <class Put> int put(CRequest& request, CSipHeader const& header, unsigned int wrapperBit, Put&& into)
{
    SipMessage* message = request.getSipMessage();
    if (!message)
        return -1;
    HeaderShell copy = deepCopyOf(header);
    if (!copy)
        return -1;
    SipError err = E_NO_ERROR;
    bool const done = into(message, copy.get(), &err);
    request.m_ulRequestWrappersBuilt &= ~wrapperBit;
    return done ? 0 : -1;
}

} // namespace

int putRequestHeader(CRequest& request, CSipHeader const& header, unsigned int wrapperBit)
{
    return put(request, header, wrapperBit, [](SipMessage* message, SipHeader* copy, SipError* err) {
        return sip_setHeader(message, copy, err) != 0;
    });
}

int insertRequestHeader(CRequest& request, CSipHeader const& header, unsigned int index,
                        unsigned int wrapperBit)
{
    if (index > request.getHeaderCountFromSipMessage(header.getType()))
        return -1;
    return put(request, header, wrapperBit, [index](SipMessage* message, SipHeader* copy, SipError* err) {
        return sip_insertHeaderAtIndex(message, copy, index, err) != 0;
    });
}

} // namespace sip::services
