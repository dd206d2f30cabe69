// The dump of a request or a response: its main headers, one line each in a fixed order, each as
// its header class prints it for traces.

#include <sip/bodies/CSipSdpMessage.h>
#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipContentType.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipStatusLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipAllow.h>
#include <sip/headers/routing/CSipProxyRequire.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Trace.h>

#include <string>

namespace {

/// The dump's text, built line by line; a part that the message lacks adds no line.
class DumpLines
{
public:
    explicit DumpLines(CMessage const& message) : m_message(message) {}

    void line(CBrvStr const& text)
    {
        m_text += text.chars();
        m_text += '\n';
    }

    /// A header of one occurrence, when the message has it.
    template <class H> void single(H const* header)
    {
        if (!header)
            return;
        CBrvStr text;
        header->dump(&text);
        line(text);
    }

    /// Every header of a repeating kind on one line: the first with its name, the others after it.
    template <class Count, class At> void oneLine(Count count, At at)
    {
        CBrvStr text;
        unsigned int const n = static_cast<unsigned int>(count());
        for (unsigned int i = 0; i < n; ++i) {
            if (auto const* header = at(i))
                header->dump(&text, i == 0 ? 1 : 0);
        }
        if (n > 0)
            line(text);
    }

    void organization()
    {
        // Asked only when present: looking up a missing header reports a failure.
        if (m_message.getHeaderCountFromSipMessage(SipHdrTypeOrganization) == 0)
            return;
        if (char const* value = m_message.getOrganization())
            line(CBrvStr("Organization: ") << value);
    }

    void contactsOnOwnLines()
    {
        unsigned int const n = m_message.getContactHeadersCount();
        for (unsigned int i = 0; i < n; ++i) {
            if (CSipContact const* contact = m_message.getContactAtIndex(i)) {
                CBrvStr text;
                contact->dump(&text, 1);
                line(text);
            }
        }
    }

    void contactsOnOneLine()
    {
        oneLine([&] { return m_message.getContactHeadersCount(); },
                [&](unsigned int i) { return m_message.getContactAtIndex(i); });
    }

    void vias()
    {
        oneLine([&] { return m_message.getViaHeadersCount(); },
                [&](unsigned int i) { return m_message.getViaAtIndex(i); });
    }

    void allows()
    {
        oneLine([&] { return m_message.getAllowHeadersCount(); },
                [&](unsigned int i) { return m_message.getAllowAtIndex(i); });
    }

    /// From, To, Call-ID and CSeq, which follow the start line in both kinds of message.
    void identity()
    {
        single(m_message.getFrom());
        single(m_message.getTo());
        single(m_message.getCallId());
        single(m_message.getCSeq());
    }

    void sdp()
    {
        CSipSdpMessage const* sdp = m_message.getSdpMessage();
        if (!sdp)
            return;
        CBrvStr text;
        sdp->getString(text);
        line(text);
    }

    /// Into `out`, or as one trace of the message without it.
    void deliver(CBrvStr* out) const
    {
        if (out)
            *out = m_text.c_str();
        else
            SIP_TRACE(TRACE_STACK, "%lX \n%s", m_message.getInstNumber(), m_text.c_str());
    }

private:
    CMessage const& m_message;
    std::string m_text;
};

} // namespace

void CRequest::dump(CBrvStr* out) const
{
    DumpLines dump(*this);
    if (isValid()) {
        if (m_pSipMessage->pRequestLine)
            dump.single(getReqLine());
        dump.identity();
        dump.organization();
        dump.contactsOnOwnLines();
        dump.single(getExpires());
        dump.vias();
        dump.allows();
        dump.oneLine([&] { return getProxyRequireHeadersCount(); },
                     [&](unsigned int i) { return getProxyRequireAtIndex(i); });
        dump.single(getReferTo());
        dump.single(getReferredBy());
        dump.single(getContentType());
        dump.sdp();
    }
    dump.deliver(out);
}

void CResponse::dump(CBrvStr* out) const
{
    DumpLines dump(*this);
    if (isValid()) {
        dump.single(getStatusLine());
        dump.identity();
        dump.organization();
        dump.contactsOnOneLine();
        dump.single(getExpires());
        dump.vias();
        dump.allows();
        dump.single(getContentType());
        dump.sdp();
    }
    dump.deliver(out);
}
