#pragma once

#include <sip/message/CMessage.h>

#include <memory>

namespace sip::io {

/// The receive road's own reference on a message it made: released when the road is done with
/// it, whatever way it leaves.
struct ReleaseMessage
{
    void operator()(CMessage* message) const { CMessage::release(message); }
};
template <class Message> using Held = std::unique_ptr<Message, ReleaseMessage>;

} // namespace sip::io
