// The class name a form description gives a component class: the class's own C++ name.
#pragma once

#include <string>
#include <typeinfo>

// The unqualified name of a class of the library ("TPanel" for TPanel).
std::string ClassNameOf(const std::type_info& type);
