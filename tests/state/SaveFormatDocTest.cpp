#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "state/PrefKeys.h"

namespace {

using Cells = std::vector<std::string>;

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The cells of one markdown table row, "| a | b |".
Cells Split(const std::string& row) {
    Cells cells;
    std::istringstream in(row.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    return cells;
}

// The first table under a heading of docs/save-format.md: its header row, then each row.
std::vector<Cells> TableUnder(const std::string& heading) {
    std::ifstream in(HILLWRECK_SOURCE_DIR "/docs/save-format.md");
    std::vector<Cells> table;
    std::string line;
    while (std::getline(in, line) && line != heading) {
    }
    while (std::getline(in, line) && line.rfind('#', 0) != 0) {
        if (line.rfind('|', 0) == 0) {
            if (line.rfind("|---", 0) != 0) table.push_back(Split(line));
        } else if (!table.empty()) {
            break;
        }
    }
    return table;
}

// A key cell names one key or several, "`car0`, `car1`".
std::vector<std::string> KeyNames(const std::string& cell) {
    std::vector<std::string> names;
    std::istringstream in(cell);
    std::string name;
    while (std::getline(in, name, ',')) {
        name = Trim(name);
        names.push_back(name.size() > 2 && name.front() == '`' && name.back() == '`' ? name.substr(1, name.size() - 2)
                                                                                     : name);
    }
    return names;
}

std::string Text(std::string_view text) { return std::string(text); }

// The key tables of the save format say for every key what the game's list of keys says, and
// name no key the list does not hold, so a key added to the code cannot go undocumented.
TEST(SaveFormatDoc, TheKeyTablesAreTheListOfKeys) {
    std::set<std::string> documented;

    const auto keys = TableUnder("## Keys");
    ASSERT_FALSE(keys.empty()) << "no table under \"## Keys\"";
    EXPECT_EQ(keys[0], (Cells{"key", "form", "when missing", "holds", "written by", "read by"}));
    for (size_t row = 1; row < keys.size(); ++row) {
        const Cells& cells = keys[row];
        ASSERT_EQ(cells.size(), 6u) << cells[0];
        for (const std::string& name : KeyNames(cells[0])) {
            SCOPED_TRACE(name);
            const PrefKeys::Key* key = PrefKeys::Find(name);
            ASSERT_NE(key, nullptr) << "documented, not in HW_PREF_KEYS";
            EXPECT_FALSE(key->old) << "a key of the earlier version, in the table of this version's";
            EXPECT_EQ(cells[1], Text(PrefKeys::FormName(key->form)));
            EXPECT_EQ(cells[2], Text(key->whenMissing));
            EXPECT_EQ(cells[3], Text(key->holds));
            EXPECT_TRUE(documented.insert(name).second) << "two rows";
        }
    }

    // The earlier version's keys, and this version's that the migration reads as they are.
    const auto old = TableUnder("### Keys of the earlier version");
    ASSERT_FALSE(old.empty()) << "no table under \"### Keys of the earlier version\"";
    EXPECT_EQ(old[0], (Cells{"key", "form", "becomes"}));
    std::set<std::string> migrated;
    for (size_t row = 1; row < old.size(); ++row) {
        const Cells& cells = old[row];
        ASSERT_EQ(cells.size(), 3u) << cells[0];
        const std::string name = KeyNames(cells[0]).front();
        SCOPED_TRACE(name);
        const PrefKeys::Key* key = PrefKeys::Find(name);
        ASSERT_NE(key, nullptr) << "documented, not in HW_PREF_KEYS";
        EXPECT_EQ(cells[1], Text(PrefKeys::FormName(key->form)));
        EXPECT_EQ(cells[2], key->old ? Text(key->holds) : "`" + name + "` (same key)");
        if (key->old) documented.insert(name);
        EXPECT_TRUE(migrated.insert(name).second) << "two rows";
    }

    for (const PrefKeys::Key& key : PrefKeys::all)
        EXPECT_TRUE(documented.count(Text(key.name))) << key.name << " is not in docs/save-format.md";
}

}  // namespace
