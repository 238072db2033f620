package org.hillwreck.game;

/**
 * What the host activity needs from the phone: an advert provider, pages, notifications and a
 * log. AndroidHostServices gives them on a device; the bridge's test gives a recording one.
 * Every method may be called on the game's thread; an implementation moves to the UI thread
 * where the platform asks for it.
 */
public interface HostServices {
    /** How a rewarded video ended: HostActivity.FAILED, SKIPPED or FINISHED. */
    interface VideoResult {
        void done(int result);
    }

    void log(String line);

    /**
     * Whether an advert provider is set up. Without one the game shows its own house card and
     * house video, and the advert methods below are not called.
     */
    boolean hasAdvertProvider();

    /** An interstitial advert for one of the game's requests ("ShowWinLoseAD" ...); nothing comes back. */
    void showAdvert(String request);

    boolean isRewardedVideoReady(String placement);

    /** Plays a rewarded video and reports how it ended, once, on any thread. */
    void showRewardedVideo(String placement, VideoResult result);

    /** Opens an https: page outside the game. */
    void openPage(String url);

    void scheduleNotification(int id, String title, String message, long delaySeconds, boolean sound,
                              boolean vibrate, boolean lights, int smallIconColor, String largeIcon, String ticker);

    void cancelNotification(int id);
}
