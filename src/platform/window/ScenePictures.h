#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/render/SpritePictures.h"

namespace hw {

class Scene;

// The pictures a scene will draw first, as far as its file tells: its sprites and skeleton
// attachments through its main camera as it starts, and its UI images on their canvases, with
// those of the templates its fields point at (what pools and the car loader copy), for a window
// of this size. Each picture once.
std::vector<PictureKey> PicturesOfScene(const Scene& scene, int screenWidth, int screenHeight);

// Pictures rasterised off the main thread for the window to take up: the reading thread of a
// scene load puts them here, the window uploads them a slice a frame, and a sprite drawn before
// its turn takes its picture from here at once. Shared by the window and its warm-ups.
class PreparedPictures {
public:
    // The work of one scene load: what it claimed, rasterised and has seen uploaded, in pixels.
    struct Batch {
        std::atomic<long long> claimed{0}, rasterised{0}, uploaded{0};
        std::atomic<int> open{0};       // claimed and not yet uploaded or dropped
        std::atomic<bool> done{false};  // every picture claimed is rasterised or given up
        // The scene the pictures are for, set before the first is put: the window holds them for it.
        const Scene* owner = nullptr;
    };
    struct Picture {
        PictureKey key;
        std::vector<std::uint32_t> pixels;
        std::shared_ptr<Batch> batch;
    };

    // With a bound, a load holds that many bytes of pictures waiting to be taken up, not a
    // scene's worth; only a store that another thread takes up from may have one.
    explicit PreparedPictures(std::size_t mostReadyBytes = SIZE_MAX) : mostReadyBytes_(mostReadyBytes) {}

    // Any thread: true when nobody has the picture or is making it, and it is now the caller's.
    bool Claim(const PictureKey& key);
    // Any thread: a picture that was claimed, ready to be uploaded; waits while those not yet
    // taken up are past the bound.
    void Put(Picture picture);
    // Main thread: nobody will take pictures up any more; Put waits no longer.
    void Close();
    // Any thread: a claimed picture that could not be made; drawing it will try again.
    void GiveUp(const PictureKey& key);

    // Main thread: the next ready picture in the order they were put.
    std::optional<Picture> Next();
    // Main thread: the ready picture of this key, taken out of the order.
    std::optional<Picture> Take(const PictureKey& key);
    // Main thread: the window holds this picture from now on; a later copy is dropped.
    void Drawn(const PictureKey& key);
    // Main thread: the window let the picture go; a later load prepares it again.
    void Forget(const PictureKey& key);
    bool HasReady();

private:
    std::mutex lock_;
    std::condition_variable taken_;
    std::set<PictureKey> known_;  // drawn, ready or being made
    std::deque<Picture> ready_;
    const std::size_t mostReadyBytes_;
    std::size_t readyBytes_ = 0;
    bool closed_ = false;
};

// Claims the pictures that no one holds or makes yet, into a batch; the caller rasterises them.
std::vector<PictureKey> ClaimPictures(PreparedPictures& store, std::vector<PictureKey> keys,
                                      PreparedPictures::Batch& batch);
// Rasterises claimed pictures into the store, largest first, and closes the batch.
void RasteriseClaimed(PreparedPictures& store, std::vector<PictureKey> keys,
                      const std::shared_ptr<PreparedPictures::Batch>& batch);

// A thread of the window's that rasterises the pictures of scenes loaded at once (not in the
// background), which it is given as they arrive, so that a picture shown later in the scene (a
// logo that fades in) is ready before it is shown.
class PictureWorker {
public:
    explicit PictureWorker(std::shared_ptr<PreparedPictures> store);
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;
    // Main thread: the scene is read and about to come alive.
    void SceneArriving(const Scene& scene, int screenWidth, int screenHeight);

private:
    void Work();
    std::shared_ptr<PreparedPictures> store_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::pair<std::vector<PictureKey>, std::shared_ptr<PreparedPictures::Batch>>> queue_;
    bool stop_ = false;
    std::thread thread_;
};

// The window's warm-up of a scene loaded in the background: on the reading thread it
// rasterises the pictures the scene will draw first, which the window then uploads.
class SpriteWarmup final : public SceneWarmup {
public:
    SpriteWarmup(std::shared_ptr<PreparedPictures> store, int screenWidth, int screenHeight);
    void Run(const Scene& scene, ThreadPriority priority) override;
    float progress() const override;
    bool Finished() const override;

private:
    std::shared_ptr<PreparedPictures> store_;
    std::shared_ptr<PreparedPictures::Batch> batch_;
    int screenWidth_, screenHeight_;
};

}  // namespace hw
