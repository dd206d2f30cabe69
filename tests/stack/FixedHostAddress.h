#pragma once

#include <sip/platform/support/Host.h>

/// Makes the host's IPv4 address 10.0.0.1 while it lives, so that configurations built meanwhile
/// take it as their default; declare it before them.
struct FixedHostAddress
{
    static constexpr char ADDRESS[] = "10.0.0.1";
    FixedHostAddress() { set_host_address(ADDRESS); }
    ~FixedHostAddress() { set_host_address(nullptr); }
    FixedHostAddress(FixedHostAddress const&) = delete;
    FixedHostAddress& operator=(FixedHostAddress const&) = delete;
};
