/*
 * Hands out consecutive numbers for strings from one process-wide table. A map finds the id of a
 * known name and a deque, indexed by id, gives the name back; entries are only added, so ids and
 * returned references stay good.
 */
#include "engine/render/ShaderPropertyId.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Names {
    std::deque<std::string> byId; // a deque keeps the strings in place, so the map's keys stay valid
    std::unordered_map<std::string_view, int> ids;
};

Names& Table() {
    static Names names;
    return names;
}

} // namespace

int ShaderPropertyId::Of(std::string_view name) {
    Names& table = Table();
    if (auto found = table.ids.find(name); found != table.ids.end()) {
        return found->second;
    }
    const int id = static_cast<int>(table.byId.size());
    table.byId.emplace_back(name);
    // The key must view the stored string, since the caller's `name` may not outlive the call.
    table.ids.emplace(table.byId.back(), id);
    return id;
}

const std::string& ShaderPropertyId::NameOf(int id) {
    Names& table = Table();
    if (id < 0 || static_cast<std::size_t>(id) >= table.byId.size()) {
        throw std::out_of_range("Unknown shader property id.");
    }
    return table.byId[static_cast<std::size_t>(id)];
}

} // namespace engine
