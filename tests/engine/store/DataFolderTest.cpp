/*
 * Checks how the data and state folders are picked from a given path, an XDG variable or HOME, and
 * that the picked folder exists afterwards. The folder tests work below a scratch root named after
 * the process id and emptied before and after, while ScopedEnv swaps environment variables and
 * puts the old values back when its scope ends.
 */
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
        // Copied into a string because the setenv below may invalidate the storage getenv points
        // to.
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
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name;
    // Empty when the variable was unset, which the destructor must tell apart from one set to an
    // empty text.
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
    // A valid XDG path is in place so that the override has something to win over.
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
    const fs::path wanted = root / "custom" / "nested";
    EXPECT_EQ(DataFolder::Resolve(wanted.string()), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
}

// The data folder (save, preferences) and the state folder (log) follow the same rules, each
// from its own variable.
TEST_F(DataFolderTest, FallsBackFromTheXdgVariableToHome) {
    const fs::path home = root / "home";
    struct Case {
        std::optional<std::string> value;
        bool valid;
    };
    const Case cases[] = {
        {(root / "xdg").string(), true},
        {std::nullopt, false},
        {"", false},
        {"relative/dir", false},  // a relative XDG path is invalid and ignored
    };
    ScopedEnv homeEnv("HOME", home.string());
    struct Kind {
        const char* variable;
        fs::path underHome;
        fs::path (*resolve)(const std::string&);
    };
    const Kind kinds[] = {
        {"XDG_DATA_HOME", home / ".local" / "share" / "vantrix", DataFolder::Resolve},
        {"XDG_STATE_HOME", home / ".local" / "state" / "vantrix", DataFolder::ResolveState},
    };
    for (const Kind& k : kinds) {
        for (const Case& c : cases) {
            ScopedEnv xdg(k.variable, c.value);
            // The valid case expects root/xdg/vantrix for both kinds; the other three expect the
            // kind's own folder under HOME.
            const fs::path expected = c.valid ? fs::path(*c.value) / "vantrix" : k.underHome;
            EXPECT_EQ(k.resolve(""), expected) << k.variable << "=" << c.value.value_or("(unset)");
            EXPECT_TRUE(fs::is_directory(expected)) << expected;
        }
        // A given path comes back as it is, without "vantrix" appended, so both kinds end up in
        // the same folder.
        const fs::path wanted = root / "given";
        EXPECT_EQ(k.resolve(wanted.string()), wanted) << "--data-dir keeps everything together";
    }
}

TEST_F(DataFolderTest, BundledDataHonoursVantrixData) {
    ScopedEnv data("VANTRIX_DATA", "/opt/somewhere/data");
    EXPECT_EQ(DataFolder::BundledData(), fs::path("/opt/somewhere/data"));
}

}  // namespace
}  // namespace vx
