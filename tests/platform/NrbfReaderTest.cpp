/*
 * Tests the reader of the binary serialization format (NRBF) with the bytes of a stored old save
 * and with streams built record by record. Parse returns either a document or an error, so the
 * tests that call it first assert which of the two they got and then take it out. One test holds
 * the builder to the stored file byte for byte, which ties the synthetic streams to real data.
 * Malformed input must stop with an error that gives the byte offset and the reason, and nesting
 * and memory use are bounded too.
 */
#include <gtest/gtest.h>

#include <variant>

#include "platform/NrbfBuilder.h"
#include "platform/util/NrbfReader.h"
#include "support/GameTest.h"

namespace {

using hw::NrbfReader;
using hwtest::NrbfBuilder;
namespace nrbf = hw::nrbf;

std::vector<std::uint8_t> Fixture() {
    return hwtest::ReadBytes(std::filesystem::path(HILLWRECK_TEST_FIXTURES) / "old-save" / "unlockedUpdates.data");
}

// Meant for failure messages, where the result may turn out to hold a document. The placeholder is
// static so that the returned reference outlives the call. A real error is a reference into r and
// lasts only as long as r does.
const nrbf::Error& ErrorOf(const nrbf::Result& r) {
    static const nrbf::Error none{0, "parsed without error"};
    auto* e = std::get_if<nrbf::Error>(&r);
    return e ? *e : none;
}

TEST(NrbfReader, ReadsTheOldUpgradeFile) {
    auto bytes = Fixture();
    ASSERT_EQ(bytes.size(), 358u);
    auto r = NrbfReader::Parse(bytes);
    ASSERT_TRUE(std::holds_alternative<nrbf::Document>(r)) << ErrorOf(r).Describe();
    const auto& doc = std::get<nrbf::Document>(r);
    EXPECT_EQ(doc.rootId, 1);
    ASSERT_EQ(doc.libraries.size(), 1u);
    EXPECT_EQ(doc.libraries[0].id, 2);
    EXPECT_EQ(doc.libraries[0].name, hwtest::kOldAssembly);

    const auto* root = doc.FindClass(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "UnlockedUpdateLevels");
    EXPECT_EQ(root->libraryId, 2);
    EXPECT_EQ(root->memberNames, (std::vector<std::string>{"miniCooper", "porshce", "mercedes", "dodge"}));
    ASSERT_EQ(root->values.size(), 4u);
    // The members hold references, not the arrays themselves, and the ids count up from 3 in
    // member order: miniCooper points to array 3 and dodge to array 6.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(root->memberTypes[std::size_t(i)], nrbf::BinaryType::PrimitiveArray);
        EXPECT_EQ(root->values[std::size_t(i)].kind, nrbf::Value::Kind::Reference);
        EXPECT_EQ(root->values[std::size_t(i)].id, 3 + i);
    }
    ASSERT_NE(doc.FindArray(3), nullptr);
    EXPECT_EQ(doc.FindArray(3)->int32s, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(doc.FindArray(6)->int32s, (std::vector<std::int32_t>{2, 0, 2, 0, 2, 0, 2, 0}));
}

TEST(NrbfReader, TestBuilderWritesTheFixtureByteForByte) {
    // The four lists become arrays 3 to 6 in member order, so the first and last match the
    // contents checked in the test above.
    EXPECT_EQ(hwtest::OldUpgradeFile({1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 0, 1, 0, 1, 0, 1}, {8, 3, 3, 10, 8, 3, 6, 6},
                                     {2, 0, 2, 0, 2, 0, 2, 0}),
              Fixture());
}

TEST(NrbfReader, EveryTruncationIsAnErrorAtOrBeforeTheCut) {
    auto bytes = Fixture();
    // The longest cut keeps 357 of the 358 bytes, so losing just the final byte must already be an
    // error. The offset may equal n, where the bytes run out, but never lie past it.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
        auto r = NrbfReader::Parse(cut);
        ASSERT_TRUE(std::holds_alternative<nrbf::Error>(r)) << "cut at " << n;
        EXPECT_LE(std::get<nrbf::Error>(r).offset, n) << "cut at " << n;
    }
}

