/*
 * Builds binary streams for the reader tests by appending records to one byte vector. Each method
 * returns the builder, so calls chain in stream order; nothing is checked or reordered, which also
 * lets tests write broken streams. OldUpgradeFile combines the methods into one complete file.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hwtest {

// Writes [MS-NRBF] records byte by byte, for building small old-save files in tests.
struct NrbfBuilder {
    std::vector<std::uint8_t> bytes;

    NrbfBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    NrbfBuilder& I32(std::int32_t v) {
        auto u = std::uint32_t(v);
        // Writes the low byte first: 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(u >> (8 * i)));
        return *this;
    }
    NrbfBuilder& Str(const std::string& s) {
        std::uint32_t n = std::uint32_t(s.size());
        // The length goes out in groups of seven bits, low group first, with the high bit set
        // while more follow: 300 becomes AC 02. The loop runs at least once, so an empty string
        // still writes a zero length byte.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            bytes.push_back(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    NrbfBuilder& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    NrbfBuilder& Library(std::int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    // A class whose members are all Int32 arrays.
    NrbfBuilder& ArrayClass(std::int32_t id, const std::string& name, const std::vector<std::string>& members,
                            std::int32_t libraryId = 2) {
        U8(5).I32(id).Str(name).I32(std::int32_t(members.size()));
        for (const auto& m : members) Str(m);
        // All member type bytes come before all element type bytes, so these loops cannot be
        // merged. The member values must follow as separate records, one after another in member
        // order.
        for (std::size_t i = 0; i < members.size(); ++i) U8(7);
        for (std::size_t i = 0; i < members.size(); ++i) U8(8);
        return I32(libraryId);
    }
    NrbfBuilder& Ref(std::int32_t id) { return U8(9).I32(id); }
    NrbfBuilder& Null() { return U8(10); }
    NrbfBuilder& IntArray(std::int32_t id, const std::vector<std::int32_t>& values) {
        U8(15).I32(id).I32(std::int32_t(values.size())).U8(8);
        for (auto v : values) I32(v);
        return *this;
    }
    NrbfBuilder& End() { return U8(11); }
};

inline const char* kOldAssembly = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The old upgrade file as the earlier version wrote it: four references, then the arrays.
inline std::vector<std::uint8_t> OldUpgradeFile(const std::vector<std::int32_t>& miniCooper,
                                                const std::vector<std::int32_t>& porshce,
                                                const std::vector<std::int32_t>& mercedes,
                                                const std::vector<std::int32_t>& dodge) {
    NrbfBuilder b;
    b.Header().Library(2, kOldAssembly);
    // The root takes id 1, as Header announces by default, and the references 3 to 6 match the
    // array ids written below.
    b.ArrayClass(1, "UnlockedUpdateLevels", {"miniCooper", "porshce", "mercedes", "dodge"});
    b.Ref(3).Ref(4).Ref(5).Ref(6);
    b.IntArray(3, miniCooper).IntArray(4, porshce).IntArray(5, mercedes).IntArray(6, dodge);
    b.End();
    return b.bytes;
}

}  // namespace hwtest
