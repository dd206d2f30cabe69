// Kinds that carry an address: Route, Record-Route, Service-Route, Also, Reply-To,
// P-Asserted-Identity, P-Preferred-Identity and Diversion (SipNameAddrHeader), and History-Info.

#include <sip/platform/parser/SipCoreGrammar.h>
#include <sip/platform/parser/SipFieldAccess.h>
#include <sip/platform/parser/SipUriGrammar.h>
#include <sip/platform/parser/headers-ext/ExtGrammar.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

namespace sip::core::grammar {

// "sip:p1;lr" is refused, since it has no angle bracket, while "<sip:p1;lr>" goes on to
// parseNameAddr. The test asks only whether a bracket occurs; where it stands, and everything else
// about the address, is left to parseNameAddr, which also fills the header. A value that fails the
// test leaves the header untouched.
bool parseRoute(std::string_view value, SipHeader& header)
{
    // route-param = name-addr *( SEMI rr-param ) (RFC 3261, 20.30; also Record-Route,
    // Service-Route, Diversion): the address stands in angle brackets, which a bare addr-spec
    // never holds.
    return value.find('<') != std::string_view::npos && parseNameAddr(value, header);
}

// Reads the address and all parameters first, then moves the index out of the list into its own
// field. For "<sip:a>;x=2;index=1.1" the entry ends with pIndex "1.1" and a list holding x=2
// alone. A value without an index is accepted and leaves pIndex as it was.
bool parseHistoryInfo(std::string_view value, SipHeader& header)
{
    // hi-targeted-to-uri *( SEMI hi-param ), hi-index = "index" EQUAL ... (RFC 7044, 9)
    auto& entry = *static_cast<SipHistoryInfoHeader*>(header.pHeader);
    // The same scanner runs through the address and the parameters, so readNameAddr must come
    // first and leaves it at the first semicolon behind the address.
    Scanner in(value);
    // Receives the pieces of the address; their pointers are passed on to the entry below once the
    // read has succeeded.
    SipNameAddrParts parts;
    // As in parseRoute, an address without angle brackets is refused, because its parameters could
    // not be told from those of the header.
    if (value.find('<') == std::string_view::npos || !readNameAddr(in, parts))
        return false;
    // The address and the display name are handed over by pointer, without copying, and before the
    // parameters are read. If a later step fails, the entry already holds both, and they are
    // disposed of together with the header.
    entry.pAddrSpec = parts.addr;
    entry.pDispName = parts.displayName;
    // done() rejects anything left behind the last parameter. It is checked before the search for
    // the index, so the list is rearranged only for a value that parsed completely.
    if (!readGenericParams(in, entry.slParam) || !in.done())
        return false;
    auto& params = entry.slParam.elements;
    // Only the first matching parameter is moved. If the value carries a second index, that one
    // stays in the list as an ordinary parameter.
    for (auto at = params.begin(); at != params.end(); ++at) {
        // The list stores untyped pointers; in slParam each of them stands for a SipParam, so the
        // cast relies on nothing else ever being put into this list.
        auto* param = static_cast<SipParam*>(*at);
        // The name is compared without regard to case, so "Index=1" matches too. Exactly one value
        // is required: a bare ";index" is not taken as the index and stays in the list. The size
        // test also protects the access to element 0 in the next step.
        if (param->pName && equalNoCase(param->pName, "index") && param->slValue.elements.size() == 1) {
            // The text must be copied before the parameter is released, because it belongs to that
            // parameter.
            entry.pIndex = copyText(static_cast<char const*>(param->slValue.elements[0]));
            // Erasing the list element removes only the pointer, so the parameter has to be
            // released separately. Both steps are needed: without the erase the list would keep a
            // pointer to a released parameter.
            sip_freeSipParam(param);
            params.erase(at);
            // Leaving the loop at once is necessary, because the erase has invalidated the
            // iterator and the loop must not advance it.
            break;
        }
    }
    return true;
}

// Reverse of parseHistoryInfo. The index is always written directly behind the address and before
// the other parameters, so "<sip:a>;x=2;index=1.1" comes out as "<sip:a>;index=1.1;x=2": the
// meaning is kept, the order may not be.
void formHistoryInfo(SipHeader const& header, TextWriter& out)
{
    auto const& entry = *static_cast<SipHistoryInfoHeader const*>(header.pHeader);
    formNameAddr(entry.pDispName, entry.pAddrSpec, out);
    // A null index means the entry has none, and the parameter is left out entirely. The test also
    // keeps a null pointer from being appended as text.
    if (entry.pIndex) {
        out += ";index=";
        out += entry.pIndex;
    }
    // The index does not appear twice after a parse, because parseHistoryInfo took it out of this
    // list.
    formParams(entry.slParam, out);
}

} // namespace sip::core::grammar

using namespace sip::core;

