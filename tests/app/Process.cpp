/*
 * Starts a child with posix_spawnp in a process group of its own, its environment built from the
 * parent's with additions and removals. Running reaps it without blocking and keeps its status;
 * WaitFor polls Running every 10 ms, and the destructor uses it to decide whether to kill the
 * whole group.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env,
                 const std::vector<std::string>& unset, const std::string& stderrPath) {
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Given values replace inherited ones, and unset wins over both: a name in env and in unset is
    // removed.
    for (const auto& [name, value] : env) merged[name] = value;
    for (const auto& name : unset) merged.erase(name);

    std::vector<std::string> envText;
    for (const auto& [name, value] : merged) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    // envp and argp point into envText and args, which must stay alive until the spawn call.
    for (auto& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& arg : args) argp.push_back(arg.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A group of its own, so that what a wrapper script started goes with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, so the destructor's kill of -pid reaches
    // everything in that group.
    posix_spawnattr_setpgroup(&attributes, 0);
    const int failed = posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + argv.front());
}

Process::~Process() {
    if (Running()) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::optional<int> Process::WaitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

bool Process::Running() {
    if (status) return false;
    int raw = 0;
    // While the child runs, waitpid with WNOHANG returns 0. Once reaped, status stays set, so
    // waitpid is never called on this pid again.
    if (waitpid(pid, &raw, WNOHANG) != pid) return true;
    // An exit with 1 gives 1; death by SIGKILL gives -9.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    return false;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
