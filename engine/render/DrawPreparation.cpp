/*
 * Keeps a per-session list of callbacks keyed by component and calls them in order of first
 * registration. A component has to be removed before it is destroyed, because the list holds bare
 * pointers.
 */
#include "engine/render/DrawPreparation.h"

#include <algorithm>
#include <vector>

#include "engine/core/SessionLocals.h"

namespace vx {
namespace {

struct Entry {
    Component* owner;
    DrawPreparation::Prepare prepare;
};

// One session's list: its components come and go with its scenes.
struct EntryList {
    std::vector<Entry> list;
    EntryList() { list.reserve(256); }
};

std::vector<Entry>& Entries() {
    return SessionLocals::Current().Get<EntryList>().list;
}

}  // namespace

void DrawPreparation::Add(Component* owner, Prepare prepare) {
    auto& entries = Entries();
    for (Entry& e : entries) {
        if (e.owner == owner) {
            e.prepare = prepare;
            return;
        }
    }
    entries.push_back({owner, prepare});
}

void DrawPreparation::Remove(Component* owner) {
    auto& entries = Entries();
    auto it =
        std::find_if(entries.begin(), entries.end(), [owner](const Entry& e) { return e.owner == owner; });
    if (it != entries.end()) entries.erase(it);
}

void DrawPreparation::RunAll() {
    auto& entries = Entries();
    // Going by index and reading the size anew each turn lets a callback add entries even if the
    // vector reallocates; those run in the same pass.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].prepare(*entries[i].owner);
}

}  // namespace vx
