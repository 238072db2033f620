package org.hillwreck.game;

import java.util.ArrayList;
import java.util.List;

/**
 * The bridge test's phone: it records every line the host activity logs and answers videos as
 * the test sets it to, at once (as a provider's callback may) or when the test says so.
 */
public final class RecordingServices implements HostServices {
    private final List<String> lines = new ArrayList<>();
    private final List<HostServices.VideoResult> waiting = new ArrayList<>();
    public boolean ready = true;
    /** False: the phone has no advert provider, and the game shows its own adverts. */
    public boolean provider = true;
    /** The result to report at once; -1 keeps the video waiting for finishWaiting. */
    public int videoResult = HostActivity.FINISHED;

    public synchronized String[] lines() { return lines.toArray(new String[0]); }

    public synchronized void clear() { lines.clear(); }

    /** Ends every video still playing with this result, from a thread of the phone's own. */
    public void finishWaiting(final int result) throws InterruptedException {
        final List<HostServices.VideoResult> now;
        synchronized (this) {
            now = new ArrayList<>(waiting);
            waiting.clear();
        }
        Thread ui = new Thread(new Runnable() {
            @Override
            public void run() {
                for (HostServices.VideoResult r : now) r.done(result);
            }
        });
        ui.start();
        ui.join();
    }

    @Override public synchronized void log(String line) { lines.add(line); }

    @Override public boolean hasAdvertProvider() { return provider; }

    @Override public synchronized void showAdvert(String request) { lines.add("advert " + request); }

    @Override public boolean isRewardedVideoReady(String placement) { return ready; }

    @Override
    public void showRewardedVideo(String placement, HostServices.VideoResult result) {
        if (videoResult < 0) {
            synchronized (this) {
                waiting.add(result);
            }
            return;
        }
        result.done(videoResult);
    }

    @Override public synchronized void openPage(String url) { lines.add("page " + url); }

    @Override
    public synchronized void scheduleNotification(int id, String title, String message, long delaySeconds,
                                                  boolean sound, boolean vibrate, boolean lights, int smallIconColor,
                                                  String largeIcon, String ticker) {
        lines.add("notification " + id);
    }

    @Override public synchronized void cancelNotification(int id) { lines.add("cancel " + id); }
}
