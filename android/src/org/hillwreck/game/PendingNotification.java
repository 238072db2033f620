package org.hillwreck.game;

/**
 * A notification waiting for its alarm, as it is kept across a reboot: the alarm manager forgets
 * every alarm when the phone restarts, so AndroidHostServices writes each scheduled notification
 * down (with the wall-clock moment it falls due) and BootReceiver sets its alarm again. The text
 * form is a list of length-prefixed fields, so titles may hold any character; a text that does
 * not read gives null.
 */
public final class PendingNotification {
    private static final String VERSION = "1";

    public final int id;
    public final String title, message, largeIcon, ticker;
    public final long dueMillis;
    public final boolean sound, vibrate, lights;
    public final int color;

    public PendingNotification(int id, String title, String message, long dueMillis, boolean sound, boolean vibrate,
                               boolean lights, int color, String largeIcon, String ticker) {
        this.id = id;
        this.title = title == null ? "" : title;
        this.message = message == null ? "" : message;
        this.dueMillis = dueMillis;
        this.sound = sound;
        this.vibrate = vibrate;
        this.lights = lights;
        this.color = color;
        this.largeIcon = largeIcon == null ? "" : largeIcon;
        this.ticker = ticker == null ? "" : ticker;
    }

    /** When its alarm goes off after a restart: when it is due, or at once if it fell due meanwhile. */
    public long alarmAt(long nowMillis) { return Math.max(nowMillis, dueMillis); }

    public String encode() {
        StringBuilder out = new StringBuilder();
        for (String field : new String[] {VERSION, Integer.toString(id), title, message, Long.toString(dueMillis),
                                          (sound ? "1" : "0") + (vibrate ? "1" : "0") + (lights ? "1" : "0"),
                                          Integer.toString(color), largeIcon, ticker})
            out.append(field.length()).append(':').append(field);
        return out.toString();
    }

    public static PendingNotification decode(String text) {
        if (text == null) return null;
        String[] f = new String[9];
        int at = 0;
        for (int i = 0; i < f.length; ++i) {
            int colon = text.indexOf(':', at);
            if (colon <= at || colon - at > 9) return null;
            int length;
            try {
                length = Integer.parseInt(text.substring(at, colon));
            } catch (NumberFormatException e) {
                return null;
            }
            if (length < 0 || colon + 1 + length > text.length()) return null;
            f[i] = text.substring(colon + 1, colon + 1 + length);
            at = colon + 1 + length;
        }
        if (at != text.length() || !f[0].equals(VERSION) || !f[5].matches("[01]{3}")) return null;
        try {
            return new PendingNotification(Integer.parseInt(f[1]), f[2], f[3], Long.parseLong(f[4]),
                                           f[5].charAt(0) == '1', f[5].charAt(1) == '1', f[5].charAt(2) == '1',
                                           Integer.parseInt(f[6]), f[7], f[8]);
        } catch (NumberFormatException e) {
            return null;
        }
    }
}
