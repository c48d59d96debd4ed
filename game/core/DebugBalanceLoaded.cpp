#include "game/core/DebugBalanceLoaded.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SceneManager.h"
#include "game/core/BalanceChecks.h"
#include "game/core/BalanceSheet.h"

namespace vx {

void DebugBalanceLoaded::Start() {
    SceneManager::Current()->DontDestroyOnLoad(gameObject);
    StartCoroutine(LoadData());
}

Routine DebugBalanceLoaded::LoadData() {
    isLoaded = false;
    correctConnection = true;
    data = BalanceTable{};
    problems.clear();
    BalanceSource source;
    if (!sheetsFolder.empty()) {
        source = LoadBalanceFolder(sheetsFolder, sheetIds);
        for (const auto& sheet : source.sheets) correctConnection = correctConnection && sheet.has_value();
    } else {
        // One bound for the whole sequence: nine sheets from a server that accepts and never
        // answers would otherwise hold the loading screen for nine request timeouts.
        const double deadline = Time::realtimeSinceStartup() + downloadTimeoutSeconds;
        for (size_t i = 0; i < BALANCE_SHEETS.size(); ++i) {
            const char* sheetName = BALANCE_SHEETS[i].constantName;
            std::shared_ptr<HttpRequest> request = HttpClient::Instance().Get(sheetUrls[i]);
            while (!request->isDone() && Time::realtimeSinceStartup() < deadline) co_await NextFrame{};
            if (!request->isDone()) {
                // The client finishes the abandoned request on its own; nobody waits for it.
                correctConnection = false;
                Log::Warning(fmt::format(
                    "Balance download stopped after {:g} s at sheet {} ({}): it and the {} after it use the "
                    "bundled values",
                    downloadTimeoutSeconds, sheetName, sheetUrls[i], BALANCE_SHEETS.size() - 1 - i));
                break;
            }
            if (request->result() != HttpResult::Success) {
                correctConnection = false;
                Log::Warning(fmt::format("Balance sheet {} not downloaded from {}: {}", sheetName,
                                         sheetUrls[i], request->error()));
            } else {
                AddBalanceSheet(source, i, request->text());
            }
            request.reset();  // released before the next request goes out
        }
    }
    // What arrived is checked across keys and against the bundled sheets (nothing to check when
    // nothing came: the game then plays on the bundled values, as a failed download always has).
    if (source.Keys() > 0) CheckBalanceSource(source, LoadBundledBalance(bundledDataDir + "/balance"));
    for (size_t i = 0; i < source.sheets.size(); ++i) {
        if (!source.sheets[i]) continue;
        for (auto& [key, value] : *source.sheets[i]) {
            if (!data.emplace(key, value).second)
                Log::Warning(fmt::format("Balance sheet {}: duplicate key \"{}\" skipped",
                                         BALANCE_SHEETS[i].constantName, key));
        }
    }
    problems = std::move(source.problems);
    isLoaded = true;
}

}  // namespace vx
