#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/SectionTest.h"

namespace {

struct Screen {
    int w, h;
};

// Every text of the HUD and its windows, in every language and at phone and desktop shapes,
// fits inside its box, and no two boxes that show text overlap.
class HudLayout : public hwtest::SectionTest {
protected:
    struct Box {
        std::string name;
        float x0, y0, x1, y1;
    };
    static Box BoxOf(hw::Label* l) {
        hw::Vec2 c[4];
        l->rectTransform()->GetCanvasCorners(c);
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
    void Check(hw::GameObject* root, const std::string& what, std::vector<hw::GameObject*> skip = {}) {
        SCOPED_TRACE(what);
        engine().ui().Layout();
        std::vector<hw::Label*> labels;
        std::vector<hw::GameObject*> stack{root};
        while (!stack.empty()) {
            hw::GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy() || std::find(skip.begin(), skip.end(), o) != skip.end()) continue;
            if (auto* l = o->GetComponent<hw::Label>(); l && !l->text.empty()) labels.push_back(l);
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
    }
};

TEST_F(HudLayout, EveryTextFitsItsBoxInEveryLanguageAndWindowShape) {
    for (Screen screen : {Screen{1280, 720}, Screen{800, 480}, Screen{2400, 1080}, Screen{1080, 1920}})
        for (int language = 0; language < 7; ++language) {
            SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + " language " +
                         std::to_string(language));
            engine().SetScreenSize(screen.w, screen.h);
            TextManager::ChangeLanguage(language);
            hw::PrefsStore::SetInt("showTurboTutorial", 1);
            LoadSection(2, 3, 1, kEverything);
            Seconds(2.5);
            ui().ShowWarningText(1);
            ui().ShowWarningText(2);
            ui().ShowWarningText(3);
            Check(ui().gameObject(), "the HUD",
                  {ui().turboTutorialWindow->gameObject(), ui().pauseWindow->gameObject(),
                   ui().resultScreenWindow->gameObject()});
            Check(ui().turboTutorialWindow->gameObject(), "the turbo tutorial");
            ui().CloseTutorialWindow();
            ui().CallPauseMenu();
            Frames(20);
            Check(ui().pauseWindow->gameObject(), "the pause window");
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
