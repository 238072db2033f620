/*
 * Turns a byte stream into a Document in one forward pass. Run reads the header, then passes each
 * record to TopLevelRecord until the message end; object records go on through ObjectRecord, and
 * class records from there to Members, which comes back to ObjectRecord for objects written
 * inline. A reading method returns false on failure and its callers unwind, while the error itself
 * waits in err_ for Run to return. Objects refer to each other by id, so the user of the Document
 * follows links with FindClass and FindArray.
 */
#include "platform/util/NrbfReader.h"

#include <limits>
#include <map>
#include <set>

#include "platform/util/LittleEndian.h"

namespace hw {
namespace nrbf {

// A linear scan that gives null for an unknown id and also for the id of an array or string. The
// pointer goes into the classes vector, so it lasts only while that vector is left unchanged.
const ClassRecord* Document::FindClass(std::int32_t id) const {
    for (const auto& c : classes)
        if (c.objectId == id) return &c;
    return nullptr;
}

const PrimitiveArray* Document::FindArray(std::int32_t id) const {
    for (const auto& a : arrays)
        if (a.objectId == id) return &a;
    return nullptr;
}

std::string Error::Describe() const { return "byte " + std::to_string(offset) + ": " + message; }

namespace {

// Unscoped, so the raw type byte from the stream compares with these names without a cast. A type
// that is not listed ends in a default branch and fails the parse.
enum RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
};

// Nested class records recurse; a hostile file must not exhaust the stack.
constexpr int kMaxDepth = 64;

// Size of a primitive value with a fixed size; 0 for the variable-sized and invalid ones.
std::size_t FixedSize(std::uint8_t type) {
    // The cases are PrimitiveType numbers: 8 is Int32 with 4 bytes, 13 is DateTime with 8. Char
    // (3) and Decimal (5) vary in size and give 0, as do Null and String.
    switch (type) {
        case 1: case 2: case 10: return 1;
        case 7: case 14: return 2;
        case 8: case 11: case 15: return 4;
        case 6: case 9: case 12: case 13: case 16: return 8;
        default: return 0;
    }
}

// Size 0 alone does not mean invalid, so the two variable-sized types, Char and Decimal, are let
// in by number.
bool IsValuePrimitive(std::uint8_t type) { return FixedSize(type) != 0 || type == 3 || type == 5; }

// Reads one stream once: pos_ only moves forward, and Run moves the document out at the end. The
// span does not own the bytes, so they must outlive the parser.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    Result Run() {
        if (b_.empty()) {
            Fail(0, "the stream is empty");
            return *err_;
        }
        std::uint8_t type = 0;
        if (!U8(type, "record type")) return *err_;
        if (type != SerializedStreamHeader) {
            Fail(0, "the stream does not start with a serialization header (record type " + std::to_string(type) + ")");
            return *err_;
        }
        if (!Header()) return *err_;
        for (;;) {
            // The offset of the type byte is taken before it is read, so an error points at the
            // start of the bad record.
            std::size_t at = pos_;
            if (Remaining() == 0) {
                Fail(at, "the stream ends before its message end record");
                return *err_;
            }
            // The result can be ignored because Remaining was just found to be above zero.
            U8(type, "record type");
            if (type == MessageEnd) break;
            if (!TopLevelRecord(type, at)) return *err_;
        }
        // doc_ is a member, so without std::move the whole document would be copied into the
        // result.
        return std::move(doc_);
    }

private:
    struct MemberInfo {
        std::string name;
        BinaryType type = BinaryType::Object;
        std::uint8_t primitive = 0;  // for Primitive and PrimitiveArray members
    };
    // What is kept of a fully described class, so that a later ClassWithId record can be read
    // without its own names and types.
    struct Metadata {
        std::string className;
        std::optional<std::int32_t> libraryId;
        std::vector<MemberInfo> members;
        std::uint64_t instanceBytes = 0;  // what one object of the class holds once read
    };

