#pragma once

#include <string>

// The task file, built into the actions' DLL as it ships in the zips, in
// UTF-8 whichever encoding the repository's copy has.
std::string ShippedTaskFile();
