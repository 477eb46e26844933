package com.funplay.test;

// A host activity without any bridge method: every call must answer its default.
public class BareActivity {
    private static final BareActivity instance = new BareActivity();

    public static Object cppCall_logsth() { return instance; }

    // Same name as a bridge method but the wrong signature.
    public int isWifiConnectedJNI(int unused) { return 1; }
}
