/*
 * Runs host::JniHost against a real JVM inside the test process, where a Java class records the
 * calls it gets. The VM starts on first use and is shared by all the tests, which build their own
 * bridge on it, call through it and compare the answers and the record. The record is emptied
 * before each test, because what one test leaves on the Java side would otherwise show up in the
 * next. Without a VM the tests are skipped.
 */
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "host/JniHost.h"
#include "host/JniStrings.h"

namespace {

// One JVM for the whole program (a process can start only one), with checked JNI.
JavaVM* startJvm() {
    // The lambda runs once, and its result is kept even when it is null, so a failed start is not
    // tried again.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + GAMEPACK_JNI_CLASSES;
        // The options only point at their text, so classPath has to live until the VM is created.
        // -Xrs keeps the JVM from taking over signals such as SIGINT and SIGTERM.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // Creating the VM also attaches this thread to it, which is why env() can ask for the
        // JNIEnv without attaching first.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

// Needs a VM that started and a thread attached to it. On a thread that is not attached the result
// is null.
JNIEnv* env() {
    void* e = nullptr;
    startJvm()->GetEnv(&e, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(e);
}

// What the Java side recorded since the last call.
std::string takeCalls() {
    JNIEnv* e = env();
    jclass cls = e->FindClass("com/funplay/test/HostActivity");
    jmethodID take = e->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(cls, take));
    // With an exception pending, most JNI calls are not allowed, so it is cleared before the text
    // is read.
    if (e->ExceptionCheck()) e->ExceptionClear();
    std::string result = host::JniStrings::fromJava(e, text);
    // No Java method called this code, so no return to Java frees its local references; they are
    // deleted by hand.
    e->DeleteLocalRef(text);
    e->DeleteLocalRef(cls);
    return result;
}

class JniHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so takeCalls never runs without a VM.
        if (!startJvm()) GTEST_SKIP() << "no JVM could be started";
        takeCalls();
    }
};

TEST_F(JniHostTest, EveryMethodIsCalledWithItsArgumentAndAnswers) {
    host::JniHost bridge(startJvm(), "com/funplay/test/HostActivity");
    EXPECT_TRUE(bridge.savePhotoZoneImage("sketchbook_1.jpg"));
    EXPECT_FALSE(bridge.savePhotoZoneImage("other.png"));
    bridge.pauseMusic();
    bridge.resumeMusic();
    bridge.moveYoutube("https://video.example/1");
    bridge.moveAppStore("com.funplay.other");
    bridge.showWebView("https://terms.example/ko");
    // True here and false below are the opposite of the defaults for a missing method, so both
    // answers must have come from Java.
    EXPECT_TRUE(bridge.isWifiConnected());
    EXPECT_FALSE(bridge.isNetworkConnected());
    EXPECT_EQ(bridge.getVersionCode(), 42);
    EXPECT_EQ(bridge.getPackageID(), "com.funplay.t\xC3\xA9st");
    bridge.forceUpdateApp();
    bridge.initBanner(1);
    bridge.initInterstitial(2);
    EXPECT_EQ(
        takeCalls(),
        "savePhotoZoneImage:sketchbook_1.jpg;savePhotoZoneImage:other.png;pauseMusicJni;"
        "resumeMusicJni;moveYoutubeJni:https://video.example/"
        "1#23;moveAppStoreJNI:com.funplay.other;"
        "showWebViewJNI:https://terms.example/ko;isWifiConnectedJNI;isNetWorkConnectedJNI;"
        "getVersionCodeJni;getPackageID;forceUpdateAppJNI;initBannerJNI:1;initInterstitialJNI:2;");
}

// Links and package ids come from the server: characters outside the basic plane (emoji) and
// malformed bytes must reach Java as proper UTF-16, never abort checked JNI.
TEST_F(JniHostTest, TextOutsideTheBasicPlaneCrossesAsUtf16) {
    struct Case {
        const char* sent;
        const char* received;
    };
    // The number after # counts whole characters, not UTF-16 units: 18 for the link's plain part
    // and 1 for the emoji make 19, though the emoji takes two units in Java.
    const Case cases[] = {
        {"https://v.example/\xF0\x9F\x98\x80", "https://v.example/\xF0\x9F\x98\x80#19"},
        {"\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80#2"},
        {"a\xF0\x9F", "a\xEF\xBF\xBD\xEF\xBF\xBD#3"},                // cut short: one U+FFFD a byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD#2"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD#3"},  // a UTF-16 half
    };
    host::JniHost bridge(startJvm(), "com/funplay/test/HostActivity");
    for (const Case& c : cases) {
        bridge.moveYoutube(c.sent);
        EXPECT_EQ(takeCalls(), std::string("moveYoutubeJni:") + c.received + ";") << c.sent;
        EXPECT_FALSE(env()->ExceptionCheck());
    }
}

TEST_F(JniHostTest, MissingClassOrMethodGivesTheDefaults) {
    for (const char* cls : {"com/funplay/test/BareActivity", "com/funplay/test/NoSuchActivity"}) {
        host::JniHost bridge(startJvm(), cls);
        EXPECT_FALSE(bridge.savePhotoZoneImage("a.jpg")) << cls;
        EXPECT_FALSE(bridge.isWifiConnected()) << cls;
        // The defaults differ: without an answer the network counts as connected, but wifi does
        // not.
        EXPECT_TRUE(bridge.isNetworkConnected()) << cls;
        EXPECT_EQ(bridge.getVersionCode(), 0) << cls;
        EXPECT_EQ(bridge.getPackageID(), "") << cls;
        bridge.pauseMusic();
        bridge.moveAppStore("x");
        bridge.initBanner(1);
        // A failed class or method lookup leaves a Java exception pending, and the bridge has to
        // clear it even in calls that return nothing.
        EXPECT_FALSE(env()->ExceptionCheck()) << cls;
    }
}

// Checked JNI prints a warning on the JVM's standard output when a native frame holds more
// local references than its capacity; thousands of calls must never trigger it.
TEST_F(JniHostTest, ThousandsOfCallsLeakNoLocalReferences) {
    host::JniHost bridge(startJvm(), "com/funplay/test/HostActivity");
    std::string capture = ::testing::TempDir() + "jni-stdout-" + std::to_string(getpid()) + ".txt";
    // Sends out what is already buffered, so it does not end up in the capture.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    std::FILE* out = std::fopen(capture.c_str(), "w");
    // Checked before the redirect, so a failure here leaves standard output where it was.
    ASSERT_NE(out, nullptr);
    // The JVM writes to the descriptor itself, so the descriptor is swapped and not just a C++
    // stream.
    dup2(fileno(out), STDOUT_FILENO);
    // 12,000 calls in all: one leaked reference a call would go far beyond the 16 that JNI
    // guarantees room for.
    for (int i = 0; i < 3000; ++i) {
        bridge.showWebView("https://page.example/" + std::to_string(i));
        bridge.getPackageID();
        bridge.savePhotoZoneImage("x.jpg");
        bridge.getVersionCode();
    }
    // Must come before the descriptor is restored, or buffered text would miss the capture.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(out);
    std::ifstream in(capture);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(capture.c_str());
    EXPECT_EQ(text.str().find("local refs"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("WARNING"), std::string::npos) << text.str();
}

}  // namespace
