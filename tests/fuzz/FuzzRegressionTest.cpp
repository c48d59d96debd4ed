#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FuzzTargets.h"

namespace vx::fuzz {
namespace {

// The seeds of each fuzz target and every input a fuzzing run has found (crashes are saved
// next to them by scripts/fuzz.sh), replayed on each run of the suite: a fault found once stays
// found.
TEST(FuzzRegressionTest, EveryKeptInputRunsCleanThroughItsTarget) {
    const std::filesystem::path root = std::filesystem::path(VANTRIX_TESTS_DIR) / "fuzz" / "corpus";
    int count = 0;
    const Target* targets = Targets(count);
    int inputs = 0;
    // Quietly: a fuzzing run feeds the targets millions of inputs.
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path folder = root / targets[i].name;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << " holds the target's seeds";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            SCOPED_TRACE(entry.path().string());
            fuzz::Run(targets[i], bytes);  // a broken promise aborts the test program
            ++inputs;
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_GE(inputs, count) << "every target has at least one seed";
}

}  // namespace
}  // namespace vx::fuzz
