#include <sip/headers/extension/CSipAcceptEncoding.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

AcceptParamsTexts const CSipAcceptEncoding::acceptParams{
    .valueSetter = sip_setCodingsInAcceptEncodingHdr,
    .valueSetterName = "sip_setCodingsInAcceptEncodingHdr",
    .valueGetterMethod = "getCodings",
    .valueSetterMethod = "setCodings",
    .pairs =
        {
            .count = sip_getAcceptParamCountFromAcceptEncodingHdr,
            .getAt = sip_getAcceptParamAtIndexFromAcceptEncodingHdr,
            .insertAt = sip_insertAcceptParamAtIndexInAcceptEncodingHdr,
            .countName = "sip_getAcceptParamCountFromAcceptEncodingHdr",
            .getAtName = "sip_getAcceptParamAtIndexFromAcceptEncodingHdr",
            .insertName = "sip_insertAcceptParamAtIndexInAcceptEncodingHdr",
            .countLabel = "getParamsCount",
            .getAtLabel = "getParamAtIndex",
            .level = ALARM_CORE_FAILED,
        },
    .dumpSkipsNameless = false,
    .expectedDump = "Accept-Encoding: test;param1=1;param2",
};
