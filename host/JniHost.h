#pragma once
// The host bridge over JNI: every call gets the activity from the host class's static
// "cppCall_logsth" "()Ljava/lang/Object;", looks the instance method up by name and signature,
// passes strings as new host strings and releases every local reference it made. A missing
// class or method skips the call and answers the default of HostBridge.

#include <jni.h>

#include <string>

#include "Classes/HostBridge.h"

namespace host {

class JniHost : public HostBridge {
  public:
    // `hostClass` in JNI form, e.g. "com/funplay/gamepack/AppActivity".
    JniHost(JavaVM* vm, std::string hostClass);

    bool savePhotoZoneImage(const std::string& fileName) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void moveYoutube(const std::string& link) override;
    void moveAppStore(const std::string& packageId) override;
    void showWebView(const std::string& address) override;
    bool isWifiConnected() override;
    bool isNetworkConnected() override;
    int getVersionCode() override;
    std::string getPackageID() override;
    void forceUpdateApp() override;
    void initBanner(int useBanner) override;
    void initInterstitial(int useInterstitial) override;

  private:
    // One looked-up call; its destructor releases the local references.
    class Call;

    void callVoid(const char* name, const char* signature);
    void callVoidWithString(const char* name, const std::string& arg);
    void callVoidWithInt(const char* name, int arg);
    bool callBool(const char* name, const char* signature, const std::string* arg, bool fallback);

    JavaVM* vm_;
    std::string hostClass_;
};

}  // namespace host
