#include "replay/ReplayGhost.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/SpriteRenderer.h"
#include "vehicle/CarController.h"


namespace {
// Pale and see-through, a little blue: plainly not the player's car.
constexpr hw::Color kTint{0.75f, 0.88f, 1.0f, 0.42f};
// Drawn with the order of the things beside the road, and farther than them: behind the car,
// the crates and the zombies, in front of the ground and the hills.
constexpr int kSortingOrder = 1;
constexpr float kBodyDepth = 0.6f, kWheelDepth = 0.5f;

hw::GameObject* Copy(hw::Scene& scene, const char* name, const hw::SpriteRenderer* from, hw::Vec3 scale, float depth) {
    hw::GameObject* o = scene.CreateObject(name);
    o->transform().SetLocalScale(scale);
    o->transform().SetPosition({0, 0, depth});
    auto* sr = o->AddComponent<hw::SpriteRenderer>();
    if (from) sr->sprite = from->sprite;
    sr->color = kTint;
    sr->sortingOrder = kSortingOrder;
    return o;
}

hw::Vec3 Times(hw::Vec3 a, hw::Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}  // namespace

bool ReplayGhost::IsEnabled() { return hw::PrefsStore::GetInt(kSettingKey, 1) != 0; }
void ReplayGhost::SetEnabled(bool enabled) { hw::PrefsStore::SetInt(kSettingKey, enabled ? 1 : 0); }

ReplayGhost* ReplayGhost::Create(CarController& car, Replay best) {
    if (best.poses.empty()) return nullptr;
    hw::Scene& scene = *car.gameObject()->scene();
    const hw::Vec3 carScale = car.transform().localScale();
    const float depth = car.transform().position().z;
    hw::GameObject* root = scene.CreateObject("Ghost");
    auto* g = root->AddComponent<ReplayGhost>();
    g->car_ = &car;
    g->wheelCount_ = std::min<int>(best.wheelCount, int(car.wheelBodies.size()));
    g->body_ = Copy(scene, "GhostBody", car.gameObject()->GetComponent<hw::SpriteRenderer>(), carScale, depth + kBodyDepth);
    for (int i = 0; i < g->wheelCount_; ++i) {
        hw::Rigidbody2D* w = car.wheelBodies[size_t(i)];
        const hw::SpriteRenderer* sr = w ? w->gameObject()->GetComponent<hw::SpriteRenderer>() : nullptr;
        const hw::Vec3 scale = w ? Times(carScale, w->transform().localScale()) : carScale;
        g->wheels_[size_t(i)] = Copy(scene, "GhostWheel", sr, scale, depth + kWheelDepth);
    }
    if (!car.wheelColliders.empty() && car.wheelColliders[0])
        g->wheelRadius_ = std::max(0.05f, car.wheelColliders[0]->radius *
                                              std::fabs(car.wheelColliders[0]->transform().localScale().x * carScale.x));
    g->poses_ = std::move(best.poses);
    g->lastX_ = g->poses_.front().x;
    g->LateUpdate();
    return g;
}

void ReplayGhost::FixedUpdate() {
    // Counted as the recorder counts: the steps since the car first drove.
    if (car_ && !car_->firstStart) ++steps_;
}

void ReplayGhost::LateUpdate() {
    if (!body_ || poses_.empty()) return;
    // At the end of a frame the car stands where its last step left it, which is the pose the
    // recorder took at the start of the next step.
    const double at = double(steps_) / Replay::kPoseEvery;
    const std::size_t i = std::min<std::size_t>(std::size_t(at), poses_.size() - 1);
    const std::size_t j = std::min(i + 1, poses_.size() - 1);
    const float f = i == j ? 0.0f : float(at - double(i));
    const ReplayPose &a = poses_[i], &b = poses_[j];
    ReplayPose& p = shown_;
    p.x = a.x + (b.x - a.x) * f;
    p.y = a.y + (b.y - a.y) * f;
    p.angle = a.angle + (b.angle - a.angle) * f;
    hw::Transform& t = body_->transform();
    const float z = t.position().z;
    t.SetPosition({p.x, p.y, z});
    t.SetRotation(p.angle);
    // The wheels turn by the way the ghost rolls, as a wheel on the road would.
    const float rolled = p.x - lastX_;
    lastX_ = p.x;
    for (int k = 0; k < wheelCount_; ++k) {
        const size_t n = size_t(k);
        p.wheelX[n] = a.wheelX[n] + (b.wheelX[n] - a.wheelX[n]) * f;
        p.wheelY[n] = a.wheelY[n] + (b.wheelY[n] - a.wheelY[n]) * f;
        wheelTurn_[n] -= rolled / wheelRadius_ * 57.29578f;
        hw::Transform& w = wheels_[n]->transform();
        const hw::Vec2 world = t.TransformPoint({p.wheelX[n], p.wheelY[n]});
        w.SetPosition({world.x, world.y, w.position().z});
        w.SetRotation(std::remainder(wheelTurn_[n], 360.0f));
    }
}
