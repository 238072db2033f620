package org.hillwreck.game;

import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;

/**
 * Sets the alarms of the notifications still waiting again once the phone has restarted (the
 * alarm manager forgets them all), so the daily bonus's notification comes as promised. Declared
 * in the manifest for BOOT_COMPLETED, with the RECEIVE_BOOT_COMPLETED permission. Compiled only
 * in an Android project.
 */
public class BootReceiver extends BroadcastReceiver {
    @Override
    public void onReceive(Context context, Intent intent) {
        if (Intent.ACTION_BOOT_COMPLETED.equals(intent.getAction())) AndroidHostServices.rearm(context);
    }
}
