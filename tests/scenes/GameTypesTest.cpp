// Nothing registers itself: a component type the game's list leaves out cannot be named by a
// scene, and the scene that names it fails to load. Every type the resources name must be there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Reflection.h"

namespace {

void TypesNamedIn(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto it = j.find("components"); it != j.end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.contains("type") && c["type"].is_string()) out.insert(c["type"].get<std::string>());
        for (const auto& [key, value] : j.items()) TypesNamedIn(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) TypesNamedIn(value, out);
    }
}

TEST(GameTypes, EveryComponentTypeTheResourcesNameIsRegistered) {
    std::set<std::string> named;
    int files = 0;
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& e :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources" / folder)) {
            if (e.path().extension() != ".json") continue;
            ++files;
            std::ifstream in(e.path());
            TypesNamedIn(nlohmann::json::parse(in), named);
        }
    ASSERT_GT(files, 20);
    ASSERT_GT(named.size(), 40u);
    for (const std::string& type : named) EXPECT_NE(hw::ComponentRegistry::Find(type), nullptr) << type;
}

}  // namespace
