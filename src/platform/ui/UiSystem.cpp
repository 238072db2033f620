/*
 * Lays out the canvases into one flat list, back to front, and answers input from that list.
 * Layout sorts the root canvases and walks each hierarchy with Visit, which hands placement,
 * fading, clipping and group state down to the children. HitTest reads the list backwards, and
 * Reachable builds on it, so pointer, bound keys and focus all agree on what is covered.
 * HandleInput runs the frame's steps in a fixed order: queued releases, a fresh layout if needed,
 * pointer, key capture, bound keys, focus moves, submit, back. Presses are remembered as raw
 * button pointers, which Unregister must clear.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/time/FrameStats.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace hw {
namespace {

constexpr Key kNavigationKeys[4][2] = {
    {Key::Up, Key::PadUp}, {Key::Down, Key::PadDown}, {Key::Left, Key::PadLeft}, {Key::Right, Key::PadRight}};
constexpr Key kSubmitKeys[] = {Key::Return, Key::PadA};
constexpr Key kBackKeys[] = {Key::Escape, Key::PadB};

// Takes all four corners because under a rotation any of them can be the outermost. The result is
// upright, so for a turned rectangle it is larger than the rectangle itself.
UiClip ScreenBox(const Affine2& toScreen, const UiRect& r) {
    Vec2 c[4] = {toScreen.Apply(r.min), toScreen.Apply({r.min.x, r.max().y}), toScreen.Apply(r.max()),
                 toScreen.Apply({r.max().x, r.min.y})};
    UiClip box{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
    }
    return box;
}

// A canvas nested in another is not a root: Visit reaches it from the outer one, and starting
// there too would list its graphics twice.
bool IsRootCanvas(const Canvas* c) {
    for (const Transform* t = c->transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace

// The three alphas multiply: a colour at 0.8 under an untouched tint and a group at 0.5 is drawn
// at 0.4.
Color UiDrawItem::DrawColor() const {
    Color c = graphic->color;
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Tests the upright box around the item, so a turned one may count as drawn when just its box
// touches the window.
bool UiDrawItem::Drawn(int screenWidth, int screenHeight) const {
    if (DrawColor().a <= 0 || clip.empty()) return false;
    UiClip box = ScreenBox(toScreen, rect).Intersect(clip).Intersect({0, 0, float(screenWidth), float(screenHeight)});
    return !box.empty();
}

// What an object passes down to its children. Visit copies it for each object, so a change made
// for one branch never reaches its siblings.
struct UiSystem::Node {
    UiFrame frame;
    const Canvas* canvas = nullptr;
    Affine2 canvasToScreen;
    float scale = 1;
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    UiClip clip;
    Selectable* control = nullptr;
};

UiSystem::UiSystem(World& world, FrameStats& frameStats) : world_(world), frameStats_(frameStats) {}
UiSystem::~UiSystem() = default;

// The focus, its start and the list of visited controls hold raw pointers, so each must forget a
// control that leaves.
void UiSystem::Unregister(Selectable* s) {
    selectables_.Remove(s);
    if (selected_ == s) selected_ = nullptr;
    if (focusStart_ == s) focusStart_ = nullptr;
    std::erase(visited_, s);
}

// Forgets the presses on this button without ending them: neither EndPress nor a release handler
// is called here.
void UiSystem::Unregister(Button* b) {
    buttons_.Remove(b);
    std::erase_if(captures_, [b](const Capture& c) { return c.button == b; });
    if (submitHeld_ == b) submitHeld_ = nullptr;
}

// Kept as a weak reference, since the button may be destroyed before the next input step calls its
// onUp.
void UiSystem::QueueRelease(Button* b) { releases_.emplace_back(b); }

void UiSystem::Compact() {
    canvases_.Compact();
    selectables_.Compact();
    buttons_.Compact();
}

void UiSystem::CheckRegistries(std::vector<std::string>& problems,
                               const std::function<bool(const Component*)>& loaded) const {
    // The order of the tests matters: a component that is gone must not be asked for its object or
    // path, so that case comes first.
    auto check = [&](const Component* c, const char* list) {
        std::string what = std::string("the ") + list + " list holds ";
        if (!c->IsAlive())
            problems.push_back(what + "a component that is gone");
        else if (!loaded(c))
            problems.push_back(what + "'" + c->gameObject()->Path() + "' of a scene that is not loaded");
        else if (!c->isActiveAndEnabled())
            problems.push_back(what + "'" + c->gameObject()->Path() + "', which is switched off");
    };
    for (const Canvas* c : canvases_) check(c, "canvas");
    for (const Selectable* s : selectables_) check(s, "selectable");
    for (const Button* b : buttons_) check(b, "button");
}

// Rebuilds the list in place. The returned reference, and the item pointers HitTest gives out,
// hold until the next call refills it.
const std::vector<UiDrawItem>& UiSystem::Layout() {
    // Laid out inside the drawing too; the time counts to the UI all the same.
    FrameStats::Scope timing(frameStats_, FrameStats::Phase::Ui);
    // Controls and graphics are stamped with this number as they are visited. Raising it makes all
    // earlier stamps stale at once, with no need to clear them.
    ++pass_;
    items_.clear();
    visited_.clear();
    screenWidth_ = world_.screenWidth();
    screenHeight_ = world_.screenHeight();
    roots_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && IsRootCanvas(c)) roots_.push_back(c);
    // By sorting order, keeping the order they came in otherwise (no buffer, unlike stable_sort).
    for (size_t i = 1; i < roots_.size(); ++i)
        for (size_t j = i; j > 0 && roots_[j - 1]->sortingOrder > roots_[j]->sortingOrder; --j)
            std::swap(roots_[j - 1], roots_[j]);
    ring_ = {};
    ringCanvas_ = nullptr;
    for (Canvas* c : roots_) {
        Node root;
        root.canvas = c;
        root.canvasToScreen = c->canvasToScreen();
        root.scale = c->scaleFactor();
        // A root's frame starts at the canvas's origin and spans its size; canvasToScreen then
        // takes it to window pixels.
        root.frame = {{}, {{0, 0}, c->size()}};
        Visit(c->gameObject(), root, true);
        // The canvas's last item is in by now. If the focus is in the first canvas, with 5 items,
        // and a second adds 3, the ring goes before index 5: over the first and under the second.
        if (ringCanvas_ == c) ring_.drawBefore = items_.size();
    }
    // Has to wait until the list is complete, as a later canvas may cover the control. A set
    // ringCanvas_ also means that the focus is not null.
    ring_.shown = ringCanvas_ && Reachable(selected_);
    // Each control tints its graphic, wherever that lies.
    for (Selectable* s : visited_) {
        // Done after the walk because a control's graphic may be visited later than the control,
        // or sit in another branch. The pass check keeps out a graphic not listed this time, whose
        // item index would point at some other item.
        Graphic* g = s->graphic();
        if (!g || g->itemPass_ != pass_) continue;
        g->tint_ = s->TintFor(s->interactable && s->groupsAllow_);
        items_[size_t(g->itemIndex_)].tint = g->tint_;
    }
    return items_;
}

void UiSystem::Visit(GameObject* object, const Node& parent, bool isRoot) {
    // An inactive object takes its whole subtree out of the layout.
    if (!object->activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    bool masks = false;
    Selectable* control = nullptr;
    // An object lists at most its first four enabled graphics; further ones are passed over.
    Graphic* graphics[4];
    int graphicCount = 0;
    for (auto& c : object->components()) {
        auto* u = dynamic_cast<UiComponent*>(c.get());
        if (!u) continue;
        switch (u->uiKind()) {
            case UiKind::Rect: rt = static_cast<RectTransform*>(u); break;
            case UiKind::Group:
                if (u->enabled()) group = static_cast<CanvasGroup*>(u);
                break;
            case UiKind::Mask: masks = masks || u->enabled(); break;
            case UiKind::Selectable:
                // The first enabled control on an object wins, while among several enabled groups
                // the last one counts.
                if (u->enabled() && !control) control = static_cast<Selectable*>(u);
                break;
            case UiKind::Graphic:
                if (u->enabled() && graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(u);
                break;
            case UiKind::Canvas: break;
        }
    }
    Node n = parent;
    // A root canvas keeps the frame Layout gave it, whatever its own RectTransform says.
    if (rt && !isRoot) n.frame = PlaceRect(*rt, parent.frame);
    if (group) {
        // Groups add up on the way down: 0.5 inside 0.5 gives 0.25, and a child group cannot
        // switch back on what one above it switched off.
        n.alpha *= group->alpha;
        n.interactable = n.interactable && group->interactable;
        n.blocks = n.blocks && group->blocksRaycasts;
    }
    const Affine2 toScreen = n.canvasToScreen * n.frame.toCanvas;
    if (control) {
        // Set before the graphics are listed, so this object's own graphics and those below it
        // lead to this control, until a control further down takes over.
        n.control = control;
        control->screenCenter_ = toScreen.Apply(n.frame.rect.center());
        control->laidOutPass_ = pass_;
        control->groupsAllow_ = n.interactable;
        visited_.push_back(control);
        if (control == selected_) {
            ring_.toScreen = toScreen;
            ring_.rect = n.frame.rect;
            ring_.clip = n.clip;
            ring_.pixelsPerUnit = n.scale;
            ringCanvas_ = n.canvas;
        }
    }
    for (int i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        g->Prepare(n.frame.rect.size, *n.canvas);
        UiDrawItem item;
        item.graphic = g;
        item.control = n.control;
        item.canvas = n.canvas;
        item.toScreen = toScreen;
        item.rect = n.frame.rect;
        item.alpha = n.alpha;
        item.clip = n.clip;
        item.pixelsPerUnit = n.scale;
        item.raycast = g->raycastTarget && n.blocks;
        g->tint_ = {1, 1, 1, 1};
        g->itemPass_ = pass_;
        // Lets the tint step in Layout find this item again from the graphic.
        g->itemIndex_ = int(items_.size());
        items_.push_back(item);
    }
    // Comes after the object's own graphics, so a mask cuts its children and not itself. A turned
    // mask cuts to the upright box around it.
    if (masks) n.clip = n.clip.Intersect(ScreenBox(toScreen, n.frame.rect));
    for (Transform* child : object->transform().children()) Visit(child->gameObject(), n, false);
}

// Walks from the end because the last item is drawn on top. The point is taken into each item's
// own frame, so turned and scaled rectangles are tested exactly. An item without a control still
// ends the search, which is how a plain panel blocks what lies behind it.
UiHit UiSystem::HitTest(Vec2 at) const {
    for (size_t i = items_.size(); i-- > 0;) {
        const UiDrawItem& it = items_[i];
        if (!it.raycast || !it.clip.Contains(at)) continue;
        if (it.rect.Contains(it.toScreen.Inverse().Apply(at))) return {&it, it.control};
    }
    return {};
}

// Tests the control's centre alone: with its middle covered, clipped or off the window it is out
// of reach even if an edge shows. The stamp comes first because the centre of a control left out
// of the last layout is out of date.
bool UiSystem::Reachable(const Selectable* s) const {
    if (s->laidOutPass_ != pass_) return false;
    Vec2 c = s->screenCenter_;
    if (c.x < 0 || c.y < 0 || c.x >= float(screenWidth_) || c.y >= float(screenHeight_)) return false;
    return HitTest(c).control == s;
}

void UiSystem::SetSelected(Selectable* s) {
    if (s == selected_) return;
    Selectable* old = selected_;
    selected_ = s;
    if (old && old->focusMark) old->focusMark->SetActive(false);
    if (s && s->focusMark) s->focusMark->SetActive(true);
}

Selectable* UiSystem::FindNavigationTarget(const Selectable* from, int direction) const {
    auto usable = [&](const Selectable* s) {
        return s && s->isActiveAndEnabled() && s->navigation != Navigation::None && s->IsInteractable() && Reachable(s);
    };
    if (!from) {
        if (usable(focusStart_)) return focusStart_;
        // Else where the focus starts: the control nearest the top, then the left.
        Selectable* best = nullptr;
        // Heights within half a pixel count as one row, so controls at y 100.0 and 100.3 are
        // decided by x.
        for (Selectable* s : selectables_)
            if (usable(s) && (!best || s->screenCenter_.y < best->screenCenter_.y - 0.5f ||
                              (std::fabs(s->screenCenter_.y - best->screenCenter_.y) <= 0.5f &&
                               s->screenCenter_.x < best->screenCenter_.x)))
                best = s;
        return best;
    }
    if (from->navigation == Navigation::None) return nullptr;
    if (from->navigation == Navigation::Explicit) {
        Selectable* const named[4] = {from->selectOnUp, from->selectOnDown, from->selectOnLeft, from->selectOnRight};
        // A named neighbour that is unusable gives null; the search by position is not tried in
        // its place.
        Selectable* to = named[std::clamp(direction, 0, 3)];
        return usable(to) ? to : nullptr;
    }
    // Window pixels have Y down.
    static constexpr Vec2 kDirections[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    Vec2 dir = kDirections[std::clamp(direction, 0, 3)];
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : selectables_) {
        if (s == from || !usable(s)) continue;
        Vec2 v = s->screenCenter_ - from->screenCenter_;
        float along = Vec2::Dot(v, dir);
        // Leaves out whatever is level or behind, and also a control at the very same centre, for
        // which the score below would divide by zero.
        if (along <= 0) continue;
        // Nearer and straighter ahead wins.
        float score = along / v.SqrLength();
        // The score is the cosine of the angle divided by the distance. A control 120 straight
        // ahead scores 120/14400, about 0.0083, and beats one 60 ahead and 80 aside at 60/10000,
        // or 0.006. On a tie the first found stays.
        if (score > bestScore) bestScore = score, best = s;
    }
    return best;
}

int UiSystem::PushBackHandler(Component* owner, std::function<void()> handler) {
    // Handlers are appended and so stay in order of age, which the back step relies on to find the
    // newest.
    backHandlers_.push_back({nextBackId_, WeakRef<Component>(owner), std::move(handler)});
    return nextBackId_++;
}

void UiSystem::RemoveBackHandler(int id) {
    std::erase_if(backHandlers_, [id](const BackHandler& h) { return h.id == id; });
}

// Names the input whose handling asks what is reachable. Key releases are absent because they go
// by what is held, and back keys because they go by sorting order; a new use of Reachable or
// HitTest needs its input added here.
bool UiSystem::WantsLayout(const Input& in) const {
    if (!in.pointerEvents().empty()) return true;
    for (auto& keys : kNavigationKeys)
        for (Key k : keys)
            if (in.GetKeyDown(k) || in.RepeatCount(k) > 0) return true;
    for (Key k : kSubmitKeys)
        if (in.GetKeyDown(k)) return true;
    for (const Button* b : buttons_)
        for (int i = 0; i < b->keyCount_; ++i)
            if (in.GetKeyDown(b->keys_[size_t(i)].key)) return true;
    return false;
}

void UiSystem::HandleInput(const Input& in) {
    backHandled_ = false;
    if (!releases_.empty()) {
        // Moved out before the calls, so a release that a handler queues waits for the next step
        // and does not disturb this loop.
        auto releases = std::move(releases_);
        releases_.clear();
        for (auto& ref : releases)
            if (Button* b = ref.get()) b->onUp.Invoke();
    }
    // A focus that was switched off or disabled since the last step is dropped before any key can
    // act on it.
    if (selected_ && !(selected_->isActiveAndEnabled() && selected_->IsInteractable())) SetSelected(nullptr);
    // Presses go by what is on the screen now: whatever moved since the last drawing counts.
    if (WantsLayout(in)) Layout();

    for (const Input::PointerEvent& e : in.pointerEvents()) {
        if (e.down)
            PointerDown(e.screen, e.pointer);
        else
            PointerUp(e.screen, e.pointer);
    }
    if (keyCapture_) {
        // Taken whole, Esc too: nothing else hears a key this frame (nor quits on Esc).
        backHandled_ = true;
        for (int k = 1; k < int(Key::Count); ++k)
            if (in.GetKeyDown(Key(k))) {
                // Moved out and cleared before the call, so the taker may ask for another capture
                // without it being wiped afterwards. With several keys down in one frame the
                // lowest in the enum is taken.
                auto taker = std::move(keyCapture_);
                keyCapture_ = nullptr;
                taker(Key(k));
                break;
            }
        return;
    }

    // A key a button took this frame moves no focus.
    bool taken[int(Key::Count)] = {};
    for (Button* b : buttons_)
        for (int i = 0; i < b->keyCount_; ++i) {
            Button::Binding& k = b->keys_[size_t(i)];
            // Reachability is asked for the press and not for the release: a button that gets
            // covered while held still hears its key go up.
            if (in.GetKeyDown(k.key) && !k.held && b->CanBePressed() && Reachable(b)) {
                k.held = true;
                taken[int(k.key)] = true;
                b->BeginPress();
            }
            if (in.GetKeyUp(k.key) && k.held) {
                k.held = false;
                b->EndPress(true);
            }
        }
    auto pressed = [&](Key k) { return in.GetKeyDown(k) && !taken[int(k)]; };
    // Every tap of the frame and every repeat of a held arrow moves the focus one step, unless
    // a button holds that key.
    auto steps = [&](Key k) {
        // Two taps in one frame give two steps, and repeats are added on top.
        if (taken[int(k)]) return 0;
        for (const Button* b : buttons_)
            for (int i = 0; i < b->keyCount_; ++i)
                if (b->keys_[size_t(i)].key == k && b->keys_[size_t(i)].held) return 0;
        return in.PressCount(k) + in.RepeatCount(k);
    };

    for (int d = 0; d < 4; ++d)
        for (int n = steps(kNavigationKeys[d][0]) + steps(kNavigationKeys[d][1]); n > 0; --n) {
            // Worked out anew for each step, so a second step starts from where the first one
            // landed.
            const Selectable* from = selected_ && Reachable(selected_) ? selected_ : nullptr;
            if (Selectable* to = FindNavigationTarget(from, d)) SetSelected(to);
        }

    for (Key k : kSubmitKeys) {
        // With no focus shown, Enter shows it where it starts and presses nothing: a player who
        // came by the pointer sees what the next Enter takes (it may be a purchase).
        if (pressed(k) && !submitHeld_ && !(selected_ && Reachable(selected_))) {
            if (Selectable* start = FindNavigationTarget(nullptr, 0)) SetSelected(start);
            continue;
        }
        // Only a focus that the pointer could reach: one under a card or a window stays put.
        if (pressed(k) && !submitHeld_ && selected_ && Reachable(selected_))
            if (auto* b = dynamic_cast<Button*>(selected_); b && b->CanBePressed()) {
                // Noted before the press begins, so that if the press unregisters the button,
                // Unregister finds the pointer and clears it.
                submitHeld_ = b;
                b->BeginPress();
            }
        if (in.GetKeyUp(k) && submitHeld_) {
            Button* b = submitHeld_;
            submitHeld_ = nullptr;
            b->EndPress(true);
        }
    }

    if (pressed(kBackKeys[0]) || pressed(kBackKeys[1])) {
        // Owners are held weakly, so handlers whose owner was destroyed are swept out here.
        std::erase_if(backHandlers_, [](const BackHandler& h) { return !h.owner; });
        // The one drawn on top goes first: the highest canvas, then the newest.
        const BackHandler* top = nullptr;
        int topOrder = 0;
        for (const BackHandler& h : backHandlers_) {
            Component* owner = h.owner.get();
            if (!owner || !owner->isActiveAndEnabled()) continue;
            int order = DrawLayerOf(*owner);
            // Equal orders replace the earlier pick: with orders 0, 10 and 10 the third handler is
            // called.
            if (!top || order >= topOrder) top = &h, topOrder = order;
        }
        if (top) {
            // A copy: the handler may push or remove handlers.
            auto fn = top->fn;
            backHandled_ = true;
            fn();
        }
    }
}

// Climbs to the top and keeps overwriting, so the outermost canvas decides and the order of a
// nested one is ignored.
int UiSystem::DrawLayerOf(const Component& c) {
    const Canvas* root = nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (const Canvas* canvas = t->gameObject()->GetComponent<Canvas>()) root = canvas;
    return root ? root->sortingOrder : 0;
}

void UiSystem::PointerDown(Vec2 at, std::int64_t pointer) {
    UiHit hit = HitTest(at);
    if (!hit.item) {
        // The world gets the press when no graphic catches it; the keyboard's focus is then left
        // as it is.
        PressWorld(at);
        return;
    }
    // The pointer in use hides the keyboard's focus.
    SetSelected(nullptr);
    auto* b = dynamic_cast<Button*>(hit.control);
    if (!b || !b->CanBePressed()) return;
    // A pointer that never reported its release lets go of what it held first.
    for (size_t i = 0; i < captures_.size(); ++i)
        if (captures_[i].pointer == pointer) {
            Button* old = captures_[i].button;
            // Taken out before EndPress, whose handlers may change the captures; the loop stops
            // for the same reason.
            captures_.erase(captures_.begin() + std::ptrdiff_t(i));
            old->EndPress(false);
            break;
        }
    // Captured before BeginPress, so a button that goes away during its own press is dropped from
    // the list by Unregister.
    captures_.push_back({pointer, b});
    b->BeginPress();
}

void UiSystem::PointerUp(Vec2 at, std::int64_t pointer) {
    for (size_t i = 0; i < captures_.size(); ++i)
        if (captures_[i].pointer == pointer) {
            Button* b = captures_[i].button;
            captures_.erase(captures_.begin() + std::ptrdiff_t(i));
            // Let go over the same button it is a click; anywhere else the press just ends. A
            // pointer that captured nothing is ignored.
            b->EndPress(HitTest(at).control == b);
            return;
        }
}

void UiSystem::PressWorld(Vec2 at) {
    Camera* cam = Camera::main();
    Scene* scene = world_.scenes().GetActiveScene();
    // Asked of a world that exists: a tap in a scene without physics makes none.
    PhysicsWorld* world = scene ? PhysicsWorld::IfAny(*scene) : nullptr;
    if (!cam || !world) return;
    Vec2 p = cam->ScreenToWorld(at);
    colliders_.clear();
    // The small circle gathers candidates, and OverlapPoint below then decides exactly which of
    // them hold the point.
    world->OverlapCircleAll(p, 0.001f, kAllLayers, colliders_);
    // The one nearest the camera (smallest Z) takes the press.
    Collider2D* best = nullptr;
    for (Collider2D* c : colliders_)
        if (c->OverlapPoint(p) && (!best || c->transform().position().z < best->transform().position().z)) best = c;
    if (!best) return;
    GameObject* o = best->gameObject();
    // Goes by index and reads the size each time, because a handler may add components and so
    // invalidate an iterator.
    for (size_t i = 0; i < o->components().size(); ++i)
        if (Component* c = o->components()[i].get(); c->isActiveAndEnabled()) c->OnMouseDown();
}

void UiSystem::ReleaseAll() {
    // One at a time: a release handler may switch off another held button, which drops it.
    while (!captures_.empty()) {
        Button* b = captures_.back().button;
        // Removed before its release is heard, so the loop gets shorter each time whatever the
        // handler does.
        captures_.pop_back();
        b->EndPress(false);
    }
    for (Button* b : buttons_)
        for (int i = 0; i < b->keyCount_; ++i)
            if (b->keys_[size_t(i)].held) {
                // Cleared first, so the key's later release finds nothing held and does not end
                // the press twice.
                b->keys_[size_t(i)].held = false;
                b->EndPress(false);
            }
    if (Button* b = submitHeld_) {
        submitHeld_ = nullptr;
        b->EndPress(false);
    }
}

}  // namespace hw
