#pragma once

class CRequest;
class CResponse;

/// Watches the traffic of a call manager without deriving from it: the manager tells its observer
/// of each message that one of its calls accepted and of each closed call that it deletes. Every
/// operation does nothing by default; the application overrides those it wants, and owns and
/// deletes its observers.
///
/// The messages stay owned by their holders; an observer that keeps one takes its own reference.
class CObserver
{
public:
    CObserver() = default;
    CObserver(CObserver const&) = default;
    CObserver& operator=(CObserver const&) = default;
    virtual ~CObserver() = default;

    /// A response that a call already known to the manager accepted.
    virtual void receiveResponse(CResponse*) {}
    /// A request that a call (found or newly made) accepted.
    virtual void receiveRequest(CRequest*) {}
    /// The Call-ID of a closed call, just before the manager deletes it.
    virtual void closeCall(char const*) {}
};
