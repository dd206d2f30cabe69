#include <sip/headers/extension/CSipAcceptLanguage.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

AcceptParamsTexts const CSipAcceptLanguage::acceptParams{
    .valueSetter = sip_setLangRangeInAcceptLangHdr,
    .valueSetterName = "sip_setLangRangeInAcceptLangHdr",
    .valueGetterMethod = "getLanguageRange",
    .valueSetterMethod = "setLanguageRange",
    .pairs =
        {
            .count = sip_getAcceptParamCountFromAcceptLangHdr,
            .getAt = sip_getAcceptParamAtIndexFromAcceptLangHdr,
            .insertAt = sip_insertAcceptParamAtIndexInAcceptLangHdr,
            .countName = "sip_getAcceptParamCountFromAcceptLangHdr",
            .getAtName = "sip_getAcceptParamAtIndexFromAcceptLangHdr",
            .insertName = "sip_insertAcceptParamAtIndexInAcceptLangHdr",
            .countLabel = "getParamsCount",
            .getAtLabel = "getParamAtIndex",
            .level = ALARM_OP_FAILED,
        },
    .dumpSkipsNameless = true,
    .expectedDump = "Accept-Language: test;param1=1;param2",
};
