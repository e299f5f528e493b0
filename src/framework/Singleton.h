// A plain object that exists once for the whole run, made with T's default constructor on first use.
#pragma once

namespace AFramework {

template <class T>
class Singleton {
public:
    static T& instance()
    {
        // A function-local static: made on first use, thread-safe, and free of the order in which
        // other files' statics are initialised.
        static T singleton;
        return singleton;
    }
    static T& I() { return instance(); }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace AFramework
