// Sets an environment variable for one scope and puts the old value back (or removes it when it
// had none). A null value removes the variable for the scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : _name(name)
    {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar()
    {
        if (_old) setenv(_name.c_str(), _old->c_str(), 1);
        else unsetenv(_name.c_str());
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

}  // namespace testing_support
