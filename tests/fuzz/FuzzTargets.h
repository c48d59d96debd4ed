#pragma once
#include <string_view>

namespace vx::fuzz {

/// One parser of outside input, fed arbitrary bytes. Each returns normally for any input and
/// aborts (through Check) when the parser breaks a promise of its own: the libFuzzer programs
/// in fuzz/ call them with generated input, the test suite with the inputs kept in
/// tests/fuzz/corpus/<name>/.
struct Target {
    const char* name;
    void (*run)(std::string_view input);
};

/// Every target: balance_sheet, save_file, url_unescape, house_ads, attribution_answer, protocol.
const Target* Targets(int& count);

/// The target called `name`, or null.
const Target* FindTarget(std::string_view name);

/// Runs `target` on `input` with the game's log kept off the console: a fuzzing run tries
/// millions of inputs, and a line for each would bury the fuzzer's own report.
void Run(const Target& target, std::string_view input);

}  // namespace vx::fuzz
