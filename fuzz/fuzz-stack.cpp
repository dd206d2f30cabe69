// Plays any bytes as a script of received messages, clock steps, peer answers and hang-ups through
// the whole stack (see StackHarness.h), and traps when anything is left alive after it.

#include "StackHarness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // One stack for the process, under one clock that only goes forward. SIP_FUZZ_SHOW in the
    // environment prints what the stack sends and its alarms, SIP_FUZZ_SHOW=traces its traces too.
    static char const* const show = std::getenv("SIP_FUZZ_SHOW");
    static auto* stack =
        new stack_fuzz::Stack(show != nullptr, show != nullptr && std::string_view(show) == "traces");
    std::string const left = stack->play({reinterpret_cast<char const*>(data), size});
    if (!left.empty()) {
        std::fprintf(stderr, "alive after the script: %s\n", left.c_str());
        __builtin_trap();
    }
    return 0;
}
