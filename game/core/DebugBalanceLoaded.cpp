#include "game/core/DebugBalanceLoaded.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/SceneManager.h"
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
    for (size_t i = 0; i < BALANCE_SHEETS.size(); ++i) {
        std::shared_ptr<HttpRequest> request = HttpClient::Instance().Get(sheetUrls[i]);
        while (!request->isDone()) co_await NextFrame{};
        if (request->result() != HttpResult::Success) {
            correctConnection = false;
            Log::Info(request->error());
        } else {
            ParseBalanceSheet(request->text(), BALANCE_SHEETS[i].kind, data, BALANCE_SHEETS[i].constantName);
        }
        request.reset();  // released before the next request goes out
    }
    isLoaded = true;
}

}  // namespace vx
