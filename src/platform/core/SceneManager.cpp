/*
 * Queues scene loads and unloads and carries them out on the main thread in AdvancePending. A
 * plain load is read and activated within that step; an asynchronous one is read, and warmed up if
 * a source is set, by a BackgroundRead on its own thread, while its AsyncOperation carries
 * progress to the caller. The "Now" functions skip the queue. All paths end in Activate or Unload,
 * which change scenes_ and then call RefreshLoaded, so that the plain pointers in loaded_ match
 * the scenes held.
 */
#include "platform/core/SceneManager.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/util/JsonText.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {
namespace {
// One reader for the whole process, shared by all managers; empty until SetReader is called, which
// the read paths test for.
SceneReader& ReaderSlot() {
    static SceneReader reader;
    return reader;
}

// A lower priority makes the reading thread nicer; none is above the game's own thread, which
// an ordinary process may not ask for.
void SetNiceness(ThreadPriority priority) {
    // Indexed by the numeric value of the priority, so the enumeration must keep its values within
    // 0 to 3 and in this order.
    static constexpr int kNice[] = {10, 5, 0, 0};
    int nice = kNice[static_cast<int>(priority)];
    // On Linux niceness belongs to a thread, so passing the thread's own id slows only this one
    // and leaves the game's thread alone.
    if (nice > 0) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}
}  // namespace

// One scene read on a thread of its own, then its warm-up on the same thread. The main thread
// asks how far it has come and takes the result once it is ready; the result (and any scene a
// failed read left) is destroyed on the main thread.
class SceneManager::BackgroundRead {
public:
    BackgroundRead(SceneReader reader, std::string name, int buildIndex, ThreadPriority priority,
                   std::unique_ptr<SceneWarmup> warmup)
        : warmup_(std::move(warmup)) {
        // Started in the constructor body, when all members exist, since the thread writes them
        // through this. The reader is held by value, so a later SetReader does not affect a read
        // under way.
        thread_ = std::thread([this, reader = std::move(reader), name = std::move(name), buildIndex, priority] {
            SetNiceness(priority);
            SceneReadResult r;
            if (reader)
                r = reader(name, buildIndex, [this](float f) { read_.store(std::clamp(f, 0.0f, 1.0f)); });
            else
                r.error = "no scene file reader is installed";
            // Marks the read half as complete even if the reader never reported 1, or failed.
            read_.store(1);
            if (r.scene && warmup_) warmup_->Run(*r.scene, priority);
            result_ = std::move(r);
            // result_ is a plain member, so it must be written before this release store; the
            // acquire load in Ready makes it visible to the main thread.
            finished_.store(true, std::memory_order_release);
        });
    }
    // Blocks until the read and warm-up end: the thread uses these members, and destroying a
    // joinable std::thread ends the program.
    ~BackgroundRead() { Wait(); }
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    void Wait() {
        if (thread_.joinable()) thread_.join();
    }
    // Read, warmed up and taken up by the main thread.
    bool Ready() const {
        // finished_ has to be tested first, because result_ belongs to the reading thread until
        // then. A failed read is ready without waiting for the warm-up, which never ran.
        return finished_.load(std::memory_order_acquire) && (!warmup_ || !result_.scene || warmup_->Finished());
    }
    // 0 to 1: the read, then the warm-up, as even halves.
    float progress() const {
        float read = read_.load();
        if (!warmup_) return read;
        bool warming = finished_.load(std::memory_order_acquire) || read >= 1;
        // With a warm-up, a read at 0.6 gives 0.3, and a finished read with the warm-up at 0.5
        // gives 0.75.
        return 0.5f * read + (warming ? 0.5f * warmup_->progress() : 0.0f);
    }
    // Moves the result out, so it is meant to be called once; it joins the thread first and
    // therefore blocks if called before Ready.
    SceneReadResult Take() {
        Wait();
        return std::move(result_);
    }

private:
    std::unique_ptr<SceneWarmup> warmup_;
    std::atomic<float> read_{0};
    std::atomic<bool> finished_{false};
    SceneReadResult result_;
    std::thread thread_;
};

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

