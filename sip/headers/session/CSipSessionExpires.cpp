#include <sip/headers/session/CSipSessionExpires.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <climits>
#include <strings.h>

namespace {
constexpr char refresherLabel[] = "refresher";
// A session without refresher is refreshed by the answerer (RFC 4028, 9).
constexpr char answerer[] = "uas";
} // namespace

NameValueListAccess const CSipSessionExpires::pairAccess{
    .count = sip_getNameValuePairCountFromSessionExpiresHdr,
    .getAt = sip_getNameValuePairAtIndexFromSessionExpiresHdr,
    .insertAt = sip_insertNameValuePairAtIndexInSessionExpiresHdr,
    .countName = "sip_getNameValuePairCountFromSessionExpiresHdr",
    .getAtName = "sip_getNameValuePairAtIndexFromSessionExpiresHdr",
    .insertName = "sip_insertNameValuePairAtIndexInSessionExpiresHdr",
    .countLabel = "getParamsCount",
    .getAtLabel = "getRefresher",
};

CSipSessionExpires::CSipSessionExpires(unsigned int seconds, char const* refresher)
{
    if (!holdsBody())
        return;
    setDeltaSeconds(seconds);
    if (refresher)
        setRefresher(refresher);
}

int CSipSessionExpires::getDeltaSeconds(unsigned int& seconds) const
{
    if (!usable("getDeltaSeconds"))
        return -1;
    seconds = body<SipDeltaSecondsHeader>()->dSec;
    return 0;
}

int CSipSessionExpires::setDeltaSeconds(unsigned int seconds)
{
    if (!usable("setDeltaSeconds"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setSecondsInSessionExpiresHdr(coreHeader(), seconds, &err)) {
        alarm(ALARM_CORE_FAILED, {"setDeltaSeconds", "sip_setSecondsInSessionExpiresHdr"}, err);
        return -1;
    }
    return 0;
}

char const* CSipSessionExpires::getRefresher() const
{
    if (!usable("getRefresher"))
        return nullptr;
    // The first refresher decides, also one without value: a later one is never looked at.
    return pairs().findFirst(refresherLabel);
}

int CSipSessionExpires::setRefresher(char const* refresher)
{
    return setText(sip_setRefresherInSessionExpiresHdr, refresher,
                   {"setRefresher", "sip_setRefresherInSessionExpiresHdr"});
}

char const* CSipSessionExpires::getParamAtIndex(unsigned int idx, CBrvStr& name) const
{
    if (!usable("getParamAtIndex"))
        return nullptr;
    if (idx > static_cast<unsigned int>(INT_MAX))
        return nullptr;
    return pairs().valueAt(static_cast<int>(idx), name);
}

bool CSipSessionExpires::isValid() const
{
    unsigned int seconds = 0;
    return getDeltaSeconds(seconds) == 0;
}

bool operator==(CSipSessionExpires const& a, CSipSessionExpires const& b)
{
    if (!CSipSessionExpires::passesGate(a, b))
        return false;
    unsigned int first = 0, second = 0;
    a.getDeltaSeconds(first);
    b.getDeltaSeconds(second);
    if (first != second)
        return false;
    char const* ra = a.getRefresher();
    char const* rb = b.getRefresher();
    return strcasecmp(ra ? ra : answerer, rb ? rb : answerer) == 0;
}

bool operator!=(CSipSessionExpires const& a, CSipSessionExpires const& b)
{
    return !(a == b);
}
