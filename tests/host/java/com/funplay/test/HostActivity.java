package com.funplay.test;

// A host activity for the bridge test: records every call and answers from its arguments.
public class HostActivity {
    private static final HostActivity instance = new HostActivity();
    private static final StringBuilder calls = new StringBuilder();

    public static Object cppCall_logsth() { return instance; }

    public static String takeCalls() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }

    private static void record(String call) { calls.append(call).append(';'); }

    public boolean savePhotoZoneImage(String name) { record("savePhotoZoneImage:" + name); return name.endsWith(".jpg"); }
    public void pauseMusicJni() { record("pauseMusicJni"); }
    public void resumeMusicJni() { record("resumeMusicJni"); }
    // With the number of characters Java sees: a character outside the basic plane is one.
    public void moveYoutubeJni(String link) { record("moveYoutubeJni:" + link + "#" + link.codePointCount(0, link.length())); }
    public void moveAppStoreJNI(String id) { record("moveAppStoreJNI:" + id); }
    public void showWebViewJNI(String url) { record("showWebViewJNI:" + url); }
    public boolean isWifiConnectedJNI() { record("isWifiConnectedJNI"); return true; }
    public boolean isNetWorkConnectedJNI() { record("isNetWorkConnectedJNI"); return false; }
    public int getVersionCodeJni() { record("getVersionCodeJni"); return 42; }
    public String getPackageID() { record("getPackageID"); return "com.funplay.t\u00e9st"; }
    public void forceUpdateAppJNI() { record("forceUpdateAppJNI"); }
    public void initBannerJNI(int on) { record("initBannerJNI:" + on); }
    public void initInterstitialJNI(int on) { record("initInterstitialJNI:" + on); }
}
