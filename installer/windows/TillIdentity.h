#pragma once

#include "TillSchedule.h"

// This till's schedule within the hour, from its machine GUID (written at
// Windows' setup, in the registry's 64-bit view) and its computer name.
till_schedule::Schedule ThisTillsSchedule();
