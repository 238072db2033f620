#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ComponentWatcher.h"
#include "platform/core/Input.h"
#include "platform/core/Installed.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiTypes.h"

namespace hw {

class Button;
class Canvas;
class Collider2D;
class FrameStats;
class GameObject;
class Graphic;
class Selectable;
class World;

// One graphic as the last layout placed it, in draw order.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Selectable* control = nullptr;  // the control a press on it reaches: on its object or above
    const Canvas* canvas = nullptr;
    Affine2 toScreen;               // the node's frame to window pixels
    UiRect rect;                    // the node's rectangle in its frame
    float alpha = 1;                // every alpha group above it, multiplied
    Color tint{1, 1, 1, 1};         // its control's state
    UiClip clip;                    // the masks above it, in window pixels
    float pixelsPerUnit = 1;        // the canvas's scale
    bool raycast = false;           // catches the pointer

    // The colour it is drawn with: its own, tinted and faded.
    Color DrawColor() const;
    // Whether drawing it would put anything on a window of this size (both renderers ask).
    bool Drawn(int screenWidth, int screenHeight) const;
};

// The ring drawn around the keyboard's focus, so it shows on any control whatever its colours:
// the focused control's rectangle as the last layout placed it, drawn over its whole canvas
// (before the canvases above it). Shown only while the pointer could reach that control.
struct UiFocusRing {
    bool shown = false;
    Affine2 toScreen;
    UiRect rect;
    UiClip clip;
    float pixelsPerUnit = 1;
    std::size_t drawBefore = 0;  // the index in the draw list it goes before (or the list's end)
};

// What a press at a window pixel meets: the topmost graphic that catches the pointer, and the
// control it belongs to (null when it belongs to none, and then it only blocks).
struct UiHit {
    const UiDrawItem* item = nullptr;
    Selectable* control = nullptr;
};

// The engine's user interface: the canvases and controls of every loaded scene, their layout
// and draw order, and the way input reaches them. Pointer presses and releases, keys bound to
// buttons, the focus and its moves, submit and back all arrive in frame step 1; the layout runs
// again before drawing. Draw order follows the hierarchy: a parent under its children, earlier
// siblings under later ones, canvases by their sorting order.
class UiSystem final : public ComponentWatcher {
public:
    UiSystem(World& world, FrameStats& frameStats);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The running engine's UI.
    static UiSystem& Current() { return *Installed<UiSystem>::Get(); }
    static UiSystem* CurrentOrNull() { return Installed<UiSystem>::Get(); }

    // Frame step 1, once the input has taken this frame's events.
    void HandleInput(const Input& input);
    // Every press held by the pointer, a key or the focus ends, without a click (focus loss).
    void ReleaseAll();

    // Places every element and lists what to draw, back to front.
    const std::vector<UiDrawItem>& Layout();
    const std::vector<UiDrawItem>& drawItems() const { return items_; }
    std::uint64_t layoutPass() const { return pass_; }
    const UiFocusRing& focusRing() const { return ring_; }
    // What a press at this window pixel reaches, by the last layout.
    UiHit HitTest(Vec2 screenPixels) const;

    // The keyboard and controller focus (null: none shown).
    Selectable* selected() const { return selected_; }
    void SetSelected(Selectable* s);
    // Where the focus starts when none is shown: a window that opens over a screen names its
    // first choice, so the first arrow or Enter lands in it and not behind it. Null: the control
    // nearest the top, then the left. A window that closes sets it back.
    void SetFocusStart(Selectable* s) { focusStart_ = s; }
    Selectable* focusStart() const { return focusStart_; }
    // The control the focus goes to from `from` (null: where it starts) for a direction
    // (0 up, 1 down, 2 left, 3 right) among those the pointer could reach now.
    Selectable* FindNavigationTarget(const Selectable* from, int direction) const;

    // Esc and a controller's B call one handler whose owner is active and enabled: the one
    // drawn on top (the owner's canvas with the highest sorting order; owners outside a canvas
    // count as 0), the newest among those. A window registers one while it is open.
    int PushBackHandler(Component* owner, std::function<void()> handler);
    void RemoveBackHandler(int id);
    // A back press was taken this frame (so the app does not also treat Esc as quit).
    bool backHandled() const { return backHandled_; }

    // The next key or controller button pressed goes to `taker` alone (a controls page choosing
    // a binding): while one waits, no key moves the focus, presses a button or goes back, and
    // the pointer still works. A new capture replaces the waiting one.
    void CaptureNextKey(std::function<void(Key)> taker) { keyCapture_ = std::move(taker); }
    void CancelKeyCapture() { keyCapture_ = nullptr; }

    // Engine bookkeeping.
    void Register(Canvas* c) { canvases_.Add(c); }
    void Unregister(Canvas* c) { canvases_.Remove(c); }
    void Register(Selectable* s) { selectables_.Add(s); }
    void Unregister(Selectable* s);
    void Register(Button* b) { buttons_.Add(b); }
    void Unregister(Button* b);
    // A held button that was switched off hears its release at the next input step.
    void QueueRelease(Button* b);
    void Compact();
    void CompactLists() override { Compact(); }
    void CheckRegistries(std::vector<std::string>& problems, const std::function<bool(const Component*)>& loaded) const;
    const Registry<Canvas>& canvases() const { return canvases_; }
    const Registry<Selectable>& selectables() const { return selectables_; }

private:
    struct Node;
    void Visit(GameObject* object, const Node& parent, bool isRoot);
    void PointerDown(Vec2 at, std::int64_t pointer);
    void PointerUp(Vec2 at, std::int64_t pointer);
    void PressWorld(Vec2 at);
    bool Reachable(const Selectable* s) const;
    static int DrawLayerOf(const Component& c);
    bool WantsLayout(const Input& input) const;

    World& world_;
    FrameStats& frameStats_;
    Registry<Canvas> canvases_;
    Registry<Selectable> selectables_;
    Registry<Button> buttons_;
    std::vector<Canvas*> roots_;
    std::vector<UiDrawItem> items_;
    std::vector<Selectable*> visited_;
    std::vector<Collider2D*> colliders_;
    std::uint64_t pass_ = 0;
    UiFocusRing ring_;
    const Canvas* ringCanvas_ = nullptr;
    int screenWidth_ = 0, screenHeight_ = 0;

    struct Capture {
        std::int64_t pointer;
        Button* button;
    };
    std::vector<Capture> captures_;
    std::vector<WeakRef<Button>> releases_;
    Selectable* selected_ = nullptr;
    Selectable* focusStart_ = nullptr;
    Button* submitHeld_ = nullptr;
    struct BackHandler {
        int id;
        WeakRef<Component> owner;
        std::function<void()> fn;
    };
    std::vector<BackHandler> backHandlers_;
    int nextBackId_ = 1;
    bool backHandled_ = false;
    std::function<void(Key)> keyCapture_;
};

}  // namespace hw
