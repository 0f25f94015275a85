import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

import qx.quibbetzevuz.GameHost;
import qx.utils.QXUtils;

// Loads libquibbet.so into this JVM the way the app does, runs the game headless through its
// natives, taps play and checks what the splash and the title scene asked of the host.
// Arguments: the resource folder. Exit status 0 when every check held.
public final class GameHostTest {
    private static final int WIDTH = 1024;
    private static final int HEIGHT = 768;
    // The title's play button sits 250 points below the middle of the 1024 x 768 design.
    private static final float PLAY_X = 512;
    private static final float PLAY_Y = 384 + 250;

    private static final List<String> calls = new ArrayList<>();
    private static int failures = 0;

    private static final class RecordingHost implements QXUtils.Host {
        @Override
        public synchronized void actionVoid(int action, String arg) {
            calls.add("void " + action + " " + arg);
        }

        @Override
        public synchronized void actionVoidCallback(int action, int tag, String arg) {
            calls.add("callback " + action + " " + tag + " " + arg);
        }

        @Override
        public synchronized String actionReturnString(int action, String arg) {
            calls.add("string " + action + " " + arg);
            return action == 33 ? "Android 14" : null;
        }
    }

    private static void check(boolean ok, String what) {
        if (ok) return;
        failures++;
        System.err.println("FAILED: " + what + "\n  host calls so far: " + calls);
    }

    // Draws frames until the host has been sent `call`; false after `seconds` of wall time.
    private static boolean framesUntil(String call, double seconds) {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (!calls.contains(call)) {
            if (System.nanoTime() > end) return false;
            GameHost.nativeDrawFrame();
        }
        return true;
    }

    private static void touch(int phase, float x, float y) {
        GameHost.nativeTouches(phase, new int[] {0}, new float[] {x}, new float[] {y});
    }

    private static boolean callStartingWith(String prefix) {
        return calls.stream().anyMatch(c -> c.startsWith(prefix));
    }

    public static void main(String[] args) throws IOException {
        String resDir = args[0];
        Path dataDir = Files.createTempDirectory("quibbet-jvm");
        QXUtils.setHost(new RecordingHost());

        // Before a game exists, and for a frame of no size, the natives do nothing.
        GameHost.nativeDrawFrame();
        check(!GameHost.nativeKey(GameHost.KEY_BACK), "a key taken with no game");
        check(!GameHost.nativeCreate(0, HEIGHT, resDir, dataDir.toString(), true), "a game on a frame 0 pixels wide");

        check(GameHost.nativeCreate(WIDTH, HEIGHT, resDir, dataDir.toString(), true), "the game starts headless");
        check(!GameHost.nativeCreate(WIDTH, HEIGHT, resDir, dataDir.toString(), true), "a second game refused");

        // The splash hands over after 3 s and says so; the title then shows the
        // other-games button once its intro has played.
        check(framesUntil("void 14 ", 60), "the splash reports the native start-up as done");
        check(framesUntil("void 19 -1,-1,74,74,1,quibbet-zevuz,market://search?q=pub:Quibbet", 60),
              "the title shows the other-games button");
        check(calls.contains("string 33 "), "the title asks the device type");
        check(calls.contains("void 21 ,1,quibbet-zevuz"), "the start tasks refresh the other games");
        check(!callStartingWith("void 22 "), "no rating prompt asked for unasked");
        check(calls.indexOf("void 14 ") < calls.indexOf("void 19 -1,-1,74,74,1,quibbet-zevuz,market://search?q=pub:Quibbet"),
              "the title's button comes after the splash");
        check(!callStartingWith("void 20 "), "the other-games button stays before play is tapped");

        // Malformed touches are dropped, not read out of bounds.
        GameHost.nativeTouches(GameHost.TOUCH_BEGAN, new int[] {1, 2}, new float[] {PLAY_X}, new float[] {PLAY_Y});
        GameHost.nativeTouches(7, new int[] {1}, new float[] {PLAY_X}, new float[] {PLAY_Y});
        GameHost.nativeTouches(GameHost.TOUCH_BEGAN, null, null, null);

        // A tap on play: the title leaves for the pet selection and hides the button.
        touch(GameHost.TOUCH_BEGAN, PLAY_X, PLAY_Y);
        GameHost.nativeDrawFrame();
        touch(GameHost.TOUCH_ENDED, PLAY_X, PLAY_Y);
        check(framesUntil("void 20 ", 60), "play leaves the title, which hides the other-games button");

        check(GameHost.nativeKey(GameHost.KEY_BACK), "the game takes the back key");
        check(!GameHost.nativeKey(24), "the game leaves the volume key to the system");
        // The host's answers reach the library's own callback entry (15: drop unused textures).
        QXUtils.cppcallback(15, "", 0);
        GameHost.nativeDrawFrame();
        GameHost.nativePause();
        GameHost.nativeResume();
        GameHost.nativeDrawFrame();
        GameHost.nativeDestroy();
        check(!GameHost.nativeKey(GameHost.KEY_BACK), "no key taken once the game is destroyed");

        try (Stream<Path> files = Files.walk(dataDir)) {
            files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
        if (failures > 0) System.exit(1);
        System.out.println("GameHostTest: passed");
    }
}
