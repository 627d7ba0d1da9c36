#pragma once
// Render reaching up into the surface: the layering check must refuse this.
#include "surface/masterpanel.h"
