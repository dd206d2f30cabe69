#include <sip/io/MalformedFaults.h>

#include <sip/bodies/CSipSdpMessage.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/Trace.h>

#include <strings.h>

#include <string_view>

namespace sip::io {

namespace {

/// A bad header of the request, released by its holder.
struct BadHeader
{
    SipBadHeader* header = nullptr;
    ~BadHeader()
    {
        if (header)
            sip_freeSipBadHeader(header);
    }
};

struct Media
{
    SdpMedia* media = nullptr;
    ~Media()
    {
        if (media)
            sip_freeSdpMedia(media);
    }
};

void add(MalformedFaults& faults, std::string text)
{
    if (faults.warnings.size() < MAX_WARNINGS)
        faults.warnings.push_back(warningText(text));
}

/// Every Warning of the SDP lines that the decode kept though they break their grammar.
void addSdpFaults(CRequest const& request, MalformedFaults& faults)
{
    CSipSdpMessage const* body = request.getSdpMessage();
    SdpMessage const* sdp = body ? body->getCoreSdpMessage() : nullptr;
    if (sdp == nullptr)
        return;
    SipError err = E_NO_ERROR;
    char* line = nullptr;
    for (SipU32bit j = 0;
         faults.warnings.size() < MAX_WARNINGS && sdp_getIncorrectLineAtIndex(sdp, &line, j, &err); ++j)
        add(faults, std::string("Malformed Sdp Line : ") + line);
    unsigned int const count = body->getMediaDescriptionsCount();
    for (unsigned int m = 0; m < count && faults.warnings.size() < MAX_WARNINGS; ++m) {
        Media media;
        if (!sdp_getMediaAtIndex(sdp, &media.media, m, &err))
            continue;
        for (SipU32bit j = 0; faults.warnings.size() < MAX_WARNINGS &&
                              sdp_getIncorrectLineAtIndexFromMedia(media.media, &line, j, &err);
             ++j)
            add(faults, std::string("Malformed Media : ") + line);
    }
}

} // namespace

std::string warningText(std::string_view text)
{
    std::string safe;
    safe.reserve(std::min(text.size(), MAX_WARNING_TEXT));
    for (char c : text) {
        std::size_t const needed = c == '"' || c == '\\' ? 2 : 1;
        if (safe.size() + needed > MAX_WARNING_TEXT)
            break;
        if (needed == 2)
            safe += '\\';
        // Only text: no byte of the peer's may end the header line.
        safe += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    }
    return safe;
}

MalformedFaults faultsOf(CRequest const& request)
{
    MalformedFaults faults;
    SipMessage const* core = request.getSipMessage();
    if (core == nullptr)
        return faults;
    SipError err = E_NO_ERROR;
    SipU32bit count = 0;
    if (sip_getBadHeaderCount(core, &count, &err) && count > 0) {
        std::string names = "Malformed headers : ";
        for (SipU32bit i = 0; i < count; ++i) {
            BadHeader bad;
            if (!sip_getBadHeaderAtIndex(core, &bad.header, i, &err))
                continue;
            char const* name = bad.header->pName ? bad.header->pName : "";
            if (strcasecmp(name, "via") == 0) {
                SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onMalformedMessage] VIA header is Malformed");
                faults.badVia = true;
                return faults;
            }
            names += name;
            names += ' ';
        }
        add(faults, names);
    }
    SipU32bit entityErrors = 0;
    if (sip_getEntityErrorCount(core, &entityErrors, &err) && entityErrors > 0)
        add(faults, "Malf1ormed body");
    addSdpFaults(request, faults);
    return faults;
}

} // namespace sip::io
