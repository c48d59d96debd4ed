/*
 * Feeds raw bytes to the game's parsers and aborts the process when a result contradicts what the
 * parser promises. A caller picks an entry of the TARGETS table through Targets or FindTarget and
 * hands it to Run, which turns the log's console output off and calls the entry's function.
 * Refused input is a normal outcome: the function returns, after checking that a reason was given
 * where the parser reports one. The log is shared by the whole process.
 */
#include "fuzz/FuzzTargets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Json.h"
#include "engine/net/Url.h"
#include "game/ads/HouseAdRecords.h"
#include "game/automation/ProtocolWords.h"
#include "game/core/BalanceRanges.h"
#include "game/core/BalanceSheet.h"
#include "game/core/SaveFile.h"
#include "game/services/AttributionAnswer.h"

namespace vx::fuzz {
namespace {

// Not assert(): the promises must hold in release builds too.
void Check(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz target broke its promise: %s\n", promise);
    // libFuzzer treats the abort as a crash and keeps the input that caused it.
    std::abort();
}

// The static's initialiser runs on the first call only, so later calls cost next to nothing, but
// they do not silence a console that was switched on again in between.
void Quiet() {
    static const bool once = [] {
        Log::SetConsole(false);
        return true;
    }();
    (void)once;
}

void BalanceSheetTarget(std::string_view input) {
    Quiet();
    for (const SheetInfo& sheet : BALANCE_SHEETS) {
        // A fresh table for each kind of sheet: keys left from an earlier one would make the size
        // differ from the count just added.
        BalanceTable table;
        const int added = ParseBalanceSheet(input, sheet.kind, table, sheet.constantName);
        Check(added == static_cast<int>(table.size()), "the count of keys added matches the table");
        for (const auto& [key, value] : table) Check(std::isfinite(value), "every parsed value is finite");
        // A finite value outside its key's range may pass the loop above, but must be gone by the
        // loop below.
        DropOutOfRangeBalance(table, sheet.constantName);
        for (const auto& [key, value] : table)
            Check(RangeOfBalanceKey(key).Contains(value), "what is left after the range check is in range");
    }
}

void SaveFileTarget(std::string_view input) {
    Quiet();
    SaveData data;
    std::string problem;
    if (!SaveFile::Decode(input, data, problem)) {
        Check(!problem.empty(), "a refused save says why");
        return;
    }
    // What decodes encodes back to the same bytes: the reader and the writer agree.
    std::string again;
    SaveFile::Encode(data, again);
    // Stricter than comparing values: if Decode accepted a second spelling of the same save,
    // Encode would write it differently and the check would fail.
    Check(again == input, "a decoded save encodes to the same bytes");
}

void UrlUnescapeTarget(std::string_view input) {
    const std::string out = UrlUnescape(input);
    Check(out.size() <= input.size(), "unescaping never makes a text longer");
    // Plain text without '%' or '+' passes unchanged.
    if (input.find_first_of("%+") == std::string_view::npos) Check(out == input, "plain text is unchanged");
}

void HouseAdsTarget(std::string_view input) {
    Quiet();
    std::string error;
    if (auto check = ParseCustomAdsCheck(input, error); !check)
        Check(!error.empty(), "a refused check says why");
    // The first parser may have left its reason here, and that old text would hide a silent
    // refusal by the second.
    error.clear();
    std::vector<std::string> warnings;
    if (auto ads = ParseADsData(input, error, warnings)) {
        for (const CustomAd& ad : ads->bannerAds) Check(!ad.imageUrl.empty(), "a kept banner has a picture");
        for (const CustomAd& ad : ads->interAds)
            Check(!ad.imageUrl.empty(), "a kept interstitial has a picture");
    } else {
        Check(!error.empty(), "a refused ad list says why");
    }
    // Whatever was read goes into logs and the state dump: it must always print.
    for (const std::string& w : warnings) (void)DumpJson(nlohmann::json(w));
}

// The attribution answer as the game reads it: decoded from how the endpoint sends it, then read
// as a record.
void AttributionAnswerTarget(std::string_view input) {
    Quiet();
    const std::string text = DecodeAttributionText(input);
    Check(text.size() <= input.size(), "decoding never makes the answer longer");
    Log::Info(text);
    if (std::optional<Response> response = ParseAttributionAnswer(text)) {
        (void)DumpJson(nlohmann::json(response->message));
    }
}

void ProtocolTarget(std::string_view input) {
    const std::string line(input);
    const std::vector<std::string> words = protocol::Words(line);
    for (const std::string& w : words) {
        Check(!w.empty() && w.find_first_of(" \t\n") == std::string::npos, "a word holds no blank");
        double seconds = 0;
        if (protocol::ParseSeconds(w, seconds))
            Check(std::isfinite(seconds) && seconds >= 0 && seconds <= protocol::MAX_WAIT_SECONDS,
                  "a wait is bounded");
        int frames = 0;
        if (protocol::ParseFrameCount(w, frames))
            Check(frames >= 0 && frames <= protocol::MAX_FRAMES, "a frame count is bounded");
        float x = 0;
        (void)protocol::ParseNumber(w, x);
        (void)protocol::Matches(nlohmann::json(1.5), w);
        (void)protocol::Matches(nlohmann::json::array({1, "a"}), w);
    }
    // Counts beyond the number of words are tried too. For a line of 10 bytes and a rest of 4, the
    // bytes from offset 6 are compared; the size test comes first because a longer rest would make
    // the subtraction wrap round.
    for (int count = 0; count <= 4; ++count) {
        const std::string rest = protocol::RestAfterWords(line, count);
        Check(rest.size() <= line.size() && line.compare(line.size() - rest.size(), rest.size(), rest) == 0,
              "the rest of a line is its end");
    }
    Log::Info(line);
    // Reading back() needs an entry, which the Info call above supplies.
    Check(Log::Recent(1).back().find('\n') == std::string::npos, "a logged line stays one line");
}

// A new entry also needs a corpus folder of the same name, or the regression test stops at its
// directory check.
const Target TARGETS[] = {
    {"balance_sheet", BalanceSheetTarget},
    {"save_file", SaveFileTarget},
    {"url_unescape", UrlUnescapeTarget},
    {"house_ads", HouseAdsTarget},
    {"attribution_answer", AttributionAnswerTarget},
    {"protocol", ProtocolTarget},
};

}  // namespace

const Target* Targets(int& count) {
    count = static_cast<int>(std::size(TARGETS));
    return TARGETS;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : TARGETS) {
        // The string_view on the left makes this compare characters, not pointers.
        if (name == t.name) return &t;
    }
    return nullptr;
}

void Run(const Target& target, std::string_view input) {
    // Set on every run, unlike in Quiet, so a console switched on between runs goes off again.
    Log::SetConsole(false);
    target.run(input);
}

}  // namespace vx::fuzz
