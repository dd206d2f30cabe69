#pragma once

// Field functions of the routing, authentication, option-tag, event, session-timer and extension
// header kinds: each takes a header shell (or a challenge) and reads or writes one field or list of
// its body. As for the core kinds, getters give the body's own text, setters take malloc texts
// (null clears) and refuse texts with CR or LF; a header of another kind is refused with
// E_INV_PARAM, an absent text with E_NO_EXIST.

#include <sip/platform/parser/headers-ext/SipExtHeaders.h>

// One text (SipTextHeader). Setters check no grammar: they refuse only CR and LF.
SipBool sip_getMethodFromAllowHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setMethodInAllowHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getOptionFromSupportedHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setOptionInSupportedHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getOptionFromUnsupportedHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setOptionInUnsupportedHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getTokenFromRequireHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setTokenInRequireHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getTokenFromProxyRequireHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setTokenInProxyRequireHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_impp_getEventTypeFromAllowEventsHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_impp_setEventTypeInAllowEventsHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAgentFromUserAgentHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setAgentInUserAgentHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getValueFromServerHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setValueInServerHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getOrganizationFromOrganizationHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setOrganizationInOrganizationHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getSubjectFromSubjectHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setSubjectInSubjectHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getPriorityFromPriorityHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setPriorityInPriorityHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getVersionFromMimeVersionHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setVersionInMimeVersionHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getEncodingFromContentEncodingHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setEncodingInContentEncodingHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getLangTagFromContentLanguageHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setLangTagInContentLanguageHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getCallIdFromInReplyToHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setCallIdInInReplyToHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getMediaFromPEarlyMediaHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setMediaInPEarlyMediaHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getValueFromHideHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setValueInHideHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getDirectiveFromRequestDispositionHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDirectiveInRequestDispositionHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getDateFromDateHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDateInDateHdr(SipHeader* header, char* value, SipError* err);

// A token or URI and parameters (SipValueParamsHeader). Parameter getters give a reference
// (sip_freeSipParam), inserters share the parameter; indexes from 0.
SipBool sip_impp_getEventTypeFromEventHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_impp_setEventTypeInEventHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_impp_getParamCountFromEventHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_impp_getParamAtIndexFromEventHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                             SipError* err);
SipBool sip_impp_insertParamAtIndexInEventHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                              SipError* err);
SipBool sip_impp_deleteParamAtIndexInEventHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_impp_getSubStateFromSubscriptionStateHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_impp_setSubStateInSubscriptionStateHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_impp_getParamCountFromSubscriptionStateHdr(SipHeader const* header, SipU32bit* count,
                                                       SipError* err);
SipBool sip_impp_getParamAtIndexFromSubscriptionStateHdr(SipHeader const* header, SipParam** param,
                                                         SipU32bit index, SipError* err);
SipBool sip_impp_insertParamAtIndexInSubscriptionStateHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                          SipError* err);
SipBool sip_impp_deleteParamAtIndexInSubscriptionStateHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getDispTypeFromReasonHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispTypeInReasonHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromReasonHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromReasonHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                         SipError* err);
SipBool sip_insertParamAtIndexInReasonHdr(SipHeader* header, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_deleteParamAtIndexInReasonHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getAnswerModeFromAnswerModeHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setAnswerModeInAnswerModeHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromAnswerModeHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromAnswerModeHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                             SipError* err);
SipBool sip_insertParamAtIndexInAnswerModeHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                              SipError* err);
SipBool sip_deleteParamAtIndexInAnswerModeHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getPrivAnswerModeFromPrivAnswerModeHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setPrivAnswerModeInPrivAnswerModeHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromPrivAnswerModeHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromPrivAnswerModeHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                                 SipError* err);
SipBool sip_insertParamAtIndexInPrivAnswerModeHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                  SipError* err);
SipBool sip_deleteParamAtIndexInPrivAnswerModeHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getPAccessTypeFromPAccessNetworkInfoHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setPAccessTypeInPAccessNetworkInfoHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromPAccessNetworkInfoHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromPAccessNetworkInfoHdr(SipHeader const* header, SipParam** param,
                                                     SipU32bit index, SipError* err);
