/*
 * Carries the game's requests to a Java activity over JNI and brings the answers back. An outgoing
 * call opens a LocalFrame, converts its strings with ToJava and goes through Invoke, which finds
 * the Java method by name and signature and clears what it raised. Without an advert provider,
 * cards, coin callbacks and videos go to house_ instead. Calls coming in from Java only post to
 * HostBridge; a video's result then finds its waiting callback in videos_ by token.
 */
#include "platform/host/AndroidHost.h"

#if defined(HILLWRECK_HAS_JNI) || defined(__ANDROID__)

#include <cmath>

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include "platform/core/World.h"
#include "platform/util/Log.h"

namespace hw {
namespace {

constexpr const char* kString = "Ljava/lang/String;";

// The local references a call makes go with it.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, int capacity = 16) : env_(env) { ok_ = env->PushLocalFrame(capacity) == 0; }
    ~LocalFrame() {
        // Popping after a failed push would close a frame that belongs to the caller.
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_;
};

// What Java raised, as its toString() says, and cleared.
std::string TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before anything else, because JNI forbids most calls while an exception is pending.
    // toString() may itself raise, and then the general text stays.
    env->ExceptionClear();
    if (!thrown) return "an exception";
    std::string text = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (described)
            text = AndroidHost::FromJava(env, described);
    } else {
        // A failed GetMethodID leaves an exception of its own pending.
        env->ExceptionClear();
    }
    return text;
}

// Writes one code point as one to four bytes; U+20AC, for example, becomes e2 82 ac.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}

}  // namespace

