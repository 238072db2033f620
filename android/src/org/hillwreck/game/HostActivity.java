package org.hillwreck.game;

import org.libsdl.app.SDLActivity;

/**
 * The game's host activity. The game calls these methods by name through JNI (see
 * src/platform/host/AndroidHost.cpp); this class decides what the player sees and answers
 * through the two native callbacks, which the game registers on this class when it starts.
 *
 * The advert requests show an interstitial; the coin videos, watched to the end, call
 * BuyCoinCallBack or CoinBarCallBack on the object "AD" (a video skipped or failed calls
 * nothing, so it pays nothing). Without an advert provider (hasAdvertProvider) the game shows
 * its own house card and video and calls none of these. The panel announcements are answered
 * from the publisher's settings (resources/host.json): the mail address's user part, "1" for a
 * panel that shows, "-1" for one that does not; the panel presses open the panel's page.
 */
public class HostActivity extends SDLActivity {
    public static final int FAILED = 0;
    public static final int SKIPPED = 1;
    public static final int FINISHED = 2;

    /** A call by method name to the scene object of that name, with one string or none (null). */
    static native void nativeSendMessage(String objectName, String method, String value);

    /** The end of the rewarded video the game asked for with this token. */
    static native void nativeVideoResult(int token, int result);

    private HostServices services;
    private HostConfig config = HostConfig.parse("{}");

    /** Set by the app before the game starts (AndroidHostServices.install on a device). */
    public void setHost(HostServices services, HostConfig config) {
        this.services = services;
        this.config = config;
    }

    private void log(String line) {
        if (services != null) services.log(line);
    }

    // The advert requests of the game: no arguments, nothing comes back.

    public void ShowStartAD() { advert("ShowStartAD"); }
    public void ShowWinLoseAD() { advert("ShowWinLoseAD"); }
    public void ShowPauseAD() { advert("ShowPauseAD"); }
    public void ShowStartPlayAD() { advert("ShowStartPlayAD"); }
    public void Show30AD() { advert("Show30AD"); }
    public void ShowVideoAD_Coin() { coinVideo("ShowVideoAD_Coin", "BuyCoinCallBack"); }
    public void ShowVideoAD_CoinBar() { coinVideo("ShowVideoAD_CoinBar", "CoinBarCallBack"); }

    private void advert(String request) {
        log(request);
        if (services != null) services.showAdvert(request);
    }

    private void coinVideo(String request, final String callback) {
        log(request);
        if (services == null) return;
        services.showRewardedVideo(request, new HostServices.VideoResult() {
            @Override
            public void done(int result) {
                if (result == FINISHED) nativeSendMessage("AD", callback, "");
            }
        });
    }

    // The publisher's panels: the announcement names the object and its answer method.

    public void SetEmail(String objectName, String method, String testValue) {
        announced("SetEmail", objectName, method, testValue, config.shows("email") ? config.mailUser() : "-1");
    }
    public void SetMoreGame(String objectName, String method, String testValue) {
        announced("SetMoreGame", objectName, method, testValue, config.shows("moreGame") ? "1" : "-1");
    }
    public void SetPolicy(String objectName, String method, String testValue) {
        announced("SetPolicy", objectName, method, testValue, config.shows("policy") ? "1" : "-1");
    }
    public void SetZhuxiao(String objectName, String method, String testValue) {
        announced("SetZhuxiao", objectName, method, testValue, config.shows("zhuxiao") ? "1" : "-1");
    }

    private void announced(String name, String objectName, String method, String testValue, String answer) {
        log(name + "(" + objectName + ", " + method + ", " + testValue + ")");
        nativeSendMessage(objectName, method, answer);
    }

    public void MoreGame() { press("MoreGame", "moreGame"); }
    public void Policy() { press("Policy", "policy"); }
    public void Zhuxiao() { press("Zhuxiao", "zhuxiao"); }

    private void press(String name, String panel) {
        log(name);
        String page = config.page(panel);
        if (page != null) openPage(page);
    }

    // The services the game's platform layer asks for.

    /** Asked before every advert; without a provider the game shows its own. */
    public boolean hasAdvertProvider() { return services != null && services.hasAdvertProvider(); }

    public boolean isRewardedVideoReady(String placement) {
        boolean ready = services != null && services.isRewardedVideoReady(placement);
        log("isRewardedVideoReady(" + placement + ") = " + ready);
        return ready;
    }

    public void showRewardedVideo(String placement, final int token) {
        log("showRewardedVideo(" + placement + ", " + token + ")");
        if (services == null) {
            nativeVideoResult(token, FAILED);
            return;
        }
        services.showRewardedVideo(placement, new HostServices.VideoResult() {
            @Override
            public void done(int result) {
                nativeVideoResult(token, result);
            }
        });
    }

    public void openPage(String url) {
        if (!HostConfig.isHttps(url)) {
            log("openPage refused: " + url);
            return;
        }
        log("openPage(" + url + ")");
        if (services != null) services.openPage(url);
    }

    public void scheduleNotification(int id, String title, String message, long delaySeconds, boolean sound,
                                     boolean vibrate, boolean lights, int smallIconColor, String largeIcon,
                                     String ticker) {
        log("scheduleNotification(" + id + ", " + title + ", " + message + ", " + delaySeconds + ", " + sound + ", "
            + vibrate + ", " + lights + ", " + Integer.toHexString(smallIconColor) + ", " + largeIcon + ", " + ticker
            + ")");
        if (services != null)
            services.scheduleNotification(id, title, message, delaySeconds, sound, vibrate, lights, smallIconColor,
                                          largeIcon, ticker);
    }

    public void cancelNotification(int id) {
        log("cancelNotification(" + id + ")");
        if (services != null) services.cancelNotification(id);
    }
}
