"""The menu's windows, story pages and tutorial arrows, added to the scene that menu builds (it
calls add() on the finished scene).

What is added: the settings and quit buttons in the garage; the settings window (music, sound and
ghost switches, the language's flag between its two arrows, the game's name and version), the quit window
and the window fader behind them; the game-finished and rate-us windows over the menu fader; the
intro and outro pages with their typewriters, under the top fader; the swing of the three tutorial
arrow groups; and the MenuController and MenuTextController fields that point at all of it.

Canvas units as in menu (1920 x 1080, Y up, windows centred). The code shows every window at
(0, 0) and hides the settings and quit windows at (0, 900) and the rate-us window at (0, 950), so
they wait there, above the screen. The game-finished window is shown by the outro where it stands,
so it stands at (0, 0); its close moves it to (0, 1000).
"""
from .menu_blocks import button, close_button, component, find, image, label, obj, rect, stretch
from .palette import GOLD, MUTED, PAPER

LANGUAGES = ["en", "de", "es", "fr", "it", "pt", "cn"]
CANVAS = "Canvas"
SETTINGS, QUIT = f"{CANVAS}/SettingsWindow", f"{CANVAS}/QuitWindow"
FINISHED, RATE_US = f"{CANVAS}/GameFinishedWindow", f"{CANVAS}/RateUsWindow"
GARAGE = f"{CANVAS}/Garage"


def sprite(name):
    return f"sprites/menu/{name}.svg"


def header(size=(-220, 100), y=-40):
    return obj("Header", [rect((0, 1), (0, y), size, pivot=(0.5, 1), anchor_max=(1, 1)),
                          label("", 76, color=GOLD, wrap=False)])


def caption_button(name, picture, pos, size, anchor=(0.5, 0), pivot=(0.5, 0)):
    return obj(name, [rect(anchor, pos, size, pivot=pivot), image(picture), button()], [
        obj("Caption", [rect((0, 0), (0, 6), (-50, -40), anchor_max=(1, 1)),
                        label("", 56, color="#ffffff", wrap=False)])])


# ---- the garage's buttons -------------------------------------------------------------------------

def garage_buttons():
    def round_button(name, icon, x):
        return obj(name, [rect((0, 1), (x, -150), (110, 110), pivot=(0, 1)), image("menu/button_round"),
                          button()], [
            obj("Icon", [rect(pos=(0, 4), size=(76, 76)), image(f"menu/{icon}", raycast=False)])])
    return [round_button("SettingsButton", "icon_settings", 40), round_button("QuitButton", "icon_quit", 170)]


# ---- settings and quit ------------------------------------------------------------------------------

def switch(name, icon, x):
    return obj(name, [rect(pos=(x, 0), size=(170, 170)), image("menu/switch_on"), button()], [
        obj("Icon", [rect(pos=(0, 8), size=(110, 110)), image(f"menu/{icon}", raycast=False)]),
        obj("Disabled", [rect(size=(170, 170)), image("menu/switch_disabled", raycast=False)],
            active=False)])


def settings_window():
    arrow = image("menu/roll_arrow")
    return obj("SettingsWindow", [rect(pos=(0, 900), size=(1000, 680)), image("menu/window_settings")], [
        header(),
        switch("MusicButton", "icon_music", -370),
        switch("SoundButton", "icon_sound", -195),
        switch("GhostButton", "icon_ghost", -20),
        obj("LanguageLeft", [rect(pos=(140, 0), size=(90, 110)), dict(arrow), button()], scale=[-1, 1]),
        obj("Flag", [rect(pos=(290, 0), size=(180, 120)), image(f"menu/flag_{LANGUAGES[0]}", raycast=False)]),
        obj("LanguageRight", [rect(pos=(440, 0), size=(90, 110)), dict(arrow), button()]),
        obj("GameName", [rect((0, 0), (0, 130), (-200, 80), pivot=(0.5, 0), anchor_max=(1, 0)),
                         label("", 60, color=PAPER, wrap=False)]),
        obj("Version", [rect((0, 0), (0, 70), (-200, 56), pivot=(0.5, 0), anchor_max=(1, 0)),
                          label("", 40, color=MUTED, bold=False, wrap=False)]),
        close_button(),
        # The publisher's panels (mail address, more games, privacy policy, account cancellation)
        # in a row just below the window, wider than it; the host decides which of them show.
        {"prefab": "prefabs/publisher_panels.json", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [560, 64]}]},
    ], active=False)


