#pragma once

#include <string>

// Throws std::runtime_error, naming the account and the way out, when
// Windows knows no account by `name` ("COMPUTER\user", "DOMAIN\user" or
// "user"): the installation refuses it before anything changes, rather than
// failing once the older version is half replaced.
void CheckAccountExists(const std::wstring& name);
