#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/core/Reflection.h"

namespace {

// The component list of docs/scene-format.md: one bullet per type, "- `Type`: ... `field` ...",
// to the next bullet or heading.
std::map<std::string, std::string> DocumentedTypes() {
    std::ifstream in(HILLWRECK_SOURCE_DIR "/docs/scene-format.md");
    std::stringstream text;
    text << in.rdbuf();
    std::string doc = text.str();
    std::map<std::string, std::string> out;
    size_t at = doc.find("\n## Component types");
    if (at == std::string::npos) return out;
    std::istringstream lines(doc.substr(at));
    std::string line, current;
    static const std::regex bullet(R"(^- `(\w+)`:(.*))");
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, bullet)) {
            current = m[1];
            out[current] = m[2];
        } else if (line.empty() || line[0] == '#') {
            current.clear();
        } else if (!current.empty()) {
            out[current] += " " + line;
        }
    }
    return out;
}

TEST(SceneFormatDoc, NamesEveryComponentTypeAndFieldAndNothingElse) {
    auto documented = DocumentedTypes();
    ASSERT_GT(documented.size(), 20u) << "the list under \"## Component types\" was not found";
    for (const hw::ComponentType* type : hw::ComponentRegistry::All()) {
        if (type->name.rfind("Test", 0) == 0) continue;  // registered by the tests themselves
        SCOPED_TRACE(type->name);
        auto it = documented.find(type->name);
        ASSERT_NE(it, documented.end()) << "not in docs/scene-format.md";
        for (const hw::FieldInfo& f : type->fields)
            EXPECT_NE(it->second.find("`" + f.name + "`"), std::string::npos) << "field " << f.name;
        if (type->fields.empty()) {
            EXPECT_NE(it->second.find("no fields"), std::string::npos);
        }
    }
    // Whatever a bullet quotes is one of its type's fields or the name of another type.
    static const std::regex quoted("`(\\w+)`");
    for (auto& [name, text] : documented) {
        SCOPED_TRACE(name);
        const hw::ComponentType* type = hw::ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << "documented but not registered";
        for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m) {
            std::string word = (*m)[1];
            EXPECT_TRUE(type->Field(word) || hw::ComponentRegistry::Find(word)) << "`" << word << "`";
        }
    }
}

}  // namespace
