#include <sip/stack/MessageRegistries.h>

#include <sip/platform/support/CBrvMapByStr.h>

namespace stack {

// Made during static initialisation, so that they exist before any entry point runs; never
// deleted, since messages may outlive every other static object.
CBrvMapByStr* m_pRequests = new CBrvMapByStr();
CBrvMapByStr* m_pResponses = new CBrvMapByStr();

} // namespace stack
