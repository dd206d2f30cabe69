#include <sip/headers/extension/CSipResourcePriority.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

ResourcePriorityTexts const CSipResourcePriority::resourcePriority{
    .namespaceSetter = sip_setNamespaceInResourcePriorityHdr,
    .namespaceSetterName = "sip_setNamespaceInResourcePriorityHdr",
    .prioritySetter = sip_setPriorityInResourcePriorityHdr,
    .prioritySetterName = "sip_setPriorityInResourcePriorityHdr",
};
