package org.hillwreck.game;

import android.app.Activity;
import android.app.AlarmManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.os.SystemClock;
import android.util.Log;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;

/**
 * The host's services on a device: pages through the browser, notifications through the alarm
 * manager and NotificationReceiver, the log through logcat. No advert provider is built in: an
 * app that has one overrides showAdvert, isRewardedVideoReady and showRewardedVideo. Compiled
 * only in an Android project (see docs/android.md); the desktop test uses its own services.
 */
public class AndroidHostServices implements HostServices {
    private static final String TAG = "Hillwreck";
    protected final Activity activity;

    public AndroidHostServices(Activity activity) { this.activity = activity; }

    /** Call from the activity's onCreate, before the game starts. */
    public static void install(HostActivity activity) {
        activity.setHost(new AndroidHostServices(activity), HostConfig.parse(readAsset(activity, "resources/host.json")));
    }

    static String readAsset(Context context, String path) {
        try (InputStream in = context.getAssets().open(path)) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] buffer = new byte[4096];
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            return new String(out.toByteArray(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            Log.e(TAG, "cannot read " + path + "; every panel stays hidden", e);
            return "{}";
        }
    }

    @Override public void log(String line) { Log.i(TAG, line); }

    @Override public void showAdvert(String request) { }

    @Override public boolean isRewardedVideoReady(String placement) { return false; }

    @Override public void showRewardedVideo(String placement, VideoResult result) { result.done(HostActivity.FAILED); }

    @Override
    public void openPage(final String url) {
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                Intent view = new Intent(Intent.ACTION_VIEW, Uri.parse(url));
                view.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
                try {
                    activity.startActivity(view);
                } catch (RuntimeException e) {
                    Log.e(TAG, "cannot open " + url, e);
                }
            }
        });
    }

    private PendingIntent alarm(int id, Intent intent) {
        return PendingIntent.getBroadcast(activity, id, intent,
                                          PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }

    @Override
    public void scheduleNotification(int id, String title, String message, long delaySeconds, boolean sound,
                                     boolean vibrate, boolean lights, int smallIconColor, String largeIcon,
                                     String ticker) {
        Intent intent = new Intent(activity, NotificationReceiver.class)
                            .putExtra(NotificationReceiver.ID, id)
                            .putExtra(NotificationReceiver.TITLE, title)
                            .putExtra(NotificationReceiver.MESSAGE, message)
                            .putExtra(NotificationReceiver.SOUND, sound)
                            .putExtra(NotificationReceiver.VIBRATE, vibrate)
                            .putExtra(NotificationReceiver.LIGHTS, lights)
                            .putExtra(NotificationReceiver.COLOR, smallIconColor)
                            .putExtra(NotificationReceiver.LARGE_ICON, largeIcon)
                            .putExtra(NotificationReceiver.TICKER, ticker);
        AlarmManager alarms = (AlarmManager) activity.getSystemService(Context.ALARM_SERVICE);
        alarms.set(AlarmManager.ELAPSED_REALTIME_WAKEUP, SystemClock.elapsedRealtime() + delaySeconds * 1000L,
                   alarm(id, intent));
    }

    @Override
    public void cancelNotification(int id) {
        AlarmManager alarms = (AlarmManager) activity.getSystemService(Context.ALARM_SERVICE);
        alarms.cancel(alarm(id, new Intent(activity, NotificationReceiver.class)));
    }
}
