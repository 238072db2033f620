#pragma once
#include <string>

struct hb_font_t;
struct hb_buffer_t;

namespace hw {

// A font file as shaping and drawing use it. Metrics are shares of the em (the font size).
struct FontFace {
    std::string file;
    int index = 0;  // the face inside a collection file
    hb_font_t* font = nullptr;
    unsigned unitsPerEm = 1000;
    float ascender = 0.8f, descender = -0.2f, lineGap = 0;
    // The system has no bold cut of it: drawing thickens the regular one.
    bool emboldened = false;

    bool Has(char32_t codepoint) const;
};

// The fonts the UI sets text in, found once per process through fontconfig: a Latin face (a
// sans serif with the letters of the game's European languages) and a CJK face (the first one
// that has Chinese), each regular and bold. A run of text takes the Latin face where it has
// the letter and the CJK face where only that one has it. Nothing here needs a window.
class UiFonts {
public:
    enum Face : int { kLatin, kLatinBold, kCjk, kCjkBold, kFaceCount };

    static UiFonts& Get();
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // Null when the system has no such font (text then takes placeholder widths).
    const FontFace* face(int id) const { return id >= 0 && id < kFaceCount && faces_[id].font ? &faces_[id] : nullptr; }
    // The face a letter is set in.
    int FaceFor(char32_t codepoint, bool bold) const;
    // The shaping buffer, reused by every layout.
    hb_buffer_t* buffer() const { return buffer_; }

private:
    UiFonts();
    FontFace faces_[kFaceCount];
    hb_buffer_t* buffer_ = nullptr;
    // A fontconfig configuration of its own (an FcConfig): librsvg's text in the sprites uses
    // the process's default one, which must outlive us.
    void* config_ = nullptr;
};

}  // namespace hw
