#pragma once

#include <memory>

namespace app {
class UiThreadView;
}

// Qt may end the process from inside its event loop: its X11 platform calls
// exit() when the connection to the display breaks. An upload is not cut off
// that way either. Armed, the program then first lets the window go (the job
// then touches nothing of it, and a job waiting for its completion step, which
// the UI thread will never run, is released) and waits for the job to finish
// its library call. The process then writes the run's record and ends at once
// with the status of the cycle's outcome, as after any close by the system: the rest of exit() would
// only tear down the toolkit's state over a broken connection.
//
// It is best done before exit() begins: exit() first destroys the static
// objects made after the program started, the library's own among them, while
// the library's call may still be running. Qt warns of a broken connection
// right before it calls exit(); an exit handler catches any exit() on the UI
// thread all the same.
namespace waiting_exit {

// On the UI thread, once the window and its view exist.
void Arm(std::shared_ptr<app::UiThreadView> view);
// The program ends its own way, waiting for the job itself.
void Disarm();
// When armed and on the UI thread: lets the window go, waits for the job,
// writes the run's record and ends the process with the status of its
// outcome; otherwise returns.
void EndNow();

}  // namespace waiting_exit
