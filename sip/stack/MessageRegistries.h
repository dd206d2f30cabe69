#pragma once

class CBrvMapByStr;

namespace stack {

/// The live requests and the live responses, each filed under its instance number by the message
/// model while it exists. Both maps are made, empty, when the library is loaded and live as long
/// as the process.
extern CBrvMapByStr* m_pRequests;
extern CBrvMapByStr* m_pResponses;

} // namespace stack
