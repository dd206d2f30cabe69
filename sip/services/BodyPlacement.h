#pragma once

// What the six body services share: the body they make goes into the message either as its first
// body under the message's own Content-Type, or as one more MIME part of a multipart/mixed body.

#include <sip/headers/CoreRef.h>
#include <sip/platform/parser/SipMessage.h>

#include <functional>
#include <memory>
#include <string_view>

class CMessage;

namespace sip::services {

using BodyRef = CoreRef<SipMsgBody, sip_freeSipMsgBody>;

/// The alarm level of each core call a body service makes (0 where the class makes no such call),
/// and the class its alarms name: "[<class>::applyToMessage] <function> FAILED => <core error>". A
/// service whose failures are debug traces instead ("%4X [<class>::applyToMessage] ...") says so
/// with `traced` and its instance number.
struct BodyAlarms
{
    char const* className;
    int initHeader;
    int setHeader;
    int setMediaType;
    int initUnknown;
    int setBuffer;
    int initBody;
    int fillBody;
    int initMime;
    int setContentTypeInMime;
    int setMimeInBody;
    int bodyCount;
    int insertBody;
    bool traced = false;
    unsigned int instNumber = 0;
};

/// Raises the alarm of a failed core call, at the class's level for it: false, for chaining.
bool bodyCallFailed(BodyAlarms const& alarms, int level, char const* function, SipError err);

/// Makes the body a service puts, or an empty handle after the failing call's alarm.
using MakeBody = std::function<BodyRef()>;

/// A body of the kind filled by `fill(body, err)`, which `fillName` names in its alarm.
BodyRef makeBody(BodyAlarms const& alarms, en_SipMsgBodyType kind, char const* fillName,
                 std::function<SipBool(SipMsgBody*, SipError*)> const& fill);

/// A body of opaque bytes (a copy of `bytes`, NUL and high bytes included).
BodyRef makeOpaqueBody(BodyAlarms const& alarms, std::string_view bytes);

/// The message's first Content-Type (made and marked set when there is none) gets the media type,
/// then the body made by `make` replaces the first body, or becomes the only one. A message without
/// Content-Type and a null or empty media type: -1 and nothing changed. 0, or -1 after the failing
/// call's alarm (what was changed before stays).
int putFirstBody(CMessage& message, BodyAlarms const& alarms, char const* mediaType, MakeBody const& make);

/// The message's Content-Type becomes multipart/mixed with the boundary "boundary1" (a Content-Type
/// of another media type refuses silently), and the body made by `make` is appended as a MIME part
/// whose own Content-Type has the media type (none for null). 0, or -1.
int appendMimePart(CMessage& message, BodyAlarms const& alarms, char const* mediaType, MakeBody const& make);

/// A body object that a body service owns: its own deep copy of what it is given, copied again
/// with the service. Assigning a holder to itself changes nothing.
template <class T> class HeldBody
{
public:
    HeldBody() = default;
    explicit HeldBody(T const& body) : m_body(std::make_unique<T>(body)) {}
    HeldBody(HeldBody const& other) : m_body(other.m_body ? std::make_unique<T>(*other.m_body) : nullptr) {}
    HeldBody& operator=(HeldBody const& other)
    {
        if (this != &other)
            m_body = other.m_body ? std::make_unique<T>(*other.m_body) : nullptr;
        return *this;
    }
    /// The copy is made before the held body goes, so a body of the holder's own can be given.
    void set(T const& body) { m_body = std::make_unique<T>(body); }
    T* get() const { return m_body.get(); }

private:
    std::unique_ptr<T> m_body;
};

} // namespace sip::services
