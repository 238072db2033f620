"""The shop's part of the menu scene, for menu: the shop window with the daily bonus and
the video reward, the garage's shop button and advert button (with its glare and amount), the
badges that tell that the daily bonus is ready, the flying coins' template, and the fader and light
behind the open shop.

add(scene) puts them into the scene menu builds: the window and the fader into the canvas
(above the garage and the map, under the menu's own faders), the buttons into the garage, and the
shop's fields into the menu's components. The code shows the shop at (0, 0) and hides it at
(0, 1350), below any screen; the coins of the garage's advert button fly from its grandparent's
space (the garage), those of the shop from the canvas.
"""
from .menu_blocks import button, close_button, component, find, image, label, obj, rect, stretch
from .palette import GOLD, INK, PAPER

# The first daily bonus, and what a watched coin video in the shop pays.
FIRST_BONUS, VIDEO_REWARD = 200, 1500
SHOP, GARAGE = "Canvas/ShopWindow", "Canvas/Garage"
DAILY, WALLET = f"{SHOP}/DailyBonus", f"{SHOP}/Wallet"
AD_BUTTON = f"{GARAGE}/AdPanel/AdButton"
SHOP_BUTTON = f"{GARAGE}/ShopButton"
# The coin arc of the advert button's coins: up by 120 canvas units half way.
COIN_ARC = [[0, 0, 0, -48], [0.5, -12, 0, 0], [1, 0, 48, 0]]


def badge(name="Badge"):
    return obj(name, [rect((1, 1), (-16, -16), (84, 84), pivot=(0.5, 0.5)), image("menu/badge", raycast=False)],
               active=False)


def panel(name, header, picture, amount, amount_button, bottom):
    """One half of the shop: its header, a picture, the amount and the button at the bottom."""
    art = [rect(pos=(0, 80), size=(220, 220)), image(picture)]
    if amount_button:
        art.append(button())
    return obj(name, [rect(pos=(-360 if name == "DailyBonus" else 360, -50), size=(660, 620)),
                      image("menu/shop_panel", raycast=False)], [
        obj("Header", [rect((0, 1), (0, -30), (-60, 84), pivot=(0.5, 1), anchor_max=(1, 1)),
                       label("", 56, color=PAPER, wrap=False)]),
        obj(header, art),
        obj("Amount", [rect(pos=(0, -50), size=(560, 80)), label("", 64, color=GOLD, wrap=False)]),
        obj("CoinStart", [rect(pos=(0, -50), size=(10, 10))]),
        *bottom,
    ])


def shop_window():
    claim = obj("ClaimButton", [rect((0.5, 0), (0, 36), (440, 130), pivot=(0.5, 0)), image("menu/button_claim"),
                                button(interactable=False)], [
        obj("Caption", [rect((0, 0), (0, 6), (-60, -40), anchor_max=(1, 1)), label("", 60, color="#ffffff",
                                                                                    wrap=False)])])
    next_in = obj("NextIn", [rect((0.5, 0), (0, 170), (560, 50), pivot=(0.5, 0)),
                             label("", 40, color=PAPER, wrap=False)], active=False)
    watch = obj("WatchButton", [rect((0.5, 0), (0, 36), (440, 130), pivot=(0.5, 0)), image("menu/button_video"),
                                button()], [
        obj("Icon", [rect(pos=(0, 6), size=(96, 96)), image("menu/icon_video", raycast=False)])])
    return obj("ShopWindow", [rect(pos=(0, 1350), size=(1500, 860)), image("menu/shop_window")], [
        obj("Header", [rect((0, 1), (0, -34), (-260, 100), pivot=(0.5, 1), anchor_max=(1, 1)),
                       label("", 80, color=GOLD, wrap=False)]),
        close_button(),
        panel("DailyBonus", "Gift", "menu/gift", f"{DAILY}/Amount", False, [next_in, claim, badge()]),
        panel("Wallet", "Bag", "menu/coin_bag", f"{WALLET}/Amount", True, [watch]),
    ], active=False)


