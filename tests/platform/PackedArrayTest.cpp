/*
 * Pins down the packed form of int and float arrays, a marker byte followed by four little-endian
 * bytes per element, and its Base64 text. The first tests call PackedArray directly on bytes and
 * text, with no store involved. The later ones go through the preference store: an array is set,
 * or a raw value planted under a key, then read back, and the result is checked together with the
 * captured log. Between them they keep three outcomes apart: a corrupt value, an array of the
 * other type, and a value that reads as missing.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "platform/prefs/PackedArray.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Base64.h"
#include "support/GameTest.h"

namespace {

using hw::PackedArray;
using hw::PackedArrayError;
using Bytes = std::vector<std::uint8_t>;

TEST(PackedArray, LevelArrayIsTypeByteThenLittleEndianInts) {
    const std::vector<std::int32_t> levels{1, 0, 0, 0, 0, 0, 0, 0};
    // 33 bytes are the marker plus 8 * 4. Only the low byte of the first element is set, so
    // big-endian output would show its 1 at index 4 instead. As 33 divides by 3, the text is 44
    // characters with no padding.
    Bytes expected(33, 0);
    expected[0] = 0x01;
    expected[1] = 0x01;
    EXPECT_EQ(PackedArray::PackInts(levels), expected);
    EXPECT_EQ(PackedArray::EncodeInts(levels), "AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
}

TEST(PackedArray, FloatOneIsFiveBytes) {
    const std::vector<float> one{1.0f};
    // 1.0f has the bits 0x3F800000, so after the float marker 0x00 its bytes come low end first:
    // 00 00 80 3F.
    EXPECT_EQ(PackedArray::PackFloats(one), (Bytes{0x00, 0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(PackedArray::EncodeFloats(one), "AAAAgD8=");
}

TEST(PackedArray, NegativeIntsAreTwosComplement) {
    const std::vector<std::int32_t> v{-1, 7, std::numeric_limits<std::int32_t>::min()};
    EXPECT_EQ(PackedArray::PackInts(v),
              (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}));
    auto back = PackedArray::DecodeInts(PackedArray::EncodeInts(v));
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(back.values, v);
}

TEST(PackedArray, EmptyArrayIsTheMarkerAlone) {
    // A valid length is 1 + 4n; with n = 0 the marker still has to be there to tell the type.
    EXPECT_EQ(PackedArray::PackInts({}), Bytes{0x01});
    EXPECT_EQ(PackedArray::PackFloats({}), Bytes{0x00});
    auto r = PackedArray::UnpackFloats(Bytes{0x00});
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.values.empty());
}

TEST(PackedArray, DecodeErrors) {
    struct Case {
        const char* name;
        std::string text;
        PackedArrayError error;
    };
    // Lengths 2 and 6 are not 1 + 4n. If the decoder skipped the line break in the last case, the
    // rest would decode to 6 bytes and give BadLength, so NotBase64 shows that the break itself is
    // refused.
    const Case cases[] = {
        {"no bytes", "", PackedArrayError::BadLength},
        {"six bytes", hw::Base64::Encode(Bytes{1, 0, 0, 0, 0, 0}), PackedArrayError::BadLength},
        {"two bytes", hw::Base64::Encode(Bytes{1, 0}), PackedArrayError::BadLength},
        {"float marker", PackedArray::EncodeFloats(std::vector<float>{1.0f}), PackedArrayError::WrongType},
        {"marker 7", hw::Base64::Encode(Bytes{7, 0, 0, 0, 0}), PackedArrayError::WrongType},
        {"not Base64", "AQ*AAAAA", PackedArrayError::NotBase64},
        {"line break", "AQEA\nAAAA", PackedArrayError::NotBase64},
    };
    for (const auto& c : cases) {
        auto r = PackedArray::DecodeInts(c.text);
        ASSERT_FALSE(r.Ok()) << c.name;
        EXPECT_EQ(*r.error, c.error) << c.name;
        EXPECT_TRUE(r.values.empty()) << c.name;
    }
}

// Length is checked before the marker, so a wrong marker with a bad length reads as corrupt.
TEST(PackedArray, LengthIsCheckedBeforeTheMarker) {
    // 0 is the float marker, so WrongType would also fit these three bytes; only the order of the
    // checks decides.
    auto r = PackedArray::UnpackInts(Bytes{0, 1, 2});
    EXPECT_EQ(r.error, PackedArrayError::BadLength);
}

class PackedArrayStore : public hwtest::GameTest {};

TEST_F(PackedArrayStore, BestResultsRoundTripBitForBit) {
    std::vector<float> slots(36);
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = float(i) * 1.1f + 0.3f;
    slots[3] = -0.0f;
    slots[4] = std::numeric_limits<float>::denorm_min();
    slots[5] = std::numeric_limits<float>::infinity();
    slots[6] = std::bit_cast<float>(0x7FC12345u);  // NaN with a payload
    slots[7] = std::numeric_limits<float>::max();
    ASSERT_TRUE(hw::SetFloatArray("bestResults", slots));
    // Closing first makes the read below reopen the store, so it sees what was persisted.
    hw::PrefsStore::Close();

    auto back = hw::ReadFloatArray("bestResults");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 36u);
    // Bits are compared because a NaN never equals itself and -0.0f equals 0.0f, so comparing
    // floats would fail on slot 6 and miss a lost sign in slot 3.
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>((*back)[i]), std::bit_cast<std::uint32_t>(slots[i])) << i;
}

TEST_F(PackedArrayStore, SixByteValueIsCorruptAndLogged) {
    // Eight characters without padding hold 6 bytes: the right int marker, one whole element and
    // one byte too many.
    hw::PrefsStore::SetString("car0", "AQAAAAAA");
    EXPECT_FALSE(hw::ReadIntArray("car0"));
    EXPECT_TRUE(Logged("Corrupt preference file for car0"));
    EXPECT_TRUE(hw::GetIntArray("car0").empty());
    // The stored text is left as it was.
    EXPECT_EQ(hw::PrefsStore::GetString("car0"), "AQAAAAAA");
}

TEST_F(PackedArrayStore, WrongMarkerIsLoggedWithTheExpectedTypeName) {
    // Two floats pack into 9 bytes, a valid length, so the marker is the sole reason for the
    // refusal.
    hw::SetFloatArray("car1", std::vector<float>{1.0f, 2.0f});
    EXPECT_FALSE(hw::ReadIntArray("car1"));
    EXPECT_TRUE(Logged("car1 is not a Int32 array"));

    hw::SetIntArray("bestResults", std::vector<std::int32_t>{1, 2});
    EXPECT_FALSE(hw::ReadFloatArray("bestResults"));
    EXPECT_TRUE(Logged("bestResults is not a Float array"));
}

TEST_F(PackedArrayStore, InvalidBase64AndMissingKeysReadAsMissing) {
    hw::PrefsStore::SetString("car2", "not base64!");
    EXPECT_FALSE(hw::ReadIntArray("car2"));
    EXPECT_FALSE(Logged("Corrupt preference file for car2"));

    // Cleared so that the empty log below speaks for the missing key alone.
    hw::Log::ClearCaptured();
    EXPECT_FALSE(hw::ReadIntArray("car3"));
    EXPECT_TRUE(hw::Log::Captured().empty());
}

TEST_F(PackedArrayStore, NonStringValueIsCorrupt) {
    hw::PrefsStore::SetInt("car0", 5);
    EXPECT_FALSE(hw::ReadIntArray("car0"));
    EXPECT_TRUE(Logged("Corrupt preference file for car0"));
}

TEST_F(PackedArrayStore, SetterStoresTheEncodedText) {
    ASSERT_TRUE(hw::SetIntArray("car0", std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hw::PrefsStore::GetString("car0"), "AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(*hw::ReadIntArray("car0"), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
