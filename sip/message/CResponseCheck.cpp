// A response the stack built, checked against the table of responses, then given the Timestamp
// and the Record-Route set of its request.

#include <sip/headers/CSipHeader.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipStatusLine.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/message/HeaderTables.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CoreErrors.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <vector>

using namespace sip::message;

namespace {

constexpr unsigned int ContactBit = 0x10;

/// What the rule of a conditional header decides.
enum class Rule
{
    Allowed,
    NotAllowed, ///< reported, and the check goes on
    Missing,    ///< an error
};

bool among(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

/// A header that belongs in one status code: allowed there (and, when `required`, missing there
/// when absent), out of place in any other.
Rule onlyIn(bool present, bool inItsCode, bool required)
{
    if (inItsCode)
        return present || !required ? Rule::Allowed : Rule::Missing;
    return present ? Rule::NotAllowed : Rule::Allowed;
}

/// The rules of the code 'c', by header (RFC 3261 Table 2 and the extensions' own rules).
Rule conditional(en_HeaderType kind, bool present, int code, stack::SipRequestMethod method)
{
    switch (kind) {
    case SipHdrTypeAccept:
    case SipHdrTypeAcceptEncoding:
    case SipHdrTypeAcceptLanguage:
        return onlyIn(present, code == 415, false);
    case SipHdrTypeRecordRoute:
        return onlyIn(present, (code >= 180 && code <= 189) || code == 401 || code == 484, false);
    case SipHdrTypeContactNormal:
    case SipHdrTypeContactWildCard:
        return onlyIn(present, code == 485, false);
    case SipHdrTypeAllow:
        return code == 405 && !present ? Rule::Missing : Rule::Allowed;
    case SipHdrTypeProxyAuthenticate: {
        bool const subscription = method == stack::SUBSCRIBE || method == stack::NOTIFY;
        if (code == 407)
            return !present ? Rule::Missing : method == stack::CANCEL ? Rule::NotAllowed : Rule::Allowed;
        if (code == 401 && present)
            return subscription ? Rule::NotAllowed : Rule::Allowed;
        return present ? Rule::NotAllowed : Rule::Allowed;
    }
    case SipHdrTypeRetryAfterSec:
        return onlyIn(present, among(code, {404, 413, 480, 486, 500, 503, 600, 603}), false);
    case SipHdrTypeUnsupported: {
        bool const required =
            among(method, {stack::BYE, stack::INVITE, stack::OPTIONS, stack::REGISTER, stack::PRACK});
        return onlyIn(present, code == 420, required);
    }
    case SipHdrTypeAllowEvents:
        return onlyIn(present, code == 489, true);
    case SipHdrTypeMinSE:
        return onlyIn(present, code == 422, true);
    case SipHdrTypeMinExpires:
        return onlyIn(present, code == 423, true);
    default:
        return Rule::Allowed;
    }
}

/// A row of the table of responses for one method and status class, with its code there.
struct Row
{
    en_HeaderType kind;
    char code;
};

/// The rows that a response of one method (0 to 15) and status class (1 to 7) consults, in the
/// table's order, without those that ask for nothing there (Optional, and the Content-Length row).
struct Column
{
    std::vector<Row> rows;
    /// The same without the NotApplicable rows, which ask nothing of a response that has none of
    /// their kinds.
    std::vector<Row> withoutRefused;
    PresentKinds refused; ///< the kinds of the NotApplicable rows
    /// The rows that may act on a response holding every kind of `required` and `should`, and of
    /// `withBody` when it has no body: those rows ask nothing of it, the others are kept here.
    std::vector<Row> acting;
    PresentKinds required; ///< the Mandatory rows' kinds, but Contact's, which the check builds
    PresentKinds should;   ///< the Should rows' kinds, only traced when missing
    PresentKinds withBody; ///< the WithBody rows' kinds
};

/// The column of the method and status class: the table is read once.
Column const& columnOf(stack::SipRequestMethod method, int statusClass)
{
    constexpr int Classes = 7;
    using Columns = std::array<std::array<Column, Classes>, stack::NOT_VALID + 1>;
    static Columns const columns = [] {
        Columns all;
        for (int t = 0; t < SipHdrTypeAny; ++t) {
            auto const kind = static_cast<en_HeaderType>(t);
            if (!isConsultedInResponses(kind))
                continue;
            for (int m = 0; m <= stack::NOT_VALID; ++m) {
                for (int c = 0; c < Classes; ++c) {
                    char const code = CResponse::RESPONSE_FIELDS[t][m][c];
                    if (code == Optional || code == Tcp)
                        continue;
                    Column& column = all[m][c];
                    column.rows.push_back({kind, code});
                    if (code == NotApplicable) {
                        column.refused.set(t);
                        continue;
                    }
                    column.withoutRefused.push_back({kind, code});
                    if (code == Mandatory && kind != SipHdrTypeContactNormal)
                        column.required.set(t);
                    else if (code == Should)
                        column.should.set(t);
                    else if (code == WithBody)
                        column.withBody.set(t);
                    else
                        column.acting.push_back({kind, code});
                }
            }
        }
        return all;
    }();
    return columns[method][statusClass - 1];
}

/// The rows of the column that can report or act on the response, in the table's order: all of
/// them when it holds a kind the column refuses; only the acting ones when every other row is
/// satisfied (its kinds present, or a missing Should kind with nothing to trace, or a missing
/// WithBody kind in a response without body).
std::vector<Row> const& rowsToCheck(Column const& column, PresentKinds const& present,
                                    SipMessage const* message)
{
    if ((present & column.refused).any())
        return column.rows;
    if ((column.required & ~present).any())
        return column.withoutRefused;
    if ((column.should & ~present).any() && isTraceEnabled(TRACE_STACK))
        return column.withoutRefused;
    if (column.withBody.any()) {
        // The full rows count the bodies, and report a count that fails.
        SipU32bit bodies = 0;
        SipError err = E_NO_ERROR;
        if (!sip_getMsgBodyCount(message, &bodies, &err) ||
            (bodies > 0 && (column.withBody & ~present).any()))
            return column.withoutRefused;
    }
    return column.acting;
}

} // namespace

int CResponse::checkResponseFields(stack::SipResponseValue code, stack::SipRequestMethod method,
                                   CContextID& ctx)
{
    // A method outside the table (none, 16) has no column: the response fails like NOT_VALID.
    if (method < stack::UNKNOWN_METHOD || method > stack::NOT_VALID || !isValid())
        return -1;
    int const statusClass = getClass();
    char const* const methodText = stack::SipRequestMethodChars[method];
    PresentKinds present = presentKinds(m_pSipMessage);
    SipError err = E_NO_ERROR;

    auto buildContact = [&]() -> bool {
        CRequest const* const request = m_pRequest;
        bool const ipv6 = request && isipv6(request->getRemoteHost());
        ETH_INDEX const eth = m_pMngData->interfaceInUse(ctx.getEthernetInterface());
        bool const sips = request && request->getReqUriAddrType() == stack::SipAddrSpecSips;
        auto contact = makeOwnContact(*m_pMngData, ipv6, eth, getProtocol(), sips);
        if (!contact) {
            send_alarm(ALARM_OP_FAILED, "%lX [CResponse::checkResponseFields] No IP address in MngData",
                       getInstNumber());
            return false;
        }
        if (setContactHeaderInSipMessage(contact.get(), 0, 0) != 0) {
            send_alarm(ALARM_OP_FAILED,
                       "%lX [CResponse::checkResponseFields] Contact header is mandatory for %d/%s responses",
                       getInstNumber(), code, methodText);
            return false;
        }
        m_ulHeadersSet |= ContactBit;
        return true;
    };

    Column const& column = columnOf(method, statusClass);
    for (Row const& row : rowsToCheck(column, present, m_pSipMessage)) {
        en_HeaderType const kind = row.kind;
        int const t = kind;
        char const codeOfRow = row.code;
        // The name is only wanted in a report.
        auto const name = [kind] {
            return CSipHeader::HEADERS_AS_STRING(kind);
        };
        bool const has = present.test(t);
        switch (codeOfRow) {
        case Mandatory:
            if (has)
                break;
            if (kind != SipHdrTypeContactNormal) {
                send_alarm(ALARM_INIT_FAILED,
                           "%lX [CResponse::checkResponseFields] %s header is mandatory for %d/%s responses",
                           getInstNumber(), name(), code, methodText);
                return -1;
            }
            if (!buildContact())
                return -1;
            present.set(t);
            break;
        case Optional:
        case Tcp:
            break;
        case Should:
            if (!has)
                SIP_TRACE(TRACE_STACK,
                          "%lX [CResponse::checkResponseFields] %s header SHOULD be sent in %d/%s responses",
                          getInstNumber(), name(), code, methodText);
            break;
        case WithBody: {
            SipU32bit bodies = 0;
            if (!sip_getMsgBodyCount(m_pSipMessage, &bodies, &err)) {
                send_alarm(ALARM_CORE_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(),
                           "checkResponseFields", "sip_getMsgBodyCount", stack::getVoziruErrorAsString(err));
                return -1;
            }
            if (bodies > 0 && !has) {
                send_alarm(
                    ALARM_OP_FAILED,
                    "%lX [CResponse::checkResponseFields] %s header is mandatory for %d/%s responses that "
                    "contain a body",
                    getInstNumber(), name(), code, methodText);
                return -1;
            }
            break;
        }
        case NotApplicable:
            if (has) {
                send_alarm(
                    ALARM_OP_FAILED,
                    "%lX [CResponse::checkResponseFields] %s header is not applicable for %d/%s responses",
                    getInstNumber(), name(), code, methodText);
                return -1;
            }
            break;
        case InvalidColumn:
            return -1;
        case Conditional:
            switch (conditional(kind, has, code, method)) {
            case Rule::Allowed:
                break;
            case Rule::NotAllowed:
                send_alarm(
                    ALARM_OP_FAILED,
                    "%lX [CResponse::checkResponseFields] %s header is not applicable for %d/%s responses",
                    getInstNumber(), name(), code, methodText);
                break;
            case Rule::Missing:
                send_alarm(ALARM_INIT_FAILED,
                           "%lX [CResponse::checkResponseFields] %s header is mandatory for %d/%s responses",
                           getInstNumber(), name(), code, methodText);
                return -1;
            }
            break;
        default:
            send_alarm(
                ALARM_OP_FAILED,
                "%lX [CResponse::checkResponseFields] Undefined value (%c) for %s Header and %d/%s responses",
                getInstNumber(), codeOfRow, name(), code, methodText);
            break;
        }
    }

    // A 100 echoes the request's Timestamp (RFC 3261, 8.2.6.1).
    if (code == 100 && !present.test(SipHdrTypeTimestamp) && m_pRequest) {
        if (SipHeader* timestamp = m_pRequest->getHeaderAtIndexFromSipMessage(SipHdrTypeTimestamp, 0)) {
            bool const put = sip_setHeader(m_pSipMessage, timestamp, &err);
            sip_freeSipHeader(timestamp);
            std::free(timestamp);
            if (!put) {
                send_alarm(ALARM_CORE_FAILED, "%lX [CResponse::%s] %s FAILED => %s", getInstNumber(),
                           "checkMandatoryFields", "sip_setHeader", stack::getVoziruErrorAsString(err));
                return -1;
            }
        }
    }

    // Responses that set up or keep the dialog's route carry the request's Record-Route set in its
    // order (RFC 3261, 12.1.1), in front of any that a service put.
    bool const keepsRoute =
        (code >= 180 && code <= 189) || statusClass == 2 ||
        ((code == 401 || code == 484) && (method == stack::SUBSCRIBE || method == stack::NOTIFY));
    // Most requests carry none: the core says so without the list of views being made to count.
    if (m_pRequest && !m_pRequest->isProxiedMessage() && keepsRoute &&
        (!m_pRequest->isValid() ||
         sip::core::holdsHeader(*m_pRequest->getSipMessage(), SipHdrTypeRecordRoute))) {
        for (unsigned int k = m_pRequest->getRecordRouteHeadersCount(); k > 0; --k)
            setRecordRouteHeaderInSipMessage(m_pRequest->getRecordRouteAtIndex(k - 1), 0, 0);
    }
    return 0;
}
