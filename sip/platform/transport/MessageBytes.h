#pragma once

#include <string_view>

struct Tcl_Obj;

namespace sip::transport {

/// The raw bytes of a message object: a byte array's bytes, or a string's own bytes (NUL and high
/// bytes as they were given, never re-encoded).
std::string_view messageBytes(Tcl_Obj* message);

/// A new string object of exactly these bytes, its reference count raised; release it with
/// Tcl_DecrRefCount.
Tcl_Obj* newMessageObject(std::string_view bytes);

} // namespace sip::transport
