/*
 * Turns tagged text into placed glyphs and lines for a box. ReadTags makes a list of characters,
 * Shape gives each its advance at its tagged size, Break cuts the list into lines at a scale k,
 * and LayOutText looks for k when the text must shrink, then sets the pens from the last Break.
 * Shaping happens once and k only multiplies the advances, so trying several scales needs no new
 * shaping. The working vectors live in one static Scratch, so one layout must end before another
 * begins.
 */
#include "platform/ui/TextLayout.h"

#include <hb.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ui/UiFonts.h"

namespace hw {
namespace {

// One character of the text after its tags are read.
struct Char {
    char32_t cp = 0;
    float size = 0;
    Color color;
    // True while a color tag applies; otherwise color may still hold what a closed tag left.
    bool ownColor = false;
    // Index into the settings' sprite list; -1 for an ordinary character.
    std::int16_t sprite = -1;
    std::int8_t face = -1;
    bool space = false, newline = false;
    float advance = 0, dx = 0, dy = 0;  // canvas units at the tagged size
    float spriteWidth = 0;
};

struct Line {
    // A half-open range of characters. A newline belongs to the line it ends, and width leaves out
    // trailing spaces.
    int start, end;
    float width;
};

// Kept between layouts, so that a label that changes often reuses its memory.
struct Scratch {
    std::vector<Char> chars;
    std::vector<std::uint32_t> run;
    std::vector<Line> lines;
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

// Reads one code point and moves i on by at least one byte, so the loop in ReadTags ends on
// malformed text too. Bytes past the end read as 0, which cannot continue a sequence, so one cut
// short gives U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    unsigned b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's own bits: 0xC3 with one more byte to come leaves 3, and 0xA9 then
    // makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? b : b & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned c = byte(i + size_t(k));
        if ((c >> 6) != 2) {
            // Stops at the byte that broke the sequence, so that it is read next as a start of its
            // own.
            i += size_t(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

bool ParseColor(std::string_view v, Color& out) {
    // Quotes around the value are optional but must match.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNamed[] = {{"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},
                                       {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
                                       {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
                                       {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (const Named& n : kNamed)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    // Alpha stays 255 when the value has only six digits.
    unsigned parts[4] = {0, 0, 0, 255};
    for (size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        auto [p, ec] = std::from_chars(v.data() + 1 + k * 2, v.data() + 3 + k * 2, parts[k], 16);
        // Both digits must be used up: in #1G2345 the parse stops after the 1 and the colour is
        // refused.
        if (ec != std::errc() || p != v.data() + 3 + k * 2) return false;
    }
    out = {float(parts[0]) / 255, float(parts[1]) / 255, float(parts[2]) / 255, float(parts[3]) / 255};
    return true;
}

// Zero, negative and infinite values are refused as well, which leaves a size tag that carries one
// in the text as written.
bool ParseNumber(std::string_view v, float& out) {
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size() && out > 0 && std::isfinite(out);
}

// The ranges beside which BreakBefore allows a new line without a space.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}
// Marks that may not begin a line, and those that may not end one.
bool NoLineStart(char32_t c) {
    constexpr std::u32string_view marks = U".,!?;:%)]}\u00BB\u201D\u2019\u2026\u3001\u3002\uFF0C\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011\u300B\u3009";
    return marks.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    constexpr std::u32string_view marks = U"([{\u00AB\u201C\u2018\u00BF\u00A1\uFF08\u300C\u300E\u3010\u300A\u3008";
    return marks.find(c) != std::u32string_view::npos;
}

void ReadTags(std::string_view text, const TextSettings& s, std::vector<Char>& out) {
    out.clear();
    // What the opening tags replaced, for the closing ones to restore. A tag nested deeper than 16
    // still applies but is not stored, which keeps the arrays in bounds.
    Color colors[16];
    float sizes[16];
    int colorDepth = 0, sizeDepth = 0;
    float size = s.fontSize;
    Color color{1, 1, 1, 1};
    bool ownColor = false;
    size_t i = 0;
    auto push = [&](char32_t cp) {
        Char c;
        c.cp = cp;
        c.size = size;
        c.color = color;
        c.ownColor = ownColor;
        c.newline = cp == '\n';
        c.space = cp == ' ' || cp == '\t' || cp == 0x3000;
        out.push_back(c);
    };
    while (i < text.size()) {
        if (s.richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                std::string_view value;
                if (size_t eq = tag.find('='); eq != std::string_view::npos) {
                    value = tag.substr(eq + 1);
                    tag = tag.substr(0, eq);
                }
                bool known = true;
                Color c;
                float n = 0;
                if (tag == "color" && ParseColor(value, c)) {
                    // A red of -1 records that no color tag was in force, so the closing tag
                    // returns to no colour of its own instead of to white.
                    if (colorDepth < 16) colors[colorDepth++] = ownColor ? color : Color{-1, 0, 0, 0};
                    color = c, ownColor = true;
                } else if (tag == "/color" && value.empty()) {
                    Color back = colorDepth > 0 ? colors[--colorDepth] : Color{-1, 0, 0, 0};
                    ownColor = back.r >= 0;
                    if (ownColor) color = back;
                } else if (tag == "size" && !value.empty() && value.back() == '%' &&
                           ParseNumber(value.substr(0, value.size() - 1), n)) {
                    if (sizeDepth < 16) sizes[sizeDepth++] = size;
                    // A percentage is of the label's font size, not of the enclosing tag: with
                    // fontSize 40, 50% inside a size of 80 gives 20.
                    size = s.fontSize * n / 100;
                } else if (tag == "size" && ParseNumber(value, n)) {
                    if (sizeDepth < 16) sizes[sizeDepth++] = size;
                    size = n;
                } else if (tag == "/size" && value.empty()) {
                    size = sizeDepth > 0 ? sizes[--sizeDepth] : s.fontSize;
                } else if (tag == "br" && value.empty()) {
                    push('\n');
                } else if (int k = 0; tag == "sprite" && s.sprites &&
                                      std::from_chars(value.data(), value.data() + value.size(), k).ptr ==
                                          value.data() + value.size() &&
                                      !value.empty() && k >= 0 && size_t(k) < s.sprites->size() && (*s.sprites)[size_t(k)]) {
                    // The object replacement character holds the sprite's place, so a sprite
                    // counts as one character.
                    push(0xFFFC);
                    out.back().sprite = std::int16_t(k);
                    const Sprite& sp = *(*s.sprites)[size_t(k)];
                    // The width at a height of 1; a sprite without a height counts as square.
                    out.back().spriteWidth = sp.heightPixels > 0 ? sp.widthPixels / sp.heightPixels : 1;
                } else {
                    // The tag is not understood, so decoding goes on at its '<' and it shows as
                    // plain text.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        char32_t cp = DecodeUtf8(text, i);
        // Dropped, so that a CR LF pair makes one line break.
        if (cp == '\r') continue;
        push(cp);
    }
}

// Widths from shaping: each run of one face and size shaped at once, so kerning and marks count.
void Shape(std::vector<Char>& chars, bool bold, std::vector<std::uint32_t>& run) {
    UiFonts& fonts = UiFonts::Get();
    static const hb_feature_t kFeatures[] = {
        // Letters are drawn one by one, so ligatures, which merge two, stay off.
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    for (Char& c : chars) {
        c.advance = c.dx = c.dy = 0;
        if (c.sprite >= 0) {
            // A sprite stands as high as the font size, with a little air after it.
            c.advance = c.size * (c.spriteWidth + 0.06f);
        } else if (!c.newline) {
            c.face = std::int8_t(fonts.FaceFor(c.cp, bold));
        }
    }
    for (size_t start = 0; start < chars.size();) {
        const Char& first = chars[start];
        size_t end = start + 1;
        // A sprite, a newline or a change of face or size ends a run; a change of colour does not,
        // as it has no effect on widths.
        if (first.sprite < 0 && !first.newline)
            while (end < chars.size() && chars[end].sprite < 0 && !chars[end].newline && chars[end].face == first.face &&
                   chars[end].size == first.size)
                ++end;
        const FontFace* face = fonts.face(first.face);
        if (first.sprite >= 0 || first.newline) {
        } else if (!face) {
            // Without a font each character takes a fixed share of its size, so the text still
            // fills room and wraps.
            for (size_t k = start; k < end; ++k) chars[k].advance = chars[k].size * 0.55f;
        } else {
            run.clear();
            for (size_t k = start; k < end; ++k) run.push_back(chars[k].cp);
            hb_buffer_t* buf = fonts.buffer();
            hb_buffer_clear_contents(buf);
            hb_buffer_add_utf32(buf, run.data(), int(run.size()), 0, int(run.size()));
            // Set before the guess below, which fills in only what is unset, so every run is
            // shaped left to right.
            hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buf);
            hb_shape(face->font, buf, kFeatures, 2);
            unsigned n = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
            // From font units to canvas units: an advance of 1000 at 2000 units per em and size 40
            // makes 20.
            const float perUnit = first.size / float(face->unitsPerEm);
            unsigned lastCluster = ~0u;
            for (unsigned g = 0; g < n; ++g) {
                // The cluster is the character's index in the run. Glyphs of one cluster add their
                // advances to that character and the first of them sets its offset; characters
                // merged into another's cluster keep an advance of 0.
                Char& c = chars[start + std::min<size_t>(info[g].cluster, run.size() - 1)];
                c.advance += float(pos[g].x_advance) * perUnit;
                if (info[g].cluster != lastCluster) {
                    c.dx = float(pos[g].x_offset) * perUnit;
                    c.dy = float(pos[g].y_offset) * perUnit;
                }
                lastCluster = info[g].cluster;
            }
        }
        start = end;
    }
}

// Whether a line may begin at character i. What must not begin a line is refused before a space
// can allow it, so a sprite is no break point even after a space.
bool BreakBefore(const std::vector<Char>& c, size_t i) {
    if (i == 0 || c[i].space || c[i].newline || c[i].sprite >= 0 || NoLineStart(c[i].cp)) return false;
    const Char& prev = c[i - 1];
    if (prev.space) return true;
    if (NoLineEnd(prev.cp)) return false;
    if (IsCjk(c[i].cp) || IsCjk(prev.cp)) return true;
    // A dash allows a break only inside a word: well-known may continue at the k, but in a -5 the
    // dash stays with its digit.
    return (prev.cp == '-' || prev.cp == 0x2013 || prev.cp == 0x2014) && i >= 2 && !c[i - 2].space;
}

struct Metrics {
    float ascent, descent, gap;
};
Metrics MetricsOf(const Char& c, float k) {
    // Descents are negative. These two shares add up to the sprite's full size, standing mostly
    // above the baseline.
    if (c.sprite >= 0) return {0.88f * c.size * k, -0.12f * c.size * k, 0};
    const FontFace* f = UiFonts::Get().face(c.face >= 0 ? int(c.face) : int(UiFonts::kLatin));
    float s = c.size * k;
    return f ? Metrics{f->ascender * s, f->descender * s, f->lineGap * s} : Metrics{0.8f * s, -0.2f * s, 0};
}

struct BreakResult {
    float width = 0, height = 0;
    bool overflow = false, brokeWords = false;
};

// Trailing spaces and newlines are left out, so they neither overflow the box nor push a centred
// or right-aligned line aside.
float WidthOf(const std::vector<Char>& c, int a, int b, float k) {
    while (b > a && (c[size_t(b - 1)].space || c[size_t(b - 1)].newline)) --b;
    float w = 0;
    for (int i = a; i < b; ++i) w += c[size_t(i)].advance * k;
    return w;
}

float LineHeight(const std::vector<Char>& c, const Line& line, float k, const TextSettings& s, float* ascentOut) {
    Metrics m{0, 0, 0};
    bool any = false;
    for (int i = line.start; i < line.end; ++i) {
        if (c[size_t(i)].newline) continue;
        Metrics g = MetricsOf(c[size_t(i)], k);
        // The smaller descent is the deeper one, as descents are negative.
        m = any ? Metrics{std::max(m.ascent, g.ascent), std::min(m.descent, g.descent), std::max(m.gap, g.gap)} : g;
        any = true;
    }
    // A line with nothing but a newline, or nothing at all, is as high as one in the label's own
    // font size.
    if (!any) {
        Char base;
        base.size = s.fontSize;
        m = MetricsOf(base, k);
    }
    float h = (m.ascent - m.descent + m.gap) * s.lineSpacing;
    // Gap and extra spacing are split evenly above and below: ascent 8, descent -2, no gap and
    // spacing 1.5 give h = 15 and a baseline 10.5 down.
    if (ascentOut) *ascentOut = (h - (m.ascent - m.descent)) * 0.5f + m.ascent;
    return h;
}

// Lines at scale k in a box; breaking inside words only when allowed.
BreakResult Break(const std::vector<Char>& c, float k, Vec2 box, const TextSettings& s, bool allowWordBreak,
                  std::vector<Line>& lines) {
    // Absorbs rounding, so that text exactly as wide as the box does not wrap.
    constexpr float kSlack = 1e-3f;
    BreakResult r;
    lines.clear();
    int start = 0, lastBreak = -1;
    float x = 0;
    const int n = int(c.size());
    for (int i = 0; i < n; ++i) {
        const Char& ch = c[size_t(i)];
        if (ch.newline) {
            lines.push_back({start, i + 1, WidthOf(c, start, i, k)});
            start = i + 1, x = 0, lastBreak = -1;
            continue;
        }
        if (i > start && BreakBefore(c, size_t(i))) lastBreak = i;
        float a = ch.advance * k;
        // Spaces may hang over the edge. The test i > start gives each wrapped line at least one
        // character, even in a box narrower than a letter.
        if (s.wrap && !ch.space && i > start && x + a > box.x + kSlack) {
            if (lastBreak > start) {
                lines.push_back({start, lastBreak, WidthOf(c, start, lastBreak, k)});
                start = lastBreak, lastBreak = -1;
                // The word begun on the old line moves down whole, so x restarts at the part
                // already passed; character i is added below.
                x = WidthOf(c, start, i, k);
            } else if (allowWordBreak) {
                lines.push_back({start, i, WidthOf(c, start, i, k)});
                r.brokeWords = true;
                start = i, x = 0, lastBreak = -1;
            } else {
                // The line runs on past the edge, and the flag tells the caller that this scale
                // does not fit.
                r.overflow = true;
            }
        }
        x += a;
    }
    // Added even when empty, so empty text has one line and a final newline opens another.
    lines.push_back({start, n, WidthOf(c, start, n, k)});
    for (const Line& l : lines) {
        r.width = std::max(r.width, l.width);
        r.height += LineHeight(c, l, k, s, nullptr);
    }
    // Catches what the loop does not flag: a single character wider than the box, and any long
    // line when wrap is off.
    r.overflow = r.overflow || r.width > box.x + kSlack;
    return r;
}

}  // namespace

void LayOutText(std::string_view text, Vec2 box, const TextSettings& s, TextLayout& out) {
    Scratch& sc = scratch();
    ReadTags(text, s, sc.chars);
    Shape(sc.chars, s.bold, sc.run);
    auto fits = [&](const BreakResult& r) { return !r.overflow && r.height <= box.y + 1e-3f; };

    float k = 1;
    bool breakWords = true;
    // Full size is tried first. Words may be broken here only when the text is not allowed to
    // shrink instead.
    BreakResult r = Break(sc.chars, 1, box, s, !s.shrinkToFit, sc.lines);
    if (s.shrinkToFit && !fits(r)) {
        // The largest scale in [lo, hi] that fits, to a thousandth of the size.
        auto search = [&](float lo, float hi, bool words) {
            // Halves the range and keeps the half whose lower end fitted; lo itself is returned
            // untested. A range of 1 is below a thousandth after ten steps.
            for (int step = 0; step < 14 && hi - lo > 1e-3f; ++step) {
                float mid = (lo + hi) * 0.5f;
                if (fits(Break(sc.chars, mid, box, s, words, sc.lines)))
                    lo = mid;
                else
                    hi = mid;
            }
            return lo;
        };
        // The smallest permitted scale: a minimum of 12 for a size of 48 gives 0.25, and a minimum
        // above the font size gives 1, which is no shrinking.
        float floor = s.fontSize > 0 ? std::clamp(s.minFontSize / s.fontSize, 0.01f, 1.0f) : 1.0f;
        // Whole words at the largest scale come first, then broken words at the minimum size; only
        // when both fail does the text go below the minimum.
        if (fits(Break(sc.chars, floor, box, s, false, sc.lines))) {
            k = search(floor, 1, false);
            breakWords = false;
        } else if (fits(Break(sc.chars, floor, box, s, true, sc.lines))) {
            k = floor;
        } else {
            k = search(0.01f, floor, true);
        }
        // The search leaves the lines of its last try, which need not be at k, so they are broken
        // once more.
        r = Break(sc.chars, k, box, s, breakWords, sc.lines);
    }

    out.glyphs.clear();
    out.lines.clear();
    out.scale = k;
    out.extent = {r.width, r.height};
    out.fits = fits(r);
    out.brokeWords = r.brokeWords;
    const int hAlign = HorizontalOf(s.alignment), vAlign = VerticalOf(s.alignment);
    // Y runs down from the top of the box here: text 60 high in a box of 100 starts at 0, 20 or
    // 40. Text higher than the box starts above it unless it is aligned to the top.
    float y = vAlign == 0 ? 0 : vAlign == 1 ? (box.y - r.height) * 0.5f : box.y - r.height;
    int character = 0;
    for (const Line& l : sc.lines) {
        float ascent = 0;
        float h = LineHeight(sc.chars, l, k, s, &ascent);
        TextLine line;
        line.width = l.width;
        line.baseline = y + ascent;
        line.firstGlyph = int(out.glyphs.size());
        float x = hAlign == 0 ? 0 : hAlign == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        for (int i = l.start; i < l.end; ++i) {
            const Char& c = sc.chars[size_t(i)];
            if (c.newline) continue;
            if (!c.space) {
                TextGlyph g;
                g.codepoint = c.cp;
                g.face = c.sprite >= 0 ? std::int8_t(-1) : c.face;
                g.sprite = c.sprite;
                g.character = character;
                g.size = c.size * k;
                // HarfBuzz offsets point up while the pen's y grows downward, hence the minus.
                g.pen = {x + c.dx * k, line.baseline - c.dy * k};
                if (c.sprite >= 0) g.width = c.spriteWidth * g.size;
                g.color = c.color;
                g.ownColor = c.ownColor;
                out.glyphs.push_back(g);
            }
            // Spaces and sprites are numbered but newlines are not. Each glyph keeps its number,
            // so it can be compared with the label's visibleCharacters.
            ++character;
            x += c.advance * k;
        }
        // One past the line's last glyph; equal to firstGlyph when the line holds only spaces.
        line.endGlyph = int(out.glyphs.size());
        out.lines.push_back(line);
        y += h;
    }
    out.characterCount = character;
}

}  // namespace hw
