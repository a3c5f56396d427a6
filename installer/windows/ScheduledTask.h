#pragma once

#include <optional>
#include <string>

// The program's task in the Task Scheduler's root folder, through the Task
// Scheduler's own interface: no command line, no file left behind.
namespace scheduled_task {

// Registers `definition` (the task's XML) for `account`, which must run it
// in its own session (the interactive token: no password is stored), or,
// with no account, for the local Users group, replacing a task of the same
// name. Throws std::runtime_error with the Task Scheduler's reason.
void Register(const std::wstring& definition, const std::optional<std::wstring>& account);

// The registered task's XML; nothing when there is no such task. Throws
// when the Task Scheduler cannot be asked (the service stopped, access
// denied).
std::optional<std::wstring> Definition();

// Registers a definition that Definition() returned, for the principal it
// names.
void Restore(const std::wstring& definition);

// Deletes the task; a task that is not there is no failure, any other is
// thrown.
void Remove();

}  // namespace scheduled_task
