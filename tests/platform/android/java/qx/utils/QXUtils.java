package qx.utils;

import java.util.ArrayList;
import java.util.List;

// Stands in for the Android host: records every call the game makes and can answer from a
// thread of its own, as the real host does.
public class QXUtils {
    public static final List<String> calls = new ArrayList<>();

    public static synchronized void cpp_actionvoid(int action, String arg) {
        calls.add("void " + action + " " + arg);
    }

    public static synchronized void cpp_actionvoid_callback(int action, int tag, String arg) {
        calls.add("callback " + action + " " + tag + " " + arg);
    }

    public static synchronized String cpp_action_retstring(int action, String arg) {
        calls.add("string " + action + " " + arg);
        return action == 33 ? "Android 14" : null;
    }

    public static synchronized String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    public static native void cppcallback(int tag, String value, int action);

    // Answers on a new thread and waits for it, so the native side sees a foreign thread.
    public static void answerFromOwnThread(int tag, String value, int action) throws InterruptedException {
        Thread t = new Thread(() -> cppcallback(tag, value, action), "host-answer");
        t.start();
        t.join();
    }
}
