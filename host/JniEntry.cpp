// The library's JNI entry points. The host loads the library (System.loadLibrary("gamepack")),
// then calls the static natives of com.funplay.gamepack.GameLib: start once, a frame per
// vsync, and the lifecycle moments and input as they happen. All on the host's GL thread.

#include <jni.h>

#include "engine/base/AllocatorTuning.h"
#include "host/JniApp.h"
#include "host/JniStrings.h"

using host::JniApp;
using host::JniStrings;

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::AllocatorTuning::apply();
    JniApp::instance().onLoad(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_com_funplay_gamepack_GameLib_nativeStart(
    JNIEnv* env, jclass, jstring hostClass, jstring contentDir, jstring writableDir, jint width,
    jint height, jboolean headless) {
    JniApp::StartOptions options;
    options.hostClass = JniStrings::fromJava(env, hostClass);
    options.contentDir = JniStrings::fromJava(env, contentDir);
    options.writableDir = JniStrings::fromJava(env, writableDir);
    options.width = width;
    options.height = height;
    options.headless = headless == JNI_TRUE;
    return JniApp::instance().start(options) ? JNI_TRUE : JNI_FALSE;
}

// -1 while the app runs; its exit code once it ended itself (the host then finishes).
JNIEXPORT jint JNICALL Java_com_funplay_gamepack_GameLib_nativeStep(JNIEnv*, jclass,
                                                                    jfloat seconds) {
    return JniApp::instance().step(seconds).value_or(-1);
}

JNIEXPORT void JNICALL Java_com_funplay_gamepack_GameLib_nativeResize(JNIEnv*, jclass, jint width,
                                                                      jint height) {
    JniApp::instance().resize(width, height);
}

JNIEXPORT void JNICALL Java_com_funplay_gamepack_GameLib_nativeBackground(JNIEnv*, jclass) {
    JniApp::instance().enterBackground();
}

JNIEXPORT void JNICALL Java_com_funplay_gamepack_GameLib_nativeForeground(JNIEnv*, jclass) {
    JniApp::instance().enterForeground();
}

JNIEXPORT void JNICALL Java_com_funplay_gamepack_GameLib_nativeBackKey(JNIEnv*, jclass) {
    JniApp::instance().backKey();
}

JNIEXPORT void JNICALL Java_com_funplay_gamepack_GameLib_nativeTouch(JNIEnv*, jclass, jint action,
                                                                     jint id, jfloat x, jfloat y) {
    JniApp::instance().touch(action, id, x, y);
}

JNIEXPORT void JNICALL Java_com_funplay_gamepack_GameLib_nativeStop(JNIEnv*, jclass) {
    JniApp::instance().stop();
}

}  // extern "C"
