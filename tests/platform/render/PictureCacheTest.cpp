#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/PictureCache.h"
#include "platform/render/SpritePictures.h"
#include "platform/util/Paths.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using hw::PictureCache;

// A resource folder of its own with one small picture, and a cache folder; both go at the end.
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(resources_.path() / "sprites");
        Write("#d04020");
        hw::Paths::SetResourceDir(resources_.path());
        PictureCache::SetDirectory(Cache());
    }
    void TearDown() override {
        PictureCache::SetDirectory({});
        hw::Paths::SetResourceDir(HILLWRECK_SOURCE_DIR "/resources");
    }
    fs::path Cache() const { return cache_.path() / "pictures"; }
    void Write(const std::string& colour) {
        std::ofstream(resources_.path() / "sprites/box.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8"><rect x="2" y="1" width="12" height="6" fill=")"
            << colour << R"(" fill-opacity="0.5"/></svg>)";
    }
    static std::vector<std::uint32_t> Draw(int w, int h) {
        std::vector<std::uint32_t> pixels;
        std::string error;
        EXPECT_TRUE(hw::RasteriseSvg("sprites/box.svg", w, h, pixels, error)) << error;
        return pixels;
    }
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(Cache())) out.push_back(e.path());
        return out;
    }

    hwtest::TempDir resources_, cache_;
};

TEST_F(PictureCacheTest, APictureIsMadeOnceAndReadBackBitForBitUntilItsFileChanges) {
    PictureCache::SetDirectory({});
    const std::vector<std::uint32_t> fresh = Draw(32, 16);
    PictureCache::SetDirectory(Cache());

    EXPECT_EQ(Draw(32, 16), fresh);
    EXPECT_EQ(Draw(32, 16), fresh);
    EXPECT_EQ(PictureCache::counts().stored, 1);
    EXPECT_EQ(PictureCache::counts().found, 1);
    EXPECT_EQ(Kept().size(), 1u);

    // A band at a time, in order, the same pixels whatever the band.
    for (int band : {1, 5, 16, 99}) {
        SCOPED_TRACE(band);
        std::vector<std::uint32_t> rows;
        int next = 0;
        ASSERT_TRUE(PictureCache::LoadRows("sprites/box.svg", 32, 16, band, [&](int y, int n, const std::uint32_t* p) {
            EXPECT_EQ(y, next);
            next += n;
            rows.insert(rows.end(), p, p + n * 32);
        }));
        EXPECT_EQ(rows, fresh);
    }

    EXPECT_EQ(Draw(64, 32).size(), 64u * 32u) << "another size is another picture";
    EXPECT_EQ(PictureCache::counts().stored, 2);

    Write("#2040d0");
    const std::vector<std::uint32_t> changed = Draw(32, 16);
    EXPECT_NE(changed, fresh) << "a changed file is drawn again";
    EXPECT_EQ(PictureCache::counts().found, 5);
    EXPECT_EQ(Draw(32, 16), changed);
    EXPECT_EQ(PictureCache::counts().found, 6);
}

// A kept picture that does not read back whole is dropped and the picture made anew: the game
// always draws the file as it is.
TEST_F(PictureCacheTest, AKeptPictureThatDoesNotReadBackWholeIsMadeAnew) {
    const std::vector<std::uint32_t> fresh = Draw(32, 16);
    ASSERT_EQ(Kept().size(), 1u);
    const fs::path kept = Kept().front();
    const auto whole = fs::file_size(kept);
    struct Damage {
        const char* what;
        void (*apply)(const fs::path&, std::uintmax_t);
    };
    const Damage damages[] = {
        {"cut short", [](const fs::path& f, std::uintmax_t size) { fs::resize_file(f, size - 5); }},
        {"longer",
         [](const fs::path& f, std::uintmax_t) { std::ofstream(f, std::ios::app | std::ios::binary) << 'x'; }},
        {"a pixel changed",
         [](const fs::path& f, std::uintmax_t size) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(std::streamoff(size - 7));
             io.put('\x5a');
         }},
        {"another file's header",
         [](const fs::path& f, std::uintmax_t) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(9);
             io.put('\x01');
         }},
        {"empty", [](const fs::path& f, std::uintmax_t) { std::ofstream(f, std::ios::trunc); }},
    };
    int dropped = 0;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.apply(kept, whole);
        EXPECT_EQ(Draw(32, 16), fresh);
        EXPECT_EQ(PictureCache::counts().dropped, ++dropped);
        ASSERT_TRUE(fs::exists(kept)) << "made anew and kept again";
        EXPECT_EQ(fs::file_size(kept), whole);
        EXPECT_EQ(Draw(32, 16), fresh);
    }
}

// Past the limit the least recently used pictures go; one just read back counts as used.
TEST_F(PictureCacheTest, PastItsLimitTheLeastRecentlyUsedPicturesGo) {
    const std::uintmax_t one = 32 + 32u * 16u * 4u;  // the header and a 32 x 16 picture
    PictureCache::SetDirectory(Cache(), 4 * one);
    for (int w : {32, 33, 34}) Draw(w, 16);
    ASSERT_EQ(Kept().size(), 3u);
    // The first one is used again, so the second is the oldest when the fourth comes.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& f : Kept()) fs::last_write_time(f, past);
    Draw(32, 16);
    EXPECT_EQ(PictureCache::counts().found, 1);
    Draw(35, 16);
    EXPECT_EQ(PictureCache::counts().evicted, 1);
    EXPECT_EQ(Kept().size(), 3u);
    const int storedBefore = PictureCache::counts().stored;
    Draw(32, 16);
    Draw(35, 16);
    EXPECT_EQ(PictureCache::counts().stored, storedBefore) << "the one used again and the newest are still kept";
    Draw(33, 16);
    EXPECT_EQ(PictureCache::counts().stored, storedBefore + 1) << "the oldest went";

    // A lower limit at the next start takes effect at once, and a half-written picture that a
    // game killed long ago left goes (a recent one may be another game's, still writing).
    std::ofstream(Cache() / "0123456789abcdef.pic.tmp-1-0") << "half";
    std::ofstream(Cache() / "0123456789abcdef.pic.tmp-2-0") << "half";
    fs::last_write_time(Cache() / "0123456789abcdef.pic.tmp-1-0", past);
    PictureCache::SetDirectory(Cache(), one + one / 2);
    EXPECT_EQ(Kept().size(), 2u);
    EXPECT_TRUE(fs::exists(Cache() / "0123456789abcdef.pic.tmp-2-0"));
}

TEST_F(PictureCacheTest, AFolderThatCannotBeMadeKeepsNothingAndDrawsAsEver) {
    PictureCache::SetDirectory("/proc/hillwreck-cannot-be-made");
    EXPECT_FALSE(PictureCache::Enabled());
    EXPECT_EQ(Draw(32, 16).size(), 32u * 16u);
    EXPECT_EQ(PictureCache::counts().stored, 0);
}

}  // namespace
