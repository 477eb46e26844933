package com.funplay.gamepack;

// The native game pack as its host activity drives it. Load the library first
// (System.loadLibrary("gamepack")); call everything on the thread that owns the GL surface.
public final class GameLib {
    private GameLib() {}

    // Touch actions, as android.view.MotionEvent numbers them.
    public static final int TOUCH_DOWN = 0, TOUCH_UP = 1, TOUCH_MOVE = 2, TOUCH_CANCEL = 3;

    // hostClass: the activity class in JNI form ("com/funplay/gamepack/AppActivity") whose static
    // cppCall_logsth() returns the activity the native side calls. headless: draw offscreen
    // instead of into the GL context current on this thread. False when the app did not start.
    public static native boolean nativeStart(String hostClass, String contentDir,
                                             String writableDir, int width, int height,
                                             boolean headless);
    public static native int nativeStep(float seconds);  // -1 running, else the app's exit code
    public static native void nativeResize(int width, int height);
    public static native void nativeBackground();
    public static native void nativeForeground();
    public static native void nativeBackKey();
    public static native void nativeTouch(int action, int id, float x, float y);  // pixels, top left
    public static native void nativeStop();
}
