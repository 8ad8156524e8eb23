// The one header a program includes for the handheld's services: types, constants and calls.
#pragma once

#include "platform/win_constants.h"
#include "platform/win_functions.h"
#include "platform/win_types.h"
