#pragma once

// Scalar types, results and error codes shared by every function of the parser core.

#include <sip/platform/parser/SipPool.h>

#include <cstddef>
#include <new>

using SipU8bit = unsigned char;
using SipU16bit = unsigned short;
using SipU32bit = unsigned int;
using SipS8bit = char;
using SipS32bit = int;

/// Result of every core function that can fail: non-zero (SipSuccess) on success, SipFail (0) on
/// refusal; the reason goes to the SipError* that is always the last argument.
using SipBool = int;
inline constexpr SipBool SipSuccess = 1;
inline constexpr SipBool SipFail = 0;

/// Error codes of the core: 2000 plus the index of their text in the stack's error table.
enum SipError : int
{
    E_INV_HEADER = 2000,
    E_INV_INDEX = 2001,
    E_NO_MEMORY = 2002,
    E_INV_TYPE = 2003,
    E_INV_TRACE_LEVEL = 2004,
    E_INV_TRACE_TYPE = 2005,
    E_INV_ERROR_LEVEL = 2006,
    E_INV_STATS_TYPE = 2007,
    E_TRACE_DISABLED = 2008,
    E_ERROR_DISABLED = 2009,
    E_STATS_DISABLED = 2010,
    E_DUP_ENTRY = 2011,
    E_NO_EXIST = 2012,
    E_SYSTEM_ERROR = 2013,
    E_MEMORY_ERROR = 2014,
    E_INV_PARAM = 2015,
    E_NO_ERROR = 2016,
    E_PARSER_ERROR = 2017,
    E_TIMER_DUPLICATE = 2018,
    E_TIMER_FULL = 2019,
    E_TIMER_NO_EXIST = 2020,
    E_MAYBE_INCOMPLETE = 2021,
    E_INCOMPLETE = 2022,
    E_NOT_IMPLEMENTED = 2023,
    E_SEND_FAILED = 2024,
    E_TIME_OUT = 2025,
    E_HASH_FAIL = 2026,
    E_RECEIVE_FAILED = 2027,
    E_INV_RANGE = 2028,
    E_TXN_NO_EXIST = 2029,
    E_TXN_EXISTS = 2030,
    E_TXN_INV_STATE = 2031,
    E_TXN_INV_MESSAGE = 2032,
    E_BUFFER_OVERFLOW = 2033,
};

// Options of a decode. Bits not named here are accepted and mean nothing.
inline constexpr SipU32bit SIP_OPT_NOPARSEBODY = 0x1; ///< keep every body as bytes
inline constexpr SipU32bit SIP_OPT_BADMESSAGE = 0x80; ///< lenient: record bad headers and bodies, go on
// Options of a formation.
inline constexpr SipU32bit SIP_OPT_DIRECTBUFFER = 0x1000; ///< sip_formMessage writes into the caller's buffer

namespace sip::core {

/// Writes the code when the caller gave a place for it, and answers SipFail: `return fail(err, E_...)`.
inline SipBool fail(SipError* err, SipError code)
{
    if (err)
        *err = code;
    return SipFail;
}
/// Writes E_NO_ERROR and answers SipSuccess.
inline SipBool succeed(SipError* err)
{
    if (err)
        *err = E_NO_ERROR;
    return SipSuccess;
}

} // namespace sip::core

/// Base of every reference-counted structure of the core. A structure made by a sip_init function
/// holds one reference for its maker; sip_free drops one and the structure goes at zero. Whoever
/// keeps a pointer to a structure it did not make raises dRefCount (or gets it from a getter, which
/// raises it) and drops it with the matching sip_free function.
struct SipCounted
{
    SipU32bit dRefCount = 1;

    // Core structures come and go by the dozen with every message: they are drawn from a pool of
    // their own (plain new and delete when the build is sanitized, so that its checks see them).
    // A structure is always deleted through its own type.
    // The pool's common case is a few instructions: inline, as every structure made or released
    // goes through it.
    static void* operator new(std::size_t size) { return sip::core::poolAllocate(size); }
    static void* operator new(std::size_t size, std::nothrow_t const&) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block, std::size_t size) { sip::core::poolRelease(block, size); }
};

namespace sip::core {
/// Drops one reference of a counted structure and deletes it at zero (null is nothing): the sip_free
/// function of every counted structure, inline for the core's own destructors and lists.
template <class T> inline void dropReference(T* counted)
{
    if (counted && --counted->dRefCount == 0)
        delete counted;
}
} // namespace sip::core