SipBool sip_insertParamAtIndexInPAccessNetworkInfoHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                      SipError* err);
SipBool sip_deleteParamAtIndexInPAccessNetworkInfoHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getDispTypeFromContentDispositionHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispTypeInContentDispositionHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromContentDispositionHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromContentDispositionHdr(SipHeader const* header, SipParam** param,
                                                     SipU32bit index, SipError* err);
SipBool sip_insertParamAtIndexInContentDispositionHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                      SipError* err);
SipBool sip_deleteParamAtIndexInContentDispositionHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getParamCountFromAcceptContactHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromAcceptContactHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                                SipError* err);
SipBool sip_insertParamAtIndexInAcceptContactHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                 SipError* err);
SipBool sip_deleteParamAtIndexInAcceptContactHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getParamCountFromRejectContactHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromRejectContactHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                                SipError* err);
SipBool sip_insertParamAtIndexInRejectContactHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                 SipError* err);
SipBool sip_deleteParamAtIndexInRejectContactHdr(SipHeader* header, SipU32bit index, SipError* err);
/// The URI of an Alert-Info, Call-Info or Error-Info header: null (and success) when it has none.
SipBool sip_getUriFromAlertInfoHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setUriInAlertInfoHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromAlertInfoHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromAlertInfoHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                            SipError* err);
SipBool sip_insertParamAtIndexInAlertInfoHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                             SipError* err);
SipBool sip_deleteParamAtIndexInAlertInfoHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getUriFromCallInfoHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setUriInCallInfoHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromCallInfoHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromCallInfoHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                           SipError* err);
SipBool sip_insertParamAtIndexInCallInfoHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                            SipError* err);
SipBool sip_deleteParamAtIndexInCallInfoHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getUriFromErrorInfoHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setUriInErrorInfoHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromErrorInfoHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromErrorInfoHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                            SipError* err);
SipBool sip_insertParamAtIndexInErrorInfoHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                             SipError* err);
SipBool sip_deleteParamAtIndexInErrorInfoHdr(SipHeader* header, SipU32bit index, SipError* err);

// Addresses. The address getters give a reference (sip_freeSipAddrSpec), the setters share it.
SipBool sip_getDispNameFromRouteHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispNameInRouteHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromRouteHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInRouteHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getParamCountFromRouteHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromRouteHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                        SipError* err);
SipBool sip_insertParamAtIndexInRouteHdr(SipHeader* header, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_deleteParamAtIndexInRouteHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getDispNameFromRecordRouteHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispNameInRecordRouteHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromRecordRouteHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInRecordRouteHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getParamCountFromRecordRouteHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromRecordRouteHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                              SipError* err);
SipBool sip_insertParamAtIndexInRecordRouteHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                               SipError* err);
SipBool sip_deleteParamAtIndexInRecordRouteHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getDispNameFromServiceRouteHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispNameInServiceRouteHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromServiceRouteHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInServiceRouteHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getParamCountFromServiceRouteHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromServiceRouteHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                               SipError* err);
SipBool sip_insertParamAtIndexInServiceRouteHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                SipError* err);
SipBool sip_deleteParamAtIndexInServiceRouteHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getDispNameFromAlsoHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispNameInAlsoHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromAlsoHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInAlsoHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getDispNameFromReplyToHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispNameInReplyToHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromReplyToHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInReplyToHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getParamCountFromReplyToHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromReplyToHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                          SipError* err);
SipBool sip_insertParamAtIndexInReplyToHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                           SipError* err);
SipBool sip_deleteParamAtIndexInReplyToHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getDisplayNameFromPAssertIdHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDisplayNameInPAssertIdHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromPAssertIdHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInPAssertIdHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getDisplayNameFromPPreferredIdHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDisplayNameInPPreferredIdHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromPPreferredIdHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInPPreferredIdHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getAddrSpecFromDiversionHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInDiversionHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getParamCountFromDiversionHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromDiversionHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                            SipError* err);
SipBool sip_insertParamAtIndexInDiversionHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                             SipError* err);
SipBool sip_deleteParamAtIndexInDiversionHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getDispNameFromHistoryInfoHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDispNameInHistoryInfoHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAddrSpecFromHistoryInfoHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInHistoryInfoHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getExtensionParamCountFromHistoryInfoHdr(SipHeader const* header, SipU32bit* count,
                                                     SipError* err);
