// A cursor loaded from the module's resources (what an HCURSOR points to).
#pragma once

#include "XpmImage.h"

struct TCursorImage : TXpmImage {};
