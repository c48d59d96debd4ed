#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, std::optional<std::string> value) : name(variable) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        root = fs::temp_directory_path() / ("vx-datafolder-" + std::to_string(getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(DataFolderTest, OverrideWinsAndIsCreated) {
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
    const fs::path wanted = root / "custom" / "nested";
    EXPECT_EQ(DataFolder::Resolve(wanted.string()), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(DataFolderTest, FallsBackFromXdgDataHomeToHome) {
    const fs::path home = root / "home";
    const fs::path underHome = home / ".local" / "share" / "vantrix";
    struct Case {
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    const Case cases[] = {
        {(root / "xdg").string(), root / "xdg" / "vantrix"},
        {std::nullopt, underHome},
        {"", underHome},
        {"relative/dir", underHome},  // a relative XDG path is invalid and ignored
    };
    ScopedEnv homeEnv("HOME", home.string());
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DataFolder::Resolve(""), c.expected) << c.xdgDataHome.value_or("(unset)");
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }
}

TEST_F(DataFolderTest, BundledDataHonoursVantrixData) {
    ScopedEnv data("VANTRIX_DATA", "/opt/somewhere/data");
    EXPECT_EQ(DataFolder::BundledData(), fs::path("/opt/somewhere/data"));
}

}  // namespace
}  // namespace vx
