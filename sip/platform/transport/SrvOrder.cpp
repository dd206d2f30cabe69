/*
 * Sorts SRV records by priority, then empties each priority group by repeated weighted draws
 * without replacement. The caller's generator supplies the randomness, so an equal seed and input
 * give an equal order.
 */
#include <sip/platform/transport/SrvOrder.h>

#include <algorithm>

namespace sip::transport {

std::vector<SrvRecord> orderSrvRecords(std::vector<SrvRecord> records, std::minstd_rand& random)
{
    // Zero weights first within a priority, as RFC 2782 has the draw begin.
    std::stable_sort(records.begin(), records.end(), [](SrvRecord const& a, SrvRecord const& b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        // A draw of 0 takes the first record left, so a zero weight has a chance only when it
        // stands ahead of the weighted ones.
        return a.weight == 0 && b.weight != 0;
    });
    std::vector<SrvRecord> ordered;
    ordered.reserve(records.size());
    auto group = records.begin();
    while (group != records.end()) {
        auto const end = std::find_if(group, records.end(),
                                      [&](SrvRecord const& r) { return r.priority != group->priority; });
        std::vector<SrvRecord> left(group, end);
        while (!left.empty()) {
            unsigned long total = 0;
            for (SrvRecord const& r : left)
                total += r.weight;
            // Both bounds are included. Weights 0, 10 and 30 give a total of 40: draw 0 takes the
            // first, 1 to 10 the second, 11 to 40 the third.
            unsigned long const draw = std::uniform_int_distribution<unsigned long>(0, total)(random);
            unsigned long running = 0;
            std::size_t chosen = left.size() - 1;
            for (std::size_t i = 0; i < left.size(); ++i) {
                running += left[i].weight;
                if (running >= draw) {
                    chosen = i;
                    break;
                }
            }
            ordered.push_back(left[chosen]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
        }
        group = end;
    }
    return ordered;
}

} // namespace sip::transport
