#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSipHeader;
class CSipFrom;
class CSipTo;
class CSipAccept;
class CSipAcceptEncoding;
class CSipAcceptLanguage;
class CSipAllow;
class CSipContact;
class CSipExpires;
class CSipMaxForwards;
class CSipMinExpires;
class CSipProxyRequire;
class CSipRequire;
class CSipRetryAfter;
class CSipSupported;
class CSipUnsupported;
class CSipUserAgent;
class CSipWarning;
class CSipEvent;
class CSipAllowEvents;
class CSipSubscriptionState;
class CSipReferTo;
class CSipReferredBy;
class CSipReplaces;
class CSipSessionExpires;
class CSipMinSE;
class CSipWwwAuthenticate;
class CSipProxyAuthenticate;
class CSipAuthorization;
class CSipProxyAuthorization;
class CSipAuthenticationInfo;
class CSipAssertedId;
class CSipPreferredId;
class CSipPrivacy;
class CSipPEarlyMedia;
class CSipAnswerMode;
class CSipPrivAnswerMode;
class CSipReason;
class CSipResourcePriority;
class CSipAcceptResourcePriority;
class CSipHistoryInfo;
class CSipDiversion;
class CSipServiceRoute;
class CSipUnknownHeader;
class CSipAlertInfo;
class CSipCallInfo;
class CSipPAccessNetworkInfo;

