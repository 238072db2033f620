/*
 * Checks the Base64 encoder and its strict decoder, first with fixed pairs and then with generated
 * data. Decode returns an optional: a refused text gives no value, while an empty text is valid
 * and gives an empty vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util/Base64.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(hw::Base64::Encode(Bytes(plain)), text) << plain;
        auto decoded = hw::Base64::Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, Bytes(plain)) << text;
    }
}

TEST(Base64, UsesPlusAndSlash) {
    // The bits of FB FF split into 62, 63 and 60 after two zero bits are added, which gives +, /
    // and 8, then one pad character.
    EXPECT_EQ(hw::Base64::Encode(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
    EXPECT_EQ(*hw::Base64::Decode("+/8="), (std::vector<std::uint8_t>{0xFB, 0xFF}));
}

TEST(Base64, RejectsAnythingButStrictText) {
    // Unused bits must be zero: in Zh== the h is 33, binary 100001, and its low four bits belong
    // to no byte, whereas the g of Zg== is 32.
    const char* bad[] = {
        "Zg",        // no padding
        "Zg=",       // short group
        "Zm9vY",     // length not a multiple of 4
        "Zg==Zm9v",  // padding before the end
        "Z===",      // three pad characters
        "=Zm9",      // padding first
        "Zm=v",      // padding inside a group
        "Zh==",      // unused bits set
        "Zm9=",      // unused bits set
        "Zm9v\n",    // line break
        "Zm9v\r\nYmFy",
        "Zm 9",      // space
        "Zm-v",      // URL-safe alphabet
        "Zm_v",
        "Zm9\xC3\xA9",  // not ASCII
    };
    for (const char* text : bad) EXPECT_FALSE(hw::Base64::Decode(text)) << text;
    // The explicit length keeps the zero byte, so the text has four characters and must be refused
    // for its content, not its length.
    EXPECT_FALSE(hw::Base64::Decode(std::string("Zm9\0", 4)));
}

TEST(Base64, RoundTripsEveryByteValueAtEveryLength) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(255 - i));
    // Lengths run from 0 to 256, so groups with no, one and two pad characters all occur.
    for (std::size_t n = 0; n <= all.size(); n += 1) {
        std::vector<std::uint8_t> part(all.begin(), all.begin() + std::ptrdiff_t(n));
        auto text = hw::Base64::Encode(part);
        EXPECT_EQ(text.size() % 4, 0u);
        auto back = hw::Base64::Decode(text);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, part);
    }
}

}  // namespace