TEST(NrbfReader, NullMembersAndRunsOfNulls) {
    NrbfBuilder b;
    b.Header().Library(2, "lib").ArrayClass(1, "UnlockedUpdateLevels", {"a", "b", "c", "d"});
    b.Null();
    // A run record is one record but fills as many members as it counts: a takes the single null,
    // b and c take this run, and the reference lands in d.
    b.U8(13).U8(2);  // two nulls at once
    // Refers forward: array 3 is written only after the object that points to it.
    b.Ref(3);
    b.IntArray(3, {5}).End();
    auto r = NrbfReader::Parse(b.bytes);
    ASSERT_TRUE(std::holds_alternative<nrbf::Document>(r)) << ErrorOf(r).Describe();
    const auto* root = std::get<nrbf::Document>(r).FindClass(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->values[0].kind, nrbf::Value::Kind::Null);
    EXPECT_EQ(root->values[1].kind, nrbf::Value::Kind::Null);
    EXPECT_EQ(root->values[2].kind, nrbf::Value::Kind::Null);
    EXPECT_EQ(root->values[3].kind, nrbf::Value::Kind::Reference);
}

TEST(NrbfReader, InlineArrayMember) {
    NrbfBuilder b;
    b.Header().Library(2, "lib").ArrayClass(1, "C", {"a"});
    // The array record stands where the member's value is due, so the member becomes an Object
    // instead of a Reference, and the array can still be found by its id.
    b.IntArray(9, {1, 2, 3, 4, 5}).End();
    auto r = NrbfReader::Parse(b.bytes);
    ASSERT_TRUE(std::holds_alternative<nrbf::Document>(r)) << ErrorOf(r).Describe();
    const auto& doc = std::get<nrbf::Document>(r);
    EXPECT_EQ(doc.FindClass(1)->values[0].kind, nrbf::Value::Kind::Object);
    EXPECT_EQ(doc.FindArray(9)->int32s.size(), 5u);
}

TEST(NrbfReader, MalformedStreams) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Zero means the offset is not compared, only the message.
        std::size_t offset;
        const char* words;  // part of the message
    };
    // Each call returns a fresh builder, so what one case appends does not leak into the next.
    auto base = [] {
        NrbfBuilder b;
        b.Header().Library(2, "lib");
        return b;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 0, "the stream is empty"});
    cases.push_back({"no header", NrbfBuilder{}.Library(2, "x").End().bytes, 0, "serialization header"});
    // The header is a record type byte and four int32 fields. The third field, the major version,
    // starts at 1 + 4 + 4 = 9.
    cases.push_back({"version 2.0", NrbfBuilder{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes, 9, "version"});
    // Header 17 bytes, library 1 + 4 + 1 + 3 = 9: records after it start at byte 26.
    cases.push_back({"unknown record", base().U8(99).bytes, 26, "unknown or unsupported record type 99"});
    cases.push_back({"no message end", base().bytes, 26, "message end"});
    // The record type is at byte 26 and the array id at 27 to 30, so the error points at the
    // length itself, byte 31.
    cases.push_back({"array length past the end", base().U8(15).I32(3).I32(1000).U8(8).I32(1).End().bytes, 31,
                     "array length 1000 runs past the end"});
    cases.push_back({"negative array length", base().U8(15).I32(3).I32(-1).U8(8).End().bytes, 31, "negative"});
    cases.push_back({"string length past the end",
                     NrbfBuilder{}.Header().U8(12).I32(2).U8(0x7F).U8('a').End().bytes, 22,
                     "length 127 runs past the end"});
    cases.push_back({"length prefix of six bytes",
                     NrbfBuilder{}.Header().U8(12).I32(2).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).bytes,
                     22, "invalid length prefix"});
    // Five bytes are allowed, but these carry 4 * 7 + 4 = 32 one bits, which is more than an int32
    // holds.
    cases.push_back({"length prefix above int32",
                     NrbfBuilder{}.Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F).bytes, 22,
                     "invalid length prefix"});
    // Type byte, id and the two bytes of the name put the count at 26 + 1 + 4 + 2 = 33. The error
    // must name the count, not the first missing member name.
    cases.push_back({"member count past the end", base().U8(5).I32(1).Str("C").I32(0x7FFFFFFF).bytes, 33,
                     "member count 2147483647 runs past the end"});
    // The class names library 7 and the stream declares no library at all.
    cases.push_back({"unknown library", NrbfBuilder{}.Header().ArrayClass(1, "C", {"a"}, 7).Null().End().bytes, 0,
                     "unknown library id 7"});
    // Two members are left to fill and the run claims three.
    cases.push_back({"too many nulls", base().ArrayClass(1, "C", {"a", "b"}).U8(13).U8(3).End().bytes, 0,
                     "a run of 3 nulls"});
    cases.push_back({"duplicate id", base().IntArray(3, {1}).IntArray(3, {2}).End().bytes, 0, "used twice"});
    cases.push_back({"reference at top level", base().Ref(3).End().bytes, 26, "outside any object"});
    cases.push_back({"bad member type", base().U8(5).I32(1).Str("C").I32(1).Str("a").U8(9).bytes, 0,
                     "unknown binary type 9"});
    for (const auto& c : cases) {
        auto r = NrbfReader::Parse(c.bytes);
        ASSERT_TRUE(std::holds_alternative<nrbf::Error>(r)) << c.name;
        const auto& e = std::get<nrbf::Error>(r);
        if (c.offset) {
            EXPECT_EQ(e.offset, c.offset) << c.name << ": " << e.Describe();
        }
        EXPECT_NE(e.message.find(c.words), std::string::npos) << c.name << ": " << e.Describe();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // description begins with, say, "byte 26: ".
        EXPECT_EQ(e.Describe().rfind("byte " + std::to_string(e.offset) + ": ", 0), 0u) << c.name;
    }
}

