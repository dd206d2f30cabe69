#include <sip/platform/support/Clock.h>

#include <chrono>

BrvTime GetTime()
{
    using namespace std::chrono;
    auto const now = system_clock::now().time_since_epoch();
    auto const seconds = duration_cast<std::chrono::seconds>(now);
    return BrvTime{static_cast<long>(seconds.count()),
                   static_cast<long>(duration_cast<microseconds>(now - seconds).count())};
}

unsigned long GetSeconds()
{
    using namespace std::chrono;
    return static_cast<unsigned long>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}
