#pragma once

#include <optional>
#include <string>

// The account that runs the installation, as "DOMAIN\user" (or
// "COMPUTER\user" for a local account): the cashier's, when the cashier's
// session runs the installer. Nothing when it runs as the system itself, as
// fleet tools run installers, where no cashier can be guessed.
std::optional<std::wstring> InstallingAccount();
