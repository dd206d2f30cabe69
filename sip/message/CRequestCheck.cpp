// A request the stack built, checked against the table of requests before it leaves.

#include <sip/headers/CSipHeader.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/message/CRequest.h>
#include <sip/message/HeaderTables.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/StackDefaults.h>

using namespace sip::message;

namespace {

constexpr unsigned int ContactBit = 0x10;

enum class Outcome
{
    Passes,
    Fails,
    Stops, ///< the rest waits for the check after DNS resolution: 0 now
};

} // namespace

int CRequest::checkRequestFields(stack::SipRequestMethod method, CContextID& ctx)
{
    // A method outside the table has no column: it fails like NOT_VALID.
    if (method < stack::UNKNOWN_METHOD || method > stack::NOT_VALID || !isValid())
        return -1;
    SipU32bit bodies = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getMsgBodyCount(m_pSipMessage, &bodies, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CRequest::%s] %s FAILED => %s", getInstNumber(),
                   "checkRequestFields", "sip_getMsgBodyCount", stack::getVoziruErrorAsString(err));
        return -1;
    }
    char const* const methodText = stack::SipRequestMethodChars[method];
    PresentKinds present = presentKinds(m_pSipMessage);

    // The two headers the stack builds for itself instead of failing.
    auto buildMissing = [&](en_HeaderType kind) -> Outcome {
        if (kind == SipHdrTypeMaxforwards) {
            CSipMaxForwards const hops(stack::DEFAULT_HOPS);
            if (!hops.getCoreHeader() || !sip_setHeader(m_pSipMessage, hops.getCoreHeader(), &err)) {
                send_alarm(
                    ALARM_OP_FAILED,
                    "%lX [CRequest::checkMandatoryFields] Max-Forwards header is mandatory for %s requests",
                    getInstNumber(), methodText);
                return Outcome::Fails;
            }
            markHeaderSet(Wrapped::MaxForwards);
            markWrappersStale(Wrapped::MaxForwards);
            return Outcome::Passes;
        }
        if (kind == SipHdrTypeContactNormal) {
            char const* const host = getRemoteHost();
            bool const ipv6 = isipv6(host) != 0;
            if (!ipv6 && !isipv4(host))
                return Outcome::Stops;
            ETH_INDEX const eth = m_pMngData->interfaceInUse(ctx.getEthernetInterface());
            bool const sips = getReqUriAddrType() == stack::SipAddrSpecSips;
            auto contact = makeOwnContact(*m_pMngData, ipv6, eth, getProtocol(), sips);
            if (!contact) {
                send_alarm(ALARM_OP_FAILED, "%lX [CRequest::checkRequestFields] No IP address in MngData",
                           getInstNumber());
                return Outcome::Fails;
            }
            if (setContactHeaderInSipMessage(contact.get(), 0, 0) != 0) {
                send_alarm(ALARM_OP_FAILED,
                           "%lX [CRequest::checkMandatoryFields] Contact header is mandatory for %s requests",
                           getInstNumber(), methodText);
                return Outcome::Fails;
            }
            m_ulHeadersSet |= ContactBit;
            return Outcome::Passes;
        }
        send_alarm(ALARM_INIT_FAILED,
                   "%lX [CRequest::checkRequestFields] %s header is mandatory for %s requests",
                   getInstNumber(), CSipHeader::HEADERS_AS_STRING(kind), methodText);
        return Outcome::Fails;
    };

    for (int t = 0; t < SipHdrTypeAny; ++t) {
        auto const kind = static_cast<en_HeaderType>(t);
        if (!isConsultedInRequests(kind))
            continue;
        char const code = REQUEST_FIELDS[t][method];
        char const* const name = CSipHeader::HEADERS_AS_STRING(kind);
        switch (code) {
        case Mandatory:
            if (!present.test(t)) {
                Outcome const outcome = buildMissing(kind);
                if (outcome == Outcome::Fails)
                    return -1;
                if (outcome == Outcome::Stops)
                    return 0;
                present.set(t);
            }
            break;
        case Optional:
        case Tcp:
            break;
        case Should:
            if (!present.test(t))
                SIP_TRACE(TRACE_STACK,
                          "%lX [CRequest::checkRequestFields] %s header SHOULD be sent in %s requests",
                          getInstNumber(), name, methodText);
            break;
        case WithBody:
            if (bodies > 0 && !present.test(t)) {
                send_alarm(
                    ALARM_INIT_FAILED,
                    "%lX [CRequest::checkRequestFields] %s header is mandatory for %s requests that contain "
                    "a body",
                    getInstNumber(), name, methodText);
                return -1;
            }
            break;
        case NotApplicable:
            if (present.test(t)) {
                send_alarm(ALARM_INIT_FAILED,
                           "%lX [CRequest::checkRequestFields] %s header is not applicable for %s requests",
                           getInstNumber(), name, methodText);
                return -1;
            }
            break;
        case InvalidColumn:
            return -1;
        default:
            send_alarm(ALARM_OP_FAILED,
                       "%lX [CRequest::checkRequestFields] Undefined value (%c) for %s Header and request %s",
                       getInstNumber(), code, name, methodText);
            break;
        }
    }
    return 0;
}