/// Adds optional headers to a request or a response being created. The caller fills the service,
/// hands it to creation (or to CRequest::respond through sip::services::asService), and creation
/// applies it before it builds what no service set. The service puts its headers in one fixed
/// order, each kind ahead of the message's own headers of that kind (a list in the order of its
/// additions), marks each kind it put in the message's header-set words, and stops at the first
/// header that the message refuses. Request-only kinds are left out of a response and response-only
/// kinds out of a request.
///
/// Each fill operation takes a header and a `char`: non-zero holds a wrapper that shares the given
/// header's structure, so that later edits of the caller's header are put; zero holds a copy as
/// the header stands. A single kind's setter replaces the header held so far; a list kind's add
/// appends. What a message gets is a copy made for it, so one service can be applied to several
/// messages and creation's own edits (tags, digests) never reach the service. The fill operations
/// return 0; nothing can be removed.
class CHeadersService : public CService, public InstanceCount<CHeadersService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6100;
    static inline int& m_iCHeadersServiceCpt = m_iRollingCpt;

    CHeadersService();
    CHeadersService(CHeadersService const&) = delete;
    CHeadersService& operator=(CHeadersService const&) = delete;
    ~CHeadersService() override;

    int setFromHeader(CSipFrom const& header, char shared);
    int setToHeader(CSipTo const& header, char shared);
    int addAcceptHeader(CSipAccept const& header, char shared);
    int addAcceptEncodingHeader(CSipAcceptEncoding const& header, char shared);
    int addAcceptLanguageHeader(CSipAcceptLanguage const& header, char shared);
    int addAllowHeader(CSipAllow const& header, char shared);
    int addContactHeader(CSipContact const& header, char shared);
    int setExpires(CSipExpires const& header, char shared);
    /// Null or "" holds no Organization.
    int setOrganization(char const* organization);
    int addRequireHeader(CSipRequire const& header, char shared);
    int addSupportedHeader(CSipSupported const& header, char shared);
    int setUserAgent(CSipUserAgent const& header, char shared);
    int setEvent(CSipEvent const& header, char shared);
    int addAllowEventsHeader(CSipAllowEvents const& header, char shared);
    int setSessionExpires(CSipSessionExpires const& header, char shared);
    int setMinSE(CSipMinSE const& header, char shared);
    int addUnknownHeader(CSipUnknownHeader const& header, char shared);
    int setAssertedId(CSipAssertedId const& header, char shared);
    int setPreferredId(CSipPreferredId const& header, char shared);
    int setPrivacy(CSipPrivacy const& header, char shared);
    int addPEarlyMediaHeader(CSipPEarlyMedia const& header, char shared);
    int setAnswerModeHeader(CSipAnswerMode const& header, char shared);
    int setPrivAnswerModeHeader(CSipPrivAnswerMode const& header, char shared);
    int addReasonHeader(CSipReason const& header, char shared);
    int addHistoryInfoHeader(CSipHistoryInfo const& header, char shared);
    int addDiversionHeader(CSipDiversion const& header, char shared);
    // Requests only.
    int setMaxForwards(CSipMaxForwards const& header, char shared);
    int addProxyRequireHeader(CSipProxyRequire const& header, char shared);
    int setSubscriptionState(CSipSubscriptionState const& header, char shared);
    int setReferTo(CSipReferTo const& header, char shared);
    int setReferredBy(CSipReferredBy const& header, char shared);
    int setReplaces(CSipReplaces const& header, char shared);
    /// Request creation completes the credentials put (digest-uri, and the response from H(A1)).
    int addAuthorizationHeader(CSipAuthorization const& header, char shared);
    int addProxyAuthorizationHeader(CSipProxyAuthorization const& header, char shared);
    int addResourcePriorityHeader(CSipResourcePriority const& header, char shared);
    // Responses only.
    int setMinExpires(CSipMinExpires const& header, char shared);
    /// A delay in seconds; it is put instead of any Retry-After header held. A later call
    /// overwrites it.
    int setRetryAfter(unsigned int seconds);
    int setRetryAfter(CSipRetryAfter const& header, char shared);
    int addUnsupportedHeader(CSipUnsupported const& header, char shared);
    int addWarningHeader(CSipWarning const& header, char shared);
    int addWwwAuthenticateHeader(CSipWwwAuthenticate const& header, char shared);
    int addProxyAuthenticateHeader(CSipProxyAuthenticate const& header, char shared);
    int addAuthenticationInfoHeader(CSipAuthenticationInfo const& header, char shared);
    int addAcceptResourcePriorityHeader(CSipAcceptResourcePriority const& header, char shared);
    int addServiceRouteHeader(CSipServiceRoute const& header, char shared);
    // Any message again.
    int addAlertInfoHeader(CSipAlertInfo const& header, char shared);
    int addCallInfoHeader(CSipCallInfo const& header, char shared);
    int addPAccessNetworkInfoHeader(CSipPAccessNetworkInfo const& header, char shared);

    /// 0 when every header held was put, -1 (with an alarm) at the first the message refused;
    /// what was put before stays.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

    /// The order in which the service puts its header kinds.
    enum class Step : unsigned char
    {
        From,
        To,
        Accept,
        AcceptEncoding,
        AcceptLanguage,
        Allow,
        Contact,
        Expires,
        Organization,
        Require,
        Supported,
        UserAgent,
        Event,
        AllowEvents,
        SessionExpires,
        MinSE,
        UnknownHeader,
        AssertedId,
        PreferredId,
        Privacy,
        PEarlyMedia,
        AnswerMode,
        PrivAnswerMode,
        Reason,
        HistoryInfo,
        Diversion,
        MaxForwards,
        ProxyRequire,
        SubscriptionState,
        ReferTo,
        ReferredBy,
        Replaces,
        Authorization,
        ProxyAuthorization,
        ResourcePriority,
        MinExpires,
        RetryAfter,
        Unsupported,
        Warning,
        WwwAuthenticate,
        ProxyAuthenticate,
        AuthenticationInfo,
        AcceptResourcePriority,
        ServiceRoute,
        AlertInfo,
        CallInfo,
        PAccessNetworkInfo,
        Count,
    };

private:
    using Held = std::vector<std::unique_ptr<CSipHeader>>;

    template <class X> int set(Step step, X const& header, char shared);
    template <class X> int add(Step step, X const& header, char shared);
    Held& held(Step step) { return m_held[static_cast<std::size_t>(step)]; }
    /// One step of the order: 0, or -1 with the step's alarm.
    int apply(Step step, CMessage& message) const;

    std::array<Held, static_cast<std::size_t>(Step::Count)> m_held;
    std::string m_strOrganization; ///< empty: none
    std::optional<unsigned int> m_retryAfterDelay;
};
