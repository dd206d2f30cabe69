#pragma once

// A walk over a list that the parser core keeps: its items are fetched one by one through the
// list's getter, each fetch counted for the caller.

#include <sip/platform/parser/SipTypes.h>

namespace stack {

/// The first of the `count` items that `fetch(at, &item, &err)` hands out counted that `matches`;
/// the items passed over are released with `release`. Its place goes to `index`, and the caller
/// releases it. Null when none matches, and when the core refuses a fetch: `refused(err)` is told
/// that, and the walk ends.
template <class Item, class Fetch, class Matches, class Refused>
Item* findInCoreList(SipU32bit count, Fetch fetch, void (*release)(Item*), Matches matches, SipU32bit& index,
                     Refused refused)
{
    for (SipU32bit at = 0; at < count; ++at) {
        Item* item = nullptr;
        SipError err = E_NO_ERROR;
        if (!fetch(at, &item, &err)) {
            refused(err);
            return nullptr;
        }
        if (matches(*item)) {
            index = at;
            return item;
        }
        release(item);
    }
    return nullptr;
}

} // namespace stack
