// Every stored fuzz input, the seeds and the inputs of fixed findings, run
// through its fuzz target again: under the sanitizer build this replays what
// the fuzzers found without needing libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "fuzz/fuzz_inputs.h"
#include "support/decode_harness.h"

namespace tolma::fuzz {
namespace {

struct Target {
  const char* folder;
  int (*run)(const uint8_t*, size_t);
};

void PrintTo(const Target& target, std::ostream* out) {
  *out << target.folder;
}

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryStoredInputRunsCleanly) {
  const std::filesystem::path corpus =
      std::filesystem::path(TOLMA_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().folder;
  int inputs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    const std::vector<uint8_t> bytes = test::ReadBytes(entry.path().string());
    EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << "no inputs in " << corpus;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CorpusReplay,
    testing::Values(Target{"wave_file", FuzzWaveFile}, Target{"bitmap_load", FuzzBitmapLoad},
                    Target{"configuration", FuzzConfiguration}, Target{"decoder", FuzzDecoder},
                    Target{"enhanced_decoder", FuzzEnhancedDecoder}),
    [](const testing::TestParamInfo<Target>& target) { return std::string(target.param.folder); });

}  // namespace
}  // namespace tolma::fuzz