def quit_window():
    return obj("QuitWindow", [rect(pos=(0, 900), size=(900, 520)), image("menu/window_small")], [
        header(),
        obj("Question", [rect((0, 1), (0, -160), (-140, 150), pivot=(0.5, 1), anchor_max=(1, 1)),
                         label("", 52, bold=False)]),
        caption_button("YesButton", "menu/button_yes", (-180, 50), (300, 120)),
        caption_button("NoButton", "menu/button_no", (180, 50), (300, 120)),
    ], active=False)


# ---- game finished and rate us --------------------------------------------------------------------

def game_finished_window():
    return obj("GameFinishedWindow", [rect(pos=(0, 0), size=(1100, 620)), image("menu/window_settings")], [
        obj("Trophy", [rect((0.5, 1), (0, -40), (180, 198), pivot=(0.5, 1)), image("menu/trophy",
                                                                                      raycast=False)]),
        obj("Text", [rect((0, 0), (0, 60), (-160, 300), pivot=(0.5, 0), anchor_max=(1, 0)),
                     label("", 56)]),
        close_button(),
    ], active=False)


def rate_us_window():
    return obj("RateUsWindow", [rect(pos=(0, 950), size=(1000, 680)), image("menu/window_settings")], [
        header(),
        obj("LikeIt", [rect((0, 1), (0, -150), (-160, 80), pivot=(0.5, 1), anchor_max=(1, 1)),
                       label("", 54, wrap=False)]),
        obj("Stars", [rect(pos=(0, 20), size=(520, 104)), image("menu/stars", raycast=False)]),
        obj("GiveUs5", [rect((0, 0), (0, 200), (-160, 70), pivot=(0.5, 0), anchor_max=(1, 0)),
                        label("", 48, bold=False, wrap=False)]),
        caption_button("RateButton", "menu/button_yes", (0, 50), (420, 120)),
        close_button(),
    ], active=False)


# ---- the story pages ---------------------------------------------------------------------------

def story(name):
    path = f"{CANVAS}/{name}"
    return obj(name, [stretch(), image("menu/story"),
                      {"type": "TypeWriterEffect", "textLabel": f"{path}/Text", "menuController": "Menu",
                       "skipButton": f"{path}/SkipButton"}], [
        # Below and left of the story picture's moon.
        obj("Text", [rect(pos=(-60, -10), size=(1340, 520)), label("", 64, align="Left")]),
        caption_button("SkipButton", "menu/button_skip", (-60, 50), (360, 120), anchor=(1, 0), pivot=(1, 0)),
    ], active=False)


# ---- the tutorial's arrows -----------------------------------------------------------------------

def swing(arrows_object, paths, distance, extra_arrow=None):
    """Makes an arrow group swing; a group of one arrow gets a second beside it."""
    if extra_arrow:
        arrows_object["children"].append(extra_arrow)
    arrows_object["components"].append({"type": "TutorialArrowAnimation", "speed": 0.25, "distance": distance,
                                        "arrows": paths})


def arrows(objects):
    cards = find(objects, f"{GARAGE}/Cards/Arrows")
    swing(cards, [f"{GARAGE}/Cards/Arrows/Arrow"], [0, -24])
    buy = f"{GARAGE}/UpgradeWindow/BuyButton/Arrows"
    swing(find(objects, buy), [f"{buy}/Left", f"{buy}/Right"], [24, 0])
    play = f"{GARAGE}/Buttons/PlayButton/Arrows"
    swing(find(objects, play), [f"{play}/Arrow"], [0, -24])


# ---- the scene -----------------------------------------------------------------------------------

