#pragma once

/// The instance numbers that the objects of one class `Of` draw, shared by all of them: 1 for the
/// first, 2, ..., 255, then 0, 1 again.
template <class Of> unsigned int nextRollingNumber()
{
    static unsigned int counter = 0;
    counter = counter == 255 ? 0 : counter + 1;
    return counter;
}
