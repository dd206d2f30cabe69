#include <sip/headers/extension/CSipPrivAnswerMode.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

AnswerModeTexts const CSipPrivAnswerMode::answerMode{
    .modeSetter = sip_setPrivAnswerModeInPrivAnswerModeHdr,
    .modeSetterName = "sip_setPrivAnswerModeInPrivAnswerModeHdr",
    .countTraceMethod = "getPrivAnswerModeValueCount",
    .getterMethod = "getPrivAnswerMode",
    .setterMethod = "setPrivAnswerMode",
};

ParamListAccess const CSipPrivAnswerMode::paramAccess{
    .count = sip_getParamCountFromPrivAnswerModeHdr,
    .getAt = sip_getParamAtIndexFromPrivAnswerModeHdr,
    .insertAt = sip_insertParamAtIndexInPrivAnswerModeHdr,
    .deleteAt = sip_deleteParamAtIndexInPrivAnswerModeHdr,
    .countName = "sip_getParamCountFromPrivAnswerModeHdr",
    .getAtName = "sip_getParamAtIndexFromPrivAnswerModeHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromPrivAnswerModeHdr",
    .insertName = "sip_insertParamAtIndexInPrivAnswerModeHdr",
    .deleteName = "sip_deleteParamAtIndexInPrivAnswerModeHdr",
    .countLabel = "getPrivAnswerModeParamCount",
    .countLevel = ALARM_INIT_FAILED,
};
