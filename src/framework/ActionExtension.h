// Calls a callback only when one is set, so optional callbacks need no test at every call site.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace AFramework {

class ActionExtension {
public:
    static void Execute(const std::function<void()>& action)
    {
        if (action) action();
    }
    /// The argument's type comes from the callback alone, so Execute(floatCallback, 1) compiles.
    template <class A>
    static void Execute(const std::function<void(A)>& action, std::type_identity_t<A> arg)
    {
        if (action) action(std::forward<A>(arg));
    }
};

}  // namespace AFramework
