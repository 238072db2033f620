#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace hw {

// Reads the records of a .NET binary formatter stream ([MS-NRBF]) into plain data. It knows
// the records that a plain object with primitive members and primitive arrays is written
// with; it creates no objects of the described types. Every length and count is checked
// against the bytes that remain.
namespace nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6,
    PrimitiveArray = 7,
};

// One member value of a class record.
struct Value {
    enum class Kind {
        Null,       // ObjectNull or one of a run of nulls
        Reference,  // MemberReference to the object with id `id`
        Object,     // a record written inline (array, string or class); its id is `id`
        Int32,      // a primitive Int32 member, in `int32`
        Primitive,  // a primitive member of another type (its bytes are skipped)
    };
    Kind kind = Kind::Null;
    std::int32_t id = 0;
    std::int32_t int32 = 0;
    PrimitiveType primitive = PrimitiveType::Null;
};

struct ClassRecord {
    std::int32_t objectId = 0;
    std::string name;
    std::optional<std::int32_t> libraryId;  // none for system classes
    std::vector<std::string> memberNames;
    std::vector<BinaryType> memberTypes;
    std::vector<Value> values;  // one per member
};

struct PrimitiveArray {
    std::int32_t objectId = 0;
    PrimitiveType type = PrimitiveType::Int32;
    std::int32_t length = 0;
    std::vector<std::int32_t> int32s;  // the elements when type is Int32
};

struct StringObject {
    std::int32_t objectId = 0;
    std::string value;
};

struct Library {
    std::int32_t id = 0;
    std::string name;
};

struct Document {
    std::int32_t rootId = 0;
    std::vector<Library> libraries;
    std::vector<ClassRecord> classes;
    std::vector<PrimitiveArray> arrays;
    std::vector<StringObject> strings;

    const ClassRecord* FindClass(std::int32_t id) const;
    const PrimitiveArray* FindArray(std::int32_t id) const;
};

struct Error {
    std::size_t offset = 0;
    std::string message;
    // "byte 12: ..." for the log.
    std::string Describe() const;
};

using Result = std::variant<Document, Error>;

}  // namespace nrbf

class NrbfReader {
public:
    // Parses from the serialization header up to the message end; bytes after it are ignored.
    static nrbf::Result Parse(std::span<const std::uint8_t> bytes);
};

}  // namespace hw