void SceneManager::SetReader(SceneReader reader) { ReaderSlot() = std::move(reader); }

const std::vector<std::string>& SceneManager::buildOrder() {
    if (buildOrder_) return *buildOrder_;
    // Filled with an empty list before reading, so a missing or malformed file is reported once
    // and not read again on each call.
    buildOrder_.emplace();
    auto file = Paths::Resource("scenes/build.json");
    std::string error;
    std::optional<nlohmann::json> doc = ReadJsonFile(file, error);
    if (!doc) {
        Fail(error + "; the game has no scenes to load");
        return *buildOrder_;
    }
    nlohmann::json& j = *doc;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty()) {
        Fail(file.string() + ": expected {\"scenes\": [names in build order]}, with at least one name");
        return *buildOrder_;
    }
    // A faulty entry keeps its place, so that every other scene keeps its build position (a
    // restart reloads by position); loading the faulty one fails with its own message.
    std::set<std::string, std::less<>> seen;
    for (auto& n : j["scenes"]) {
        std::string at = file.string() + ": entry " + std::to_string(buildOrder_->size()) + " ";
        if (!n.is_string()) {
            Fail(at + n.dump() + " is not a scene name in quotes");
            // The empty name holds the position and can never be loaded, as IsSceneName refuses
            // it.
            buildOrder_->emplace_back();
            continue;
        }
        std::string name = n.get<std::string>();
        // With an error_code, exists returns false on a file system error instead of throwing.
        std::error_code ec;
        if (!IsSceneName(name))
            Fail(at + "'" + name + "' is not a scene name (letters, digits, '_' and '-' only)");
        else if (!std::filesystem::exists(Paths::Resource("scenes/" + name + ".json"), ec))
            Fail(at + "'" + name + "' has no scene file " + Paths::Resource("scenes/" + name + ".json").string());
        else if (seen.count(name))
            Fail(at + "'" + name + "' is listed twice; its name finds the first");
        seen.insert(name);
        buildOrder_->push_back(std::move(name));
    }
    return *buildOrder_;
}

// The first match wins, so a name listed twice always gives its earlier position; -1 when it is
// not listed.
int SceneManager::BuildIndexOf(std::string_view name) {
    auto& order = buildOrder();
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? -1 : int(it - order.begin());
}

std::optional<std::string> SceneManager::NameOf(int buildIndex) {
    auto& order = buildOrder();
    if (buildIndex < 0 || size_t(buildIndex) >= order.size()) {
        Fail("no scene at build position " + std::to_string(buildIndex) + " (the build order has " +
             std::to_string(order.size()) + ")");
        return std::nullopt;
    }
    return order[size_t(buildIndex)];
}

bool SceneManager::IsSceneName(std::string_view name) {
    return !name.empty() && name.size() <= 64 &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
               std::string_view::npos;
}

// A name in the build order passes even if its file is missing; the read then reports that. A
// scene outside the build order is accepted when its file exists.
bool SceneManager::Known(std::string_view name) {
    // A scene is named, never found by a path: "../x" must not reach outside the scene folder.
    if (!IsSceneName(name)) {
        std::string message(1, '\'');
        message.append(name).append("' is not a scene name (letters, digits, '_' and '-' only)");
        Fail(message);
        return false;
    }
    if (BuildIndexOf(name) >= 0) return true;
    std::error_code ec;
    if (std::filesystem::exists(Paths::Resource("scenes/" + std::string(name) + ".json"), ec)) return true;
    Fail("unknown scene '" + std::string(name) + "': not in the build order and no file " +
         Paths::Resource("scenes/" + std::string(name) + ".json").string());
    return false;
}

void SceneManager::Fail(const std::string& message) {
    lastError_ = message;
    Log::Error(message);
}

