#include <sip/headers/core/CSipContentType.h>

#include <sip/platform/parser/SipCoreExtraFields.h>

#include <strings.h>

namespace {

constexpr ParamListAccess contentTypeParams{
    .count = sip_getParamCountFromContentTypeHdr,
    .getAt = sip_getParamAtIndexFromContentTypeHdr,
    .insertAt = sip_insertParamAtIndexInContentTypeHdr,
    .deleteAt = sip_deleteParamAtIndexInContentTypeHdr,
    .countName = "sip_getParamCountFromContentTypeHdr",
    .getAtName = "sip_getParamAtIndexFromContentTypeHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromContentType",
    .insertName = "sip_insertParamAtIndexInContentType",
    .deleteName = "sip_deleteParamAtIndex",
    .valueLabel = "getParam()",
};

} // namespace

CSipContentType::CSipContentType(char const* mediaType)
{
    if (holdsBody() && mediaType)
        setMediaType(mediaType);
}

char const* CSipContentType::getMediaType() const
{
    if (!usable("getMediaType"))
        return nullptr;
    return body<SipContentTypeHeader>()->pMediaType;
}

int CSipContentType::setMediaType(char const* mediaType)
{
    return setText(sip_setMediaTypeInContentTypeHdr, mediaType,
                   {"setMediaType", "sip_setMediaTypeInContentTypeHdr"});
}

HeaderParams CSipContentType::params() const
{
    return HeaderParams(coreHeader(), contentTypeParams, who());
}

int CSipContentType::getParamsCount() const
{
    if (!usable("getParamsCount"))
        return 0;
    return params().count();
}

char const* CSipContentType::getParam(int index, CBrvStr& name) const
{
    if (!usable("getParam"))
        return nullptr;
    return params().valueAt(index, name);
}

char const* CSipContentType::getParam(char const* name) const
{
    if (!usable("getParam"))
        return nullptr;
    if (!name) {
        trace("getParam", "pcszParamLabel parameter is not valid");
        return nullptr;
    }
    return params().find(name);
}

int CSipContentType::setParam(char const* name, char const* value)
{
    if (!usable("setParam"))
        return -1;
    if (!name) {
        trace("setParam", "pcszParamLabel parameter is not valid");
        return -1;
    }
    return params().set(name, value);
}

bool CSipContentType::isValid() const
{
    SipContentTypeHeader const* contentType = body<SipContentTypeHeader>();
    return contentType && contentType->pMediaType;
}

void CSipContentType::dump(CBrvStr* out) const
{
    SipContentTypeHeader const* contentType = body<SipContentTypeHeader>();
    dumpText(out, labelled(contentType ? contentType->pMediaType : nullptr));
}

bool operator==(CSipContentType const& a, CSipContentType const& b)
{
    return CSipContentType::passesGate(a, b) && strcasecmp(a.getMediaType(), b.getMediaType()) == 0;
}

bool operator!=(CSipContentType const& a, CSipContentType const& b)
{
    return !(a == b);
}