TEST(NrbfReader, DeeplyNestedObjectsStopWithAnError) {
    NrbfBuilder b;
    b.Header().Library(2, "lib");
    // Each class holds one member of type Object whose value is the next class record.
    for (int i = 0; i < 200; ++i) b.U8(5).I32(i + 1).Str("N").I32(1).Str("n").U8(2).I32(2);
    // The stream also lacks its end, so the message is checked to show that the depth limit
    // stopped the reader and not the missing bytes.
    auto r = NrbfReader::Parse(b.bytes);
    ASSERT_TRUE(std::holds_alternative<nrbf::Error>(r));
    EXPECT_NE(std::get<nrbf::Error>(r).message.find("nested deeper"), std::string::npos);
}

TEST(NrbfReader, SkipsPrimitiveMembersOfOtherTypes) {
    NrbfBuilder b;
    b.Header().Library(2, "lib");
    // members: int32 x, double y, char z (a two-byte UTF-8 character), string s
    b.U8(5).I32(1).Str("P").I32(4).Str("x").Str("y").Str("z").Str("s");
    // First one type byte for each member, three primitives and a string, then the exact primitive
    // type for the first three only. The string has no such extra byte.
    b.U8(0).U8(0).U8(0).U8(1);
    b.U8(8).U8(6).U8(3);
    b.I32(2);
    b.I32(-5);
    // The double and the two-byte character must be skipped by their exact widths, or the string
    // record after them would be read from the wrong byte.
    for (int i = 0; i < 8; ++i) b.U8(0);
    b.U8(0xC3).U8(0xA9);
    b.U8(6).I32(4).Str("text");
    b.End();
    auto r = NrbfReader::Parse(b.bytes);
    ASSERT_TRUE(std::holds_alternative<nrbf::Document>(r)) << ErrorOf(r).Describe();
    const auto& doc = std::get<nrbf::Document>(r);
    const auto* p = doc.FindClass(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->values[0].kind, nrbf::Value::Kind::Int32);
    EXPECT_EQ(p->values[0].int32, -5);
    EXPECT_EQ(p->values[1].kind, nrbf::Value::Kind::Primitive);
    EXPECT_EQ(p->values[3].kind, nrbf::Value::Kind::Object);
    ASSERT_EQ(doc.strings.size(), 1u);
    EXPECT_EQ(doc.strings[0].value, "text");
}

}  // namespace

// A record that names its class by id is nine bytes, yet each copies every member of the class:
// a file of a few hundred kilobytes asked for gigabytes before the reader bounded what it holds.
TEST(NrbfReader, ObjectsThatWouldHoldFarMoreThanTheStreamAreRefused) {
    constexpr int kMembers = 20000;
    std::vector<std::string> members;
    for (int i = 0; i < kMembers; ++i) members.push_back("m" + std::to_string(i));
    hwtest::NrbfBuilder b;
    b.Header().Library(2, hwtest::kOldAssembly);
    b.ArrayClass(1, "UnlockedUpdateLevels", members);
    // A run counts its nulls in one byte, so 20000 members take 78 runs of 255 and one of 110: 79
    // records, 158 bytes.
    auto allNull = [&] {
        for (int left = kMembers; left > 0; left -= 255) b.U8(13).U8(std::uint8_t(std::min(left, 255)));
    };
    allNull();
    // Each object costs 9 + 158 = 167 bytes but holds 20000 values, so these 300 objects ask for
    // six million values from about 50 kilobytes. The ids start at 100 to stay clear of the class
    // and the library.
    for (int id = 100; id < 400; ++id) {
        b.U8(1).I32(id).I32(1);
        allNull();
    }
    b.End();
    auto parsed = hw::NrbfReader::Parse(b.bytes);
    ASSERT_TRUE(std::holds_alternative<hw::nrbf::Error>(parsed));
    EXPECT_NE(std::get<hw::nrbf::Error>(parsed).Describe().find("times its own size"), std::string::npos)
        << std::get<hw::nrbf::Error>(parsed).Describe();
}
