#include <sip/headers/routing/CSipAuthenticationInfo.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

AuthInfoTexts const CSipAuthenticationInfo::authInfo{
    .pairs =
        {
            .count = sip_getNameValuePairCountFromAuthenticationInfoHdr,
            .getAt = sip_getNameValuePairAtIndexFromAuthenticationInfoHdr,
            .insertAt = sip_insertNameValuePairAtIndexInAuthenticationInfoHdr,
            .countName = "sip_getNameValuePairCountFromAuthenticationInfoHdr",
            .getAtName = "sip_getNameValuePairAtIndexFromAuthenticationInfoHdr",
            .insertName = "sip_insertNameValuePairAtIndexInAuthenticationInfoHdr",
            .countLabel = "getParam",
            .getAtLabel = "getParam",
        },
    .alarmWord = "CSipAuthenticatonInfoHeader",
};