    // Returns false so that a caller can fail and return in one statement. The first error wins,
    // as it lies closest to the cause.
    bool Fail(std::size_t at, std::string message) {
        if (!err_) err_ = Error{at, std::move(message)};
        return false;
    }

    std::size_t Remaining() const { return b_.size() - pos_; }

    // Compares n with what remains instead of adding it to pos_, so a huge n cannot overflow the
    // sum.
    bool Need(std::uint64_t n, const std::string& what) {
        if (n > Remaining())
            return Fail(pos_, what + " needs " + std::to_string(n) + " bytes, only " + std::to_string(Remaining()) +
                                  " remain");
        return true;
    }

    bool U8(std::uint8_t& out, const std::string& what) {
        if (!Need(1, what)) return false;
        out = b_[pos_++];
        return true;
    }

    bool I32(std::int32_t& out, const std::string& what) {
        // All four bytes are checked before any is read, so a failure leaves pos_ where it was.
        if (!Need(4, what)) return false;
        out = static_cast<std::int32_t>(ReadLe32(b_.data() + pos_));
        pos_ += 4;
        return true;
    }

    bool Skip(std::uint64_t n, const std::string& what) {
        if (!Need(n, what)) return false;
        pos_ += std::size_t(n);
        return true;
    }

    // A count of items that take at least minBytes each must fit in what remains.
    bool Count(std::int32_t& out, const std::string& what, std::size_t minBytes) {
        std::size_t at = pos_;
        if (!I32(out, what)) return false;
        // Must come before the cast below, which would turn a negative count into a huge one.
        if (out < 0) return Fail(at, what + " is negative (" + std::to_string(out) + ")");
        // Multiplied in 64 bits, so the product cannot wrap. With minBytes 2, a count of 5 needs
        // 10 bytes after the count itself; with minBytes 0 only negative counts are refused.
        if (std::uint64_t(out) * minBytes > Remaining())
            return Fail(at, what + " " + std::to_string(out) + " runs past the end of the stream (" +
                                std::to_string(Remaining()) + " bytes remain)");
        return true;
    }

