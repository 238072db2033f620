#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Installed.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class GameObject;
class Renderer;

enum class Ease : std::uint8_t { Linear, EaseOutBack, EaseInBack, EaseOutElastic };
// The eased share of the way (0 to 1 in, about 0 to 1 out; back and elastic overshoot).
float EaseValue(Ease ease, float t);

// One tween. Set it up right after creating it; the service owns it.
class Tween {
public:
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    // Plays from the start again `count` times in all (count <= 0: for ever).
    Tween& SetLoopCount(int count) {
        loop_ = Loop::Restart;
        loops_ = count;
        return *this;
    }
    // Goes back and forth; each way counts one (2: there and back). count <= 0: for ever.
    Tween& SetLoopPingPong(int count) {
        loop_ = Loop::PingPong;
        loops_ = count;
        return *this;
    }
    Tween& SetOnStart(std::function<void()> fn) {
        onStart_ = std::move(fn);
        return *this;
    }
    Tween& SetOnUpdate(std::function<void(float)> fn) {
        onUpdate_ = std::move(fn);
        return *this;
    }
    Tween& SetOnUpdateVec3(std::function<void(Vec3)> fn) {
        onUpdateVec_ = std::move(fn);
        return *this;
    }
    Tween& SetOnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Repeating calls: how many times the tween runs again after its first run (< 0: for ever).
    Tween& SetRepeat(int times) {
        repeat_ = times;
        return *this;
    }
    std::uint64_t id() const { return id_; }
    bool paused() const { return paused_; }

private:
    friend class TweenService;
    enum class Kind : std::uint8_t { Value, Vector, Move, MoveLocal, Scale, RendererColor, RendererAlpha, Call };
    enum class Loop : std::uint8_t { None, Restart, PingPong };

    std::uint64_t id_ = 0;
    Kind kind_ = Kind::Value;
    WeakRef<GameObject> owner_;
    bool hasOwner_ = false;
    WeakRef<Renderer> renderer_;
    float duration_ = 0;
    float delay_ = 0;
    float passed_ = 0;
    Ease ease_ = Ease::Linear;
    Loop loop_ = Loop::None;
    int loops_ = 0;
    int repeat_ = 0;
    bool forward_ = true;
    bool started_ = false;
    bool paused_ = false;
    bool done_ = false;
    float fromF_ = 0, toF_ = 0;
    Vec3 fromV_{}, toV_{};
    Color fromC_{}, toC_{};
    bool fromSet_ = false;
    std::function<void()> onStart_;
    std::function<void(float)> onUpdate_;
    std::function<void(Vec3)> onUpdateVec_;
    std::function<void()> onComplete_;
};

// The tweening service. It advances on real frame time, so it runs while the game clock's
// time scale is 0. Tweens bound to a scene object end silently when the object goes.
class TweenService {
public:
    TweenService();
    // The running engine's tweens.
    static TweenService& Current() { return *Installed<TweenService>::Get(); }
    static TweenService* CurrentOrNull() { return Installed<TweenService>::Get(); }

    Tween& Value(GameObject* owner, float from, float to, float seconds);
    Tween& Vector(GameObject* owner, Vec3 from, Vec3 to, float seconds);
    // World position of the object from where it is when the tween starts.
    Tween& Move(GameObject* object, Vec3 to, float seconds);
    Tween& MoveLocal(GameObject* object, Vec3 to, float seconds);
    Tween& Scale(GameObject* object, Vec3 to, float seconds);
    Tween& ColorTo(Renderer* renderer, Color to, float seconds);
    Tween& AlphaTo(Renderer* renderer, float to, float seconds);
    Tween& DelayedCall(GameObject* owner, float delay, std::function<void()> fn);
    // Calls every `interval` seconds, `times` times (< 0: until cancelled).
    Tween& RepeatingCall(GameObject* owner, float interval, std::function<void()> fn, int times = -1);

    // Ends every tween bound to the object without calling their completion.
    void Cancel(const GameObject* owner);
    void Cancel(std::uint64_t id);
    void CancelAll();
    void PauseAll();
    void ResumeAll();
    bool IsTweening(const GameObject* owner) const;
    bool IsTweening(std::uint64_t id) const;
    int count() const;

    // Frame step 7.
    void Update(float unscaledDt);

private:
    Tween& Add(Tween::Kind kind, GameObject* owner, float seconds);
    Tween& AddToward(Tween::Kind kind, GameObject* object, Vec3 to, float seconds);
    void Apply(Tween& t, float ratio);
    void CaptureFrom(Tween& t);

    std::vector<std::unique_ptr<Tween>> tweens_;
    // Spent tweens kept for the next ones: a hit's flash or a zoom takes one from here rather
    // than allocating it.
    std::vector<std::unique_ptr<Tween>> spare_;
    std::uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace hw
