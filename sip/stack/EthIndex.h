#pragma once

/// Which of the stack's two Ethernet interfaces a setting, a message or a listener belongs to. The
/// underlying type is fixed so that any integer may be passed (an interface other than 0 and 1 is
/// refused by whoever receives it), and a call holds ETH_NONE until its first request sets it.
enum ETH_INDEX : int
{
    ETH_NONE = -1,
    ETH_0 = 0,
    ETH_1 = 1,
};
