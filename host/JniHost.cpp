/*
 * Turns each bridge method into one Java call on the activity, with the Java method's name and
 * signature given as strings. A Call object repeats the lookup for every call, taking env, class,
 * activity and method id in that order and stopping at the first that fails. The helpers test
 * ready() before they invoke the method and clear whatever Java threw afterwards, so a failure
 * ends as a skipped call or a fallback value.
 */
#include "host/JniHost.h"

#include "engine/base/Log.h"
#include "host/JniStrings.h"

namespace host {

namespace {
// An env pointer is valid on one thread only, so it is fetched for each call and not kept. GetEnv
// fails on a thread the JVM does not know yet, and attaching gives that thread one. Null means
// neither worked.
JNIEnv* currentEnv(JavaVM* vm) {
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) return static_cast<JNIEnv*>(env);
    return nullptr;
}

// A pending Java exception would poison every later call: report and clear it.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}
}  // namespace

// Lives on the stack for one bridge method. method_ is set last, so a true ready() means env,
// activity and method id are all usable.
class JniHost::Call {
  public:
    Call(JavaVM* vm, const std::string& hostClass, const char* name, const char* signature)
        : env_(currentEnv(vm)) {
        if (!env_) return;
        class_ = env_->FindClass(hostClass.c_str());
        if (clearException(env_) || !class_) return;
        jmethodID getter =
            env_->GetStaticMethodID(class_, "cppCall_logsth", "()Ljava/lang/Object;");
        if (clearException(env_) || !getter) return;
        activity_ = env_->CallStaticObjectMethod(class_, getter);
        if (clearException(env_) || !activity_) return;
        // The getter is declared to return a plain Object, so the method is looked up in the
        // object's actual class, which also finds methods inherited from its parents.
        jclass activityClass = env_->GetObjectClass(activity_);
        method_ = env_->GetMethodID(activityClass, name, signature);
        env_->DeleteLocalRef(activityClass);
        if (clearException(env_)) method_ = nullptr;
        if (!method_) engine::log("host method %s %s is missing", name, signature);
    }
    // A constructor that gave up early leaves the later fields null, so this releases just what
    // was obtained. The method id is not a reference and needs no release.
    ~Call() {
        if (!env_) return;
        if (activity_) env_->DeleteLocalRef(activity_);
        if (class_) env_->DeleteLocalRef(class_);
    }
    // A copy would delete the same local references a second time.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool ready() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jobject activity() const { return activity_; }
    jmethodID method() const { return method_; }

  private:
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jobject activity_ = nullptr;
    jmethodID method_ = nullptr;
};

JniHost::JniHost(JavaVM* vm, std::string hostClass) : vm_(vm), hostClass_(std::move(hostClass)) {}

void JniHost::callVoid(const char* name, const char* signature) {
    Call call(vm_, hostClass_, name, signature);
    if (!call.ready()) return;
    call.env()->CallVoidMethod(call.activity(), call.method());
    clearException(call.env());
}

void JniHost::callVoidWithString(const char* name, const std::string& arg) {
    Call call(vm_, hostClass_, name, "(Ljava/lang/String;)V");
    if (!call.ready()) return;
    jstring text = JniStrings::toJava(call.env(), arg);
    call.env()->CallVoidMethod(call.activity(), call.method(), text);
    clearException(call.env());
    call.env()->DeleteLocalRef(text);
}

void JniHost::callVoidWithInt(const char* name, int arg) {
    Call call(vm_, hostClass_, name, "(I)V");
    if (!call.ready()) return;
    call.env()->CallVoidMethod(call.activity(), call.method(), static_cast<jint>(arg));
    clearException(call.env());
}

// `arg` must agree with `signature`: null goes with "()Z", a string with "(Ljava/lang/String;)Z".
// `fallback` is the answer when the lookup fails and also when the Java method throws.
bool JniHost::callBool(const char* name, const char* signature, const std::string* arg,
                       bool fallback) {
    Call call(vm_, hostClass_, name, signature);
    if (!call.ready()) return fallback;
    jboolean result = JNI_FALSE;
    if (arg) {
        jstring text = JniStrings::toJava(call.env(), *arg);
        result = call.env()->CallBooleanMethod(call.activity(), call.method(), text);
        // JNI permits DeleteLocalRef while an exception is pending, so releasing before the check
        // below covers both outcomes.
        call.env()->DeleteLocalRef(text);
    } else {
        result = call.env()->CallBooleanMethod(call.activity(), call.method());
    }
    if (clearException(call.env())) return fallback;
    return result == JNI_TRUE;
}

bool JniHost::savePhotoZoneImage(const std::string& fileName) {
    return callBool("savePhotoZoneImage", "(Ljava/lang/String;)Z", &fileName, false);
}
void JniHost::pauseMusic() {
    callVoid("pauseMusicJni", "()V");
}
void JniHost::resumeMusic() {
    callVoid("resumeMusicJni", "()V");
}
void JniHost::moveYoutube(const std::string& link) {
    callVoidWithString("moveYoutubeJni", link);
}
void JniHost::moveAppStore(const std::string& packageId) {
    callVoidWithString("moveAppStoreJNI", packageId);
}
void JniHost::showWebView(const std::string& address) {
    callVoidWithString("showWebViewJNI", address);
}
bool JniHost::isWifiConnected() {
    return callBool("isWifiConnectedJNI", "()Z", nullptr, false);
}
bool JniHost::isNetworkConnected() {
    // Falls back to true, unlike isWifiConnected: a host that cannot answer counts as connected.
    return callBool("isNetWorkConnectedJNI", "()Z", nullptr, true);
}
void JniHost::forceUpdateApp() {
    callVoid("forceUpdateAppJNI", "()V");
}
void JniHost::initBanner(int useBanner) {
    callVoidWithInt("initBannerJNI", useBanner);
}
void JniHost::initInterstitial(int useInterstitial) {
    callVoidWithInt("initInterstitialJNI", useInterstitial);
}

int JniHost::getVersionCode() {
    Call call(vm_, hostClass_, "getVersionCodeJni", "()I");
    if (!call.ready()) return 0;
    jint code = call.env()->CallIntMethod(call.activity(), call.method());
    // The value of a call that threw means nothing, so it becomes 0, the same answer as a failed
    // lookup.
    return clearException(call.env()) ? 0 : static_cast<int>(code);
}

std::string JniHost::getPackageID() {
    Call call(vm_, hostClass_, "getPackageID", "()Ljava/lang/String;");
    if (!call.ready()) return "";
    auto text = static_cast<jstring>(call.env()->CallObjectMethod(call.activity(), call.method()));
    // A null string from Java gives the same "" as a failed call.
    if (clearException(call.env()) || !text) return "";
    std::string result = JniStrings::fromJava(call.env(), text);
    call.env()->DeleteLocalRef(text);
    return result;
}

}  // namespace host
