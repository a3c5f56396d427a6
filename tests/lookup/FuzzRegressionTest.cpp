// Replays every input the reply lookup fuzzer has kept (fuzz/corpus: its seeds,
// the corpus it grew and any crash it found): each must end in a value or a
// Failure, the same check as the fuzzer's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ReplyFuzzInput.h"

namespace {

TEST(reply_fuzz_cases, every_kept_input_gives_a_value_or_a_failure) {
    std::size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CASES_DIR)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_NO_THROW(reply_fuzz::LookUp(data.data(), data.size()));
        ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no inputs in " << FUZZ_CASES_DIR;
}

}  // namespace
