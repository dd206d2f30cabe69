#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sip::transport {

struct SrvRecord
{
    std::string target;
    std::uint16_t port;
    std::uint16_t priority;
    std::uint16_t weight;
};

/// The records in the order in which they are to be tried (RFC 2782): lower priority first, and
/// within one priority a weighted random draw, records of weight 0 having the least chance.
std::vector<SrvRecord> orderSrvRecords(std::vector<SrvRecord> records, std::minstd_rand& random);

} // namespace sip::transport
