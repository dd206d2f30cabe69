/*
 * Wraps the core's allocating C calls in types and functions that free what they get, so that a
 * test can stop at a failed assertion without a leak. decode fills a Decoded, whose message is
 * then read through headerBody with a HeaderOwner, or written back with encode. The owners can be
 * neither copied nor moved.
 */
#pragma once

// Small owners and readers for the parser core tests.

#include <sip/platform/parser/SipCore.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

struct MessageOwner
{
    SipMessage* message = nullptr;
    MessageOwner() = default;
    explicit MessageOwner(SipMessage* m) : message(m) {}
    MessageOwner(MessageOwner const&) = delete;
    ~MessageOwner() { sip_freeSipMessage(message); }
    SipMessage* operator->() const { return message; }
};

struct HeaderOwner
{
    SipHeader* header = nullptr;
    explicit HeaderOwner(en_HeaderType kind = SipHdrTypeAny)
    {
        SipError err;
        sip_initSipHeader(&header, kind, &err);
    }
    HeaderOwner(HeaderOwner const&) = delete;
    ~HeaderOwner()
    {
        // Two steps: the first releases what the header holds, the second the struct itself.
        sip_freeSipHeader(header);
        std::free(header);
    }
    template <class Body> Body* body() const { return static_cast<Body*>(header->pHeader); }
};

/// The result of a decode without callback.
struct Decoded
{
    MessageOwner owner;
    SipError error = E_NO_ERROR;
    std::string remainder;
    bool ok() const { return owner.message != nullptr; }
    SipMessage* get() const { return owner.message; }
};

// The result goes into a parameter since Decoded can't be moved. Pass a fresh one: a message
// already held would be overwritten without being freed.
inline void decode(std::string const& text, Decoded& out, SipU32bit options = 0,
                   SipEventContext* context = nullptr)
{
    char* remainder = nullptr;
    SipMessage* message = nullptr;
    if (sip_decodeMessageWithoutCallback(text.data(), &message, options, static_cast<SipU32bit>(text.size()),
                                         &remainder, context, &out.error))
        out.owner.message = message;
    if (remainder) {
        out.remainder = remainder;
        std::free(remainder);
    }
}

inline std::string encode(SipMessage const* message)
{
    std::string buffer(65536, '\0');
    SipU32bit length = static_cast<SipU32bit>(buffer.size());
    SipError err;
    // length enters as the room in the buffer and returns as the size written. A failure comes
    // back as text, so a comparison fails with the error number in view.
    if (!sip_formMessage(message, 0, buffer.data(), &length, &err))
        return "encode failed " + std::to_string(err);
    buffer.resize(length);
    return buffer;
}

inline std::optional<std::string> readData(std::string const& path)
{
    std::ifstream in(std::string(SIP_TEST_DATA) + "/" + path, std::ios::binary);
    // A file that can't be opened gives nullopt, an empty one an empty string.
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The header of a kind at an index, as a view over the message's body (null when absent).
template <class Body>
Body* headerBody(SipMessage const* message, en_HeaderType kind, SipU32bit index, HeaderOwner& view)
{
    // The body is reached through view, so view must outlive the returned pointer.
    SipError err;
    if (!sip_getHeaderAtIndex(message, kind, view.header, index, &err))
        return nullptr;
    return view.body<Body>();
}