SipBool sip_getExtensionParamAtIndexFromHistoryInfoHdr(SipHeader const* header, SipParam** param,
                                                       SipU32bit index, SipError* err);
SipBool sip_insertExtensionParamAtIndexInHistoryInfoHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                                        SipError* err);
SipBool sip_deleteExtensionParamAtIndexInHistoryInfoHdr(SipHeader* header, SipU32bit index, SipError* err);
/// The index of a History-Info entry: null (and success) when it has none.
SipBool sip_getIndexFromHistoryInfoHdr(SipHeader const* header, char** index, SipError* err);
SipBool sip_setIndexInHistoryInfoHdr(SipHeader* header, char* index, SipError* err);

// Digest authentication. A challenge is counted: the header getters give a reference
// (sip_freeSipGenericChallenge, sip_freeSipGenericCredential), the setters share it.
SipBool sip_getSchemeFromChallenge(SipGenericChallenge const* challenge, char** scheme, SipError* err);
SipBool sip_setSchemeInChallenge(SipGenericChallenge* challenge, char* scheme, SipError* err);
SipBool sip_getAuthorizationParamCountFromChallenge(SipGenericChallenge const* challenge, SipU32bit* count,
                                                    SipError* err);
SipBool sip_getAuthorizationParamAtIndexFromChallenge(SipGenericChallenge const* challenge, SipParam** param,
                                                      SipU32bit index, SipError* err);
SipBool sip_insertAuthorizationParamAtIndexInChallenge(SipGenericChallenge* challenge, SipParam* param,
                                                       SipU32bit index, SipError* err);
SipBool sip_deleteAuthorizationParamAtIndexInChallenge(SipGenericChallenge* challenge, SipU32bit index,
                                                       SipError* err);
SipBool sip_getChallengeFromWwwAuthenticateHdr(SipHeader const* header, SipGenericChallenge** challenge,
                                               SipError* err);
SipBool sip_setChallengeInWwwAuthenticateHdr(SipHeader* header, SipGenericChallenge* challenge,
                                             SipError* err);
SipBool sip_getChallengeFromProxyAuthenticateHdr(SipHeader const* header, SipGenericChallenge** challenge,
                                                 SipError* err);
SipBool sip_setChallengeInProxyAuthenticateHdr(SipHeader* header, SipGenericChallenge* challenge,
                                               SipError* err);
SipBool sip_getCredentialFromAuthorizationHdr(SipHeader const* header, SipGenericCredential** credential,
                                              SipError* err);
SipBool sip_setCredentialInAuthorizationHdr(SipHeader* header, SipGenericCredential* credential,
                                            SipError* err);
SipBool sip_getCredentialFromProxyAuthorizationHdr(SipHeader const* header, SipGenericCredential** credential,
                                                   SipError* err);
SipBool sip_setCredentialInProxyAuthorizationHdr(SipHeader* header, SipGenericCredential* credential,
                                                 SipError* err);
SipBool sip_getNameValuePairCountFromAuthenticationInfoHdr(SipHeader const* header, SipU32bit* count,
                                                           SipError* err);
