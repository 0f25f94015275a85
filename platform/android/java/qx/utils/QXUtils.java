package qx.utils;

// The game's way out to the Android app: the native library calls these static methods with
// its numbered actions. The app installs a Host that carries them out; until it does, every
// action is dropped and the string form answers null (the game reads "").
public final class QXUtils {
    public interface Host {
        void actionVoid(int action, String arg);

        // The answer, if any, goes back later through cppcallback with the same tag.
        void actionVoidCallback(int action, int tag, String arg);

        String actionReturnString(int action, String arg);
    }

    private static volatile Host host;

    private QXUtils() {}

    public static void setHost(Host newHost) {
        host = newHost;
    }

    public static void cpp_actionvoid(int action, String arg) {
        Host h = host;
        if (h != null) h.actionVoid(action, arg);
    }

    public static void cpp_actionvoid_callback(int action, int tag, String arg) {
        Host h = host;
        if (h != null) h.actionVoidCallback(action, tag, arg);
    }

    public static String cpp_action_retstring(int action, String arg) {
        Host h = host;
        return h != null ? h.actionReturnString(action, arg) : null;
    }

    // An answer to the game, from any thread: tag 15 drops unused textures, action 54 and 55
    // pause and resume the sound, 56 posts "name,payload" as a notification; anything else
    // reaches the game's pending receiver on its next frame.
    public static native void cppcallback(int tag, String value, int action);
}