namespace {

/// The field functions of an address kind.
template <en_HeaderType kind, class Body = SipNameAddrHeader>
struct Address : ListOf<kind, &Body::slParam, SipParam>
{
    // Body defaults to SipNameAddrHeader. Another body type fits as well if it has members named
    // slParam, pDispName and pAddrSpec, which is how History-Info shares these functions.
    static SipBool getName(SipHeader const* h, char** v, SipError* e)
    {
        return getTextField(h, kind, &Body::pDispName, v, e);
    }
    static SipBool setName(SipHeader* h, char* v, SipError* e)
    {
        return setTextField(h, kind, &Body::pDispName, v, e);
    }
    // The address is an object and not text, so it goes through the counted helpers instead of the
    // text ones.
    static SipBool getAddr(SipHeader const* h, SipAddrSpec** a, SipError* e)
    {
        return getCountedField(h, kind, &Body::pAddrSpec, a, e);
    }
    // sip_freeSipAddrSpec is passed along because the generic helper does not know how to release
    // an address.
    static SipBool setAddr(SipHeader* h, SipAddrSpec* a, SipError* e)
    {
        return setCountedField(h, kind, &Body::pAddrSpec, a, sip_freeSipAddrSpec, e);
    }
};

using Route = Address<SipHdrTypeRoute>;
using RecordRoute = Address<SipHdrTypeRecordRoute>;
using ServiceRoute = Address<SipHdrTypeServiceRoute>;
using Also = Address<SipHdrTypeAlso>;
using ReplyTo = Address<SipHdrTypeReplyTo>;
using AssertedId = Address<SipHdrTypePAssertId>;
using PreferredId = Address<SipHdrTypePPreferredId>;
using Diversion = Address<SipHdrTypeDiversion>;
using HistoryInfo = Address<SipHdrTypeHistoryInfo, SipHistoryInfoHeader>;

} // namespace

// clang-format off
SipBool sip_getDispNameFromRouteHdr(SipHeader const* h, char** v, SipError* e) { return Route::getName(h, v, e); }
SipBool sip_setDispNameInRouteHdr(SipHeader* h, char* v, SipError* e) { return Route::setName(h, v, e); }
SipBool sip_getAddrSpecFromRouteHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return Route::getAddr(h, a, e); }
SipBool sip_setAddrSpecInRouteHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return Route::setAddr(h, a, e); }
SipBool sip_getParamCountFromRouteHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return Route::count(h, n, e); }
SipBool sip_getParamAtIndexFromRouteHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return Route::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInRouteHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return Route::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInRouteHdr(SipHeader* h, SipU32bit i, SipError* e) { return Route::erase(h, i, e); }

SipBool sip_getDispNameFromRecordRouteHdr(SipHeader const* h, char** v, SipError* e) { return RecordRoute::getName(h, v, e); }
SipBool sip_setDispNameInRecordRouteHdr(SipHeader* h, char* v, SipError* e) { return RecordRoute::setName(h, v, e); }
SipBool sip_getAddrSpecFromRecordRouteHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return RecordRoute::getAddr(h, a, e); }
SipBool sip_setAddrSpecInRecordRouteHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return RecordRoute::setAddr(h, a, e); }
SipBool sip_getParamCountFromRecordRouteHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return RecordRoute::count(h, n, e); }
SipBool sip_getParamAtIndexFromRecordRouteHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return RecordRoute::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInRecordRouteHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return RecordRoute::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInRecordRouteHdr(SipHeader* h, SipU32bit i, SipError* e) { return RecordRoute::erase(h, i, e); }

SipBool sip_getDispNameFromServiceRouteHdr(SipHeader const* h, char** v, SipError* e) { return ServiceRoute::getName(h, v, e); }
SipBool sip_setDispNameInServiceRouteHdr(SipHeader* h, char* v, SipError* e) { return ServiceRoute::setName(h, v, e); }
SipBool sip_getAddrSpecFromServiceRouteHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return ServiceRoute::getAddr(h, a, e); }
SipBool sip_setAddrSpecInServiceRouteHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return ServiceRoute::setAddr(h, a, e); }
SipBool sip_getParamCountFromServiceRouteHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return ServiceRoute::count(h, n, e); }
SipBool sip_getParamAtIndexFromServiceRouteHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return ServiceRoute::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInServiceRouteHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return ServiceRoute::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInServiceRouteHdr(SipHeader* h, SipU32bit i, SipError* e) { return ServiceRoute::erase(h, i, e); }

// Also has functions for the name and the address but none for parameters, unlike Reply-To below.
SipBool sip_getDispNameFromAlsoHdr(SipHeader const* h, char** v, SipError* e) { return Also::getName(h, v, e); }
SipBool sip_setDispNameInAlsoHdr(SipHeader* h, char* v, SipError* e) { return Also::setName(h, v, e); }
SipBool sip_getAddrSpecFromAlsoHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return Also::getAddr(h, a, e); }
SipBool sip_setAddrSpecInAlsoHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return Also::setAddr(h, a, e); }
SipBool sip_getDispNameFromReplyToHdr(SipHeader const* h, char** v, SipError* e) { return ReplyTo::getName(h, v, e); }
SipBool sip_setDispNameInReplyToHdr(SipHeader* h, char* v, SipError* e) { return ReplyTo::setName(h, v, e); }
SipBool sip_getAddrSpecFromReplyToHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return ReplyTo::getAddr(h, a, e); }
SipBool sip_setAddrSpecInReplyToHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return ReplyTo::setAddr(h, a, e); }
SipBool sip_getParamCountFromReplyToHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return ReplyTo::count(h, n, e); }
SipBool sip_getParamAtIndexFromReplyToHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return ReplyTo::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInReplyToHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return ReplyTo::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInReplyToHdr(SipHeader* h, SipU32bit i, SipError* e) { return ReplyTo::erase(h, i, e); }

