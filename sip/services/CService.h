#pragma once

class CHeadersService;
class CMessage;

/// A service shapes a message while it is being created: creation applies the caller's list of
/// services, then the stack's internal one, and builds only what no service has put. A service
/// that puts a header sets that header's bit in the message's header-set words
/// (CMessage::markHeaderSet, or the request's and response's own words), so that creation keeps
/// it.
///
/// A service list is a CBrvList of CService*, whose entries may be null. Whoever builds a list
/// owns its services and deletes them after the creation: creation never deletes one, and
/// applying a service does not consume it. A service keeps what it holds after applying it and
/// may be applied to several messages in turn; what it puts is a copy made for that message, so
/// what creation then writes into a message (tags, digests) never reaches the service.
///
/// Each service class counts its live objects and those ever built, and numbers its objects with
/// a base of its own (InstanceCount, as the header classes do); the number heads its traces and
/// alarms ("%4x [CCreationService::applyToMessage] ...").
class CService
{
public:
    CService() = default;
    CService(CService const&) = default;
    CService& operator=(CService const&) = default;
    virtual ~CService() = default;

    /// Shapes the message: 0 on success. Any other value stops the creation of the message and is
    /// returned by it (the authorization service answers -40 when its CSeq limit is reached). A
    /// service does not undo what it put before it failed.
    virtual int applyToMessage(CMessage* message) = 0;
};

namespace sip::services {
/// The headers service as a service. Its class defines this, where it is complete; until a
/// program holds that class, no headers service can be handed over and this is null.
CService* asService(CHeadersService* headers) __attribute__((weak));
} // namespace sip::services