SipBool sip_getNameValuePairAtIndexFromAuthenticationInfoHdr(SipHeader const* header, SipNameValuePair** pair,
                                                             SipU32bit index, SipError* err);
SipBool sip_insertNameValuePairAtIndexInAuthenticationInfoHdr(SipHeader* header, SipNameValuePair* pair,
                                                              SipU32bit index, SipError* err);
SipBool sip_deleteNameValuePairAtIndexInAuthenticationInfoHdr(SipHeader* header, SipU32bit index,
                                                              SipError* err);
SipBool sip_getNameValuePairCountFromProxyAuthenticationInfoHdr(SipHeader const* header, SipU32bit* count,
                                                                SipError* err);
SipBool sip_getNameValuePairAtIndexFromProxyAuthenticationInfoHdr(SipHeader const* header,
                                                                  SipNameValuePair** pair, SipU32bit index,
                                                                  SipError* err);
SipBool sip_insertNameValuePairAtIndexInProxyAuthenticationInfoHdr(SipHeader* header, SipNameValuePair* pair,
                                                                   SipU32bit index, SipError* err);
SipBool sip_deleteNameValuePairAtIndexInProxyAuthenticationInfoHdr(SipHeader* header, SipU32bit index,
                                                                   SipError* err);

// Numbers, and the parameters of Session-Expires, Min-SE and Retry-After.
SipBool sip_getHopsFromMaxForwardsHdr(SipHeader const* header, SipU32bit* hops, SipError* err);
SipBool sip_setHopsInMaxForwardsHdr(SipHeader* header, SipS32bit hops, SipError* err);
SipBool sip_rpr_getRespNumFromRSeqHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_rpr_setRespNumInRSeqHdr(SipHeader* header, SipU32bit number, SipError* err);
SipBool sip_rpr_getRespNumFromRAckHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_rpr_setRespNumInRAckHdr(SipHeader* header, SipU32bit number, SipError* err);
SipBool sip_rpr_getCseqNumFromRAckHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_rpr_setCseqNumInRAckHdr(SipHeader* header, SipU32bit number, SipError* err);
SipBool sip_rpr_getMethodFromRAckHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_rpr_setMethodInRAckHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getSecondsFromSessionExpiresHdr(SipHeader const* header, SipU32bit* seconds, SipError* err);
SipBool sip_setSecondsInSessionExpiresHdr(SipHeader* header, SipU32bit seconds, SipError* err);
SipBool sip_getNameValuePairCountFromSessionExpiresHdr(SipHeader const* header, SipU32bit* count,
                                                       SipError* err);
SipBool sip_getNameValuePairAtIndexFromSessionExpiresHdr(SipHeader const* header, SipNameValuePair** pair,
                                                         SipU32bit index, SipError* err);
SipBool sip_insertNameValuePairAtIndexInSessionExpiresHdr(SipHeader* header, SipNameValuePair* pair,
                                                          SipU32bit index, SipError* err);
SipBool sip_deleteNameValuePairAtIndexInSessionExpiresHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getSecondsFromMinSEHdr(SipHeader const* header, SipU32bit* seconds, SipError* err);
SipBool sip_setSecondsInMinSEHdr(SipHeader* header, SipU32bit seconds, SipError* err);
SipBool sip_getNameValuePairCountFromMinSEHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getNameValuePairAtIndexFromMinSEHdr(SipHeader const* header, SipNameValuePair** pair,
                                                SipU32bit index, SipError* err);
