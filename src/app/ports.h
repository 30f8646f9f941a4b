#pragma once

// The ports live with the lowest layer, so that every layer of the core can call them.
#include "common/ports.h"
