package com.funplay.test;

import com.funplay.gamepack.GameLib;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

// A host activity as a phone has one: loads the native library, starts the app headless, plays
// the first start through its consent scene with touches on a surface twice the design size,
// and checks that the app called this host. Exits 0 when everything held.
public class EntryHost {
    private static final EntryHost instance = new EntryHost();
    private static final List<String> calls = new ArrayList<>();
    private static final int SCALE = 2;  // surface pixels per design point
    private static final float FRAME = 1f / 60;

    public static Object cppCall_logsth() { return instance; }

    public boolean isNetWorkConnectedJNI() { calls.add("isNetWorkConnectedJNI"); return false; }
    public boolean isWifiConnectedJNI() { calls.add("isWifiConnectedJNI"); return false; }
    public int getVersionCodeJni() { calls.add("getVersionCodeJni"); return 7; }
    public String getPackageID() { calls.add("getPackageID"); return "com.funplay.entry"; }
    public void pauseMusicJni() { calls.add("pauseMusicJni"); }
    public void resumeMusicJni() { calls.add("resumeMusicJni"); }
    public void showWebViewJNI(String url) { calls.add("showWebViewJNI:" + url); }

    private static int failures = 0;

    private static void check(boolean condition, String what) {
        System.out.println((condition ? "ok    " : "FAILED ") + what);
        if (!condition) failures++;
    }

    private static int play(float seconds) {
        int code = -1;
        for (int i = 0; i < Math.round(seconds / FRAME) && code < 0; i++)
            code = GameLib.nativeStep(FRAME);
        return code;
    }

    // A tap at a design point (origin lower left), as the host's surface reports it.
    private static void tap(float x, float y) {
        float px = x * SCALE, py = (614 - y) * SCALE;
        GameLib.nativeTouch(GameLib.TOUCH_DOWN, 0, px, py);
        play(0.1f);
        GameLib.nativeTouch(GameLib.TOUCH_UP, 0, px, py);
        play(0.2f);
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("gamepack");
        Path data = Files.createTempDirectory("gamepack-entry");
        boolean started = GameLib.nativeStart("com/funplay/test/EntryHost", args[0],
                                              data.toString(), 1024 * SCALE, 614 * SCALE, true);
        check(started, "the app starts headless");
        check(!GameLib.nativeStart("com/funplay/test/EntryHost", args[0], data.toString(), 1, 1,
                                   true), "a second start is refused");
        check(play(3.0f) < 0, "the splash leads to the consent scene");
        tap(400, 352);  // terms of service
        tap(400, 264);  // privacy policy
        tap(512, 166);  // accept
        GameLib.nativeBackground();
        play(1.0f);
        GameLib.nativeForeground();
        check(play(3.0f) < 0, "the menu runs");
        check(calls.contains("isNetWorkConnectedJNI"), "the menu asked this host for the network");
        Path settings = data.resolve("settings.json");
        check(Files.exists(settings) && Files.readString(settings).contains("isCheckPrivacy"),
              "the consent was stored in the writable folder");
        GameLib.nativeBackKey();
        check(play(0.5f) < 0, "the back key is taken");
        GameLib.nativeStop();
        System.out.println("host calls: " + calls);
        System.exit(failures == 0 ? 0 : 1);
    }
}
