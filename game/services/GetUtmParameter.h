#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/services/AttributionAnswer.h"

namespace vx {

/// Reports, once per install, the campaign with which the game was installed: on Android it
/// reads the install referrer through the app's activity class, keeps source, medium and the
/// whole referrer in preferences and sends one record to the attribution endpoint, again at
/// every start until the endpoint has once answered status 200. Elsewhere it does nothing.
class GetUtmParameter : public Behaviour {
public:
    static constexpr const char* ACTIVITY_CLASS = "com.quillon.MainActivity";
    static constexpr const char* RECORD_PATH = "/record?vendor=Oxbrant&app=vantrix&clickid=";
    static constexpr int RETRY_FRAMES = 6;

    std::string CallUtmParameter;  // the whole request address
    std::string s1;                // the last text received from the Android side

    void Awake() override;
    void Start() override;
    /// Reads the referrer, stores its parts and starts the upload.
    void GetUTM();

    /// Uploads that failed with a network or HTTP error in this run.
    int failedUploads() const { return failedUploads_; }

private:
    Routine Upload();
    void LogFailure(const std::string& error);
    int failedUploads_ = 0;
};

}  // namespace vx
