#pragma once

#include <array>

namespace stack {

/// A status code, 100 to 699 in a valid response.
using SipResponseValue = int;

/// The class of a status code: 1xx to 6xx, or none when there is no valid code.
enum SipResponseClass : int
{
    ClassProvisional = 1,
    ClassSuccess = 2,
    ClassRedirection = 3,
    ClassClientError = 4,
    ClassServerError = 5,
    ClassGlobalFailure = 6,
    ClassNone = 7,
};

inline constexpr int SipResponseValueCount = 699;

/// The codes that the stack answers by itself in several places.
inline constexpr SipResponseValue BAD_REQUEST = 400;
inline constexpr SipResponseValue NO_SUCH_CALL = 481; ///< Call/Transaction Does Not Exist

/// The default reason phrases indexed by the status code itself (0 to 698); "" where the code has
/// none.
extern std::array<char const*, SipResponseValueCount> const SipResponseValueChars;

/// The reason phrase of a status code; "" for a code without one and for any code outside 1 to 698
/// (699 included). Never null.
char const* getResponseValueAsString(int code);

} // namespace stack
