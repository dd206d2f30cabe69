#pragma once

// How a service holds the headers and messages it is given, written once.

#include <memory>

namespace sip::services {

/// The service's own deep copy of the header, or, when `share` is not 0, a shared wrapper over the
/// caller's core header (later edits through the caller's object reach what the service puts).
template <class H> std::unique_ptr<H> holdHeader(H const& header, char share)
{
    return share ? std::make_unique<H>(&header) : std::make_unique<H>(header);
}

/// Takes a counted reference on a message the service holds (null holds none); the service lets
/// it go with CMessage::release.
template <class M> M* holdMessage(M const* message)
{
    auto* held = const_cast<M*>(message);
    if (held)
        held->incrRef();
    return held;
}

} // namespace sip::services
