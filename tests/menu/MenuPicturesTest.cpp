#include <gtest/gtest.h>

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "localization/TextManager.h"
#include "menu/ShopController.h"
#include "platform/ui/Label.h"
#include "platform/window/SpriteDraw.h"
#include "platform/window/UiDraw.h"
#include "state/PrefKeys.h"
#include "support/MenuTest.h"
#include "support/ScreenShapes.h"

namespace {

// Every text of the garage, an open upgrade window (each kind's), the shop and the map, in the seven
// languages at every window shape from 4:3 to 21:9: inside its box without breaking a word, on
// the screen, and clear of every other text; and every control of the screen whole on it and
// reached by a press. With HILLWRECK_MENU_PICTURES set to a folder, the screens are also drawn
// there as PNG files (by the window's own drawing code, in memory).
class MenuPictures : public hwtest::MenuTest {
protected:
    struct Box {
        float x0, y0, x1, y1;
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };

    // Where a label's letters are on the screen, by its layout.
    static Box TextBox(const hw::UiDrawItem& item, const hw::Label& label) {
        const hw::TextLayout& t = label.laidOut();
        const float w = item.rect.size.x, h = item.rect.size.y;
        const int hAlign = hw::HorizontalOf(label.alignment), vAlign = hw::VerticalOf(label.alignment);
        float left = 1e9f, right = -1e9f;
        for (const hw::TextLine& line : t.lines) {
            float x = hAlign == 0 ? 0 : hAlign == 1 ? (w - line.width) * 0.5f : w - line.width;
            left = std::min(left, x), right = std::max(right, x + line.width);
        }
        float top = vAlign == 0 ? 0 : vAlign == 1 ? (h - t.extent.y) * 0.5f : h - t.extent.y;
        hw::Vec2 a = item.toScreen.Apply({item.rect.min.x + left, item.rect.max().y - top});
        hw::Vec2 b = item.toScreen.Apply({item.rect.min.x + right, item.rect.max().y - top - t.extent.y});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    void CheckTexts(const std::string& what, size_t texts = 2) {
        SCOPED_TRACE(what);
        const int w = engine().screenWidth(), h = engine().screenHeight();
        std::vector<std::pair<Box, std::string>> seen;
        const std::vector<hw::UiDrawItem>& items = engine().ui().Layout();
        for (const hw::UiDrawItem& item : items) {
            auto* label = dynamic_cast<const hw::Label*>(item.graphic);
            if (!label || label->text.empty() || !item.Drawn(w, h)) continue;
            // A text that something drawn later covers (the garage under the map) is not seen.
            hw::UiHit hit = engine().ui().HitTest(item.toScreen.Apply(item.rect.center()));
            if (hit.item && hit.item > &item) continue;
            const std::string path = label->gameObject()->Path();
            EXPECT_TRUE(label->laidOut().fits) << path << ": \"" << label->text << "\" does not fit";
            EXPECT_FALSE(label->laidOut().brokeWords) << path << ": \"" << label->text << "\" breaks a word";
            Box box = TextBox(item, *label);
            EXPECT_TRUE(box.x0 >= -0.5f && box.y0 >= -0.5f && box.x1 <= float(w) + 0.5f && box.y1 <= float(h) + 0.5f)
                << path << " runs off the screen";
            for (auto& [other, otherPath] : seen)
                EXPECT_FALSE(box.Overlaps(other)) << path << " overlaps " << otherPath;
            seen.emplace_back(box, path);
        }
        EXPECT_GE(seen.size(), texts) << "the texts were found";
    }

    void CheckControls(const std::string& what, std::vector<std::string> roots, int atLeast) {
        std::vector<hw::GameObject*> objects;
        for (const std::string& path : roots) objects.push_back(Object(path));
        EXPECT_GE(hwtest::ExpectControlsOnScreen(engine(), objects, what), atLeast) << what << ": the controls were found";
    }

    void Save(const std::string& name) {
        const char* folder = std::getenv("HILLWRECK_MENU_PICTURES");
        if (!folder || !*folder) return;
        const int w = engine().screenWidth(), h = engine().screenHeight();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        {
            hw::SpriteDraw sprites(renderer);
            hw::UiDraw draw(renderer, sprites);
            SDL_SetRenderDrawColor(renderer, 0x14, 0x16, 0x1a, 255);
            SDL_RenderClear(renderer);
            draw.Draw(engine());
            SDL_RenderPresent(renderer);
        }
        cairo_surface_t* png = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                   CAIRO_FORMAT_RGB24, w, h, surface->pitch);
        std::filesystem::create_directories(folder);
        std::string file = std::string(folder) + "/" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                           std::to_string(TextManager::languageIdx) + "_" + name + ".png";
        cairo_surface_write_to_png(png, file.c_str());
        cairo_surface_destroy(png);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST_F(MenuPictures, EveryTextFitsItsBoxAndEveryControlIsOnScreenInEveryLanguageAndWindowShape) {
    for (const hwtest::ScreenShape& shape : hwtest::kScreenShapes) {
        const int w = shape.width, h = shape.height;
        for (int language = 0; language < 7; ++language) {
            SCOPED_TRACE(hwtest::ShapeName(shape) + " language " + std::to_string(language));
            hw::PrefsStore::SetInt(PrefKeys::languageIdx, language);
            TextManager::InitLanguage();  // as the splash does at every start
            Returning(123456, 2, 3);
            // A card at its top, cards with prices of four digits and one with five.
            GameData::SetUpgradeLevels(1, {6, 3, 1, 4, 7, 0, 5, 5});
            engine().SetScreenSize(w, h);
            LoadMenu();
            EXPECT_EQ(TextManager::languageIdx, language);
            CheckTexts("garage");
            // Eight cards, map, play, shop, settings and quit.
            CheckControls("garage", {"Canvas/Garage"}, 13);
            Save("garage");

            // Every kind's window; the turbo's, the longest text, is the one drawn.
            for (int kind : {1, 2, 3, 4, 5, 6, 7, 0}) {
                Tap(CardPath(kind));
                Wait(kind == 1 ? 0.9f : 0.1f);
                ASSERT_TRUE(WindowOpen());
                CheckTexts("window of kind " + std::to_string(kind));
            }
            CheckControls("upgrade window", {"Canvas/Garage/UpgradeWindow"}, 2);
            Save("window");
            Tap(CardPath(0));
            Wait(1.0f);

            // The shop with the bonus ready, then counting down after the claim.
            hw::PrefsStore::DeleteKey(PrefKeys::playDate);
            menu().shopController->SetClaimButtonText();
            Tap("Canvas/Garage/ShopButton");
            Wait(0.6f);
            ASSERT_TRUE(Active("Canvas/ShopWindow"));
            CheckTexts("shop");
            CheckControls("shop", {"Canvas/ShopWindow"}, 3);
            Save("shop");
            Tap("Canvas/ShopWindow/DailyBonus/ClaimButton");
            Wait(1.5f);
            ASSERT_TRUE(Active("Canvas/ShopWindow/DailyBonus/NextIn"));
            CheckTexts("shop counting down");
            Save("shop_countdown");
            Key(hw::Key::Escape);
            Wait(1.0f);
            ASSERT_FALSE(Active("Canvas/ShopWindow"));

            Tap(kMap);
            Wait(1.3f);
            CheckTexts("map");
            CheckControls("map", {"Canvas/Map", "Canvas/MapElements"}, 1);
            Save("map");
        }
    }
}

// The intro (its whole story), the first visit's garage with the tutorial's arrows, the settings
// window, the quit window, the controls page and the game-finished window, in the seven languages
// on both screens.
TEST_F(MenuPictures, EveryWindowAndTheIntroFitInEveryLanguageAndWindowShape) {
    for (const hwtest::ScreenShape& shape : hwtest::kScreenShapes) {
        const int w = shape.width, h = shape.height;
        for (int language = 0; language < 7; ++language) {
            SCOPED_TRACE(hwtest::ShapeName(shape) + " language " + std::to_string(language));
            hw::PrefsStore::SetInt(PrefKeys::languageIdx, language);
            TextManager::InitLanguage();
            // As a fresh install meets the menu.
            Returning(50);
            GameData::SetUpgradeLevels(0, {});
            GameData::SetIntro(true);
            GameData::SetShowTutorial(true);
            engine().SetScreenSize(w, h);
            EXPECT_TRUE(engine().scenes().LoadSceneNow("menu")) << engine().scenes().lastError();
            menu_ = hw::GameObject::FindWithTag("MenuController")->GetComponent<MenuController>();
            ASSERT_TRUE(GameData::showIntro) << "a fresh install";
            Wait(4.0f);
            ASSERT_TRUE(Active("Canvas/Intro"));
            CheckControls("intro", {"Canvas/Intro"}, 1);
            Tap("Canvas/Intro/SkipButton");
            CheckTexts("intro");
            Save("intro");
            Wait(3.5f);
            ASSERT_FALSE(Active("Canvas/Intro"));
            CheckTexts("tutorial");
            CheckControls("tutorial", {"Canvas/Garage"}, 13);
            Save("tutorial");

            for (auto [window, name] : {std::pair{"Settings", "settings"}, std::pair{"Quit", "quit"}}) {
                Tap(std::string("Canvas/Garage/") + window + "Button");
                Wait(0.5f);
                ASSERT_TRUE(Active(std::string("Canvas/") + window + "Window"));
                CheckTexts(name);
                // Settings: close, music, sound and the two language arrows; quit: yes and no.
                CheckControls(name, {std::string("Canvas/") + window + "Window"}, window == std::string("Quit") ? 2 : 5);
                Save(name);
                menu().CloseActualWindow();
                Wait(0.5f);
            }
            // The controls page, reached from the settings window: waiting for a controller's
            // button, then a key refused with the control that holds it named.
            Tap("Canvas/Garage/SettingsButton");
            Wait(0.5f);
            Tap("Canvas/SettingsWindow/ControlsButton");
            Wait(0.5f);
            ASSERT_TRUE(Active("Canvas/ControlsWindow"));
            Tap("Canvas/ControlsWindow/TiltForward/Pad");
            CheckTexts("controls waiting for a button", 20);
            Key(hw::Key::PadB);
            Tap("Canvas/ControlsWindow/TiltForward/Key1");
            Key(hw::Key::Space);
            CheckTexts("controls refusing a key", 20);
            // Fifteen cells, the defaults and the close button.
            CheckControls("controls", {"Canvas/ControlsWindow"}, 17);
            Save("controls");
            Key(hw::Key::Escape);
            Wait(0.5f);
            menu().CloseActualWindow();
            Wait(0.5f);
            menu().GameFinishedWindowIn();
            Wait(0.5f);
            CheckTexts("game finished", 1);
            CheckControls("game finished", {"Canvas/GameFinishedWindow"}, 1);
            Save("finished");
        }
    }
}

}  // namespace