    // LengthPrefixedString: a 7-bit encoded length of at most 5 bytes, then UTF-8 bytes.
    bool String(std::string& out, const std::string& what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t byte = 0;
            if (!U8(byte, what + " length")) return false;
            // Four bytes have already given 28 bits, so the fifth may add just 3 more. That keeps
            // the length within 31 bits, and the mask also refuses a continuation bit here.
            if (i == 4 && (byte & 0xF8) != 0) return Fail(at, what + " has an invalid length prefix");
            // The lowest seven bits come first: the bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 =
            // 300.
            length |= std::uint32_t(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80)) break;
            if (i == 4) return Fail(at, what + " has an invalid length prefix");
        }
        // Checked before the assign, so a false length neither allocates memory nor reads past the
        // span.
        if (length > Remaining())
            return Fail(at, what + " length " + std::to_string(length) + " runs past the end of the stream (" +
                                std::to_string(Remaining()) + " bytes remain)");
        out.assign(reinterpret_cast<const char*>(b_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    // Classes, arrays and strings share this one set of ids. Library ids are separate and are
    // checked in Library.
    bool NewId(std::int32_t id, std::size_t at) {
        if (!ids_.insert(id).second) return Fail(at, "object id " + std::to_string(id) + " is used twice");
        return true;
    }

    bool Header() {
        std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
        // The header id is read just to move past it; the root id is kept for the caller.
        if (!I32(rootId, "root id") || !I32(headerId, "header id")) return false;
        std::size_t at = pos_;
        if (!I32(major, "major version") || !I32(minor, "minor version")) return false;
        if (major != 1 || minor != 0)
            return Fail(at, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        doc_.rootId = rootId;
        return true;
    }

    // Handles a record that is not a member of any object. Nulls and lone primitives are read and
    // dropped, while objects end up in doc_ through ObjectRecord.
    bool TopLevelRecord(std::uint8_t type, std::size_t at) {
        switch (type) {
            case BinaryLibrary: return Library();
            case ObjectNull: return true;
            case ObjectNullMultiple256: {
                std::uint8_t n = 0;
                // The count has to be read even though it is unused, or its byte would be taken
                // for the next record type.
                return U8(n, "null count");
            }
            case ObjectNullMultiple: {
                std::int32_t n = 0;
                // Nulls take no bytes after their count, so the minimum size per item is 0.
                return Count(n, "null count", 0);
            }
            case MemberPrimitiveTyped: {
                Value ignored;
                return PrimitiveTyped(ignored);
            }
            case ClassWithId:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
            case BinaryObjectString:
            case ArraySinglePrimitive: {
                Value ignored;
                return ObjectRecord(type, at, 0, ignored);
            }
            case MemberReference: return Fail(at, "a member reference outside any object");
            default: return Fail(at, "unknown or unsupported record type " + std::to_string(type));
        }
    }

    bool Library() {
        nrbf::Library lib;
        std::size_t at = pos_;
        if (!I32(lib.id, "library id")) return false;
        // Ids must be unique because class records find their library by id.
        for (const auto& l : doc_.libraries)
            if (l.id == lib.id) return Fail(at, "library id " + std::to_string(lib.id) + " is used twice");
        if (!String(lib.name, "library name")) return false;
        doc_.libraries.push_back(std::move(lib));
        return true;
    }

    // Records that define an object with an id, at the top level or inline as a member value.
    bool ObjectRecord(std::uint8_t type, std::size_t at, int depth, Value& value) {
        // A top-level object has depth 0 and each inline level adds one, so depth 64 is still read
        // and 65 fails. Inline strings and arrays count as a level too.
        if (depth > kMaxDepth) return Fail(at, "objects nested deeper than " + std::to_string(kMaxDepth));
        switch (type) {
            case ClassWithId: return ClassById(depth, value);
            case SystemClassWithMembersAndTypes: return ClassWithTypes(false, depth, value);
            case ClassWithMembersAndTypes: return ClassWithTypes(true, depth, value);
            case BinaryObjectString: {
                StringObject s;
                std::size_t idAt = pos_;
                if (!I32(s.objectId, "string object id") || !NewId(s.objectId, idAt)) return false;
                if (!String(s.value, "string value")) return false;
                // The value carries just the id; the text itself is stored in doc_.strings.
                value = Value{Value::Kind::Object, s.objectId, 0, PrimitiveType::Null};
                doc_.strings.push_back(std::move(s));
                return true;
            }
            case ArraySinglePrimitive: return Array(value);
            default: return Fail(at, "unknown or unsupported record type " + std::to_string(type));
        }
    }

    bool ClassWithTypes(bool withLibrary, int depth, Value& value) {
        ClassRecord c;
        Metadata meta;
        std::size_t idAt = pos_;
        // The id is taken before the members are read, so an object nested inside cannot reuse the
        // id of its container.
        if (!I32(c.objectId, "object id") || !NewId(c.objectId, idAt)) return false;
        if (!String(c.name, "class name")) return false;
        std::int32_t count = 0;
        // Each member has at least a one-byte name length and a one-byte type.
        if (!Count(count, "member count", 2)) return false;
        // Count has limited this to half the remaining bytes, so a false count cannot cause a huge
        // allocation.
        meta.members.resize(std::size_t(count));
        // The stream holds all names, then all types, then all additional infos, so each needs its
        // own pass over the members.
        for (auto& m : meta.members)
            if (!String(m.name, "member name")) return false;
        for (auto& m : meta.members) {
            std::size_t typeAt = pos_;
            std::uint8_t t = 0;
            if (!U8(t, "member type")) return false;
            // PrimitiveArray has the highest value, so a byte that passes is a real BinaryType and
            // the cast below is valid.
            if (t > std::uint8_t(BinaryType::PrimitiveArray))
                return Fail(typeAt, "member " + m.name + " has an unknown binary type " + std::to_string(t));
            m.type = BinaryType(t);
        }
        for (auto& m : meta.members)
            if (!AdditionalInfo(m)) return false;
        if (withLibrary) {
            std::size_t libAt = pos_;
            std::int32_t lib = 0;
            if (!I32(lib, "library id")) return false;
            bool known = false;
            // The library record must have been read already, either at the top level or just
            // before this object as a member value.
            for (const auto& l : doc_.libraries) known = known || l.id == lib;
            if (!known) return Fail(libAt, "class " + c.name + " names an unknown library id " + std::to_string(lib));
            c.libraryId = lib;
        }
        meta.className = c.name;
        meta.libraryId = c.libraryId;
        for (const auto& m : meta.members)
            meta.instanceBytes += sizeof(std::string) + m.name.size() + sizeof(BinaryType) + sizeof(Value);
        // Stored before the members are read, so an object nested in this one can already name the
        // class by id, as the nodes of a linked list do.
        metadata_[c.objectId] = meta;
        return Members(std::move(c), meta, depth, value);
    }

    bool ClassById(int depth, Value& value) {
        ClassRecord c;
        std::size_t idAt = pos_;
        if (!I32(c.objectId, "object id") || !NewId(c.objectId, idAt)) return false;
        std::size_t metaAt = pos_;
        std::int32_t metadataId = 0;
        if (!I32(metadataId, "metadata id")) return false;
        // The key is the object id of an earlier record that described its class in full. Objects
        // read here add no entry, so their ids cannot serve as metadata ids.
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end())
            return Fail(metaAt, "class record refers to unknown metadata id " + std::to_string(metadataId));
        // Nested classes may add to metadata_ while Members uses this reference. A std::map keeps
        // its elements in place on insertion; a container that moves them would leave it dangling.
        const Metadata& meta = it->second;
        c.name = meta.className;
        c.libraryId = meta.libraryId;
        return Members(std::move(c), meta, depth, value);
    }

    // Reads the extra type details that some member types carry. Class names and library ids are
    // dropped, but must be read to keep pos_ in step; the other types have no extra bytes.
    bool AdditionalInfo(MemberInfo& m) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::size_t at = pos_;
                if (!U8(m.primitive, "primitive type of " + m.name)) return false;
                // Refused here because Members later passes this type straight to PrimitiveValue.
                if (!IsValuePrimitive(m.primitive))
                    return Fail(at, "member " + m.name + " has an unsupported primitive type " +
                                        std::to_string(m.primitive));
                return true;
            }
            case BinaryType::SystemClass: {
                std::string name;
                return String(name, "class name of " + m.name);
            }
            case BinaryType::Class: {
                std::string name;
                std::int32_t lib = 0;
                return String(name, "class name of " + m.name) && I32(lib, "library id of " + m.name);
            }
            default: return true;
        }
    }

    bool Members(ClassRecord c, const Metadata& meta, int depth, Value& value) {
        // A record that names its class by id is a few bytes, but each copies the class's
        // members: what the objects hold is bounded by the stream's own size.
        if (meta.instanceBytes > budget_)
            return Fail(pos_, "the stream's objects would hold more than " + std::to_string(kBytesPerStreamByte) +
                                  " times its own size; it is not a real save");
        // Charged before the copies are made, and the check above keeps the unsigned budget from
        // wrapping.
        budget_ -= meta.instanceBytes;
        const std::size_t n = meta.members.size();
        c.memberNames.reserve(n);
        c.memberTypes.reserve(n);
        c.values.reserve(n);
        for (const auto& m : meta.members) {
            c.memberNames.push_back(m.name);
            c.memberTypes.push_back(m.type);
        }
        std::size_t nulls = 0;  // members still covered by a run of nulls
        // Each turn adds exactly one value, so values stays parallel to memberNames and
        // memberTypes.
        for (std::size_t i = 0; i < n; ++i) {
            const auto& m = meta.members[i];
            if (nulls > 0) {
                --nulls;
                c.values.push_back(Value{});
                continue;
            }
            Value v;
            if (m.type == BinaryType::Primitive) {
                // The class already gives the type, so a primitive member is bare bytes with no
                // record type in front.
                if (!PrimitiveValue(m.primitive, v, "value of " + m.name)) return false;
            } else {
                std::size_t run = 0;
                if (!MemberValue(depth + 1, v, run, "value of " + m.name)) return false;
                // n - i counts the members left, including this one. With n = 5 and i = 1, a run
                // of 4 still fits and a run of 5 fails.
                if (run > n - i)
                    return Fail(pos_, "a run of " + std::to_string(run) + " nulls covers more members than " +
                                          c.name + " has left");
                // This member uses up the first null. A run of 3 at i = 1 leaves nulls at 2, which
                // covers members 2 and 3 without reading the stream.
                if (run > 0) nulls = run - 1;
            }
            c.values.push_back(v);
        }
        value = Value{Value::Kind::Object, c.objectId, 0, PrimitiveType::Null};
        // Added after its members are read, so nested classes come before their container in
        // doc_.classes. Look objects up by id, not by position.
        doc_.classes.push_back(std::move(c));
        return true;
    }

    // A member value written as a record; a run of nulls reports its length in run.
    bool MemberValue(int depth, Value& v, std::size_t& run, const std::string& what) {
        // Goes round again only after a library record, which is not a value itself; every other
        // record type returns.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t type = 0;
            if (!U8(type, what)) return false;
            switch (type) {
                case BinaryLibrary:
                    // A library may be announced right before the object that uses it.
                    if (!Library()) return false;
                    continue;
                case MemberReference: {
                    v.kind = Value::Kind::Reference;
                    // The id is not looked up here, since its object may come later in the stream.
                    return I32(v.id, "reference id");
                }
                // A single null is a run of 1, so Members carries none over to the next member.
                case ObjectNull: v = Value{}; run = 1; return true;
                case ObjectNullMultiple256: {
                    std::uint8_t n = 0;
                    if (!U8(n, "null count")) return false;
                    // A run of 0 would look to Members like an ordinary value and fill one member
                    // that the record does not cover.
                    if (n == 0) return Fail(at, "a run of zero nulls");
                    v = Value{};
                    run = n;
                    return true;
                }
                case ObjectNullMultiple: {
                    std::int32_t n = 0;
                    if (!Count(n, "null count", 0)) return false;
                    if (n == 0) return Fail(at, "a run of zero nulls");
                    v = Value{};
                    run = std::size_t(n);
                    return true;
                }
                case MemberPrimitiveTyped: return PrimitiveTyped(v);
                case ClassWithId:
                case SystemClassWithMembersAndTypes:
                case ClassWithMembersAndTypes:
                case BinaryObjectString:
                case ArraySinglePrimitive: return ObjectRecord(type, at, depth, v);
                default: return Fail(at, "unknown or unsupported record type " + std::to_string(type) + " as " + what);
            }
        }
    }

    // The value brings its own type byte, unlike a member declared as Primitive, whose type comes
    // from the class.
    bool PrimitiveTyped(Value& v) {
        std::size_t at = pos_;
        std::uint8_t t = 0;
        if (!U8(t, "primitive type")) return false;
        if (!IsValuePrimitive(t)) return Fail(at, "unsupported primitive type " + std::to_string(t));
        return PrimitiveValue(t, v, "primitive value");
    }

    bool PrimitiveValue(std::uint8_t type, Value& v, const std::string& what) {
        v = Value{};
        v.kind = Value::Kind::Primitive;
        v.primitive = PrimitiveType(type);
        // Int32 is the one primitive whose value is kept. The others record their type, and their
        // bytes are passed over.
        if (type == std::uint8_t(PrimitiveType::Int32)) {
            v.kind = Value::Kind::Int32;
            return I32(v.int32, what);
        }
        if (std::size_t size = FixedSize(type)) return Skip(size, what);
        if (type == std::uint8_t(PrimitiveType::Char)) return Utf8Char(what);
        if (type == std::uint8_t(PrimitiveType::Decimal)) {
            // A decimal is written as a length-prefixed string, so String finds its end and the
            // text is dropped.
            std::string text;
            return String(text, what);
        }
        return Fail(pos_, what + " has an unsupported primitive type " + std::to_string(type));
    }

    bool Utf8Char(const std::string& what) {
        std::size_t at = pos_;
        std::uint8_t lead = 0;
        if (!U8(lead, what)) return false;
        // The high bits of the first byte tell how many bytes follow: 0xE2 & 0xF0 is 0xE0, so 2
        // more. A byte such as 0x80 cannot start a character and gives 4, the mark for invalid.
        std::size_t more = lead < 0x80                ? 0
                           : (lead & 0xE0) == 0xC0 ? 1
                           : (lead & 0xF0) == 0xE0 ? 2
                           : (lead & 0xF8) == 0xF0 ? 3
                                                   : 4;
        if (more == 4) return Fail(at, what + " is not a UTF-8 character");
        return Skip(more, what);
    }

    bool Array(Value& value) {
        PrimitiveArray a;
        std::size_t idAt = pos_;
        if (!I32(a.objectId, "array id") || !NewId(a.objectId, idAt)) return false;
        std::size_t lengthAt = pos_;
        if (!I32(a.length, "array length")) return false;
        if (a.length < 0) return Fail(lengthAt, "array length is negative (" + std::to_string(a.length) + ")");
        std::size_t typeAt = pos_;
        std::uint8_t t = 0;
        if (!U8(t, "array element type")) return false;
        if (!IsValuePrimitive(t)) return Fail(typeAt, "unsupported array element type " + std::to_string(t));
        a.type = PrimitiveType(t);
        const std::size_t fixed = FixedSize(t);
        // Variable-sized elements take at least one byte each.
        const std::uint64_t least = std::uint64_t(a.length) * (fixed ? fixed : 1);
        // Done before the resize below, so memory is bounded by the stream. An Int32 array of
        // length 10 needs 40 bytes here.
        if (least > Remaining())
            return Fail(lengthAt, "array length " + std::to_string(a.length) + " runs past the end of the stream (" +
                                      std::to_string(Remaining()) + " bytes remain)");
        if (a.type == PrimitiveType::Int32) {
            a.int32s.resize(std::size_t(a.length));
            // The reads cannot fail, because the check above covered length times 4 bytes.
            for (auto& e : a.int32s) I32(e, "array element");
        } else if (fixed) {
            // Elements of other fixed-size types are jumped over, so such an array has a length
            // but an empty int32s.
            pos_ += std::size_t(least);
        } else {
            for (std::int32_t i = 0; i < a.length; ++i) {
                Value ignored;
                // One byte each was only a lower limit, so every element can still run out of
                // stream and must be checked.
                if (!PrimitiveValue(t, ignored, "array element")) return false;
            }
        }
        value = Value{Value::Kind::Object, a.objectId, 0, PrimitiveType::Null};
        doc_.arrays.push_back(std::move(a));
        return true;
    }

    static constexpr std::uint64_t kBytesPerStreamByte = 16;
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    // Uses b_, which must stay declared above it, since members are initialized in order of
    // declaration. A stream of 1000 bytes starts with 16 * 1000 + 65536 = 81536; the fixed part
    // leaves room for small streams.
    std::uint64_t budget_ = kBytesPerStreamByte * b_.size() + 65536;
    std::optional<Error> err_;
    Document doc_;
    std::set<std::int32_t> ids_;
    std::map<std::int32_t, Metadata> metadata_;
};

}  // namespace
}  // namespace nrbf

// The result owns copies of what it holds, so the bytes may be released after the call.
nrbf::Result NrbfReader::Parse(std::span<const std::uint8_t> bytes) { return nrbf::Parser(bytes).Run(); }

}  // namespace hw
