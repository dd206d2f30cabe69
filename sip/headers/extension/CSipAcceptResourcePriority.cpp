#include <sip/headers/extension/CSipAcceptResourcePriority.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

ResourcePriorityTexts const CSipAcceptResourcePriority::resourcePriority{
    .namespaceSetter = sip_setNamespaceInAcceptResourcePriorityHdr,
    .namespaceSetterName = "sip_setNamespaceInAcceptResourcePriorityHdr",
    .prioritySetter = sip_setPriorityInAcceptResourcePriorityHdr,
    .prioritySetterName = "sip_setPriorityInAcceptResourcePriorityHdr",
};
