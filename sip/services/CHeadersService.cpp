#include <sip/services/CHeadersService.h>

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/extension/CSipAccept.h>
#include <sip/headers/extension/CSipAcceptEncoding.h>
#include <sip/headers/extension/CSipAcceptLanguage.h>
#include <sip/headers/extension/CSipAcceptResourcePriority.h>
#include <sip/headers/extension/CSipAlertInfo.h>
#include <sip/headers/extension/CSipAnswerMode.h>
#include <sip/headers/extension/CSipAssertedId.h>
#include <sip/headers/extension/CSipCallInfo.h>
#include <sip/headers/extension/CSipDiversion.h>
#include <sip/headers/extension/CSipHistoryInfo.h>
#include <sip/headers/extension/CSipMinExpires.h>
#include <sip/headers/extension/CSipPAccessNetworkInfo.h>
#include <sip/headers/extension/CSipPEarlyMedia.h>
#include <sip/headers/extension/CSipPreferredId.h>
#include <sip/headers/extension/CSipPrivAnswerMode.h>
#include <sip/headers/extension/CSipPrivacy.h>
#include <sip/headers/extension/CSipReason.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/headers/extension/CSipResourcePriority.h>
#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/headers/extension/CSipUnknownHeader.h>
#include <sip/headers/extension/CSipWarning.h>
#include <sip/headers/routing/CSipAllow.h>
#include <sip/headers/routing/CSipAllowEvents.h>
#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipProxyAuthorization.h>
#include <sip/headers/routing/CSipProxyRequire.h>
#include <sip/headers/routing/CSipRequire.h>
#include <sip/headers/routing/CSipServiceRoute.h>
#include <sip/headers/routing/CSipSupported.h>
#include <sip/headers/routing/CSipUnsupported.h>
#include <sip/headers/routing/CSipUserAgent.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipMinSE.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/ServiceReports.h>

#include <type_traits>

using sip::services::refused;
using Step = CHeadersService::Step;

CService* sip::services::asService(CHeadersService* headers)
{
    return headers;
}