// Reads on the calling thread and blocks it; the empty callback means no progress is reported.
SceneReadResult SceneManager::Read(const std::string& name) {
    if (!ReaderSlot()) return {nullptr, "no scene file reader is installed", nullptr};
    return ReaderSlot()(name, BuildIndexOf(name), {});
}

// True means only that the load was queued. The reading happens in AdvancePending, where a failure
// shows in lastError_ and failedLoads_.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!Known(name)) {
        ++failedLoads_;
        return false;
    }
    pending_.push_back({std::string(name), BuildIndexOf(name), mode, nullptr, false, {}, false, nullptr});
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto name = NameOf(buildIndex);
    return name && LoadScene(*name, mode);
}

// Reads before activating, so a failed read leaves the present scenes as they were. In Single mode
// those scenes are destroyed before this returns, and the caller must not use their objects
// afterwards.
bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    if (!Known(name)) return false;
    Pending p{std::string(name), BuildIndexOf(name), mode, nullptr, false, {}, false, nullptr};
    p.read = Read(p.name);
    p.readDone = true;
    if (!p.read.scene) {
        Fail(p.read.error);
        return false;
    }
    Activate(p);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!Known(name)) {
        ++failedLoads_;
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->priority = static_cast<int>(backgroundLoadingPriority);
    // The read starts now, on its own thread; the load step follows it frame by frame.
    int buildIndex = BuildIndexOf(name);
    std::unique_ptr<SceneWarmup> warmup = warmupSource_ ? warmupSource_() : nullptr;
    // Noted before warmup is moved into the job, since the pointer is null after that. Activate
    // uses it to skip the arriving_ call for a warmed scene.
    const bool warmed = warmup != nullptr;
    auto job = std::make_shared<BackgroundRead>(ReaderSlot(), std::string(name), buildIndex, backgroundLoadingPriority,
                                                std::move(warmup));
    pending_.push_back({std::string(name), buildIndex, mode, op, false, {}, false, std::move(job), warmed});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto name = NameOf(buildIndex);
    return name ? LoadSceneAsync(*name, mode) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!GetSceneByName(name)) {
        Fail("cannot unload scene '" + std::string(name) + "': it is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Queued by name, not by pointer, so the scene may go by another way before the step runs. The
    // mode has no effect on an unload.
    pending_.push_back({std::string(name), -1, LoadSceneMode::Additive, op, true, {}, false, nullptr});
    return op;
}

bool SceneManager::UnloadSceneNow(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) return false;
    Unload(s);
    return true;
}

Scene* SceneManager::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), -1));
    Scene* s = scenes_.back().get();
    // A scene made in code counts as loaded at once, so objects created in it start active.
    s->loaded_ = true;
    if (!active_) active_ = s;
    RefreshLoaded();
    return s;
}

// Only scenes in scenes_ qualify; null and the scene from dontDestroyScene are refused.
bool SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : scenes_)
        if (s.get() == scene) {
            active_ = scene;
            return true;
        }
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Kept outside scenes_, so a Single load does not unload it and GetSceneByName does not find it.
Scene* SceneManager::dontDestroyScene() {
    if (!dontDestroy_) {
        dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        dontDestroy_->loaded_ = true;
        RefreshLoaded();
    }
    return dontDestroy_.get();
}

// Must follow every change to scenes_ or dontDestroy_, as loaded_ holds plain pointers. The
// counter rises each time, even if the list comes out the same.
void SceneManager::RefreshLoaded() {
    ++loadedChanges_;
    loaded_.clear();
    for (auto& s : scenes_) loaded_.push_back(s.get());
    if (dontDestroy_) loaded_.push_back(dontDestroy_.get());
}

void SceneManager::Unload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    // Ownership moves to a local, so the scene is already out of scenes_ and loaded_ while its
    // objects are destroyed, yet stays valid for leaving_, which receives it emptied.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    RefreshLoaded();
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned->DestroyAllNow();
    if (leaving_) leaving_(*owned);
}

