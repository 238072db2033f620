/*
 * Works out which sprites a scene will show and at what pixel size, and rasterises them before
 * they are drawn. PicturesOfScene collects the keys, ClaimPictures keeps those nobody else has
 * claimed, and RasteriseClaimed makes the pixels and puts them into the shared PreparedPictures
 * store, from which Next and Take hand them out. SpriteWarmup does this within its Run call;
 * PictureWorker collects and claims on the caller's thread and rasterises on its own. A Batch
 * counts the pixels and open pictures of one scene, which gives the progress.
 */
#include "platform/window/ScenePictures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hw {

namespace {

// Pictures less than a pixel wide, and sprites without a size, are left out, so they are never
// claimed or rasterised.
void AddPicture(std::vector<PictureKey>& out, const Sprite& sprite, float drawnWidthPixels) {
    if (drawnWidthPixels < 1 || sprite.widthPixels <= 0 || sprite.heightPixels <= 0) return;
    out.push_back(PictureFor(sprite, drawnWidthPixels));
}

// The world's pictures through a camera of this many window pixels per world unit.
void WorldPictures(const GameObject& o, float pixelsPerUnit, std::vector<PictureKey>& out) {
    if (auto* sr = o.GetComponent<SpriteRenderer>(); sr && sr->sprite)
        AddPicture(out, *sr->sprite, sr->DrawnSize().x * pixelsPerUnit);
    if (auto* ps = o.GetComponent<ParticleSystem>(); ps && ps->sprite)
        AddPicture(out, *ps->sprite, ps->largestSize() * pixelsPerUnit);
    auto* anim = o.GetComponent<SkeletonAnimation>();
    if (!anim || !anim->skeletonData || !o.GetComponent<SkeletonRenderer>()) return;
    // Every attachment of every skin, at its bone's setup pose: a zombie may change skins and
    // attachments as it goes.
    const Skeleton pose(anim->skeletonData);
    const Affine2 toWorld = o.transform().LocalToWorld();
    const SkeletonData& data = *anim->skeletonData;
    for (const SkinData& skin : data.skins)
        for (size_t slot = 0; slot < skin.slots.size() && slot < data.slots.size(); ++slot)
            for (const RegionAttachment& a : skin.slots[slot]) {
                // Slots may hold attachments without a picture of their own.
                if (!a.sprite) continue;
                const Affine2 m = toWorld * pose.bones()[size_t(data.slots[slot].bone)].world;
                // The distance between two transformed corners includes the scaling of object and
                // bone and is not changed by turning. An edge of 2 units scaled by 1.5, at 100
                // pixels per unit, gives 300 pixels.
                AddPicture(out, *a.sprite, (m.Apply(a.corners[1]) - m.Apply(a.corners[0])).Length() * pixelsPerUnit);
            }
}

// Whether a rectangle placed in the canvas falls on the screen (the canvas's own rectangle).
bool OnScreen(const UiFrame& f, const UiRect& screen) {
    const Vec2 corners[4] = {f.rect.min, {f.rect.min.x, f.rect.max().y}, f.rect.max(), {f.rect.max().x, f.rect.min.y}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // The test uses the upright box around the turned corners, so a tilted rectangle just outside
    // a screen corner may still count as visible. One that only touches the edge does not.
    for (const Vec2& c : corners) {
        const Vec2 p = f.toCanvas.Apply(c);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return x1 > screen.min.x && y1 > screen.min.y && x0 < screen.max().x && y0 < screen.max().y;
}

// A canvas's images that its first frame shows, laid out as the window will lay them out, this
// many pixels per canvas unit. A window switched off or waiting out of sight makes its pictures
// when it is first shown, so a scene holds only what it shows.
void UiPictures(const GameObject& o, const UiFrame& frame, float scale, const UiRect& screen,
                std::vector<PictureKey>& out) {
    for (Transform* child : o.transform().children()) {
        const GameObject& c = *child->gameObject();
        // Skipping the object here also skips everything below it. An Image that is merely
        // disabled loses only its own picture, and its children are still visited.
        if (!c.activeSelf()) continue;
        UiFrame f = frame;
        // A child without a RectTransform passes its parent's frame on unchanged.
        if (auto* rt = c.GetComponent<RectTransform>()) f = PlaceRect(*rt, frame);
        if (auto* image = c.GetComponent<Image>(); image && image->sprite && image->enabled() && OnScreen(f, screen))
            AddPicture(out, *image->sprite, std::sqrt(f.toCanvas.ApplyVector({f.rect.size.x, 0}).SqrLength()) * scale);
        UiPictures(c, f, scale, screen, out);
    }
}

void ObjectPictures(const GameObject& o, float pixelsPerUnit, int screenWidth, int screenHeight,
                    std::vector<PictureKey>& out) {
    if (pixelsPerUnit > 0) WorldPictures(o, pixelsPerUnit, out);
    auto* canvas = o.GetComponent<Canvas>();
    const Transform* parent = o.transform().parent();
    // A canvas whose parent has a RectTransform is left out here, because UiPictures reaches its
    // images while walking down from the outer canvas.
    if (!canvas || !o.activeSelf() || (parent && parent->gameObject()->GetComponent<RectTransform>())) return;
    float scale = canvas->ScaleForScreen(screenWidth, screenHeight);
    // The screen is measured in canvas units: 1920 by 1080 pixels at scale 2 is 960 by 540.
    const UiRect screen{{0, 0}, {float(screenWidth) / scale, float(screenHeight) / scale}};
    UiPictures(o, {{}, screen}, scale, screen, out);
}

// Templates are given by their root objects, so the children are visited by recursion.
void TreePictures(const GameObject& o, float pixelsPerUnit, int screenWidth, int screenHeight,
                  std::vector<PictureKey>& out) {
    ObjectPictures(o, pixelsPerUnit, screenWidth, screenHeight, out);
    for (const Transform* child : o.transform().children())
        TreePictures(*child->gameObject(), pixelsPerUnit, screenWidth, screenHeight, out);
}

}  // namespace

std::vector<PictureKey> PicturesOfScene(const Scene& scene, int screenWidth, int screenHeight) {
    std::vector<PictureKey> out;
    if (screenWidth <= 0 || screenHeight <= 0) return out;
    // The main camera as the file sets it; the game may zoom it later, and a picture it then
    // needs is made when first drawn.
    float pixelsPerUnit = 0;
    for (const auto& o : scene.objects())
        if (auto* cam = o->GetComponent<Camera>(); cam && o->CompareTag("MainCamera") && cam->orthographicSize > 0) {
            // orthographicSize is half the height of the view: with 1080 pixels and a size of 5,
            // one unit is 108 pixels. The first matching camera decides; without one the value
            // stays 0 and only UI pictures are collected.
            pixelsPerUnit = float(screenHeight) / (2 * cam->orthographicSize);
            break;
        }
    for (const auto& o : scene.objects()) ObjectPictures(*o, pixelsPerUnit, screenWidth, screenHeight, out);
    // Of the templates, those the game copies as it runs; a prefab the file only copied into the
    // scene is drawn as its copies.
    for (const GameObject* root : scene.templatesInUse())
        TreePictures(*root, pixelsPerUnit, screenWidth, screenHeight, out);
    // std::unique removes only neighbouring duplicates, so the keys must be sorted first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Looking up and inserting under one lock means that of several threads asking for a key just one
// gets true. The key stays taken until GiveUp or Forget removes it.
bool PreparedPictures::Claim(const PictureKey& key) {
    std::lock_guard<std::mutex> hold(lock_);
    return known_.insert(key).second;
}

namespace {
std::size_t BytesOf(const PreparedPictures::Picture& p) { return p.pixels.size() * sizeof(std::uint32_t); }
}  // namespace

void PreparedPictures::Put(Picture picture) {
    std::unique_lock<std::mutex> hold(lock_);
    // Holds the producer back while the finished pixels would exceed the bound. An empty store
    // accepts any picture, or one larger than the whole bound would wait forever. After Close
    // nothing waits, but the picture is still stored.
    taken_.wait(hold, [&] { return closed_ || ready_.empty() || readyBytes_ + BytesOf(picture) <= mostReadyBytes_; });
    readyBytes_ += BytesOf(picture);
    ready_.push_back(std::move(picture));
}

void PreparedPictures::Close() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Set under the lock so that a Put between checking its condition and falling asleep
        // cannot miss the change.
        closed_ = true;
    }
    taken_.notify_all();
}

// Undoes a claim whose picture could not be made, so the key can be claimed again.
void PreparedPictures::GiveUp(const PictureKey& key) {
    std::lock_guard<std::mutex> hold(lock_);
    known_.erase(key);
}

std::optional<PreparedPictures::Picture> PreparedPictures::Next() {
    std::lock_guard<std::mutex> hold(lock_);
    if (ready_.empty()) return std::nullopt;
    Picture p = std::move(ready_.front());
    ready_.pop_front();
    // The pixels have moved into `p`, so the size must be taken from there. The byte count has to
    // match what Put added, or the bound would drift.
    readyBytes_ -= BytesOf(p);
    // Wakes every waiting Put, since the space freed may suit one picture and not another.
    taken_.notify_all();
    return p;
}

// Fetches one particular picture out of turn. A picture that is claimed but not yet finished gives
// nullopt, without waiting.
std::optional<PreparedPictures::Picture> PreparedPictures::Take(const PictureKey& key) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = std::find_if(ready_.begin(), ready_.end(), [&](const Picture& p) { return p.key == key; });
    if (it == ready_.end()) return std::nullopt;
    Picture p = std::move(*it);
    ready_.erase(it);
    readyBytes_ -= BytesOf(p);
    taken_.notify_all();
    return p;
}

