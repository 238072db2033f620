#pragma once
// The Android host: the game's calls go to the app's Java activity through JNI, and the
// activity's answers come back through the two natives it declares. Built where jni.h is found:
// on Android, and on the desktop for the bridge's test on a desktop JVM.
#if defined(HILLWRECK_HAS_JNI) || defined(__ANDROID__)
#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/Host.h"
#include "platform/host/HouseAdverts.h"
#include "platform/host/Notifications.h"
#include "platform/host/RewardedVideo.h"

namespace hw {

// Every call is a method of the activity by name: the game's own requests with no or with
// string arguments ("ShowWinLoseAD", "SetEmail(String, String, String)"), and for the platform
// "isRewardedVideoReady(String)", "showRewardedVideo(String, int token)",
// "scheduleNotification(int, String, String, long, boolean, boolean, boolean, int, String,
// String)", "cancelNotification(int)" and "openPage(String)". A Java exception raised on the way
// (a missing method among them) is cleared and logged; the game never sees it.
//
// The activity's class declares
//   static native void nativeSendMessage(String objectName, String method, String value);
//   static native void nativeVideoResult(int token, int result);
// which this host registers when it is made. Both may be called on any thread; what they bring
// is handed to the main thread through HostBridge.
//
// An activity whose "boolean hasAdvertProvider()" says no (none configured, or the method
// missing) gets no advert calls: the game shows its own house card and house video instead, as
// the desktop host does, so every rewarded path still pays on a phone without a provider.
class AndroidHost : public Host, public RewardedVideoService, public NotificationScheduler {
public:
    // The JNIEnv of the calling thread (the platform layer's: SDL_AndroidGetJNIEnv on a phone).
    using EnvFn = std::function<JNIEnv*()>;

    // Keeps a global reference to the activity. `ok()` is false when the natives could not be
    // registered (the activity's class lacks them), and then nothing comes back from Java.
    AndroidHost(EnvFn env, jobject activity);
    ~AndroidHost() override;
    bool ok() const { return registered_; }

    void Call(std::string_view method, const std::vector<std::string>& args = {}) override;
    RewardedVideoService& rewardedVideo() override { return *this; }
    NotificationScheduler& notifications() override { return *this; }
    void OpenPage(std::string_view url) override;

    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement, std::function<void(ShowResult)> onResult) override;

    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;

#ifdef __ANDROID__
    // The activity SDL runs the game in.
    static std::shared_ptr<AndroidHost> FromSdl();
#endif

    // UTF-8 to a Java string and back; text that is not clean UTF-16 comes back as bytes that
    // are not UTF-8 either, so the bridge's check drops it.
    static jstring ToJava(JNIEnv* env, std::string_view utf8);
    static std::string FromJava(JNIEnv* env, jstring text);

private:
    // Asked at every advert: an app may set its provider up after the game has started.
    bool HasAdvertProvider();
    // True when the call went through; false, with a log line, when Java raised an exception.
    bool Invoke(JNIEnv* env, const char* method, const char* signature, const jvalue* args, char returns,
                jboolean* result = nullptr);
    void VideoEnded(int token, int result);
    static void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring value);
    static void JNICALL NativeVideoResult(JNIEnv* env, jclass, jint token, jint result);

    EnvFn env_;
    jobject activity_ = nullptr;
    bool registered_ = false;
    int nextToken_ = 1;
    std::unordered_map<int, std::function<void(ShowResult)>> videos_;
    HouseAdverts house_;
};

}  // namespace hw
#endif
