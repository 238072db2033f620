/*
 * Checks how UnlockedUpdateLevels turns the old binary save into four level arrays. ReadFile takes
 * the fixture and FromBytes takes bytes put together with NrbfBuilder; both return the levels or
 * an error text. A missing or null member is accepted and stays empty, while bytes that do not
 * hold the expected object give no levels at all.
 */
#include <gtest/gtest.h>

#include "platform/NrbfBuilder.h"
#include "support/GameTest.h"
#include "state/UnlockedUpdateLevels.h"

namespace {

using hwtest::NrbfBuilder;
using Ints = std::vector<std::int32_t>;

const std::filesystem::path kFixture =
    std::filesystem::path(HILLWRECK_TEST_FIXTURES) / "old-save" / "unlockedUpdates.data";

TEST(UnlockedUpdateLevels, NewRecordHoldsEightZerosPerCar) {
    UnlockedUpdateLevels r;
    // Two dereferences: one for the pointer in the list, one for the member, which can be empty.
    for (const auto* m : {&r.miniCooper, &r.porshce, &r.mercedes, &r.dodge}) EXPECT_EQ(**m, Ints(8, 0));
}

TEST(UnlockedUpdateLevels, ReadsTheFixtureFile) {
    auto read = UnlockedUpdateLevels::ReadFile(kFixture);
    ASSERT_TRUE(read.levels) << read.error;
    EXPECT_EQ(*read.levels->miniCooper, (Ints{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(*read.levels->porshce, (Ints{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(*read.levels->mercedes, (Ints{8, 3, 3, 10, 8, 3, 6, 6}));
    EXPECT_EQ(*read.levels->dodge, (Ints{2, 0, 2, 0, 2, 0, 2, 0}));
}

TEST(UnlockedUpdateLevels, NullMissingAndShortMembers) {
    NrbfBuilder b;
    b.Header().Library(2, hwtest::kOldAssembly);
    // No dodge member at all; porshce null; mercedes an array of 5.
    b.ArrayClass(1, "UnlockedUpdateLevels", {"miniCooper", "porshce", "mercedes"});
    b.Ref(3).Null().Ref(4);
    b.IntArray(3, {1, 1, 1, 1, 1, 1, 1, 1}).IntArray(4, {1, 2, 3, 4, 5}).End();
    auto read = UnlockedUpdateLevels::FromBytes(b.bytes);
    ASSERT_TRUE(read.levels) << read.error;
    EXPECT_EQ(*read.levels->miniCooper, Ints(8, 1));
    EXPECT_FALSE(read.levels->porshce);
    // Five values stay five: the reader neither pads nor rejects a short array, so the caller has
    // to deal with the length.
    EXPECT_EQ(*read.levels->mercedes, (Ints{1, 2, 3, 4, 5}));
    EXPECT_FALSE(read.levels->dodge);
}

TEST(UnlockedUpdateLevels, FilesThatAreNotThatObject) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* words;
    };
    // The builder comes back with the class opened but its four members still unwritten; each case
    // adds them in the order of the names.
    auto start = [](const char* className) {
        NrbfBuilder b;
        b.Header().Library(2, "lib").ArrayClass(1, className, {"miniCooper", "porshce", "mercedes", "dodge"});
        return b;
    };
    std::vector<std::uint8_t> truncated = hwtest::ReadBytes(kFixture);
    truncated.resize(200);
    // "root id of nothing" has a header naming object 5 while only 2 and 1 follow. In the byte
    // array case object 3 does exist, so it is the element type that gets it refused.
    const Case cases[] = {
        {"truncated", truncated, "byte "},
        {"other class", start("SomethingElse").Null().Null().Null().Null().End().bytes, "not an UnlockedUpdateLevels"},
        {"dangling reference", start("UnlockedUpdateLevels").Ref(3).Null().Null().Null().End().bytes,
         "member miniCooper refers to object 3, which is not an Int32 array"},
        {"root id of nothing", NrbfBuilder{}.Header(5).Library(2, "l").IntArray(1, {1}).End().bytes,
         "root object 5 is not a class record"},
        {"byte array",
         start("UnlockedUpdateLevels").Ref(3).Null().Null().Null().U8(15).I32(3).I32(1).U8(2).U8(7).End().bytes,
         "not an Int32 array"},
    };
    for (const auto& c : cases) {
        auto read = UnlockedUpdateLevels::FromBytes(c.bytes);
        EXPECT_FALSE(read.levels) << c.name;
        EXPECT_NE(read.error.find(c.words), std::string::npos) << c.name << ": " << read.error;
    }
}

}  // namespace