def garage_buttons():
    shop_button = obj("ShopButton", [rect((1, 1), (-580, -30), (340, 96), pivot=(1, 1)), image("menu/button_shop"),
                                     button(navigation="Automatic")], [
        obj("Icon", [rect((0, 0.5), (22, 4), (64, 64), pivot=(0, 0.5)), image("menu/icon_cart", raycast=False)]),
        obj("Caption", [rect((0, 0), (20, 4), (-160, -28), anchor_max=(1, 1)), label("", 52, color=INK, wrap=False)]),
        badge()])
    ad_panel = obj("AdPanel", [rect((1, 1), (-340, -200), (340, 210), pivot=(1, 1))], [
        obj("AdButton", [rect(size=(340, 210)), image("menu/button_ad"), button(interactable=False)], [
            # The glare sweeps across the button's face: clipped to the face between its rounded
            # ends (the picture's corners and rim lie outside), it comes and goes out of sight.
            obj("GlareClip", [rect(pos=(0, 6), size=(228, 180)), {"type": "RectMask"}], [
                obj("Glare", [rect(pos=(-220, 0), size=(70, 150)), image("menu/glare", raycast=False)],
                    active=False)]),
            obj("Icon", [rect((0, 1), (24, -22), (80, 80), pivot=(0, 1)), image("menu/icon_video", raycast=False)]),
            obj("Amount", [rect((0, 1), (50, -24), (-130, 80), pivot=(0.5, 1), anchor_max=(1, 1)),
                           label("", 56, color=GOLD, wrap=False)]),
            obj("Caption", [rect((0, 0), (0, 20), (-36, 80), pivot=(0.5, 0), anchor_max=(1, 0)),
                            label("", 30, color=PAPER)]),
            obj("CoinStart", [rect(pos=(0, 20), size=(10, 10))]),
        ], active=False)])
    return shop_button, ad_panel


def add(scene):
    roots = scene["objects"]
    canvas = find(roots, "Canvas")
    garage = find(canvas["children"], "Garage")
    shop_button, ad_panel = garage_buttons()
    # Under the upgrade window, which covers them while it is open.
    at = garage["children"].index(find(garage["children"], "UpgradeWindow"))
    garage["children"][at:at] = [shop_button, ad_panel]
    coin_panel = find(garage["children"], "CoinPanel")
    coin_panel.setdefault("children", []).append(obj("CoinTarget", [rect((1, 0.5), (-92, 0), (10, 10))]))
    # Up from the garage's two buttons: the shop over the map button, the advert button over play.
    buttons = find(garage["children"], "Buttons")
    component(find(buttons["children"], "MapButton"), "Button")["selectOnUp"] = SHOP_BUTTON
    component(find(buttons["children"], "PlayButton"), "Button")["selectOnUp"] = AD_BUTTON

    # Over the window fader that the settings and quit windows share.
    at = canvas["children"].index(find(canvas["children"], "MenuFader"))
    canvas["children"][at:at] = [
        obj("ShopLight", [stretch(), image("menu/shop_light", raycast=False)], active=False),
        shop_window(),
        obj("CoinTemplate", [rect(size=(72, 72)), image("menu/coin", raycast=False)], active=False),
    ]

    menu = find(roots, "Menu")
    component(menu, "MenuController").update({
        "shopController": "Menu",
        "shopWindow": SHOP,
        "inverseMask": "Canvas/ShopLight",
        "shopButton": SHOP_BUTTON,
        "shopCloseButton": f"{SHOP}/CloseButton",
        "coinForAnimationGO": "Canvas/CoinTemplate",
        "buttonAnimCoinPositions": [f"{DAILY}/CoinStart", f"{WALLET}/CoinStart"],
        "coinAnimationTargetPosition": f"{GARAGE}/CoinPanel/CoinTarget",
        "coinAnimCurve": COIN_ARC,
        "adButtonGO": AD_BUTTON,
        "adButton": AD_BUTTON,
        "adRewardText": f"{AD_BUTTON}/Amount",
        "adButtonGlareGO": f"{AD_BUTTON}/GlareClip/Glare",
        "adButtonCoinPosition": f"{AD_BUTTON}/CoinStart",
        "rewardedVideo": "Menu",
    })
    component(menu, "MenuTextController").update({
        "shopWindow1HeaderText": f"{DAILY}/Header",
        "shopWindow2HeaderText": f"{WALLET}/Header",
        "shopWindowHeaderText": f"{SHOP}/Header",
        "shopButtonText": f"{SHOP_BUTTON}/Caption",
        "nextInText": f"{DAILY}/NextIn",
        "adText": f"{AD_BUTTON}/Caption",
        "shopController": "Menu",
    })
    menu["components"] += [
        {"type": "ShopController", "menuController": "Menu", "dailyBonusCoins": FIRST_BONUS,
         "smallPackCoins": VIDEO_REWARD, "claimButton": f"{DAILY}/ClaimButton",
         "claimBtnText": f"{DAILY}/ClaimButton/Caption", "claimWindowText": f"{DAILY}/Amount",
         "walletOfCashWindowText": f"{WALLET}/Amount", "nextInText": f"{DAILY}/NextIn",
         "menuNotificationIcon": f"{SHOP_BUTTON}/Badge", "shopNotificationIcon": f"{DAILY}/Badge",
         "coinADButton": f"{WALLET}/WatchButton", "barADButton": f"{WALLET}/Bag"},
        {"type": "NuvoAds", "inMenu": True},
    ]
    # The advert bridge, as every scene has it, so the shop's coin videos work in a menu started
    # on its own.
    roots.append({"name": "AD", "components": [{"type": "AD"}]})
