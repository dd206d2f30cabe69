// The text of capability records, which the setters write and the trace form shows, and the
// comparison of two Contacts' capability sets.

#include <sip/headers/core/CSipContact.h>

#include <cstdio>
#include <cstring>

namespace {

/// A number as the text form writes it: eight significant digits.
CBrvStr numberText(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", number);
    return CBrvStr(text);
}

bool sameValue(tContactCapaAllParam const& a, tContactCapaAllParam const& b)
{
    if (a.type != b.type || !a.value || !b.value)
        return false;
    switch (a.type) {
    case SipCapaTypeBoolean:
        return *static_cast<char const*>(a.value) == *static_cast<char const*>(b.value);
    case SipCapaTypeToken: {
        auto const* tokensA = static_cast<CBrvList const*>(a.value);
        auto const* tokensB = static_cast<CBrvList const*>(b.value);
        if (tokensA->count() != tokensB->count())
            return false;
        for (void* token : *tokensA) {
            bool found = false;
            for (void* other : *tokensB)
                found = found ||
                        (token && other && *static_cast<CBrvStr*>(token) == *static_cast<CBrvStr*>(other));
            if (!found)
                return false;
        }
        return true;
    }
    case SipCapaTypeString:
        return *static_cast<CBrvStr const*>(a.value) == *static_cast<CBrvStr const*>(b.value);
    case SipCapaTypeNumeric: {
        auto const* numberA = static_cast<tContactCapaNumericParam const*>(a.value);
        auto const* numberB = static_cast<tContactCapaNumericParam const*>(b.value);
        return numberA->filter == numberB->filter && numberA->first == numberB->first &&
               numberA->second == numberB->second;
    }
    default:
        return false;
    }
}

} // namespace

void CSipContact::dumpCapa(CBrvStr* out, tContactCapaAllParam* record, char separator) const
{
    if (!out || !record || record->id == SipCapaUndefined || !record->value)
        return;
    CBrvStr text(record->name);
    switch (record->type) {
    case SipCapaTypeBoolean:
        if (*static_cast<char const*>(record->value) != 1)
            text << "=\"FALSE\"";
        break;
    case SipCapaTypeToken: {
        char before = '=';
        for (void* token : *static_cast<CBrvList const*>(record->value)) {
            if (!token)
                continue;
            text << before;
            if (before == '=')
                text << '"';
            text << *static_cast<CBrvStr const*>(token);
            before = ',';
        }
        if (before == '=')
            return; // no token, no text
        text << '"';
        break;
    }
    case SipCapaTypeString:
        text << "=\"<" << *static_cast<CBrvStr const*>(record->value) << ">\"";
        break;
    case SipCapaTypeNumeric: {
        auto const* number = static_cast<tContactCapaNumericParam const*>(record->value);
        switch (number->filter) {
        case SipCapaNumEqual:
            text << "=\"#=" << numberText(number->first);
            break;
        case SipCapaNumLowerOrEqual:
            text << "=\"#<=" << numberText(number->first);
            break;
        case SipCapaNumGreaterOrEqual:
            text << "=\"#>=" << numberText(number->first);
            break;
        case SipCapaNumRange:
            text << "=\"#" << numberText(number->first) << ':' << numberText(number->second);
            break;
        default:
            return;
        }
        text << '"';
        break;
    }
    default:
        return;
    }
    if (separator == 1)
        *out << ';';
    *out << text;
}

void CSipContact::dumpListCapa(CBrvStr* out, CBrvList* list) const
{
    if (!out || !list)
        return;
    for (void* record : *list)
        if (record)
            dumpCapa(out, static_cast<tContactCapaAllParam*>(record), 1);
}

int CSipContact::areCapabilitiesInContactHeadersIdem(CBrvList* first, CBrvList* second) const
{
    if (!first || !second || first->count() != second->count())
        return 0;
    for (unsigned int i = first->count(); i > 0; --i) {
        auto const* a = first->getAs<tContactCapaAllParam>(i - 1);
        if (!a)
            return 0;
        // The last record of the second list with the same tag decides.
        tContactCapaAllParam* b = nullptr;
        unsigned int at = second->count();
        for (; at > 0 && !b; --at) {
            auto* candidate = second->getAs<tContactCapaAllParam>(at - 1);
            if (!candidate)
                return 0;
            if (candidate->id == a->id && (a->id != SipCapaCustom || candidate->name == a->name))
                b = candidate;
        }
        if (!b || !sameValue(*a, *b))
            return 0;
        second->erase(at);
        clearContactCapaAllParam(b);
        delete b;
    }
    return 1;
}