// Marks a key as known without a claim, so a later Claim of it fails and the picture is not made
// again.
void PreparedPictures::Drawn(const PictureKey& key) {
    std::lock_guard<std::mutex> hold(lock_);
    known_.insert(key);
}

void PreparedPictures::Forget(const PictureKey& key) {
    std::lock_guard<std::mutex> hold(lock_);
    known_.erase(key);
}

bool PreparedPictures::HasReady() {
    std::lock_guard<std::mutex> hold(lock_);
    return !ready_.empty();
}

SpriteWarmup::SpriteWarmup(std::shared_ptr<PreparedPictures> store, int screenWidth, int screenHeight)
    : store_(std::move(store)),
      batch_(std::make_shared<PreparedPictures::Batch>()),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight) {}

std::vector<PictureKey> ClaimPictures(PreparedPictures& store, std::vector<PictureKey> keys,
                                      PreparedPictures::Batch& batch) {
    std::vector<PictureKey> mine;
    for (PictureKey& key : keys)
        if (store.Claim(key)) {
            // The area is read before the key is moved away. Widening before the multiplication
            // keeps large pictures from overflowing an int.
            batch.claimed += (long long)key.width * key.height;
            ++batch.open;
            mine.push_back(std::move(key));
        }
    return mine;
}

