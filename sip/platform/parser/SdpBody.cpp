/*
 * Keeps an SDP description in a message body as a counted pointer: the sip_ functions share it
 * with the caller by raising its count, while those in sip::body decode, write, deep-copy and
 * release it.
 */
#include <sip/platform/parser/SdpBody.h>

#include <sip/platform/parser/BodyRows.h>
#include <sip/platform/parser/SdpCodec.h>
#include <sip/platform/parser/SipCallbacks.h>

using sip::core::fail;
using sip::core::succeed;

SipBool sip_setSdpInMsgBody(SipMsgBody* body, SdpMessage* sdp, SipError* err)
{
    if (!body || body->dType != SipSdpBody)
        return fail(err, E_INV_PARAM);
    // The new count is raised before the old one is dropped, so setting the description the body
    // already holds does not free it in between; NULL empties the body.
    if (sdp)
        ++sdp->dRefCount;
    sip_freeSdpMessage(body->u.pSdpMessage);
    body->u.pSdpMessage = sdp;
    return succeed(err);
}

SipBool sip_getSdpFromMsgBody(SipMsgBody const* body, SdpMessage** sdp, SipError* err)
{
    if (!body || !sdp)
        return fail(err, E_INV_PARAM);
    if (body->dType != SipSdpBody)
        return fail(err, E_INV_TYPE);
    if (!body->u.pSdpMessage)
        return fail(err, E_NO_EXIST);
    *sdp = body->u.pSdpMessage;
    ++(*sdp)->dRefCount;
    return succeed(err);
}

namespace sip::body {

bool parseSdpBody(std::string_view bytes, std::string_view, SipMsgBody& body, BodyDecode& decode)
{
    SdpMessage* sdp = nullptr;
    SipError err = E_NO_ERROR;
    if (!decodeSdp(bytes, (decode.options & SIP_OPT_BADMESSAGE) != 0, &sdp, &err)) {
        decode.error = err;
        return false;
    }
    body.u.pSdpMessage = sdp;
    return true;
}

void formSdpBody(SipMsgBody const& body, std::string_view, TextWriter& out)
{
    if (body.u.pSdpMessage)
        formSdp(*body.u.pSdpMessage, out);
}

bool assignSdpBody(SipMsgBody& to, SipMsgBody const& from)
{
    auto* copy = new SdpMessage();
    if (!sdp_cloneSdpMessage(copy, from.u.pSdpMessage, nullptr)) {
        sip_freeSdpMessage(copy);
        return false;
    }
    // The pointer is overwritten without a release, so the target must hold no description of its
    // own at this point.
    to.u.pSdpMessage = copy;
    return true;
}

void releaseSdpBody(SipMsgBody& body)
{
    sip_freeSdpMessage(body.u.pSdpMessage);
    body.u.pSdpMessage = nullptr;
}

} // namespace sip::body
