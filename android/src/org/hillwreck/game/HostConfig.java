package org.hillwreck.game;

import java.util.HashMap;
import java.util.Map;

/**
 * The publisher's settings that the host answers from: resources/host.json, which the game
 * reads too (for the mail domain). Only the keys the host uses are read: "mailUser", "panels"
 * (true or false by panel) and "pages" (https: addresses by panel). A document that cannot be
 * read hides every panel.
 */
public final class HostConfig {
    private final String mailUser;
    private final Map<String, Boolean> panels;
    private final Map<String, String> pages;

    private HostConfig(String mailUser, Map<String, Boolean> panels, Map<String, String> pages) {
        this.mailUser = mailUser;
        this.panels = panels;
        this.pages = pages;
    }

    public String mailUser() { return mailUser; }

    public boolean shows(String panel) {
        Boolean on = panels.get(panel);
        return on != null && on && (!panel.equals("email") || mailUser != null);
    }

    /** The panel's page, or null. */
    public String page(String panel) { return pages.get(panel); }

    public static boolean isHttps(String url) {
        if (url == null || !url.startsWith("https://") || url.length() > 2048) return false;
        String rest = url.substring("https://".length());
        int end = rest.length();
        for (char c : new char[] {'/', '?', '#'}) {
            int at = rest.indexOf(c);
            if (at >= 0 && at < end) end = at;
        }
        if (end == 0 || rest.charAt(0) == '.' || rest.charAt(0) == '-') return false;
        for (int i = 0; i < end; ++i) {
            char c = rest.charAt(i);
            if (!(Character.isLetterOrDigit(c) && c < 128) && c != '-' && c != '.') return false;
        }
        for (int i = 0; i < rest.length(); ++i) {
            char c = rest.charAt(i);
            if (c <= ' ' || c == 127 || c == '"' || c == '\\' || c == '<' || c == '>') return false;
        }
        return true;
    }

    public static HostConfig parse(String json) {
        String user = null;
        Map<String, Boolean> panels = new HashMap<>();
        Map<String, String> pages = new HashMap<>();
        Object doc;
        try {
            doc = new Reader(json).document();
        } catch (IllegalArgumentException e) {
            return new HostConfig(null, panels, pages);
        }
        if (!(doc instanceof Map)) return new HostConfig(null, panels, pages);
        Map<?, ?> top = (Map<?, ?>) doc;
        if (top.get("mailUser") instanceof String) user = (String) top.get("mailUser");
        if (top.get("panels") instanceof Map)
            for (Map.Entry<?, ?> e : ((Map<?, ?>) top.get("panels")).entrySet())
                if (e.getValue() instanceof Boolean) panels.put((String) e.getKey(), (Boolean) e.getValue());
        if (top.get("pages") instanceof Map)
            for (Map.Entry<?, ?> e : ((Map<?, ?>) top.get("pages")).entrySet())
                if (e.getValue() instanceof String && isHttps((String) e.getValue()))
                    pages.put((String) e.getKey(), (String) e.getValue());
        return new HostConfig(user, panels, pages);
    }

    /** JSON into maps, strings, booleans, numbers (as doubles), lists (as null) and null. */
    private static final class Reader {
        private final String text;
        private int at;

        Reader(String text) { this.text = text; }

        Object document() {
            Object value = value();
            space();
            if (at != text.length()) throw new IllegalArgumentException("text after the document");
            return value;
        }

        private void space() {
            while (at < text.length() && " \t\r\n".indexOf(text.charAt(at)) >= 0) ++at;
        }

        private char next() {
            if (at >= text.length()) throw new IllegalArgumentException("the document ends early");
            return text.charAt(at++);
        }

        private void expect(String word) {
            if (!text.startsWith(word, at)) throw new IllegalArgumentException("expected " + word);
            at += word.length();
        }

        private Object value() {
            space();
            if (at >= text.length()) throw new IllegalArgumentException("no value");
            char c = text.charAt(at);
            if (c == '{') return object();
            if (c == '[') return list();
            if (c == '"') return string();
            if (c == 't') { expect("true"); return Boolean.TRUE; }
            if (c == 'f') { expect("false"); return Boolean.FALSE; }
            if (c == 'n') { expect("null"); return null; }
            int start = at;
            while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) ++at;
            try {
                return Double.parseDouble(text.substring(start, at));
            } catch (NumberFormatException e) {
                throw new IllegalArgumentException("not a value");
            }
        }

        private Map<String, Object> object() {
            Map<String, Object> out = new HashMap<>();
            next();
            space();
            if (at < text.length() && text.charAt(at) == '}') { ++at; return out; }
            while (true) {
                space();
                if (at >= text.length() || text.charAt(at) != '"') throw new IllegalArgumentException("expected a key");
                String key = string();
                space();
                if (next() != ':') throw new IllegalArgumentException("expected :");
                out.put(key, value());
                space();
                char c = next();
                if (c == '}') return out;
                if (c != ',') throw new IllegalArgumentException("expected , or }");
            }
        }

        private Object list() {
            next();
            space();
            if (at < text.length() && text.charAt(at) == ']') { ++at; return null; }
            while (true) {
                value();
                space();
                char c = next();
                if (c == ']') return null;
                if (c != ',') throw new IllegalArgumentException("expected , or ]");
            }
        }

        private String string() {
            next();
            StringBuilder out = new StringBuilder();
            while (true) {
                char c = next();
                if (c == '"') return out.toString();
                if (c < ' ') throw new IllegalArgumentException("a control character in a string");
                if (c != '\\') { out.append(c); continue; }
                char e = next();
                switch (e) {
                    case '"': case '\\': case '/': out.append(e); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'n': out.append('\n'); break;
                    case 'r': out.append('\r'); break;
                    case 't': out.append('\t'); break;
                    case 'u':
                        if (at + 4 > text.length()) throw new IllegalArgumentException("a short \\u escape");
                        try {
                            out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                        } catch (NumberFormatException x) {
                            throw new IllegalArgumentException("a bad \\u escape");
                        }
                        at += 4;
                        break;
                    default: throw new IllegalArgumentException("a bad escape");
                }
            }
        }
    }
}
