package org.hillwreck.game;

import android.app.Activity;
import android.app.AlarmManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.os.Build;
import android.util.Log;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Map;

/**
 * The host's services on a device: pages through the browser, notifications through the alarm
 * manager and NotificationReceiver (kept across a reboot by BootReceiver), the log through
 * logcat. No advert provider is built in, so the game shows its own house card and video: an app
 * that has one overrides hasAdvertProvider (true), showAdvert, isRewardedVideoReady and
 * showRewardedVideo. Compiled only in an Android project (see docs/android.md); the desktop test
 * uses its own services.
 */
public class AndroidHostServices implements HostServices {
    private static final String TAG = "Hillwreck";
    /** The scheduled notifications still waiting, by id, as PendingNotification texts. */
    static final String PENDING = "hillwreck.notifications";
    private static final String POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
    protected final Activity activity;

    public AndroidHostServices(Activity activity) { this.activity = activity; }

    /** Call from the activity's onCreate, before the game starts. */
    public static void install(HostActivity activity) {
        activity.setHost(new AndroidHostServices(activity), HostConfig.parse(readAsset(activity, "resources/host.json")));
        askForNotifications(activity);
    }

    /**
     * Android 13 and later show an app's notifications only once the player allows them: asked at
     * start until granted (the system itself stops asking after the player's second no).
     */
    static void askForNotifications(Activity activity) {
        if (Build.VERSION.SDK_INT < 33) return;
        if (activity.checkSelfPermission(POST_NOTIFICATIONS) == PackageManager.PERMISSION_GRANTED) return;
        activity.requestPermissions(new String[] {POST_NOTIFICATIONS}, 1);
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

    @Override public boolean hasAdvertProvider() { return false; }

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

    static SharedPreferences pending(Context context) {
        return context.getSharedPreferences(PENDING, Context.MODE_PRIVATE);
    }

    private static AlarmManager alarms(Context context) {
        return (AlarmManager) context.getSystemService(Context.ALARM_SERVICE);
    }

    private static PendingIntent alarm(Context context, int id, Intent intent) {
        return PendingIntent.getBroadcast(context, id, intent,
                                          PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }

    /** Its alarm, on the wall clock (which a reboot keeps), waking the phone; it replaces one of the same id. */
    static void arm(Context context, PendingNotification n, long nowMillis) {
        Intent intent = new Intent(context, NotificationReceiver.class)
                            .putExtra(NotificationReceiver.ID, n.id)
                            .putExtra(NotificationReceiver.TITLE, n.title)
                            .putExtra(NotificationReceiver.MESSAGE, n.message)
                            .putExtra(NotificationReceiver.SOUND, n.sound)
                            .putExtra(NotificationReceiver.VIBRATE, n.vibrate)
                            .putExtra(NotificationReceiver.LIGHTS, n.lights)
                            .putExtra(NotificationReceiver.COLOR, n.color)
                            .putExtra(NotificationReceiver.LARGE_ICON, n.largeIcon)
                            .putExtra(NotificationReceiver.TICKER, n.ticker);
        alarms(context).set(AlarmManager.RTC_WAKEUP, n.alarmAt(nowMillis), alarm(context, n.id, intent));
    }

    /** After a reboot: every notification still waiting gets its alarm again; one that does not read is dropped. */
    static void rearm(Context context) {
        SharedPreferences kept = pending(context);
        long now = System.currentTimeMillis();
        for (Map.Entry<String, ?> e : kept.getAll().entrySet()) {
            Object value = e.getValue();
            PendingNotification n = value instanceof String ? PendingNotification.decode((String) value) : null;
            if (n == null) {
                Log.e(TAG, "the kept notification " + e.getKey() + " does not read; dropped");
                kept.edit().remove(e.getKey()).apply();
                continue;
            }
            arm(context, n, now);
        }
    }

    @Override
    public void scheduleNotification(int id, String title, String message, long delaySeconds, boolean sound,
                                     boolean vibrate, boolean lights, int smallIconColor, String largeIcon,
                                     String ticker) {
        long now = System.currentTimeMillis();
        PendingNotification n = new PendingNotification(id, title, message, now + delaySeconds * 1000L, sound, vibrate,
                                                        lights, smallIconColor, largeIcon, ticker);
        pending(activity).edit().putString(Integer.toString(id), n.encode()).apply();
        arm(activity, n, now);
    }

    @Override
    public void cancelNotification(int id) {
        pending(activity).edit().remove(Integer.toString(id)).apply();
        alarms(activity).cancel(alarm(activity, id, new Intent(activity, NotificationReceiver.class)));
    }
}
