// The short name of a C++ type ("GameManager", not "AFramework::GameManager" or its mangled form),
// used to name the scene objects that singletons create for themselves.
#pragma once

#include <string>
#include <typeinfo>

namespace AFramework {

/// The unqualified name of a type: namespaces dropped, template arguments kept.
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string TypeName()
{
    return ShortTypeName(typeid(T));
}

}  // namespace AFramework
