#pragma once

#include <memory>

namespace app {
class UiThreadView;
}

// Qt may end the process from inside its event loop: its X11 platform calls
// exit() when the connection to the display breaks. An upload is not cut off
// that way either. Armed, an exit() on the UI thread first lets the window go
// (the job then touches nothing of it, and a job waiting for its completion
// step, which the UI thread will never run, is released) and waits for the
// job to finish its library call. The process then ends at once with status 1,
// as any close by the system does: the rest of exit() would only tear down the
// toolkit's state over a broken connection.
namespace waiting_exit {

// On the UI thread, once the window and its view exist.
void Arm(std::shared_ptr<app::UiThreadView> view);
// The program ends its own way, waiting for the job itself.
void Disarm();

}  // namespace waiting_exit