namespace {

/// The messages a step is for.
enum class Reach : unsigned char
{
    Any,
    Request,
    Response,
};

/// The header-set word that records a step.
enum class Mark : unsigned char
{
    None,
    General,  ///< CMessage::m_ulHeadersSet
    Second,   ///< CMessage::m_ulHeadersSet2
    Request,  ///< CRequest::m_ulRequestHeadersSet
    Response, ///< CResponse::m_ulResponseHeadersSet
};

/// A message setter, whichever its form: it is handed a header made for the message, at index 0
/// for the list forms, and no refresh.
template <class T> struct Setter;
template <class M, class P> struct Setter<int (M::*)(P*, char)>
{
    using Message = M;
    using Header = std::remove_const_t<P>;
    static int call(int (M::*put)(P*, char), M& m, Header* h) { return (m.*put)(h, 0); }
};
template <class M, class P> struct Setter<int (M::*)(P*, unsigned int, char)>
{
    using Message = M;
    using Header = std::remove_const_t<P>;
    static int call(int (M::*put)(P*, unsigned int, char), M& m, Header* h) { return (m.*put)(h, 0, 0); }
};
template <class M, class P> struct Setter<int (M::*)(P*, unsigned int)>
{
    using Message = M;
    using Header = std::remove_const_t<P>;
    static int call(int (M::*put)(P*, unsigned int), M& m, Header* h) { return (m.*put)(h, 0); }
};

/// Puts a copy of the held header as it stands now: creation edits the message's headers (tags,
/// digests), and those edits must not reach the service.
template <auto setter> int putCopy(CMessage& message, CSipHeader const& held)
{
    using S = Setter<decltype(setter)>;
    typename S::Header copy(static_cast<typename S::Header const&>(held));
    return S::call(setter, static_cast<typename S::Message&>(message), &copy);
}

template <class X, char flag> void dumpOf(CSipHeader const& header, CBrvStr& out)
{
    if constexpr (flag)
        static_cast<X const&>(header).dump(&out, flag);
    else
        static_cast<X const&>(header).dump(&out);
}

struct Row
{
    Reach reach;
    Mark mark;
    unsigned int bit;
    int (*put)(CMessage&, CSipHeader const&); ///< null for the text and the delay
    char const* failed;                       ///< the alarm's text after the instance number
    char const* traced = nullptr;             ///< a kind whose text is traced before it is put
    void (*dump)(CSipHeader const&, CBrvStr&) = nullptr;
};

// The order in which headers are put, one row per Step.
constexpr Row rows[] = {
    {Reach::Any, Mark::General, 0x4, putCopy<&CMessage::setFromHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setFromHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x2, putCopy<&CMessage::setToHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setToHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x20, putCopy<&CMessage::setAcceptHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setAcceptHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x40, putCopy<&CMessage::setAcceptEncodingHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setAcceptEncodingHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x80, putCopy<&CMessage::setAcceptLanguageHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setAcceptLanguageHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x4000, putCopy<&CMessage::setAllowHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setAllowHeader FAILED"},
    {Reach::Any, Mark::General, 0x10, putCopy<&CMessage::setContactHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setContactHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x200, putCopy<&CMessage::setExpiresHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setExpiresHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::None, 0, nullptr,
     "[CHeadersService::applyToMessage] CMessage::setOrganizationHeader FAILED"},
    {Reach::Any, Mark::General, 0x8000, putCopy<&CMessage::setRequireHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setRequireHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x100, putCopy<&CMessage::setSupportedHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setSupportedHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x20000, putCopy<&CMessage::setUserAgentHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setUserAgentHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x400, putCopy<&CMessage::setEventHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setEventHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x400000, putCopy<&CMessage::setAllowEventsHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setAllowEventsHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x40000, putCopy<&CMessage::setSessionExpiresHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setSessionExpiresHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x80000, putCopy<&CMessage::setMinSEHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setMinSEHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x100000, putCopy<&CMessage::setUnknownHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setUnknownHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x1000000, putCopy<&CMessage::setAssertedIdHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setPAssertedIdHeaderInSipMessage FAILED",
     "P-Asserted-Identity", dumpOf<CSipAssertedId, 1>},
    {Reach::Any, Mark::General, 0x2000000, putCopy<&CMessage::setPreferredIdHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setPPreferredIdHeaderInSipMessage FAILED",
     "P-Preferred-Identity", dumpOf<CSipPreferredId, 1>},
    {Reach::Any, Mark::General, 0x4000000, putCopy<&CMessage::setPrivacyHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setPrivacyHeaderInSipMessage FAILED", "Privacy",
     dumpOf<CSipPrivacy, 0>},
    {Reach::Any, Mark::Second, 0x4, putCopy<&CMessage::setPEarlyMediaHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setPEarlyMediaHeader FAILED"},
    {Reach::Any, Mark::General, 0x10000000, putCopy<&CMessage::setAnswerModeHeaderInSipMessage>,
     "[CHeadersService::applyAnswerModeMessage] CMessage::setAnswerModeHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x20000000, putCopy<&CMessage::setPrivAnswerModeHeaderInSipMessage>,
     "[CHeadersService::applyPrivAnswerModeMessage] CMessage::setPrivAnswerModeHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x40000000, putCopy<&CMessage::setReasonHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setReasonHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::General, 0x80000000, putCopy<&CMessage::setHistoryInfoHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setHistoryInfoHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::Second, 0x8, putCopy<&CMessage::setDiversionHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setDiversionHeaderInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x80, putCopy<&CRequest::setMaxForwardsHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setMaxForwardsInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x20, putCopy<&CRequest::setProxyRequireHeaderInSipMessage>,
     "[CHeadersService::applyToRequest] CRequest::setProxyRequireHeaderInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x400, putCopy<&CRequest::setSubscriptionStateHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setSubscriptionStateInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x4, putCopy<&CRequest::setReferToHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setReferToInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x2, putCopy<&CRequest::setReferredByHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setReferredByInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x40, putCopy<&CRequest::setReplacesHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setReplacesInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x8, putCopy<&CRequest::setAuthorizationHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setAuthorizationHeaderInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x10, putCopy<&CRequest::setProxyAuthorizationHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setProxyAuthorizationHeaderInSipMessage FAILED"},
    {Reach::Request, Mark::Request, 0x800, putCopy<&CRequest::setResourcePriorityHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CRequest::setResourcePriorityHeaderInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x40, putCopy<&CResponse::setMinExpiresInSipMessage>,
     "[CHeadersService::applyToMessage] CResponse::setMinExpiresInSipMessage FAILED"},
    {Reach::Response, Mark::None, 0, putCopy<&CResponse::setRetryAfterInSipMessage>,
     "[CHeadersService::applyToMessage] CResponse::setRetryAfterInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x8, putCopy<&CResponse::setUnsupportedHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setUnsupportedHeaderInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x20, putCopy<&CResponse::setWarningHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setWarningHeaderInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x2, putCopy<&CResponse::setWwwAuthenticateHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CResponse::setWwwAuthenticateHeaderInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x4, putCopy<&CResponse::setProxyAuthenticateHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CResponse::setProxyAuthenticateHeaderInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x400, putCopy<&CResponse::setAuthenticationInfoHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CResponse::setAuthenticationInfoHeaderInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x100, putCopy<&CResponse::setAcceptResourcePriorityHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CResponse::setAcceptResourcePriorityHeaderInSipMessage FAILED"},
    {Reach::Response, Mark::Response, 0x200, putCopy<&CResponse::setServiceRouteHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CResponse::setServiceRouteHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::Second, 0x1, putCopy<&CMessage::setAlertInfoHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setAlertInfoHeaderInSipMessage FAILED"},
    {Reach::Any, Mark::Second, 0x2, putCopy<&CMessage::setCallInfoHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setCallinfo header InSipMessage FAILED"},
    {Reach::Any, Mark::Second, 0x10, putCopy<&CMessage::setPAccessNetworkInfoHeaderInSipMessage>,
     "[CHeadersService::applyToMessage] CMessage::setPAccessNetworkInfoHeaderInSipMessage FAILED"},
};
static_assert(std::size(rows) == static_cast<std::size_t>(Step::Count));

bool reaches(Reach reach, CMessage const& message)
{
    switch (reach) {
    case Reach::Request:
        return message.getMessageType() == 0;
    case Reach::Response:
        return message.getMessageType() == 1;
    case Reach::Any:
        break;
    }
    return true;
}

void mark(CMessage& message, Mark word, unsigned int bit)
{
    switch (word) {
    case Mark::General:
        message.m_ulHeadersSet |= bit;
        break;
    case Mark::Second:
        message.m_ulHeadersSet2 |= bit;
        break;
    case Mark::Request:
        static_cast<CRequest&>(message).m_ulRequestHeadersSet |= bit;
        break;
    case Mark::Response:
        static_cast<CResponse&>(message).m_ulResponseHeadersSet |= bit;
        break;
    case Mark::None:
        break;
    }
}

} // namespace

CHeadersService::CHeadersService() = default;

CHeadersService::~CHeadersService() = default;

template <class X> int CHeadersService::set(Step step, X const& header, char shared)
{
    // Made before the held one goes: the service may be given its own header back.
    auto made = shared ? std::make_unique<X>(&header) : std::make_unique<X>(header);
    Held& slot = held(step);
    slot.clear();
    slot.push_back(std::move(made));
    return 0;
}

template <class X> int CHeadersService::add(Step step, X const& header, char shared)
{
    held(step).push_back(shared ? std::make_unique<X>(&header) : std::make_unique<X>(header));
    return 0;
}

int CHeadersService::apply(Step step, CMessage& message) const
{
    Row const& row = rows[static_cast<std::size_t>(step)];
    if (!reaches(row.reach, message))
        return 0;
    if (step == Step::Organization) {
        if (!m_strOrganization.empty() &&
            message.setOrganizationHeaderInSipMessage(m_strOrganization.c_str()) != 0)
            return refused(ALARM_INIT_FAILED, "%4x %s", getInstNumber(), row.failed);
        return 0;
    }
    if (step == Step::RetryAfter && m_retryAfterDelay) {
        if (static_cast<CResponse&>(message).setRetryAfterHeaderInSipMessage(*m_retryAfterDelay) != 0)
            return refused(
                ALARM_OP_FAILED,
                "%4x [CHeadersService::applyToMessage] CResponse::setRetryAfterHeaderInSipMessage FAILED",
                getInstNumber());
        return 0;
    }
    // Each one at the top, the last first: the list ends up first, in the order of its additions.
    Held const& headers = m_held[static_cast<std::size_t>(step)];
    for (auto header = headers.rbegin(); header != headers.rend(); ++header) {
        if (row.traced && isTraceEnabled(TRACE_STACK)) {
            CBrvStr text;
            row.dump(**header, text);
            SIP_TRACE(TRACE_STACK, "%4X [CHeadersService::applyToMessage] %s header = %s", getInstNumber(),
                      row.traced, text.chars());
        }
        if (row.put(message, **header) != 0)
            return refused(ALARM_OP_FAILED, "%4x %s", getInstNumber(), row.failed);
        mark(message, row.mark, row.bit);
    }
    return 0;
}

int CHeadersService::applyToMessage(CMessage* message)
{
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED,
                       "%4x [CHeadersService::applyToMessage] CMessage parameter is not valid",
                       getInstNumber());
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (apply(static_cast<Step>(i), *message) != 0)
            return -1;
    return 0;
}

int CHeadersService::setOrganization(char const* organization)
{
    m_strOrganization = organization ? organization : "";
    return 0;
}

int CHeadersService::setRetryAfter(unsigned int seconds)
{
    m_retryAfterDelay = seconds;
    return 0;
}

// clang-format off
int CHeadersService::setFromHeader(CSipFrom const& h, char s) { return set(Step::From, h, s); }
int CHeadersService::setToHeader(CSipTo const& h, char s) { return set(Step::To, h, s); }
int CHeadersService::addAcceptHeader(CSipAccept const& h, char s) { return add(Step::Accept, h, s); }
int CHeadersService::addAcceptEncodingHeader(CSipAcceptEncoding const& h, char s) { return add(Step::AcceptEncoding, h, s); }
int CHeadersService::addAcceptLanguageHeader(CSipAcceptLanguage const& h, char s) { return add(Step::AcceptLanguage, h, s); }
int CHeadersService::addAllowHeader(CSipAllow const& h, char s) { return add(Step::Allow, h, s); }
int CHeadersService::addContactHeader(CSipContact const& h, char s) { return add(Step::Contact, h, s); }
int CHeadersService::setExpires(CSipExpires const& h, char s) { return set(Step::Expires, h, s); }
int CHeadersService::addRequireHeader(CSipRequire const& h, char s) { return add(Step::Require, h, s); }
int CHeadersService::addSupportedHeader(CSipSupported const& h, char s) { return add(Step::Supported, h, s); }
int CHeadersService::setUserAgent(CSipUserAgent const& h, char s) { return set(Step::UserAgent, h, s); }
int CHeadersService::setEvent(CSipEvent const& h, char s) { return set(Step::Event, h, s); }
int CHeadersService::addAllowEventsHeader(CSipAllowEvents const& h, char s) { return add(Step::AllowEvents, h, s); }
int CHeadersService::setSessionExpires(CSipSessionExpires const& h, char s) { return set(Step::SessionExpires, h, s); }
int CHeadersService::setMinSE(CSipMinSE const& h, char s) { return set(Step::MinSE, h, s); }
int CHeadersService::addUnknownHeader(CSipUnknownHeader const& h, char s) { return add(Step::UnknownHeader, h, s); }
int CHeadersService::setAssertedId(CSipAssertedId const& h, char s) { return set(Step::AssertedId, h, s); }
int CHeadersService::setPreferredId(CSipPreferredId const& h, char s) { return set(Step::PreferredId, h, s); }
int CHeadersService::setPrivacy(CSipPrivacy const& h, char s) { return set(Step::Privacy, h, s); }
int CHeadersService::addPEarlyMediaHeader(CSipPEarlyMedia const& h, char s) { return add(Step::PEarlyMedia, h, s); }
int CHeadersService::setAnswerModeHeader(CSipAnswerMode const& h, char s) { return set(Step::AnswerMode, h, s); }
int CHeadersService::setPrivAnswerModeHeader(CSipPrivAnswerMode const& h, char s) { return set(Step::PrivAnswerMode, h, s); }
int CHeadersService::addReasonHeader(CSipReason const& h, char s) { return add(Step::Reason, h, s); }
int CHeadersService::addHistoryInfoHeader(CSipHistoryInfo const& h, char s) { return add(Step::HistoryInfo, h, s); }
int CHeadersService::addDiversionHeader(CSipDiversion const& h, char s) { return add(Step::Diversion, h, s); }
int CHeadersService::setMaxForwards(CSipMaxForwards const& h, char s) { return set(Step::MaxForwards, h, s); }
int CHeadersService::addProxyRequireHeader(CSipProxyRequire const& h, char s) { return add(Step::ProxyRequire, h, s); }
int CHeadersService::setSubscriptionState(CSipSubscriptionState const& h, char s) { return set(Step::SubscriptionState, h, s); }
int CHeadersService::setReferTo(CSipReferTo const& h, char s) { return set(Step::ReferTo, h, s); }
int CHeadersService::setReferredBy(CSipReferredBy const& h, char s) { return set(Step::ReferredBy, h, s); }
int CHeadersService::setReplaces(CSipReplaces const& h, char s) { return set(Step::Replaces, h, s); }
int CHeadersService::addAuthorizationHeader(CSipAuthorization const& h, char s) { return add(Step::Authorization, h, s); }
int CHeadersService::addProxyAuthorizationHeader(CSipProxyAuthorization const& h, char s) { return add(Step::ProxyAuthorization, h, s); }
int CHeadersService::addResourcePriorityHeader(CSipResourcePriority const& h, char s) { return add(Step::ResourcePriority, h, s); }
int CHeadersService::setMinExpires(CSipMinExpires const& h, char s) { return set(Step::MinExpires, h, s); }
int CHeadersService::setRetryAfter(CSipRetryAfter const& h, char s) { return set(Step::RetryAfter, h, s); }
int CHeadersService::addUnsupportedHeader(CSipUnsupported const& h, char s) { return add(Step::Unsupported, h, s); }
int CHeadersService::addWarningHeader(CSipWarning const& h, char s) { return add(Step::Warning, h, s); }
int CHeadersService::addWwwAuthenticateHeader(CSipWwwAuthenticate const& h, char s) { return add(Step::WwwAuthenticate, h, s); }
int CHeadersService::addProxyAuthenticateHeader(CSipProxyAuthenticate const& h, char s) { return add(Step::ProxyAuthenticate, h, s); }
int CHeadersService::addAuthenticationInfoHeader(CSipAuthenticationInfo const& h, char s) { return add(Step::AuthenticationInfo, h, s); }
int CHeadersService::addAcceptResourcePriorityHeader(CSipAcceptResourcePriority const& h, char s) { return add(Step::AcceptResourcePriority, h, s); }
int CHeadersService::addServiceRouteHeader(CSipServiceRoute const& h, char s) { return add(Step::ServiceRoute, h, s); }
int CHeadersService::addAlertInfoHeader(CSipAlertInfo const& h, char s) { return add(Step::AlertInfo, h, s); }
int CHeadersService::addCallInfoHeader(CSipCallInfo const& h, char s) { return add(Step::CallInfo, h, s); }
int CHeadersService::addPAccessNetworkInfoHeader(CSipPAccessNetworkInfo const& h, char s) { return add(Step::PAccessNetworkInfo, h, s); }
// clang-format on
