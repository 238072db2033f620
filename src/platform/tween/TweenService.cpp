/*
 * Runs tweens as entries in one list: the creating calls append an entry, Update advances it by
 * the frame time, and Apply turns its progress into an eased value for an object, a renderer or a
 * callback. Cancelling and finishing only set a done flag, and the sweep at the end of Update
 * removes the marked entries, so a callback can cancel or add tweens while the list is being
 * walked. Cleared entries go to a spare list that Add draws from. A reference to a tween therefore
 * holds only until that sweep; later on, use its id.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace hw {

float EaseValue(Ease ease, float t) {
    constexpr float s = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        // Runs past the target and comes back: at t = 0.5, u is -0.5 and the result is 0.25 *
        // 0.351 + 1, about 1.088; at t = 1 it is exactly 1.
        case Ease::EaseOutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        // Backs away first: t = 0.5 gives about -0.088, behind the start.
        case Ease::EaseInBack: return t * t * ((s + 1) * t - s);
        case Ease::EaseOutElastic: {
            // The ends are pinned because the formula misses the target slightly: at t = 1 it
            // gives 2^-10 * 0.5 + 1, about 1.0005.
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            constexpr float p = 0.3f;
            return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
        }
    }
    return t;
}

namespace {
// Room for a busy moment's tweens (a section's HUD, a burst of hits) before any is allocated.
constexpr std::size_t kSpareTweens = 64;
}  // namespace

TweenService::TweenService() {
    tweens_.reserve(2 * kSpareTweens);
    spare_.reserve(2 * kSpareTweens);
    for (std::size_t i = 0; i < kSpareTweens; ++i) spare_.push_back(std::make_unique<Tween>());
}

Tween& TweenService::Add(Tween::Kind kind, GameObject* owner, float seconds) {
    std::unique_ptr<Tween> t;
    if (spare_.empty()) {
        t = std::make_unique<Tween>();
    } else {
        t = std::move(spare_.back());
        spare_.pop_back();
    }
    // A spare was reset before it was stored, so only the fields that differ from the defaults are
    // set here. Ids are not reused, so an old id cannot match a recycled tween.
    t->id_ = nextId_++;
    t->kind_ = kind;
    t->owner_ = WeakRef<GameObject>(owner);
    // Kept apart from the weak reference so that Update can tell a tween made without an owner,
    // which runs on, from one whose owner has gone.
    t->hasOwner_ = owner != nullptr;
    t->duration_ = seconds;
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween& TweenService::Value(GameObject* owner, float from, float to, float seconds) {
    Tween& t = Add(Tween::Kind::Value, owner, seconds);
    t.fromF_ = from;
    t.toF_ = to;
    return t;
}

Tween& TweenService::Vector(GameObject* owner, Vec3 from, Vec3 to, float seconds) {
    Tween& t = Add(Tween::Kind::Vector, owner, seconds);
    t.fromV_ = from;
    t.toV_ = to;
    t.fromSet_ = true;
    return t;
}

Tween& TweenService::AddToward(Tween::Kind kind, GameObject* object, Vec3 to, float seconds) {
    Tween& t = Add(kind, object, seconds);
    t.toV_ = to;  // the start is read from the object when the tween starts
    return t;
}

Tween& TweenService::Move(GameObject* object, Vec3 to, float seconds) {
    return AddToward(Tween::Kind::Move, object, to, seconds);
}

Tween& TweenService::MoveLocal(GameObject* object, Vec3 to, float seconds) {
    return AddToward(Tween::Kind::MoveLocal, object, to, seconds);
}

Tween& TweenService::Scale(GameObject* object, Vec3 to, float seconds) {
    return AddToward(Tween::Kind::Scale, object, to, seconds);
}

Tween& TweenService::ColorTo(Renderer* renderer, Color to, float seconds) {
    // Bound to the renderer's object, so cancelling by that object ends this tween too.
    Tween& t = Add(Tween::Kind::RendererColor, renderer ? renderer->gameObject() : nullptr, seconds);
    t.renderer_ = WeakRef<Renderer>(renderer);
    t.toC_ = to;
    return t;
}

Tween& TweenService::AlphaTo(Renderer* renderer, float to, float seconds) {
    Tween& t = Add(Tween::Kind::RendererAlpha, renderer ? renderer->gameObject() : nullptr, seconds);
    t.renderer_ = WeakRef<Renderer>(renderer);
    t.toF_ = to;
    return t;
}

Tween& TweenService::DelayedCall(GameObject* owner, float delay, std::function<void()> fn) {
    Tween& t = Add(Tween::Kind::Call, owner, delay);
    // The delay is stored as the duration, so the call fires as the tween's completion.
    t.onComplete_ = std::move(fn);
    return t;
}

Tween& TweenService::RepeatingCall(GameObject* owner, float interval, std::function<void()> fn, int times) {
    Tween& t = DelayedCall(owner, interval, std::move(fn));
    // Counts the runs after the first: times = 3 stores 2, which Update takes down to 0 over three
    // calls.
    t.repeat_ = times < 0 ? -1 : times - 1;
    return t;
}

void TweenService::Cancel(const GameObject* owner) {
    if (!owner) return;
    for (auto& t : tweens_)
        if (t->hasOwner_ && t->owner_.getEvenIfDestroying() == owner) t->done_ = true;
}

void TweenService::Cancel(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t->id_ == id) t->done_ = true;
}

void TweenService::CancelAll() {
    for (auto& t : tweens_) t->done_ = true;
}

void TweenService::PauseAll() {
    for (auto& t : tweens_)
        if (!t->done_) t->paused_ = true;
}

void TweenService::ResumeAll() {
    for (auto& t : tweens_) t->paused_ = false;
}

bool TweenService::IsTweening(const GameObject* owner) const {
    if (!owner) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) {
        return !t->done_ && t->hasOwner_ && t->owner_.getEvenIfDestroying() == owner;
    });
}

bool TweenService::IsTweening(std::uint64_t id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return !t->done_ && t->id_ == id; });
}

int TweenService::count() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->done_; }));
}

// Runs as the tween starts, after its delay, so the motion begins from wherever the object is by
// then and does not jump back to where it was at creation.
void TweenService::CaptureFrom(Tween& t) {
    GameObject* o = t.owner_.get();
    switch (t.kind_) {
        case Tween::Kind::Move:
            if (o) t.fromV_ = o->transform().position();
            break;
        case Tween::Kind::MoveLocal:
            if (o) t.fromV_ = o->transform().localPosition();
            break;
        case Tween::Kind::Scale:
            if (o) t.fromV_ = o->transform().localScale();
            break;
        case Tween::Kind::RendererColor:
            if (Renderer* r = t.renderer_.get()) t.fromC_ = r->color;
            break;
        case Tween::Kind::RendererAlpha:
            if (Renderer* r = t.renderer_.get()) t.fromF_ = r->color.a;
            break;
        default: break;
    }
}

// What onUpdate_ receives depends on the kind: the current value for Value and RendererAlpha, the
// eased share for the vector kinds and RendererColor. A target that is gone is skipped, but the
// callbacks still run.
void TweenService::Apply(Tween& t, float ratio) {
    float e = EaseValue(t.ease_, ratio);
    GameObject* o = t.owner_.get();
    switch (t.kind_) {
        case Tween::Kind::Value: {
            float v = t.fromF_ + (t.toF_ - t.fromF_) * e;
            if (t.onUpdate_) t.onUpdate_(v);
            return;
        }
        case Tween::Kind::Vector:
        case Tween::Kind::Move:
        case Tween::Kind::MoveLocal:
        case Tween::Kind::Scale: {
            Vec3 v = t.fromV_ + (t.toV_ - t.fromV_) * e;
            if (o && t.kind_ == Tween::Kind::Move) o->transform().SetPosition(v);
            if (o && t.kind_ == Tween::Kind::MoveLocal) o->transform().SetLocalPosition(v);
            if (o && t.kind_ == Tween::Kind::Scale) o->transform().SetLocalScale(v);
            if (t.onUpdateVec_) t.onUpdateVec_(v);
            if (t.onUpdate_) t.onUpdate_(e);
            return;
        }
        case Tween::Kind::RendererColor:
            if (Renderer* r = t.renderer_.get()) r->color = Color::Lerp(t.fromC_, t.toC_, e);
            if (t.onUpdate_) t.onUpdate_(e);
            return;
        case Tween::Kind::RendererAlpha:
            if (Renderer* r = t.renderer_.get()) r->color.a = t.fromF_ + (t.toF_ - t.fromF_) * e;
            if (t.onUpdate_) t.onUpdate_(t.fromF_ + (t.toF_ - t.fromF_) * e);
            return;
        case Tween::Kind::Call: return;
    }
}

void TweenService::Update(float dt) {
    updating_ = true;
    // Tweens added by callbacks land past n and wait for the next Update. The list may reallocate
    // meanwhile, but t stays valid because the entries are held by pointer.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.done_ || t.paused_) continue;
        if (t.hasOwner_ && !t.owner_) {
            t.done_ = true;  // its object is gone: no callbacks
            continue;
        }
        float step = dt;
        if (t.delay_ > 0) {
            t.delay_ -= step;
            if (t.delay_ > 0) continue;
            // The part of the frame past the delay counts as play time: a delay of 0.1 with a step
            // of 0.25 leaves 0.15.
            step = -t.delay_;
            t.delay_ = 0;
        }
        if (!t.started_) {
            t.started_ = true;
            // Captured before onStart_, so a start callback that moves the object does not change
            // the starting value.
            if (!t.fromSet_) CaptureFrom(t);
            if (t.onStart_) t.onStart_();
            if (t.done_) continue;
        }
        t.passed_ += step;
        float ratio = t.duration_ > 0 ? std::min(t.passed_ / t.duration_, 1.0f) : 1.0f;
        // On a backward leg the ratio is mirrored before easing, so the way back retraces the same
        // curve.
        Apply(t, t.forward_ ? ratio : 1.0f - ratio);
        if (t.done_ || ratio < 1.0f) continue;

        if (t.kind_ == Tween::Kind::Call) {
            if (t.onComplete_) t.onComplete_();
            if (t.repeat_ != 0 && !t.done_) {
                if (t.repeat_ > 0) --t.repeat_;
                // Starting over from zero means a repeating call fires at most once per Update,
                // even after a long frame.
                t.passed_ = 0;
            } else {
                t.done_ = true;
            }
            continue;
        }
        if (t.loop_ != Tween::Loop::None) {
            // A count of 0 or less loops without end. With 2, the first leg leaves 1 and goes on,
            // the second leaves 0 and falls through to completion.
            bool more = t.loops_ <= 0 || --t.loops_ > 0;
            if (more) {
                // The time past the end carries into the next leg.
                t.passed_ = std::max(0.0f, t.passed_ - t.duration_);
                if (t.loop_ == Tween::Loop::PingPong) t.forward_ = !t.forward_;
                continue;
            }
        }
        // Marked before the callback, so IsTweening is already false inside it.
        t.done_ = true;
        if (t.onComplete_) t.onComplete_();
    }
    updating_ = false;
    // In order, the spent ones cleared (their callbacks let go of what they hold) and kept.
    size_t kept = 0;
    for (auto& t : tweens_) {
        if (!t->done_) {
            tweens_[kept++] = std::move(t);
            continue;
        }
        *t = Tween{};
        // Stays within the reserved capacity, so keeping a spare does not allocate; a surplus
        // tween is freed later in this sweep.
        if (spare_.size() < spare_.capacity()) spare_.push_back(std::move(t));
    }
    tweens_.resize(kept);
}

}  // namespace hw