// The two identity kinds likewise offer only name and address. Their functions say DisplayName
// where the others say DispName, but read and write the same pDispName field.
SipBool sip_getDisplayNameFromPAssertIdHdr(SipHeader const* h, char** v, SipError* e) { return AssertedId::getName(h, v, e); }
SipBool sip_setDisplayNameInPAssertIdHdr(SipHeader* h, char* v, SipError* e) { return AssertedId::setName(h, v, e); }
SipBool sip_getAddrSpecFromPAssertIdHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return AssertedId::getAddr(h, a, e); }
SipBool sip_setAddrSpecInPAssertIdHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return AssertedId::setAddr(h, a, e); }
SipBool sip_getDisplayNameFromPPreferredIdHdr(SipHeader const* h, char** v, SipError* e) { return PreferredId::getName(h, v, e); }
SipBool sip_setDisplayNameInPPreferredIdHdr(SipHeader* h, char* v, SipError* e) { return PreferredId::setName(h, v, e); }
SipBool sip_getAddrSpecFromPPreferredIdHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return PreferredId::getAddr(h, a, e); }
SipBool sip_setAddrSpecInPPreferredIdHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return PreferredId::setAddr(h, a, e); }

// Diversion has no functions for the display name, although its body, the same as that of Route,
// has the field.
SipBool sip_getAddrSpecFromDiversionHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return Diversion::getAddr(h, a, e); }
SipBool sip_setAddrSpecInDiversionHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return Diversion::setAddr(h, a, e); }
SipBool sip_getParamCountFromDiversionHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return Diversion::count(h, n, e); }
SipBool sip_getParamAtIndexFromDiversionHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return Diversion::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInDiversionHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return Diversion::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInDiversionHdr(SipHeader* h, SipU32bit i, SipError* e) { return Diversion::erase(h, i, e); }

SipBool sip_getDispNameFromHistoryInfoHdr(SipHeader const* h, char** v, SipError* e) { return HistoryInfo::getName(h, v, e); }
SipBool sip_setDispNameInHistoryInfoHdr(SipHeader* h, char* v, SipError* e) { return HistoryInfo::setName(h, v, e); }
SipBool sip_getAddrSpecFromHistoryInfoHdr(SipHeader const* h, SipAddrSpec** a, SipError* e) { return HistoryInfo::getAddr(h, a, e); }
SipBool sip_setAddrSpecInHistoryInfoHdr(SipHeader* h, SipAddrSpec* a, SipError* e) { return HistoryInfo::setAddr(h, a, e); }
// These functions work on the list that remains once the index is taken out: after parsing
// "<sip:a>;index=1.1;x=2" the count is 1 and position 0 is x=2. The index is reached through the
// two functions below.
SipBool sip_getExtensionParamCountFromHistoryInfoHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return HistoryInfo::count(h, n, e); }
SipBool sip_getExtensionParamAtIndexFromHistoryInfoHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return HistoryInfo::get(h, p, i, e); }
SipBool sip_insertExtensionParamAtIndexInHistoryInfoHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return HistoryInfo::insert(h, p, i, e); }
SipBool sip_deleteExtensionParamAtIndexInHistoryInfoHdr(SipHeader* h, SipU32bit i, SipError* e) { return HistoryInfo::erase(h, i, e); }
// clang-format on

SipBool sip_getIndexFromHistoryInfoHdr(SipHeader const* header, char** index, SipError* err)
{
    // An entry without index is no failure: callers print and compare entries with or without one.
    auto* entry = bodyOf<SipHistoryInfoHeader>(header, SipHdrTypeHistoryInfo);
    // Only a header that yields no History-Info body, or a missing output pointer, is an error; in
    // that case *index is not written.
    if (!entry || !index)
        return fail(err, E_INV_PARAM);
    *index = entry->pIndex;
    // Success does not promise an index, so the caller must test the pointer for null. The text
    // still belongs to the header and must not be freed by the caller.
    return succeed(err);
}

// Takes the bare index, such as "1.2", without the parameter name, since formHistoryInfo writes
// ";index=" itself. The text is not checked for the dotted number form.
SipBool sip_setIndexInHistoryInfoHdr(SipHeader* header, char* index, SipError* err)
{
    return setTextField(header, SipHdrTypeHistoryInfo, &SipHistoryInfoHeader::pIndex, index, err);
}
