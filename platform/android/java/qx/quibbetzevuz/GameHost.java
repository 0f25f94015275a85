package qx.quibbetzevuz;

// The game's native library as the app drives it. Call every method on the GL thread with the
// GL context current: from a GLSurfaceView.Renderer (the first onSurfaceChanged: create, later
// ones: resize; onDrawFrame: drawFrame), and hand touches, keys and the activity's onPause, onResume
// and onDestroy over to that thread (queueEvent). Keep the GL context across pauses
// (setPreserveEGLContextOnPause): the game's textures live in it.
public final class GameHost {
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;
    public static final int KEY_BACK = 4; // KeyEvent.KEYCODE_BACK
    public static final int KEY_MENU = 82; // KeyEvent.KEYCODE_MENU

    static {
        System.loadLibrary("quibbet");
    }

    private GameHost() {}

    // Starts the game on a frame of width x height pixels, reading its resources from resDir and
    // keeping its settings in dataDir. headless: the library makes an offscreen frame itself
    // (desktop JVM only). False when the game cannot start or already runs.
    public static native boolean nativeCreate(int width, int height, String resDir, String dataDir,
                                              boolean headless);

    public static native void nativeResize(int width, int height);

    // Advances the game by the time since the previous frame and draws it.
    public static native void nativeDrawFrame();

    // Fingers in surface pixels, origin top left; the arrays have one length (a MotionEvent's
    // pointers: the one going down or up, or all of them for a move or a cancel).
    public static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys);

    // True when the game takes the key (back or menu).
    public static native boolean nativeKey(int keyCode);

    public static native void nativePause();

    public static native void nativeResume();

    public static native void nativeDestroy();
}
