#pragma once

// The whole public interface of the stack.

#include <sip/stack/CContextID.h>
#include <sip/stack/CDnsLocate.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/CSipTelUrl.h>
#include <sip/stack/Logger.h>
#include <sip/stack/SipPackage.h>
#include <sip/stack/StackTables.h>

#include <sip/headers/CSipToken.h>
#include <sip/headers/CSipTokenList.h>
#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipContentType.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipStatusLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/extension/CSipMinExpires.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/headers/extension/CSipWarning.h>
#include <sip/headers/routing/CSipAllow.h>
#include <sip/headers/routing/CSipAllowEvents.h>
#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipProxyAuthenticationInfo.h>
#include <sip/headers/routing/CSipProxyAuthorization.h>
#include <sip/headers/routing/CSipProxyRequire.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/headers/routing/CSipRequire.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/headers/routing/CSipServiceRoute.h>
#include <sip/headers/routing/CSipSupported.h>
#include <sip/headers/routing/CSipUnsupported.h>
#include <sip/headers/routing/CSipUnsupportedList.h>
#include <sip/headers/routing/CSipUserAgent.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipMinSE.h>
#include <sip/headers/session/CSipRAck.h>
#include <sip/headers/session/CSipRSeq.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/headers/session/CSipSubscriptionState.h>

#include <sip/bodies/CSipBulkRegisterLine.h>
#include <sip/bodies/CSipBulkRegisterMessage.h>
#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipMsgSummary.h>
#include <sip/bodies/CSipSdpMediaCrypto.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/bodies/CSipSummaryLine.h>
#include <sip/bodies/CSipTimeDescription.h>

#include <sip/message/CMessage.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/services/CService.h>

#include <sip/io/CIOCom.h>
