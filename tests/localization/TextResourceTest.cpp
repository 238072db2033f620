/*
 * Checks the table of text keys and the XML reader against the shipped resource, small fixtures
 * and broken input. The tests read a whole file into a string and hand the bytes to the reader,
 * which gives back either a container or an error text. The good cases look into the container's
 * nodes, and the bad ones look for a phrase in the error. The tests share no state and can run in
 * any order.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "localization/LString.h"
#include "localization/XMLLocalizedStringContainer.h"

namespace {
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so a wrong path shows up later as a parse failure.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Fixture(const std::string& name) {
    return ReadAll(std::filesystem::path(HILLWRECK_TEST_FIXTURES) / "localization" / name);
}
}  // namespace

TEST(LString, KeysAreUniqueAndNamedLikeTheirConstants) {
    // The count is pinned, so adding or removing a key means changing this number as well as the
    // resource.
    EXPECT_EQ(LString::keyCount, 81u);
    std::set<std::string_view> unique(LString::allKeys.begin(), LString::allKeys.end());
    EXPECT_EQ(unique.size(), LString::allKeys.size());
    EXPECT_EQ(LString::UPG_3_DESC, "UPG_3_DESC");
    EXPECT_EQ(LString::VIEWADTORECEIVEREWARD, "VIEWADTORECEIVEREWARD");
    EXPECT_EQ(LString::allKeys.front(), "INTRO");
    EXPECT_EQ(LString::allKeys.back(), "CONTROLS_NOTSAVED");
}

// The shipped resource carries exactly the keys of LString, each with a text in all seven
// languages that the game shows.
TEST(TextResource, ShippedResourceHasEveryKeyInEveryLanguage) {
    const auto bytes = ReadAll(std::filesystem::path(HILLWRECK_SOURCE_DIR) / "resources/localized_texts/text.xml");
    auto read = XMLLocalizedStringContainer::Read(bytes);
    // An assert, because the container is dereferenced right below.
    ASSERT_TRUE(read.container) << read.error;

    std::set<std::string> inResource;
    for (const auto& node : read.container->xmlLocalizedStringNodes) {
        EXPECT_TRUE(inResource.insert(node.id).second) << "duplicate key " << node.id;
        // Pointers into the node spare copies of the texts. The sk and chn fields are left out, so
        // a key may lack them.
        const std::pair<const char*, const std::string*> texts[] = {
            {"en", &node.en}, {"de", &node.de}, {"es", &node.es}, {"fr", &node.fr},
            {"it", &node.it}, {"pt", &node.pt}, {"cn", &node.cn}};
        for (const auto& [code, text] : texts) EXPECT_FALSE(text->empty()) << node.id << " has no " << code;
    }
    const std::set<std::string> expected(LString::allKeys.begin(), LString::allKeys.end());
    // Two passes, one each way, so that a failure names the very key that is missing or extra.
    for (const auto& key : expected) EXPECT_TRUE(inResource.count(key)) << "missing key " << key;
    for (const auto& key : inResource) EXPECT_TRUE(expected.count(key)) << "extra key " << key;
}

TEST(TextResource, ReadsEveryLanguageFieldIncludingTheIgnoredOnes) {
    auto read = XMLLocalizedStringContainer::Read(Fixture("small.xml"));
    ASSERT_TRUE(read.container) << read.error;
    const auto& nodes = read.container->xmlLocalizedStringNodes;
    ASSERT_EQ(nodes.size(), 3u);  // the reader keeps duplicates; the manager decides
    EXPECT_EQ(nodes[0].id, "PLAY");
    EXPECT_EQ(nodes[0].en, "Play Now");
    EXPECT_EQ(nodes[0].de, "Weiß & Groß");  // entity decoded
    EXPECT_EQ(nodes[0].fr, "Jouer à l'été");
    EXPECT_EQ(nodes[0].sk, "Hrať");
    EXPECT_EQ(nodes[0].chn, "玩");
    EXPECT_EQ(nodes[0].cn, "开始");
    EXPECT_EQ(nodes[1].id, "MAP");
    EXPECT_TRUE(nodes[1].fr.empty());
    EXPECT_TRUE(nodes[1].cn.empty());
}

struct BadResourceCase {
    const char* name;
    std::string bytes;
    const char* expectedError;
};

class TextResourceErrors : public ::testing::TestWithParam<BadResourceCase> {};

TEST_P(TextResourceErrors, NameWhatIsWrong) {
    auto read = XMLLocalizedStringContainer::Read(GetParam().bytes);
    EXPECT_FALSE(read.container);
    EXPECT_NE(read.error.find(GetParam().expectedError), std::string::npos) << read.error;
}

// The fixtures are read while the tests are registered, before any of them runs. The binary case
// gives its length, 3 bytes plus the 7 of "garbage", because without it the string would end at
// the leading zero byte and repeat the empty case. The case names become part of the test names,
// so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextResourceErrors,
    ::testing::Values(BadResourceCase{"Empty", "", "not well-formed XML"},
                      BadResourceCase{"Truncated", Fixture("malformed.xml"), "not well-formed XML"},
                      BadResourceCase{"Binary", std::string("\x00\xff\x13garbage", 10), "not well-formed XML"},
                      BadResourceCase{"WrongRoot", Fixture("wrong_root.xml"), "root element is <resources>"},
                      BadResourceCase{"NoStrings", Fixture("no_strings.xml"), "no <strings> element"},
                      BadResourceCase{"StringWithoutId", Fixture("missing_id.xml"), "<string> number 2 has no id"},
                      BadResourceCase{"EmptyId",
                                      "<stringresources><strings><string id=\"\"><en>x</en></string></strings>"
                                      "</stringresources>",
                                      "<string> number 1 has no id"}),
    [](const auto& info) { return std::string(info.param.name); });
