// Creates a component of the class library by its class name, as a form description names it.
#pragma once

#include <string>

#include "Classes.h"

// The new component is owned by `owner`; throws EReadError for a class the library does not have.
TComponent* CreateComponent(const std::string& className, TComponent* owner);
