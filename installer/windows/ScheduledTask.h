#pragma once

#include <string>

// The program's task in the Task Scheduler's root folder, through the Task
// Scheduler's own interface: no command line, no file left behind.
namespace scheduled_task {

// Registers `definition` (the task's XML) for `account`, which must run it
// in its own session (the interactive token: no password is stored),
// replacing a task of the same name. Throws std::runtime_error with the Task
// Scheduler's reason, such as an account that does not exist.
void Register(const std::wstring& definition, const std::wstring& account);

// Deletes the task; a task that is not there is no failure.
void Remove();

}  // namespace scheduled_task
