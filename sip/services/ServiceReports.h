#pragma once

// How a service reports a refusal, written once: the alarm in the service's own words, then the
// result that stops the creation of the message.

#include <sip/message/WrapperKinds.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/Trace.h>

#include <initializer_list>

class CMessage;

namespace sip::services {

/// Raises the alarm of `level` with the formed text and answers -1.
int refused(int level, char const* format, ...) __attribute__((format(printf, 2, 3)));

/// A refused call into the parser core: alarm level 3 "%4X [<class>::<method>] <function> FAILED =>
/// <core error>", and -1.
int coreRefused(unsigned int number, char const* className, char const* method, char const* function,
                SipError err);

/// Makes the message's core message a copy of `from`'s (everything it held is replaced) and drops
/// the message's cached wrappers, which viewed what it held before: the next reads build them from
/// the copy. Header-set words are left to the caller. True on success; `err` says why not.
bool copyCoreMessage(CMessage& message, CMessage const& from, SipError& err);

/// Sets the header-set bit of each of the kinds that the message holds, so that creation keeps
/// those headers of a copied message.
void markHeldHeaders(CMessage& message, std::initializer_list<sip::message::Wrapped> kinds);

} // namespace sip::services
