#include "platform/ui/UiFonts.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <cstring>
#include <initializer_list>

#include "platform/util/Log.h"

namespace hw {
namespace {

// What a face must have to be chosen: the Latin one every letter of the European texts, the
// CJK one common characters and the full-width comma.
constexpr std::initializer_list<FcChar32> kLatinLetters{'A', 'z', '0', 0xDF, 0xE9, 0xF1, 0xE3, 0xA1, 0xBF, 0xE7, 0xF2};
constexpr std::initializer_list<FcChar32> kCjkLetters{0x4E2D, 0x6587, 0x50F5, 0x5C38, 0xFF0C, 0x3002};

// The best file for a pattern that has every letter wanted, in a format HarfBuzz reads.
bool Find(FcConfig* config, bool cjk, bool bold, FontFace& out, bool& emboldened) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (cjk) FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcFontSet* set = FcFontSort(config, p, FcFalse, nullptr, &result);
    bool found = false;
    for (int i = 0; set && i < set->nfont && !found; ++i) {
        FcPattern* f = set->fonts[i];
        FcCharSet* chars = nullptr;
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetCharSet(f, FC_CHARSET, 0, &chars) != FcResultMatch ||
            FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        if (FcPatternGetString(f, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 &&
            std::strcmp(reinterpret_cast<const char*>(format), "CFF") != 0)
            continue;
        bool all = true;
        for (FcChar32 c : cjk ? kCjkLetters : kLatinLetters) all = all && FcCharSetHasChar(chars, c);
        if (!all) continue;
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(f, FC_INDEX, 0, &index);
        FcPatternGetInteger(f, FC_WEIGHT, 0, &weight);
        out.file = reinterpret_cast<const char*>(file);
        out.index = index;
        emboldened = bold && weight < FC_WEIGHT_DEMIBOLD;
        found = true;
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(p);
    return found;
}

// HarfBuzz counts references: the font keeps the face and the face keeps the blob, so the local
// ones are dropped at once. When the file cannot be opened, font stays null.
void Open(FontFace& face) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.file.c_str());
    if (!blob) return;
    hb_face_t* f = hb_face_create(blob, unsigned(face.index));
    hb_blob_destroy(blob);
    face.unitsPerEm = hb_face_get_upem(f);
    face.font = hb_font_create(f);
    hb_face_destroy(f);
    // Shaped once at the em's own units; every size is then a multiple, so shrinking a label
    // needs no second shaping.
    hb_font_set_scale(face.font, int(face.unitsPerEm), int(face.unitsPerEm));
    // Extents come in the scale set above, so dividing by the em gives shares: 1900 units of 2048
    // make about 0.93. Without extents the defaults of FontFace stay.
    hb_font_extents_t e{};
    if (hb_font_get_h_extents(face.font, &e)) {
        float em = float(face.unitsPerEm);
        face.ascender = float(e.ascender) / em;
        face.descender = float(e.descender) / em;
        face.lineGap = float(e.line_gap) / em;
    }
}

}  // namespace

bool FontFace::Has(char32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return font && hb_font_get_nominal_glyph(font, codepoint, &glyph);
}

UiFonts& UiFonts::Get() {
    static UiFonts fonts;
    return fonts;
}

UiFonts::UiFonts() {
    buffer_ = hb_buffer_create();
    FcConfig* config = FcInitLoadConfigAndFonts();
    config_ = config;
    if (!config) {
        Log::Error("fontconfig cannot start: labels are set without fonts");
        return;
    }
    for (int id = 0; id < kFaceCount; ++id) {
        bool cjk = id == kCjk || id == kCjkBold, bold = id == kLatinBold || id == kCjkBold;
        FontFace& face = faces_[id];
        if (!Find(config, cjk, bold, face, face.emboldened)) {
            Log::Error(std::string("fontconfig finds no ") + (cjk ? "Chinese" : "Latin") + " font" +
                       (cjk ? " (install fonts-wqy-microhei)" : " (install fonts-dejavu-core)"));
            continue;
        }
        Open(face);
        if (!face.font) Log::Error(face.file + ": the font cannot be read");
    }
}

UiFonts::~UiFonts() {
    for (FontFace& f : faces_)
        if (f.font) hb_font_destroy(f.font);
    hb_buffer_destroy(buffer_);
    // Gives back the configuration, which fontconfig would otherwise keep to the end of the
    // process. Not FcFini: it takes fontconfig down under librsvg, which still holds its caches.
    if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
}

// Bold falls back to the regular cut when its own did not load. A letter that neither face has
// goes to the Latin one, whose face() may be null.
int UiFonts::FaceFor(char32_t codepoint, bool bold) const {
    int latin = bold && face(kLatinBold) ? kLatinBold : kLatin;
    int cjk = bold && face(kCjkBold) ? kCjkBold : kCjk;
    if (const FontFace* f = face(latin); f && f->Has(codepoint)) return latin;
    if (const FontFace* f = face(cjk); f && f->Has(codepoint)) return cjk;
    return latin;
}

}  // namespace hw
