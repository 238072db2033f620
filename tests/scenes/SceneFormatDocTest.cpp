/*
 * Keeps the scene format document and the component registry in step, in both directions. The
 * document's bullets are read into a map from type name to text. The registry is then walked to
 * find types and fields the text leaves out, and the map is walked to find names the registry does
 * not know.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace {

// The words between backticks in a piece of text.
std::vector<std::string> Quoted(const std::string& text) {
    std::vector<std::string> out;
    // The search resumes after each closing backtick, so "`a` and `b`" gives a and b, not the
    // words between. An unpaired last backtick is ignored.
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        out.push_back(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return out;
}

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
    while (std::getline(lines, line)) {
        // In "- `Image`: x" the name starts at 3 and the closing backtick is at 8, so the name is
        // the 5 characters from 3 and the text starts at 10, after the colon.
        size_t close = line.rfind("- `", 0) == 0 ? line.find("`:", 3) : std::string::npos;
        if (close != std::string::npos) {
            current = line.substr(3, close - 3);
            out[current] = line.substr(close + 2);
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
    // A file that cannot be read or a renamed heading gives an empty map, which is reported here.
    ASSERT_GT(documented.size(), 20u) << "the list under \"## Component types\" was not found";
    for (const hw::ComponentType* type : hw::ComponentRegistry::All()) {
        if (type->name.rfind("Test", 0) == 0) continue;  // registered by the tests themselves
        SCOPED_TRACE(type->name);
        auto it = documented.find(type->name);
        ASSERT_NE(it, documented.end()) << "not in docs/scene-format.md";
        // The backticks are part of the search, so a longer field name that contains this one does
        // not count as a mention.
        for (const hw::FieldInfo& f : type->fields)
            EXPECT_NE(it->second.find("`" + f.name + "`"), std::string::npos) << "field " << f.name;
        if (type->fields.empty()) {
            EXPECT_NE(it->second.find("no fields"), std::string::npos);
        }
    }
    // Whatever a bullet quotes is one of its type's fields or the name of another type.
    for (auto& [name, text] : documented) {
        SCOPED_TRACE(name);
        const hw::ComponentType* type = hw::ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << "documented but not registered";
        // A bullet may therefore put nothing else in backticks: an enumeration value quoted that
        // way fails the test.
        for (const std::string& word : Quoted(text))
            EXPECT_TRUE(type->Field(word) || hw::ComponentRegistry::Find(word)) << "`" << word << "`";
    }
}

}  // namespace
