#include <sip/headers/routing/CSipProxyAuthenticationInfo.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

AuthInfoTexts const CSipProxyAuthenticationInfo::authInfo{
    .pairs =
        {
            .count = sip_getNameValuePairCountFromProxyAuthenticationInfoHdr,
            .getAt = sip_getNameValuePairAtIndexFromProxyAuthenticationInfoHdr,
            .insertAt = sip_insertNameValuePairAtIndexInProxyAuthenticationInfoHdr,
            .countName = "sip_getNameValuePairCountFromProxyAuthenticationInfoHdr",
            .getAtName = "sip_getNameValuePairAtIndexFromProxyAuthenticationInfoHdr",
            .insertName = "sip_insertNameValuePairAtIndexInProxyAuthenticationInfoHdr",
            .countLabel = "getParam",
            .getAtLabel = "getParam",
        },
    .alarmWord = "CSipProxyAuthenticatonInfoHeader",
};
