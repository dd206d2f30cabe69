#include <sip/headers/extension/CSipAnswerMode.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

AnswerModeTexts const CSipAnswerMode::answerMode{
    .modeSetter = sip_setAnswerModeInAnswerModeHdr,
    .modeSetterName = "sip_setAnswerModeInAnswerModeHdr",
    .countTraceMethod = "getAnswerModeValueCount",
    .getterMethod = "getAnswerMode",
    .setterMethod = "setAnswerMode",
};

ParamListAccess const CSipAnswerMode::paramAccess{
    .count = sip_getParamCountFromAnswerModeHdr,
    .getAt = sip_getParamAtIndexFromAnswerModeHdr,
    .insertAt = sip_insertParamAtIndexInAnswerModeHdr,
    .deleteAt = sip_deleteParamAtIndexInAnswerModeHdr,
    .countName = "sip_getParamCountFromAnswerModeHdr",
    .getAtName = "sip_getParamAtIndexFromAnswerModeHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromAnswerModeHdr",
    .insertName = "sip_insertParamAtIndexInAnswerModeHdr",
    .deleteName = "sip_deleteParamAtIndexInAnswerModeHdr",
    .countLabel = "getAnswerModeParamCount",
    .countLevel = ALARM_INIT_FAILED,
};