// Builds UTF-16 by hand because NewStringUTF expects Java's modified UTF-8, which encodes
// characters above U+FFFF differently. The result is a local reference, so it lasts only as long
// as the caller's frame.
jstring AndroidHost::ToJava(JNIEnv* env, std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        char32_t cp = *p;
        int extra = cp < 0x80 ? 0 : cp >= 0xf0 ? 3 : cp >= 0xe0 ? 2 : cp >= 0xc0 ? 1 : -1;
        // A stray continuation byte or a sequence cut off by the end becomes U+FFFD, and reading
        // resumes one byte on. A final e2 82 therefore gives two of them.
        if (extra < 0 || end - p <= extra) {
            units.push_back(u'\ufffd');
            ++p;
            continue;
        }
        // Strips the length bits from the lead byte: with two bytes to follow the mask is 0x0f, so
        // e2 leaves 2.
        if (extra > 0) cp &= 0x3fu >> extra;
        for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (p[i] & 0x3f);
        p += extra + 1;
        if (cp >= 0x10000) {
            // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xf600, which splits into
            // d83d and de00.
            cp -= 0x10000;
            units.push_back(char16_t(0xd800 + (cp >> 10)));
            units.push_back(char16_t(0xdc00 + (cp & 0x3ff)));
        } else {
            units.push_back(char16_t(cp));
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

std::string AndroidHost::FromJava(JNIEnv* env, jstring text) {
    // Null reads as empty, so a caller that must tell the two apart checks first, as
    // NativeSendMessage does for its value.
    if (!text) return {};
    jsize n = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return {};
    std::string out;
    out.reserve(std::size_t(n));
    for (jsize i = 0; i < n; ++i) {
        char32_t u = units[i];
        if (u >= 0xd800 && u < 0xdc00 && i + 1 < n && units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000) {
            u = 0x10000 + ((u - 0xd800) << 10) + (units[i + 1] - 0xdc00);
            ++i;
        }
        // A surrogate without its pair is written as it stands: not UTF-8, so the bridge drops it.
        AppendUtf8(out, u);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

AndroidHost::AndroidHost(EnvFn env, jobject activity)
    : env_(std::move(env)),
      // The house adverts show wherever the game has a window; a headless run (the desktop
      // JVM's test) has them end at once, watched.
      house_([] { return World::CurrentOrNull() && !World::Current().headless(); },
             [] { return ShowResult::Finished; }) {
    JNIEnv* e = env_();
    // A local reference would not outlive the native call that supplied it, while the host uses
    // the activity until its destructor.
    activity_ = e->NewGlobalRef(activity);
    LocalFrame frame(e);
    jclass type = e->GetObjectClass(activity_);
    const JNINativeMethod natives[] = {{const_cast<char*>("nativeSendMessage"),
                                        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                        reinterpret_cast<void*>(&AndroidHost::NativeSendMessage)},
                                       {const_cast<char*>("nativeVideoResult"), const_cast<char*>("(II)V"),
                                        reinterpret_cast<void*>(&AndroidHost::NativeVideoResult)}};
    registered_ = type && e->RegisterNatives(type, natives, 2) == 0;
    if (!registered_) Log::Error("the host activity does not declare the game's natives: " + TakeException(e));
}

AndroidHost::~AndroidHost() {
    if (JNIEnv* e = env_ ? env_() : nullptr; e && activity_) e->DeleteGlobalRef(activity_);
}

// Arguments are local references, so the caller keeps its LocalFrame open around this. `returns`
// is 'Z' for a boolean method, and anything else is called as void. False means the method was not
// found or raised, and `result` counts only when this returns true.
bool AndroidHost::Invoke(JNIEnv* env, const char* method, const char* signature, const jvalue* args, char returns,
                         jboolean* result) {
    jclass type = env->GetObjectClass(activity_);
    jmethodID id = type ? env->GetMethodID(type, method, signature) : nullptr;
    if (!id) {
        Log::Error(std::string("host: the activity has no method ") + method + signature + " (" + TakeException(env) +
                   ")");
        return false;
    }
    if (returns == 'Z') {
        jboolean r = env->CallBooleanMethodA(activity_, id, args);
        if (result) *result = r;
    } else {
        env->CallVoidMethodA(activity_, id, args);
    }
    if (env->ExceptionCheck()) {
        Log::Error(std::string("host: the activity's ") + method + " raised " + TakeException(env));
        return false;
    }
    return true;
}

bool AndroidHost::HasAdvertProvider() {
    JNIEnv* env = env_();
    LocalFrame frame(env);
    jboolean has = JNI_FALSE;
    return Invoke(env, "hasAdvertProvider", "()Z", nullptr, 'Z', &has) && has == JNI_TRUE;
}

void AndroidHost::Call(std::string_view method, const std::vector<std::string>& args) {
    // The provider is asked last, since that question is itself a call into Java. Requests with
    // arguments always go to the activity.
    if (args.empty() && (HouseAdverts::IsCard(method) || HouseAdverts::CoinCallback(method)) && !HasAdvertProvider()) {
        Log::Info("host: no advert provider; the game's own advert for " + std::string(method));
        house_.Request(method);
        return;
    }
    JNIEnv* env = env_();
    // Room for one string per argument, and some to spare for the class and a possible exception.
    LocalFrame frame(env, int(args.size()) + 8);
    if (!frame.ok()) return;
    std::string signature = "(";
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        signature += kString;
        values[i].l = ToJava(env, args[i]);
    }
    // Two arguments give "(Ljava/lang/String;Ljava/lang/String;)V", so the activity needs an
    // overload with exactly that many strings.
    signature += ")V";
    Invoke(env, std::string(method).c_str(), signature.c_str(), values.data(), 'V');
}

void AndroidHost::OpenPage(std::string_view url) {
    JNIEnv* env = env_();
    LocalFrame frame(env);
    jvalue arg;
    arg.l = ToJava(env, url);
    Invoke(env, "openPage", "(Ljava/lang/String;)V", &arg, 'V');
}

bool AndroidHost::IsReady(std::string_view placement) {
    if (!HasAdvertProvider()) return true;  // the house video is always at hand
    JNIEnv* env = env_();
    LocalFrame frame(env);
    jvalue arg;
    arg.l = ToJava(env, placement);
    jboolean ready = JNI_FALSE;
    return Invoke(env, "isRewardedVideoReady", "(Ljava/lang/String;)Z", &arg, 'Z', &ready) && ready == JNI_TRUE;
}

void AndroidHost::Show(std::string_view placement, std::function<void(ShowResult)> onResult) {
    if (!HasAdvertProvider()) {
        Log::Info("host: no advert provider; the game's own video for " + std::string(placement));
        house_.PlayVideo(placement, std::move(onResult));
        return;
    }
    const int token = nextToken_++;
    // Stored before Java is called, so that a result finds its callback waiting.
    videos_[token] = std::move(onResult);
    JNIEnv* env = env_();
    LocalFrame frame(env);
    jvalue args[2];
    args[0].l = ToJava(env, placement);
    args[1].i = token;
    if (!Invoke(env, "showRewardedVideo", "(Ljava/lang/String;I)V", args, 'V'))
        HostBridge::PostTask([token] {
            if (auto* host = dynamic_cast<AndroidHost*>(&HostBridge::host())) host->VideoEnded(token, 0);
        });
}

void AndroidHost::VideoEnded(int token, int result) {
    auto it = videos_.find(token);
    if (it == videos_.end()) {
        Log::Error("host: a video result for no video the game asked for (token " + std::to_string(token) + ")");
        return;
    }
    // Taken out of the map before it runs, so the callback may call Show again, and a second
    // result for this token is only logged.
    auto done = std::move(it->second);
    videos_.erase(it);
    if (result < 0 || result > 2) {
        Log::Error("host: the video result " + std::to_string(result) + " is none of 0, 1, 2; taken as failed");
        result = 0;
    }
    if (done) done(ShowResult(result));
}

void AndroidHost::Schedule(const LocalNotification& n) {
    JNIEnv* env = env_();
    LocalFrame frame(env);
    // Clamps to 0..1 before scaling, so no channel spills into its neighbour; 0.5 becomes 128. The
    // colour holds red, green, blue, alpha, and the packed value puts alpha on top: opaque red is
    // 0xffff0000.
    auto channel = [&](int i) { return std::lround(std::fmin(1.0f, std::fmax(0.0f, n.smallIconColor[i])) * 255); };
    const std::uint32_t argb = std::uint32_t(channel(3)) << 24 | std::uint32_t(channel(0)) << 16 |
                               std::uint32_t(channel(1)) << 8 | std::uint32_t(channel(2));
    // Order and union members must match the signature below, letter by letter: J reads .j, Z
    // reads .z. The compiler cannot check this.
    jvalue args[10];
    args[0].i = n.id;
    args[1].l = ToJava(env, n.title);
    args[2].l = ToJava(env, n.message);
    args[3].j = n.delaySeconds;
    args[4].z = n.sound;
    args[5].z = n.vibrate;
    args[6].z = n.lights;
    args[7].i = jint(argb);
    args[8].l = ToJava(env, n.largeIcon);
    args[9].l = ToJava(env, n.ticker);
    Invoke(env, "scheduleNotification",
           "(ILjava/lang/String;Ljava/lang/String;JZZZILjava/lang/String;Ljava/lang/String;)V", args, 'V');
}

void AndroidHost::Cancel(int id) {
    JNIEnv* env = env_();
    LocalFrame frame(env);
    jvalue arg;
    arg.i = id;
    Invoke(env, "cancelNotification", "(I)V", &arg, 'V');
}

void JNICALL AndroidHost::NativeSendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring value) {
    // A null value stays empty here, distinct from an empty string. The strings are copied now
    // because Java's references end with this call.
    std::optional<std::string> v;
    if (value) v = FromJava(env, value);
    HostBridge::Post(FromJava(env, object), FromJava(env, method), std::move(v));
}

void JNICALL AndroidHost::NativeVideoResult(JNIEnv*, jclass, jint token, jint result) {
    // Posted rather than handled here, so videos_ is not touched from whichever thread Java calls
    // on.
    HostBridge::PostTask([token, result] {
        if (auto* host = dynamic_cast<AndroidHost*>(&HostBridge::host())) host->VideoEnded(token, result);
    });
}

#ifdef __ANDROID__
std::shared_ptr<AndroidHost> AndroidHost::FromSdl() {
    // Fetched anew for each use, because a JNIEnv belongs to one thread.
    auto env = [] { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); };
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    auto host = std::make_shared<AndroidHost>(env, activity);
    // SDL hands over a local reference that the caller must delete; the host holds its own global
    // one by now.
    env()->DeleteLocalRef(activity);
    return host;
}
#endif

}  // namespace hw

#endif