void RasteriseClaimed(PreparedPictures& store, std::vector<PictureKey> keys,
                      const std::shared_ptr<PreparedPictures::Batch>& batch) {
    // Largest first: the sky takes longest, and the bar then moves evenly.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const PictureKey& a, const PictureKey& b) { return a.width * a.height > b.width * b.height; });
    for (PictureKey& key : keys) {
        // Computed before the key moves into the picture below; the same area was added to
        // `claimed`.
        const long long size = (long long)key.width * key.height;
        PreparedPictures::Picture p{std::move(key), {}, batch};
        std::string error;
        if (RasteriseSvg(p.key.file, p.key.width, p.key.height, p.pixels, error)) {
            batch->rasterised += size;
            store.Put(std::move(p));
        } else {
            // Drawing it will try again and say what is wrong.
            store.GiveUp(p.key);
            // A failed picture never reaches the store, so both halves of its work are counted
            // here and it is closed. Otherwise the batch would never finish.
            batch->rasterised += size;
            batch->uploaded += size;
            --batch->open;
        }
    }
    batch->done = true;
}

// The thread may enter Work at once, so the members Work uses must be declared before thread_ in
// the class.
PictureWorker::PictureWorker(std::shared_ptr<PreparedPictures> store)
    : store_(std::move(store)), thread_([this] { Work(); }) {}

// Jobs still queued are dropped, but one already running is finished first. If it is waiting in
// Put, the join lasts until pictures are taken or the store is closed.
PictureWorker::~PictureWorker() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PictureWorker::SceneArriving(const Scene& scene, int screenWidth, int screenHeight) {
    auto batch = std::make_shared<PreparedPictures::Batch>();
    batch->owner = &scene;
    // The scene is read here, on the caller's thread; the worker gets only the keys and the batch,
    // so it never touches the scene's objects.
    std::vector<PictureKey> mine = ClaimPictures(*store_, PicturesOfScene(scene, screenWidth, screenHeight), *batch);
    if (mine.empty()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.emplace_back(std::move(mine), std::move(batch));
    }
    wake_.notify_all();
}

void PictureWorker::Work() {
    for (;;) {
        std::pair<std::vector<PictureKey>, std::shared_ptr<PreparedPictures::Batch>> job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [&] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            // The job is moved out under the lock and rasterised after its release, so
            // SceneArriving can queue more in the meantime.
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        RasteriseClaimed(*store_, std::move(job.first), job.second);
    }
}

void SpriteWarmup::Run(const Scene& scene, ThreadPriority) {
    batch_->owner = &scene;
    // Claiming is complete before rasterising starts, so `claimed` is final by the time the first
    // picture is counted.
    RasteriseClaimed(*store_, ClaimPictures(*store_, PicturesOfScene(scene, screenWidth_, screenHeight_), *batch_),
                     batch_);
}

float SpriteWarmup::progress() const {
    if (Finished()) return 1;
    const long long claimed = batch_->claimed;
    if (claimed == 0) return 0;
    // Each claimed pixel counts twice, once rasterised and once uploaded. With 1000 claimed, 1000
    // rasterised and 500 uploaded this gives 1500 / 2000 = 0.75.
    return float(double(batch_->rasterised + batch_->uploaded) / double(2 * claimed));
}

// Both are needed: `done` says that rasterising has ended, and `open` that no claimed picture is
// still outstanding. A scene with nothing to claim is finished as soon as Run ends.
bool SpriteWarmup::Finished() const { return batch_->done && batch_->open == 0; }

}  // namespace hw
