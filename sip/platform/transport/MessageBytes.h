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

/// Appends the bytes to an unshared message object, which then holds a string of its bytes and
/// these. The object grows in place, so that bytes that come in many small pieces are copied a
/// bounded number of times.
void appendMessageBytes(Tcl_Obj* message, std::string_view bytes);

} // namespace sip::transport
