#include "PoolTask.h"

#include <stdexcept>
#include <utility>

PoolTask::PoolTask(std::function<void()> body)
    : body(std::move(body)), work(CreateThreadpoolWork(&PoolTask::Run, this, nullptr)) {
    if (!work) throw std::runtime_error("The system could not make a thread pool job");
}

PoolTask::~PoolTask() {
    WaitForDone();
    CloseThreadpoolWork(work);
}

void PoolTask::Start() {
    SubmitThreadpoolWork(work);
}

void PoolTask::WaitForDone() {
    WaitForThreadpoolWorkCallbacks(work, FALSE);
}

void CALLBACK PoolTask::Run(PTP_CALLBACK_INSTANCE, void* context, PTP_WORK) {
    auto* task = static_cast<PoolTask*>(context);
    task->body();
    task->finished = true;
}
