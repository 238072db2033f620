#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/PrefKeys.h"
#include "support/ScreenShapes.h"
#include "support/SectionTest.h"

namespace {

// Every text of the HUD and its windows, in every language at every desktop window shape (and a
// phone's, upright too), fits inside its box, and no two boxes that show text overlap, nor a
// text and a control it is not part of; every control of each screen is whole on the window and
// reached by a press.
class HudLayout : public hwtest::SectionTest {
protected:
    struct Box {
        std::string name;
        float x0, y0, x1, y1;
    };
    static Box BoxOf(hw::Component* l) {
        hw::Vec2 c[4];
        l->GetComponent<hw::RectTransform>()->GetCanvasCorners(c);
        Box b{l->gameObject()->name(), c[0].x, c[0].y, c[0].x, c[0].y};
        for (auto& p : c) {
            b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
        }
        return b;
    }
    static bool Overlap(const Box& a, const Box& b) {
        return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
    }
    // The labels with text under an object that is on screen (leaving out the windows named,
    // which lie over the HUD and are checked on their own).
    // And at least `atLeast` controls are on the screen and reached by a press (0: none looked for).
    void Check(hw::GameObject* root, const std::string& what, std::vector<hw::GameObject*> skip = {}, int atLeast = 1) {
        SCOPED_TRACE(what);
        engine().ui().Layout();
        std::vector<hw::Label*> labels;
        std::vector<hw::Button*> controls;
        std::vector<hw::GameObject*> stack{root};
        while (!stack.empty()) {
            hw::GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy() || std::find(skip.begin(), skip.end(), o) != skip.end()) continue;
            if (auto* l = o->GetComponent<hw::Label>(); l && !l->text.empty()) labels.push_back(l);
            // A press anywhere that skips the count-up is no control a text could run under.
            if (auto* b = o->GetComponent<hw::Button>(); b && b->IsInteractable() && !Stretched(o)) controls.push_back(b);
            for (int i = 0; i < o->transform().childCount(); ++i) stack.push_back(o->transform().GetChild(i)->gameObject());
        }
        ASSERT_FALSE(labels.empty());
        std::vector<Box> boxes;
        for (hw::Label* l : labels) {
            const hw::TextLayout& layout = l->textLayout();
            EXPECT_TRUE(layout.fits) << l->gameObject()->name() << ": \"" << l->text << "\" spills out";
            EXPECT_FALSE(layout.brokeWords) << l->gameObject()->name() << ": \"" << l->text << "\" breaks a word";
            boxes.push_back(BoxOf(l));
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " overlaps " << boxes[j].name;
        for (size_t i = 0; i < labels.size(); ++i)
            for (hw::Button* b : controls) {
                bool own = false;
                for (hw::Transform* t = &labels[i]->transform(); t && !own; t = t->parent()) own = t == &b->transform();
                EXPECT_FALSE(!own && Overlap(boxes[i], BoxOf(b))) << boxes[i].name << " runs under " << b->gameObject()->name();
            }
        if (atLeast > 0) CheckControls(root, what, atLeast);
    }
    void CheckControls(hw::GameObject* root, const std::string& what, int atLeast) {
        EXPECT_GE(hwtest::ExpectControlsOnScreen(engine(), {root}, what), atLeast) << what << ": the controls were found";
    }
    static bool Stretched(hw::GameObject* o) {
        auto* rt = o->GetComponent<hw::RectTransform>();
        return rt && rt->anchorMin == hw::Vec2{0, 0} && rt->anchorMax == hw::Vec2{1, 1};
    }
};

TEST_F(HudLayout, EveryTextFitsItsBoxAndEveryControlIsOnScreenInEveryLanguageAndWindowShape) {
    std::vector<hwtest::ScreenShape> shapes(std::begin(hwtest::kScreenShapes), std::end(hwtest::kScreenShapes));
    shapes.push_back({1080, 1920, "upright phone"});
    for (const hwtest::ScreenShape& screen : shapes)
        for (int language = 0; language < 7; ++language) {
            SCOPED_TRACE(hwtest::ShapeName(screen) + " language " + std::to_string(language));
            engine().SetScreenSize(screen.width, screen.height);
            TextManager::ChangeLanguage(language);
            hw::PrefsStore::SetInt(PrefKeys::showTurboTutorial, 1);
            LoadSection(2, 3, 1, kEverything);
            Seconds(2.5);
            ui().ShowWarningText(1);
            ui().ShowWarningText(2);
            ui().ShowWarningText(3);
            // Under the tutorial's backing, the HUD's controls are checked once it has closed.
            Check(ui().gameObject(), "the HUD",
                  {ui().turboTutorialWindow->gameObject(), ui().pauseWindow->gameObject(),
                   ui().resultScreenWindow->gameObject()},
                  0);
            Check(ui().turboTutorialWindow->gameObject(), "the turbo tutorial");
            ui().CloseTutorialWindow();
            Frames(20);
            // The two tilts, the gas, the turbo and the pause button.
            CheckControls(ui().gameObject(), "the HUD", 5);
            ui().CallPauseMenu();
            Frames(20);
            // Resume, restart, garage and the two switches.
            Check(ui().pauseWindow->gameObject(), "the pause window", {}, 5);
            ui().ContinuePlay();
            Frames(20);
            LevelController::Instance->GameLost();
            ui().ShowWarningText(1);
            Frames(90);
            ui().SkipResultScreenAnimation();
            Check(ui().resultScreenWindow->gameObject(), "the result window");
            hw::Time::SetTimeScale(1);
        }
}

}  // namespace