def add(scene):
    objects = scene["objects"]
    canvas = find(objects, CANVAS)["children"]
    find(objects, GARAGE)["children"].extend(garage_buttons())
    arrows(objects)
    # Back to front: the window fader and its windows under the menu fader; the menu fader's
    # windows, then the story pages, under the top fader.
    names = [o["name"] for o in canvas]
    at = names.index("MenuFader")
    canvas[at:at] = [obj("WindowFader", [stretch(), image("menu/fader", color="#000000")], active=False),
                     settings_window(), quit_window()]
    at = [o["name"] for o in canvas].index("TopFader")
    canvas[at:at] = [game_finished_window(), rate_us_window(), story("Intro"), story("Outro")]

    menu_object = find(objects, "Menu")
    menu = component(menu_object, "MenuController")
    menu.update({
        "menuTextController": "Menu",
        "settingsWindow": SETTINGS, "quitWindow": QUIT, "gameFinishedWindow": FINISHED, "rateUsWindow": RATE_US,
        "windowFader": f"{CANVAS}/WindowFader",
        "musicBtnBg": f"{SETTINGS}/MusicButton", "soundBtnBg": f"{SETTINGS}/SoundButton",
        "musicDisGO": f"{SETTINGS}/MusicButton/Disabled", "soundDisGO": f"{SETTINGS}/SoundButton/Disabled",
        "ghostBtnBg": f"{SETTINGS}/GhostButton", "ghostDisGO": f"{SETTINGS}/GhostButton/Disabled",
        "ghostButton": f"{SETTINGS}/GhostButton",
        "musicSoundBgSprites": [sprite("switch_on"), sprite("switch_off")],
        "gameNameText": f"{SETTINGS}/GameName", "versionText": f"{SETTINGS}/Version",
        "languageImg": f"{SETTINGS}/Flag",
        "languageSprites": [sprite(f"flag_{code}") for code in LANGUAGES],
        "intro": f"{CANVAS}/Intro", "outro": f"{CANVAS}/Outro",
        "typeWriterEffectIntro": f"{CANVAS}/Intro", "typeWriterEffectOutro": f"{CANVAS}/Outro",
        "settingsButton": f"{GARAGE}/SettingsButton", "quitButton": f"{GARAGE}/QuitButton",
        "musicButton": f"{SETTINGS}/MusicButton", "soundButton": f"{SETTINGS}/SoundButton",
        "languageLeftButton": f"{SETTINGS}/LanguageLeft", "languageRightButton": f"{SETTINGS}/LanguageRight",
        "quitYesButton": f"{QUIT}/YesButton", "rateUsButton": f"{RATE_US}/RateButton",
        "closeWindowButtons": [f"{SETTINGS}/CloseButton", f"{QUIT}/NoButton", f"{FINISHED}/CloseButton",
                               f"{RATE_US}/CloseButton"],
    })
    texts = component(menu_object, "MenuTextController")
    texts.update({
        "quitHeaderText": f"{QUIT}/Header", "quitQuestionText": f"{QUIT}/Question",
        "quitYesButtonText": f"{QUIT}/YesButton/Caption", "quitNoButtonText": f"{QUIT}/NoButton/Caption",
        "settingsHeaderText": f"{SETTINGS}/Header",
        "rateUsHeaderText": f"{RATE_US}/Header", "rateUsLikeItText": f"{RATE_US}/LikeIt",
        "rateUsGiveUs5Text": f"{RATE_US}/GiveUs5", "rateUsButtonText": f"{RATE_US}/RateButton/Caption",
        "introText": f"{CANVAS}/Intro/Text", "introSkipButtonText": f"{CANVAS}/Intro/SkipButton/Caption",
        "outroText": f"{CANVAS}/Outro/Text", "outroSkipButtonText": f"{CANVAS}/Outro/SkipButton/Caption",
        "endGameText": f"{FINISHED}/Text",
    })
    scene["comment"] = scene["comment"].replace("the garage and the map", "the garage, the map, its windows "
                                                                         "and story pages")
    return scene
