package org.libsdl.app;

/**
 * Stands in for SDL's Android activity on a desktop JVM, so that the host activity that
 * extends it compiles and runs in the bridge's test. An Android project builds with SDL's own.
 */
public class SDLActivity {
}
