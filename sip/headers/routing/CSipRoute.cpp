#include <sip/headers/routing/CSipRoute.h>

NameAddrTexts const CSipRoute::nameAddr{
    .displayNameSetter = sip_setDispNameInRouteHdr,
    .displayNameSetterName = "sip_setDispNameInRouteHdr",
    .valueConstructorLabel = "CSipRoute",
    .missingUriTrace = "[CSipRoute::CSipRoute] pcAddrSpec parameter is not valid",
};

ParamListAccess const CSipRoute::paramAccess{
    .count = sip_getParamCountFromRouteHdr,
    .getAt = sip_getParamAtIndexFromRouteHdr,
    .insertAt = sip_insertParamAtIndexInRouteHdr,
    .deleteAt = sip_deleteParamAtIndexInRouteHdr,
    .countName = "sip_getParamCountFromRouteHdr",
    .getAtName = "sip_getParamAtIndexFromRouteHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromRouteHdr",
    .insertName = "sip_insertParamAtIndexInRoute",
    .deleteName = "sip_impp_deleteParamAtIndex",
    .countLabel = "getParamsCount",
};

bool operator==(CSipRoute const& a, CSipRoute const& b)
{
    return CSipRoute::equal(a, b);
}

bool operator!=(CSipRoute const& a, CSipRoute const& b)
{
    return !(a == b);
}
