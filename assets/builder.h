// The clip builder lives with the display tree; asset code includes it from here.
#pragma once
#include "platform/display/builder.h"
