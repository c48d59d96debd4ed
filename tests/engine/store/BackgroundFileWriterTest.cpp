#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/store/BackgroundFileWriter.h"
#include "fixtures/TestDataDir.h"

namespace vx {
namespace {

using namespace std::chrono_literals;

// Long enough that no write in these tests waits it out by accident.
constexpr std::chrono::milliseconds LONG_WAIT{10'000};

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Versions handed over within the gathering time (a fight saving on every kill) cost one write,
// of the newest.
TEST(BackgroundFileWriterTest, ABurstOfVersionsIsWrittenOnceAsTheNewest) {
    const auto dir = MakeTestDataDir("writer-burst");
    const auto file = dir / "save.dat";
    {
        BackgroundFileWriter writer(LONG_WAIT, LONG_WAIT);
        // Spread over longer than a synced write takes, so that without the gathering most of
        // them would be written one by one.
        for (int i = 0; i < 30; ++i) {
            writer.Submit(file, "version " + std::to_string(i));
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(writer.outcome().written, 0u) << "written before the burst was over";
        EXPECT_TRUE(writer.Pending(file));
        writer.Flush();
        EXPECT_FALSE(writer.Pending(file));
        EXPECT_EQ(Contents(file), "version 29");
        const auto outcome = writer.outcome();
        EXPECT_EQ(outcome.written, 1u);
        EXPECT_EQ(outcome.failed, 0u);

        // A new path does not wait either: the old path's version goes first.
        const auto other = dir / "other.dat";
        writer.Submit(file, "last of the old");
        const auto start = std::chrono::steady_clock::now();
        writer.Submit(other, "first of the new");
        EXPECT_LT(SecondsSince(start), 5.0);
        EXPECT_EQ(Contents(file), "last of the old");
        writer.Flush();
        EXPECT_EQ(Contents(other), "first of the new");
    }
    RemoveTestDataDir(dir);
}

// Without gathering a version after a quiet spell goes to disk at once; one right after a write
// waits for the spacing unless the owner flushes, and the destructor writes what is still queued.
TEST(BackgroundFileWriterTest, AVersionSoonAfterAWriteWaitsForTheSpacingUnlessFlushed) {
    const auto dir = MakeTestDataDir("writer-spacing");
    const auto file = dir / "save.dat";
    {
        BackgroundFileWriter writer(0ms, LONG_WAIT);
        writer.Submit(file, "one");
        const auto start = std::chrono::steady_clock::now();
        while (writer.outcome().written < 1 && SecondsSince(start) < 5.0) std::this_thread::sleep_for(1ms);
        EXPECT_EQ(writer.outcome().written, 1u) << "the first version waited";
        EXPECT_EQ(Contents(file), "one");

        writer.Submit(file, "two");
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(writer.outcome().written, 1u) << "written without waiting for the spacing";
        EXPECT_TRUE(writer.Pending(file));
        const auto flushed = std::chrono::steady_clock::now();
        writer.Flush();
        EXPECT_LT(SecondsSince(flushed), 5.0);
        EXPECT_EQ(writer.outcome().written, 2u);
        EXPECT_EQ(Contents(file), "two");

        writer.Submit(file, "three");
    }
    EXPECT_EQ(Contents(file), "three");
    RemoveTestDataDir(dir);
}

}  // namespace
}  // namespace vx
