#pragma once

#include <sip/headers/HeaderParams.h>

#include <climits>

/// The parameter operations by position of a header class X whose body keeps ";name=value"
/// parameters, over the family base `Base` that X derives from otherwise (HeaderFamily<X>,
/// NameAddrFamily<X>). X names the core functions of its kind in
/// `static const ParamListAccess paramAccess`; `Count` is the type in which it gives the number
/// of its parameters.
///
/// Every operation first passes the base test, tracing "Internal structure is not valid" after
/// its own method name when it fails.
template <class X, class Base, class Count = int> class WithIndexedParams : public Base
{
public:
    /// The number of parameters; 0 without core header and when the core cannot count them.
    Count getParamsCount() const
    {
        return this->usable("getParamsCount") ? static_cast<Count>(params().count()) : 0;
    }

    /// The first value of parameter `index` (0 is the first), the core's own text, its name written
    /// into `name`. Null, the name emptied, for a parameter without value or an index out of range
    /// (traced "Index is not valid"); null with `name` untouched without core header.
    char const* getParam(unsigned int index, CBrvStr& name) const
    {
        if (!this->usable("getParam"))
            return nullptr;
        return params().valueAt(index > static_cast<unsigned int>(INT_MAX) ? -1 : static_cast<int>(index),
                                name);
    }

protected:
    using Base::Base;

    HeaderParams params() const { return HeaderParams(this->coreHeader(), X::paramAccess, this->who()); }
};

/// The same, with the parameters read and set by name as most kinds have them (Route, Event,
/// Reason and the like). A kind whose lookup or setter by name keeps rules of its own derives from
/// `WithIndexedParams` and states them.
template <class X, class Base, class Count = int>
class WithHeaderParams : public WithIndexedParams<X, Base, Count>
{
    using Indexed = WithIndexedParams<X, Base, Count>;

public:
    using Indexed::getParam;

    /// The first value of the first parameter of that name that has one, names compared without
    /// regard to case; the whole list is searched. Null when there is none.
    char const* getParam(char const* pcszParamLabel) const
    {
        if (!this->usable("getParam") || !this->labelGiven("getParam", pcszParamLabel))
            return nullptr;
        return this->params().find(pcszParamLabel);
    }

    /// A value replaces the first value of the first parameter of that name, or adds the parameter
    /// in front of the others; null or "" removes it (nothing to remove is no failure). 0 or -1.
    int setParam(char const* pcszParamLabel, char const* value)
    {
        if (!this->usable("setParam") || !this->labelGiven("setParam", pcszParamLabel))
            return -1;
        return this->params().set(pcszParamLabel, value);
    }

protected:
    using Indexed::Indexed;
};
