#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

// A job on the process's default thread pool, as the window keeps it in LTask.
// Destroying it waits, without a time limit, until the job has returned.
class PoolTask {
public:
    // Throws std::runtime_error when the system cannot make the job.
    explicit PoolTask(std::function<void()> body);
    ~PoolTask();
    PoolTask(const PoolTask&) = delete;
    PoolTask& operator=(const PoolTask&) = delete;

    void Start();
    // Marks the job as cancelled; this interrupts nothing.
    void Cancel() { cancelled = true; }
    bool Cancelled() const { return cancelled; }
    // True once the body has returned.
    bool Finished() const { return finished; }
    // Waits until the body has returned, however long it takes.
    void WaitForDone();

private:
    static void CALLBACK Run(PTP_CALLBACK_INSTANCE instance, void* context, PTP_WORK work);

    std::function<void()> body;
    PTP_WORK work;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
};
