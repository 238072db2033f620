/*
 * Checks the engine's lists of live cameras and renderers: an entry must leave when it is switched
 * off, put under an inactive parent or destroyed, and come back when it wakes. After such changes
 * RegistryProblems is asked as well, where an empty answer means that it found nothing wrong with
 * the lists. A bare Registry is also changed in the middle of a walk. The last test loads the menu
 * and a section in turn, as play does, and looks for anything left over from the scene before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelObjectPooler.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/window/NullRenderBackend.h"
#include "support/EngineTest.h"

namespace {

using Registries = hwtest::EngineTest;

// Puts one problem on each line, so a failed check prints the whole list.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// Copies the entries in the order a walk meets them, so a comparison checks the order as well as
// the members.
template <class T>
std::vector<T*> Listed(const hw::Registry<T>& r) {
    std::vector<T*> out;
    for (T* e : r) out.push_back(e);
    return out;
}

// Counts the visibility events its object hears.
class Watcher : public hw::Component {
public:
    int visible = 0, invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

TEST_F(Registries, CamerasAndRenderersLeaveWhenSwitchedOffAndComeBackWhenSwitchedOn) {
    auto* camObject = Make("Camera");
    auto* cam = camObject->AddComponent<hw::Camera>();
    auto* thing = Make("Thing");
    auto* sprite = thing->AddComponent<hw::SpriteRenderer>();
    EXPECT_EQ(Listed(engine().cameras()), (std::vector<hw::Camera*>{cam}));
    EXPECT_EQ(Listed<hw::Renderer>(engine().renderers()), (std::vector<hw::Renderer*>{sprite}));

    // Two ways of leaving: the camera's component is disabled, while the renderer goes because its
    // whole object is switched off.
    cam->SetEnabled(false);
    thing->SetActive(false);
    EXPECT_TRUE(engine().cameras().empty());
    EXPECT_TRUE(engine().renderers().empty());
    EXPECT_EQ(hw::Camera::main(), nullptr);
    EXPECT_TRUE(engine().RegistryProblems().empty()) << Joined(engine().RegistryProblems());

    cam->SetEnabled(true);
    thing->SetActive(true);
    EXPECT_EQ(hw::Camera::main(), cam);
    EXPECT_EQ(engine().renderers().count(), 1u);

    // The object itself lives on to the end of the frame, so the list is only checked for being
    // empty after RunFrame, while main() must pass it over at once.
    hw::Destroy(camObject);
    EXPECT_EQ(hw::Camera::main(), nullptr) << "asked to go, it is no longer the main camera";
    engine().RunFrame();
    EXPECT_TRUE(engine().cameras().empty());
    EXPECT_TRUE(engine().RegistryProblems().empty()) << Joined(engine().RegistryProblems());
}

// Counts the hooks of its life.
class Life : public hw::Component {
public:
    int enables = 0, disables = 0, starts = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Start() override { ++starts; }
};

TEST_F(Registries, MovingUnderAnInactiveParentSwitchesOffAndBackOnLikeSetActive) {
    auto* sleeping = Make("Sleeping");
    sleeping->SetActive(false);
    auto* camObject = Make("Camera");
    auto* cam = camObject->AddComponent<hw::Camera>();
    auto* life = camObject->AddComponent<Life>();

    // The move alone has to run OnDisable and take the camera off the list; no frame passes before
    // the checks.
    camObject->transform().SetParent(&sleeping->transform());
    EXPECT_FALSE(camObject->activeInHierarchy());
    EXPECT_EQ(life->disables, 1);
    EXPECT_TRUE(engine().cameras().empty()) << "a camera under an inactive parent has left";
    EXPECT_TRUE(engine().RegistryProblems().empty()) << Joined(engine().RegistryProblems());
    // No frame has run since the component was added, so its Start is still due and would come
    // here if the sleeping parent did not hold it back.
    engine().RunFrames(2);
    EXPECT_EQ(life->starts, 0) << "it waits for its Start while it sleeps";

    camObject->transform().SetParent(nullptr);
    // One from AddComponent and one from waking up.
    EXPECT_EQ(life->enables, 2);
    EXPECT_EQ(hw::Camera::main(), cam);
    engine().RunFrames(2);
    EXPECT_EQ(life->starts, 1) << "and starts once it is awake again";
}

TEST_F(Registries, ARendererSwitchedOffWhileSeenBecomesInvisibleOnce) {
    Make("Camera")->AddComponent<hw::Camera>()->orthographicSize = 5;
    auto* thing = Make("Thing");
    auto* sprite = thing->AddComponent<hw::SpriteRenderer>();
    // No image is loaded: the size alone gives the sprite an area at the origin, inside the
    // camera's view.
    auto picture = std::make_shared<hw::Sprite>();
    picture->widthPixels = picture->heightPixels = 100;
    sprite->sprite = picture;
    auto* watcher = thing->AddComponent<Watcher>();
    engine().RunFrame();
    ASSERT_EQ(watcher->visible, 1);

    sprite->SetEnabled(false);
    // Two frames, to show that the event comes once and not in each frame the renderer is off.
    engine().RunFrames(2);
    EXPECT_EQ(watcher->invisible, 1);
    sprite->SetEnabled(true);
    engine().RunFrame();
    EXPECT_EQ(watcher->visible, 2);

    // Off and on again within one frame: nothing to hear.
    sprite->SetEnabled(false);
    sprite->SetEnabled(true);
    engine().RunFrame();
    EXPECT_EQ(watcher->visible, 2);
    EXPECT_EQ(watcher->invisible, 1);
}

TEST_F(Registries, AWalkThatMeetsARemovalSkipsTheHoleAndKeepsItsPlace) {
    // A registry holds plain pointers, so ints serve as entries and no engine objects are needed.
    hw::Registry<int> r;
    int a = 1, b = 2, c = 3, d = 4;
    r.Add(&a), r.Add(&b), r.Add(&c);
    std::vector<int> seen;
    for (int* e : r) {
        seen.push_back(*e);
        // Takes out an entry the walk has yet to reach. Closing the gap at once would move 3 into
        // the place of 2 and the walk would step over it, so the place stays as a hole.
        if (*e == 1) r.Remove(&b);
        if (*e == 3) r.Add(&d);  // joins the walk
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
    // Four were added and one removed; the hole is not counted.
    EXPECT_EQ(r.count(), 3u);
    // Closes the holes once no walk is under way. The entries must keep their order, as the second
    // walk checks.
    r.Compact();
    seen.clear();
    for (int* e : r) seen.push_back(*e);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

// The game's own path: the menu, a section, the menu, a section, each loaded in the frame loop
// as the game loads them, with the window's camera and draw-order queries running every frame.
TEST_F(Registries, MenuAndSectionLoadsLeaveNoStaleEntries) {
    // The null backend draws nothing but keeps the counts of the last frame, which the checks
    // below read.
    auto* backend = dynamic_cast<hw::NullRenderBackend*>(engine().renderBackend());
    ASSERT_NE(backend, nullptr) << "headless runs keep the render step";
    // The ASSERT lines return from this lambda only, so after a failure the test goes on to its
    // next load.
    auto expectSound = [&](const std::string& scene) {
        hw::Scene* active = engine().scenes().GetActiveScene();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->name(), scene);
        EXPECT_TRUE(engine().RegistryProblems().empty()) << scene << ":\n" << Joined(engine().RegistryProblems());
        hw::Camera* main = hw::Camera::main();
        ASSERT_NE(main, nullptr) << scene;
        // A camera left over from an unloaded scene would show up here as belonging to another
        // scene.
        EXPECT_EQ(main->gameObject()->scene(), active) << scene;
        EXPECT_TRUE(backend->lastHadCamera()) << scene;
        // The menu is all canvas; a section draws its world and its HUD.
        EXPECT_GT(scene == "menu" ? backend->lastUiDrawCount() : backend->lastDrawCount(), 0) << scene;
        // The slot may be empty, as in a scene without pools, and then there are no copies to
        // check.
        if (LevelObjectPooler* pools = LevelObjectPooler::Instance.get()) {
            // Crates are copied ahead of use, so copies made for an earlier section must not turn
            // up in the pools of this one.
            for (ObjectPooler* pool : pools->crateOPs)
                for (hw::GameObject* copy : pool->Copies()) EXPECT_EQ(copy->scene(), active) << scene;
        }
    };
    // LoadScene only files the request; the frames that follow carry it out.
    ASSERT_TRUE(engine().scenes().LoadScene("menu"));
    engine().RunFrames(3);
    expectSound("menu");
    // The second round loads the section again after the menu, when leftovers of the first visit
    // would show.
    for (int round = 0; round < 2; ++round) {
        // As the menu's play button ends: the section loaded in the frame loop.
        // Past the HUD's fader, which hides the world for the section's first seconds.
        ASSERT_TRUE(engine().scenes().LoadScene("lvl_1_1"));
        // At 1/30 s a frame this is 3 s, where the menu, with no fader to wait for, needs only a
        // few frames.
        engine().RunFrames(90);
        expectSound("lvl_1_1");
        ASSERT_TRUE(engine().scenes().LoadScene("menu"));
        engine().RunFrames(3);
        expectSound("menu");
    }
}

}  // namespace