SipBool sip_getDeltaSecondsFromMinExpiresHdr(SipHeader const* header, SipU32bit* seconds, SipError* err);
SipBool sip_setDeltaSecondsInMinExpiresHdr(SipHeader* header, SipU32bit seconds, SipError* err);
SipBool sip_getCommentFromRetryAfterHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setCommentInRetryAfterHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromRetryAfterHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromRetryAfterHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                             SipError* err);
SipBool sip_insertParamAtIndexInRetryAfterHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                              SipError* err);
SipBool sip_deleteParamAtIndexInRetryAfterHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getTimeFromTimestampHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setTimeInTimestampHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getDelayFromTimestampHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setDelayInTimestampHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getRefresherFromSessionExpiresHdr(SipHeader const* header, char** refresher, SipError* err);
SipBool sip_setRefresherInSessionExpiresHdr(SipHeader* header, char* refresher, SipError* err);
SipBool sip_getDeltaSecondsFromRetryAfterHdr(SipHeader const* header, SipU32bit* seconds, SipError* err);
SipBool sip_setDeltaSecondsInRetryAfterHdr(SipHeader* header, SipU32bit seconds, SipError* err);

// Accept, Accept-Encoding, Accept-Language, Warning, Replaces, Privacy, Resource-Priority.
SipBool sip_getMediaRangeFromAcceptHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setMediaRangeInAcceptHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAcceptRangeFromAcceptHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setAcceptRangeInAcceptHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getCodingsFromAcceptEncodingHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setCodingsInAcceptEncodingHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAcceptParamCountFromAcceptEncodingHdr(SipHeader const* header, SipU32bit* count,
                                                     SipError* err);
SipBool sip_getAcceptParamAtIndexFromAcceptEncodingHdr(SipHeader const* header, SipNameValuePair** pair,
                                                       SipU32bit index, SipError* err);
SipBool sip_insertAcceptParamAtIndexInAcceptEncodingHdr(SipHeader* header, SipNameValuePair* pair,
                                                        SipU32bit index, SipError* err);
SipBool sip_deleteAcceptParamAtIndexInAcceptEncodingHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getLangRangeFromAcceptLangHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setLangRangeInAcceptLangHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getAcceptParamCountFromAcceptLangHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getAcceptParamAtIndexFromAcceptLangHdr(SipHeader const* header, SipNameValuePair** pair,
                                                   SipU32bit index, SipError* err);
SipBool sip_insertAcceptParamAtIndexInAcceptLangHdr(SipHeader* header, SipNameValuePair* pair,
                                                    SipU32bit index, SipError* err);
SipBool sip_deleteAcceptParamAtIndexInAcceptLangHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getCodeFromWarningHdr(SipHeader const* header, SipU16bit* code, SipError* err);
SipBool sip_setCodeInWarningHdr(SipHeader* header, SipU16bit code, SipError* err);
SipBool sip_getAgentFromWarningHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setAgentInWarningHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getTextFromWarningHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setTextInWarningHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getCallidFromReplacesHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setCallidInReplacesHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getFromTagFromReplacesHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setFromTagInReplacesHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getToTagFromReplacesHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setToTagInReplacesHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getParamCountFromReplacesHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromReplacesHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                           SipError* err);
SipBool sip_insertParamAtIndexInReplacesHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                            SipError* err);
SipBool sip_deleteParamAtIndexInReplacesHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getNameValuePairCountFromPrivacyHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getNameValuePairAtIndexFromPrivacyHdr(SipHeader const* header, SipNameValuePair** pair,
                                                  SipU32bit index, SipError* err);
SipBool sip_insertNameValuePairAtIndexInPrivacyHdr(SipHeader* header, SipNameValuePair* pair, SipU32bit index,
                                                   SipError* err);
SipBool sip_deleteNameValuePairAtIndexInPrivacyHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getNamespaceFromResourcePriorityHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setNamespaceInResourcePriorityHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getPriorityFromResourcePriorityHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setPriorityInResourcePriorityHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getNamespaceFromAcceptResourcePriorityHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setNamespaceInAcceptResourcePriorityHdr(SipHeader* header, char* value, SipError* err);
SipBool sip_getPriorityFromAcceptResourcePriorityHdr(SipHeader const* header, char** value, SipError* err);
SipBool sip_setPriorityInAcceptResourcePriorityHdr(SipHeader* header, char* value, SipError* err);
