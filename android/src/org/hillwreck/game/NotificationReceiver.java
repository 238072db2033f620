package org.hillwreck.game;

import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.graphics.BitmapFactory;
import android.os.Build;

/**
 * Shows a notification that AndroidHostServices scheduled, when its alarm goes off, and forgets
 * the copy kept for a reboot. Declared in the app's manifest as a receiver. Compiled only in an
 * Android project.
 */
public class NotificationReceiver extends BroadcastReceiver {
    static final String ID = "id", TITLE = "title", MESSAGE = "message", SOUND = "sound", VIBRATE = "vibrate",
                        LIGHTS = "lights", COLOR = "color", LARGE_ICON = "largeIcon", TICKER = "ticker";
    private static final String CHANNEL = "hillwreck";

    @Override
    public void onReceive(Context context, Intent intent) {
        NotificationManager manager = (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        Notification.Builder builder;
        if (Build.VERSION.SDK_INT >= 26) {
            NotificationChannel channel =
                new NotificationChannel(CHANNEL, "Hillwreck", NotificationManager.IMPORTANCE_DEFAULT);
            if (!intent.getBooleanExtra(SOUND, false)) channel.setSound(null, null);
            channel.enableVibration(intent.getBooleanExtra(VIBRATE, true));
            channel.enableLights(intent.getBooleanExtra(LIGHTS, true));
            manager.createNotificationChannel(channel);
            builder = new Notification.Builder(context, CHANNEL);
        } else {
            builder = new Notification.Builder(context);
        }
        int largeIcon = context.getResources().getIdentifier(intent.getStringExtra(LARGE_ICON), "drawable",
                                                             context.getPackageName());
        builder.setContentTitle(intent.getStringExtra(TITLE))
            .setContentText(intent.getStringExtra(MESSAGE))
            .setSmallIcon(context.getApplicationInfo().icon)
            .setColor(intent.getIntExtra(COLOR, 0xff008080))
            .setTicker(intent.getStringExtra(TICKER))
            .setAutoCancel(true);
        if (largeIcon != 0) builder.setLargeIcon(BitmapFactory.decodeResource(context.getResources(), largeIcon));
        int id = intent.getIntExtra(ID, 0);
        manager.notify(id, builder.build());
        // Shown: a reboot from now on has nothing of it to set again.
        AndroidHostServices.pending(context).edit().remove(Integer.toString(id)).apply();
    }
}
