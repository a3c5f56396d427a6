#pragma once

#include "form/FormDesign.h"

// What the program tells the system when it holds an ending session or a
// shutdown back: from the start of the job, whose library calls are in
// progress, until the job has ended (FormLife). A window that has failed and
// waits for the user holds nothing: the session may end over it.
namespace session_end {

// Who holds it, as the system lists it: the window's title.
inline constexpr const char16_t* kHolder = design::kCaption;
// Why, as the desktop shows it to whoever ends the session: what the window
// says while it sends.
inline constexpr const char16_t* kReason = design::kWaitingText;

}  // namespace session_end
