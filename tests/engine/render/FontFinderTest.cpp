#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/render/FontFinder.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr const char* PATTERN = "DejaVu Sans:style=Book";

std::string Read(const fs::path& file) {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
}

class FontFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx-fonts-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        answers = dir / "cache" / "font-files";
        asked = FontFinder::Match(PATTERN);
        ASSERT_TRUE(fs::is_regular_file(asked)) << asked;
    }
    void TearDown() override { fs::remove_all(dir); }

    void Plant(const std::string& file) {
        fs::create_directories(answers.parent_path());
        std::ofstream(answers) << "vantrix font files 1\n" << PATTERN << '\t' << file << '\n';
    }

    fs::path dir, answers;
    std::string asked;
};

TEST_F(FontFinderTest, TheConfigurationsAnswerIsKeptAndUsedWhileItHolds) {
    // The first run asks the configuration and keeps its answer.
    EXPECT_EQ(FontFinder::Find(PATTERN, answers), asked);
    EXPECT_NE(Read(answers).find(asked), std::string::npos) << Read(answers);

    // A kept answer is used as it stands, without asking again: a copy of the font stands for
    // an answer only the file can give.
    const fs::path copy = dir / "Copy.ttf";
    fs::copy_file(asked, copy);
    Plant(copy.string());
    EXPECT_EQ(FontFinder::Find(PATTERN, answers), copy.string());

    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"the font file is gone", [&] { fs::remove(copy); }},
        {"older than the configuration",
         [&] {
             fs::last_write_time(answers,
                                 fs::last_write_time("/etc/fonts/fonts.conf") - std::chrono::hours(1));
         }},
        {"of another form",
         [&] { std::ofstream(answers) << "fonts\n"
                                      << PATTERN << '\t' << copy.string() << '\n'; }},
    };
    for (const Case& c : cases) {
        if (!fs::exists(copy)) fs::copy_file(asked, copy);
        Plant(copy.string());
        c.spoil();
        EXPECT_EQ(FontFinder::Find(PATTERN, answers), asked) << c.name;
        EXPECT_NE(Read(answers).find(asked), std::string::npos) << c.name << ": the answer is renewed";
    }
}

TEST_F(FontFinderTest, AFileThatCannotBeWrittenOnlyMeansAskingAgain) {
    fs::create_directories(answers);  // a folder where the file should be
    EXPECT_EQ(FontFinder::Find(PATTERN, answers), asked);
    EXPECT_EQ(FontFinder::Find(PATTERN, ""), asked);
}

TEST(FontFinderEarlyTest, AnswersLookedUpOnAnotherThreadAreTheOnesTheGameDrawsWith) {
    // The window's start looks both fonts up on a thread of its own; the text drawn later on the
    // game's thread must get the very files the font configuration picks for each style.
    std::thread([] { FontFinder::FindEarly(); }).join();
    EXPECT_EQ(FontFinder::Regular(), FontFinder::Match("DejaVu Sans:style=Book"));
    EXPECT_EQ(FontFinder::Bold(), FontFinder::Match("DejaVu Sans:style=Bold"));
    EXPECT_NE(FontFinder::Regular(), FontFinder::Bold());
}

}  // namespace
}  // namespace vx