void SceneManager::Activate(Pending& p) {
    std::unique_ptr<Scene> scene = std::move(p.read.scene);
    // The old scenes go before the new one is added, so the loop cannot remove it. Each Unload
    // erases one entry, which ends the loop.
    if (p.mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) Unload(scenes_.back().get());
    }
    Scene* raw = scene.get();
    if (arriving_ && !p.warmed) arriving_(*raw);
    scenes_.push_back(std::move(scene));
    raw->loaded_ = true;
    RefreshLoaded();
    // Set before the roots are activated, so code that runs then already sees the new active
    // scene.
    if (p.mode == LoadSceneMode::Single || !active_) active_ = raw;
    // Every object exists before the first Awake; Starts follow in the next start phase.
    for (GameObject* root : raw->GetRootGameObjects())
        if (root->activeSelf() && !root->isPendingDestroy()) World::Current().Activate(root);
    Log::Info("scene '" + p.name + "' loaded");
}

void SceneManager::AdvancePending() {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    // Activation and destruction can run game code that queues more loads. Those land in the
    // emptied pending_, so this loop's list does not change under it and they wait for the next
    // call.
    work.swap(pending_);
    std::vector<Pending> keep;
    for (auto& p : work) {
        if (p.unload) {
            // Looked up again because the scene may have gone since the request; the operation
            // still completes.
            if (Scene* s = GetSceneByName(p.name)) Unload(s);
            if (p.op) {
                p.op->progress_ = 1;
                p.op->done_ = true;
            }
            continue;
        }
        if (!p.readDone && p.job) {
            // Waits for the thread only; Ready can still be false afterwards if the warm-up has
            // not finished.
            if (waitsForReads) p.job->Wait();
            // The job's progress is scaled by 0.9: 0.5 shows as 0.45, and 1 is capped at 0.899.
            if (!p.job->Ready()) {
                // Below 0.9 until the scene can be shown: 0.9 is where a held activation waits.
                p.op->progress_ = std::min(0.9f * p.job->progress(), 0.899f);
                keep.push_back(std::move(p));
                continue;
            }
            p.read = p.job->Take();
            p.job.reset();
            p.readDone = true;
            if (!p.read.scene) {
                Fail(p.read.error);
                ++failedLoads_;
                // A failed load is also marked done, so a caller waiting on done_ does not wait
                // forever; failed_ tells the two outcomes apart.
                p.op->failed_ = true;
                p.op->done_ = true;
                continue;
            }
            p.op->progress_ = 0.9f;
            // An asynchronous load shows its progress for at least one frame.
            keep.push_back(std::move(p));
            continue;
        }
        if (!p.readDone) {
            // A plain load is read here, in the load step.
            p.read = Read(p.name);
            p.readDone = true;
            if (!p.read.scene) {
                Fail(p.read.error);
                ++failedLoads_;
                continue;
            }
        }
        // The scene stays read but unshown at 0.9. As readDone is set, later calls come straight
        // here and do not read it again.
        if (p.op && !p.op->allowSceneActivation) {
            keep.push_back(std::move(p));
            continue;
        }
        Activate(p);
        // Marked done only after Activate returns, so a caller that sees done_ finds the scene in
        // place.
        if (p.op) {
            p.op->progress_ = 1;
            p.op->done_ = true;
        }
    }
    // Requests made during the loop go behind the ones still waiting, which keeps the queue in
    // order of request.
    for (auto& p : pending_) keep.push_back(std::move(p));
    pending_ = std::move(keep);
}

void SceneManager::UnloadAll() {
    // Dropping a pending entry destroys its background job, which joins the thread, so this can
    // block until a read ends.
    pending_.clear();
    while (!scenes_.empty()) Unload(scenes_.back().get());
    if (dontDestroy_) {
        dontDestroy_->DestroyAllNow();
        if (leaving_) leaving_(*dontDestroy_);
        dontDestroy_.reset();
    }
    // Needed after the reset above, since the Unload calls left the DontDestroyOnLoad scene in
    // loaded_.
    RefreshLoaded();
    active_ = nullptr;
}

}  // namespace hw
