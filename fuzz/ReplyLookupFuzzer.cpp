// libFuzzer target for the reply lookup: every input must end in a value or a
// Failure, without a crash, a hang or a sanitizer report.
#include "ReplyFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reply_fuzz::LookUp(data, size);
    return 0;
}
