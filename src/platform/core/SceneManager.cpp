#include "platform/core/SceneManager.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {
namespace {
SceneReader& ReaderSlot() {
    static SceneReader reader;
    return reader;
}
}  // namespace

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

void SceneManager::SetReader(SceneReader reader) { ReaderSlot() = std::move(reader); }

const std::vector<std::string>& SceneManager::buildOrder() {
    if (buildOrder_) return *buildOrder_;
    buildOrder_.emplace();
    auto file = Paths::Resource("scenes/build.json");
    std::ifstream in(file);
    if (!in) {
        Fail(file.string() + ": the build order is missing");
        return *buildOrder_;
    }
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Fail(file.string() + ": expected {\"scenes\": [names in build order]}");
        return *buildOrder_;
    }
    for (auto& n : j["scenes"]) {
        if (!n.is_string()) {
            Fail(file.string() + ": every scene name must be a string");
            buildOrder_->clear();
            return *buildOrder_;
        }
        buildOrder_->push_back(n.get<std::string>());
    }
    return *buildOrder_;
}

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

SceneReadResult SceneManager::Read(const std::string& name) {
    if (!ReaderSlot()) return {nullptr, "no scene file reader is installed"};
    return ReaderSlot()(name, BuildIndexOf(name));
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!Known(name)) return false;
    pending_.push_back({std::string(name), BuildIndexOf(name), mode, nullptr, false, {}, false});
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto name = NameOf(buildIndex);
    return name && LoadScene(*name, mode);
}

bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    if (!Known(name)) return false;
    Pending p{std::string(name), BuildIndexOf(name), mode, nullptr, false, {}, false};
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
    if (!Known(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({std::string(name), BuildIndexOf(name), mode, op, false, {}, false});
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
    pending_.push_back({std::string(name), -1, LoadSceneMode::Additive, op, true, {}, false});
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
    s->loaded_ = true;
    if (!active_) active_ = s;
    RefreshLoaded();
    return s;
}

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

Scene* SceneManager::dontDestroyScene() {
    if (!dontDestroy_) {
        dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        dontDestroy_->loaded_ = true;
        RefreshLoaded();
    }
    return dontDestroy_.get();
}

void SceneManager::RefreshLoaded() {
    ++loadedChanges_;
    loaded_.clear();
    for (auto& s : scenes_) loaded_.push_back(s.get());
    if (dontDestroy_) loaded_.push_back(dontDestroy_.get());
}

void SceneManager::Unload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
    if (it == scenes_.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    RefreshLoaded();
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned->DestroyAllNow();
}

void SceneManager::Activate(Pending& p) {
    std::unique_ptr<Scene> scene = std::move(p.read.scene);
    if (p.mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) Unload(scenes_.back().get());
    }
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    raw->loaded_ = true;
    RefreshLoaded();
    if (p.mode == LoadSceneMode::Single || !active_) active_ = raw;
    // Every object exists before the first Awake; Starts follow in the next start phase.
    for (GameObject* root : raw->GetRootGameObjects())
        if (root->activeSelf() && !root->isPendingDestroy()) Engine::Current().Activate(root);
    Log::Info("scene '" + p.name + "' loaded");
}

void SceneManager::AdvancePending() {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    work.swap(pending_);
    std::vector<Pending> keep;
    for (auto& p : work) {
        if (p.unload) {
            if (Scene* s = GetSceneByName(p.name)) Unload(s);
            if (p.op) {
                p.op->progress_ = 1;
                p.op->done_ = true;
            }
            continue;
        }
        if (!p.readDone) {
            p.read = Read(p.name);
            p.readDone = true;
            if (!p.read.scene) {
                Fail(p.read.error);
                if (p.op) {
                    p.op->failed_ = true;
                    p.op->done_ = true;
                }
                continue;
            }
            if (p.op) {
                p.op->progress_ = 0.9f;
                // An asynchronous load shows its progress for at least one frame.
                keep.push_back(std::move(p));
                continue;
            }
        }
        if (p.op && !p.op->allowSceneActivation) {
            keep.push_back(std::move(p));
            continue;
        }
        Activate(p);
        if (p.op) {
            p.op->progress_ = 1;
            p.op->done_ = true;
        }
    }
    for (auto& p : pending_) keep.push_back(std::move(p));
    pending_ = std::move(keep);
}

void SceneManager::UnloadAll() {
    pending_.clear();
    while (!scenes_.empty()) Unload(scenes_.back().get());
    if (dontDestroy_) {
        dontDestroy_->DestroyAllNow();
        dontDestroy_.reset();
    }
    RefreshLoaded();
    active_ = nullptr;
}

}  // namespace hw
