#include "SendCycle.h"

namespace cycle {

void SendCycle(const std::shared_ptr<CycleRecord>&) {}
void CompleteCycle(const std::shared_ptr<CompletionRecord>&) {}

}  // namespace cycle
