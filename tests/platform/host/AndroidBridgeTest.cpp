// The Android host on a desktop JVM: the Java side of android/ compiled by the build, the game's
// JNI side as the phone runs it, and the game's own components between them.
#include <gtest/gtest.h>

#if defined(HILLWRECK_HAS_JNI) && defined(HILLWRECK_JAVA_CLASSES) && defined(HILLWRECK_LIBJVM)
// All three macros must come from the build: the JNI headers, the compiled Java classes and the
// path of the JVM library. If any one is absent, the file shrinks to the single skipping test at
// its end.
#define HILLWRECK_JVM_TEST 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HILLWRECK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This check sits in its own #if instead of being joined with && above, because a preprocessor
// that lacks __has_feature could not parse the call even after a false left side.
#define HILLWRECK_UNDER_ASAN 1
#endif
#endif

#ifdef HILLWRECK_JVM_TEST
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/AndroidHost.h"
#include "platform/host/Notifications.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/util/Paths.h"
#include "menu/ShopController.h"
#include "services/AD.h"
#include "services/EmailManager.h"
#include "services/MoreGameManager.h"
#include "services/NuvoAds.h"
#include "services/PolicyManager.h"
#include "services/ZhuxiaoManager.h"
#include "state/CoinManager.h"
#include "support/SectionTest.h"
#endif

namespace {

#ifdef HILLWRECK_JVM_TEST

// One JVM for the whole process (a process can make only one), made on first use.
struct Jvm {
    // Null means that no JVM could be made, and error then says why. Callers test vm before they
    // call env(), which dereferences it.
    JavaVM* vm = nullptr;
    std::string error;
    // A JNIEnv belongs to one thread, so it is asked for anew on each call and not stored. On a
    // thread that is not attached to the JVM, GetEnv leaves the result null.
    JNIEnv* env() const {
        JNIEnv* e = nullptr;
        vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
        return e;
    }
};

// The lambda runs once, at the first call, and its result is kept even when it is a failure. Later
// tests then skip with the same reason and do not try again.
Jvm& TheJvm() {
    static Jvm jvm = [] {
        Jvm j;
        if (!std::filesystem::exists(HILLWRECK_LIBJVM)) {
            j.error = std::string("no JVM at ") + HILLWRECK_LIBJVM;
            return j;
        }
        // The library is opened at run time, so the test program starts on a machine without it.
        // The handle is never closed, as the JVM stays for the life of the process.
        void* lib = dlopen(HILLWRECK_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
        using CreateFn = jint(JNICALL*)(JavaVM**, void**, void*);
        auto create = lib ? reinterpret_cast<CreateFn>(dlsym(lib, "JNI_CreateJavaVM")) : nullptr;
        // One check covers both failures, a library that does not load and a symbol that is not
        // found; dlerror() tells which it was.
        if (!create) {
            j.error = std::string("cannot load the JVM: ") + dlerror();
            return j;
        }
        std::string classPath = std::string("-Djava.class.path=") + HILLWRECK_JAVA_CLASSES;
        // -Xrs: the JVM leaves the process's signals alone; a small heap and the quick compiler.
        std::vector<std::string> words = {
            classPath, "-Xrs", "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-Djava.awt.headless=true"};
        // The options only point into the strings of words, so words must stay alive and unchanged
        // until create has returned.
        std::vector<JavaVMOption> options(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) options[i].optionString = words[i].data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(options.size());
        args.options = options.data();
        // With JNI_FALSE an option that the JVM does not know makes the start fail, instead of
        // being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (create(&j.vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            // Callers look only at vm, so it is put back to null whatever the failed call left
            // there.
            j.vm = nullptr;
            j.error = "the JVM did not start";
        }
        return j;
    }();
    return jvm;
}

// Returns the file's bytes unchanged. A file that does not open gives an empty string, not an
// error.
std::string ReadResource(const char* name) {
    std::ifstream in(hw::Paths::Resource(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a fresh HostActivity, with a RecordingServices behind it that notes what
// arrives, and installs an AndroidHost around that activity as the game's host. A test acts
// through game components or the host, then compares Lines() with the calls it expects. Answers
// from Java are queued and take effect at the start of a frame, so tests run Frames(1) between an
// answer and its check.
class AndroidBridge : public hwtest::SectionTest {
protected:
    void SetUp() override {
#ifdef HILLWRECK_UNDER_ASAN
        GTEST_SKIP() << "the JVM's own signal handling does not run under AddressSanitizer; the Release tests run this";
#endif
        Jvm& jvm = TheJvm();
        // A skip here leaves env null, which tells TearDown that nothing was set up.
        if (!jvm.vm) GTEST_SKIP() << "no JDK here (" << jvm.error << "); CI installs openjdk-17-jdk-headless";
        SectionTest::SetUp();
        env = jvm.env();
        // The test's thread does not return to Java, so nothing would free its local references by
        // itself. This frame collects them for TearDown to release; 64 is the room guaranteed, not
        // a hard limit.
        ASSERT_EQ(env->PushLocalFrame(64), 0);
        // With no Java method on the stack, FindClass uses the system class loader, which searches
        // the class path given when the JVM was started.
        activityClass = env->FindClass("org/hillwreck/game/HostActivity");
        servicesClass = env->FindClass("org/hillwreck/game/RecordingServices");
        jclass configClass = env->FindClass("org/hillwreck/game/HostConfig");
        ASSERT_TRUE(activityClass && servicesClass && configClass) << "the compiled Java side is missing";
        activity = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
        services = env->NewObject(servicesClass, env->GetMethodID(servicesClass, "<init>", "()V"));
        jobject config = env->CallStaticObjectMethod(
            configClass,
            env->GetStaticMethodID(configClass, "parse", "(Ljava/lang/String;)Lorg/hillwreck/game/HostConfig;"),
            hw::AndroidHost::ToJava(env, ReadResource("host.json")));
        env->CallVoidMethod(activity,
                            env->GetMethodID(activityClass, "setHost",
                                             "(Lorg/hillwreck/game/HostServices;Lorg/hillwreck/game/HostConfig;)V"),
                            services, config);
        // A Java exception does not unwind C++ code; it stays pending until someone asks. Without
        // this check a failed parse or setHost would show up only at some later JNI call.
        ASSERT_FALSE(env->ExceptionCheck());
        // The host receives a function and not an env, so each use gets the env of the thread it
        // runs on.
        host = std::make_shared<hw::AndroidHost>([] { return TheJvm().env(); }, activity);
        ASSERT_TRUE(host->ok());
        hw::HostBridge::SetHost(host);
    }
    void TearDown() override {
        // After a skipped SetUp the base class was not set up either, so its TearDown must not
        // run.
        if (!env) return;
        // The bridge lets go of the host first, then the fixture does, both before PopLocalFrame
        // makes the activity and services references invalid.
        hw::HostBridge::SetHost(nullptr);
        host.reset();
        SectionTest::TearDown();
        env->PopLocalFrame(nullptr);
    }

    // What reached the Java side since the last Clear, in order.
    std::vector<std::string> Lines() {
        auto array = static_cast<jobjectArray>(
            env->CallObjectMethod(services, env->GetMethodID(servicesClass, "lines", "()[Ljava/lang/String;")));
        std::vector<std::string> out;
        for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            out.push_back(hw::AndroidHost::FromJava(env, s));
            // Each element read creates another local reference. Releasing it inside the loop
            // keeps a long record from outgrowing the frame made in SetUp.
            env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(array);
        return out;
    }
    void Clear() { env->CallVoidMethod(services, env->GetMethodID(servicesClass, "clear", "()V")); }
    void SetProvider(bool provider) {
        env->SetBooleanField(services, env->GetFieldID(servicesClass, "provider", "Z"), provider);
    }
    // The result is 2 for watched to the end, 1 for skipped and 0 for failed. With -1 the video
    // stays open until the test calls finishWaiting.
    void SetVideo(bool ready, int result) {
        env->SetBooleanField(services, env->GetFieldID(servicesClass, "ready", "Z"), ready);
        env->SetIntField(services, env->GetFieldID(servicesClass, "videoResult", "I"), result);
    }
    // A native callback as the phone makes it, from Java's side.
    void JavaSends(jstring object, jstring method, jstring value) {
        // The call goes through the activity's own native method declaration, so the binding
        // between Java and the C++ side is exercised too.
        jmethodID send = env->GetStaticMethodID(activityClass, "nativeSendMessage",
                                                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        env->CallStaticVoidMethod(activityClass, send, object, method, value);
    }
    jstring J(const std::string& s) { return hw::AndroidHost::ToJava(env, s); }
    // A panel button, inactive until the test shows it.
    template <class T>
    T* ButtonPanel(const char* name) {
        hw::GameObject* o = level().CreateObject(name);
        // The object is made inactive before its components are added, so the panel's announcement
        // to Java waits until the test activates it.
        o->SetActive(false);
        o->AddComponent<hw::Button>();
        return o->AddComponent<T>();
    }
    bool Has(const std::string& line) {
        auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    JNIEnv* env = nullptr;
    // These are local references, valid only on the test's thread and only until TearDown pops the
    // frame.
    jclass activityClass = nullptr, servicesClass = nullptr;
    jobject activity = nullptr, services = nullptr;
    std::shared_ptr<hw::AndroidHost> host;
};

TEST_F(AndroidBridge, EveryAdvertRequestReachesItsJavaMethodAndTheCoinVideosCallBackOnAD) {
    LoadSection(1, 1);
    AD* ad = level().CreateObject("AD")->AddComponent<AD>();
    Frames(1);
    ad->StartPlayAD();
    ad->PauseAD();
    ad->WinLoseAD();
    ad->StartAD();
    ad->isPlaying = true;
    // Just over 30 seconds with isPlaying set, so the timed advert is requested once and Show30AD
    // appears a single time below.
    Seconds(30.05);
    ad->isPlaying = false;
    // The start advert leads to the menu, whose advert button asks whether a video is ready.
    std::vector<std::string> requests = Lines();
    // The menu's question is not an advert request and would disturb the exact comparison, so each
    // copy of it is removed.
    std::erase(requests, "isRewardedVideoReady(rewardedVideo) = true");
    EXPECT_EQ(requests, (std::vector<std::string>{"ShowStartPlayAD", "advert ShowStartPlayAD", "ShowPauseAD",
                                                 "advert ShowPauseAD", "ShowWinLoseAD", "advert ShowWinLoseAD",
                                                 "ShowStartAD", "advert ShowStartAD", "Show30AD", "advert Show30AD"}));
    Clear();
    // Watched to the end, the coin videos call back by name on "AD", which pays through the shop
    // of the menu the start advert led to.
    ShopController* shop = hw::GameObject::FindObjectOfType<ShopController>();
    ASSERT_NE(shop, nullptr);
    const int coins = CoinManager::coins;
    ad->VideoAD_Coin();
    ad->VideoAD_CoinBar();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ShowVideoAD_Coin", "ShowVideoAD_CoinBar"}));
    // Java has answered already, but the callbacks are still queued, so no coin may have moved
    // before the next frame.
    EXPECT_EQ(CoinManager::coins, coins);
    Frames(1);
    // Two videos were watched and each pays one small pack.
    EXPECT_EQ(CoinManager::coins, coins + 2 * shop->smallPackCoins);
    EXPECT_FALSE(Logged("no shop"));
    // Skipped or failed, nothing comes back and nothing is paid.
    for (int result : {1, 0}) {
        SCOPED_TRACE(result);
        // Logged() searches everything captured so far, so each round starts with an empty log.
        hw::Log::ClearCaptured();
        const int before = CoinManager::coins;
        SetVideo(true, result);
        ad->VideoAD_Coin();
        ad->VideoAD_CoinBar();
        Frames(2);
        EXPECT_EQ(CoinManager::coins, before);
        // An empty queue shows that no callback is still on its way; without this check a late
        // payment would look like none.
        EXPECT_EQ(hw::HostBridge::pendingCount(), 0u);
        EXPECT_FALSE(Logged("no shop"));
    }
}

TEST_F(AndroidBridge, RewardedVideosAskJavaAndItsResultsPayOnTheMainThread) {
    LoadSection(1, 1);
    run().GameLost();
    ui().totalCoins = 75;
    CoinManager::coins = 100;
    auto* ads = level().CreateObject("LevelAds")->AddComponent<NuvoAds>();

    // The run's end asked for its advert and whether to offer the video; the press asks again,
    // then shows.
    ads->ShowRewardedAd();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"isRewardedVideoReady(rewardedVideo) = true", "ShowWinLoseAD",
                                                 "advert ShowWinLoseAD", "isRewardedVideoReady(rewardedVideo) = true",
                                                 "showRewardedVideo(rewardedVideo, 1)"}));
    EXPECT_EQ(CoinManager::coins, 100) << "the result waits for the start of a frame";
    Frames(1);
    // The 75 coins of the run are paid once more on top of the 100: 100 + 75 = 175.
    EXPECT_EQ(CoinManager::coins, 175);
    ASSERT_NE(FindEvent("coinsAfterAd"), nullptr);

    // A result from another of the phone's threads, later.
    Clear();
    SetVideo(true, -1);
    ads->ShowRewardedAd();
    // The last argument numbers the requests: the first video was 1, this one is 2. It lets a late
    // result find the request it belongs to.
    EXPECT_TRUE(Has("showRewardedVideo(rewardedVideo, 2)"));
    // The frames pass while the video is still open, so the result arrives well after the call
    // that asked for it.
    Frames(3);
    env->CallVoidMethod(services, env->GetMethodID(servicesClass, "finishWaiting", "(I)V"), jint(1));
    ASSERT_FALSE(env->ExceptionCheck());
    Frames(1);
    EXPECT_TRUE(Logged("The ad was skipped before reaching the end."));
    EXPECT_EQ(CoinManager::coins, 175);

    // A result that is none of 0, 1, 2 counts as failed.
    ads->ShowRewardedAd();
    env->CallVoidMethod(services, env->GetMethodID(servicesClass, "finishWaiting", "(I)V"), jint(7));
    Frames(1);
    EXPECT_TRUE(Logged("the video result 7 is none of 0, 1, 2"));
    EXPECT_TRUE(Logged("The ad failed to be shown."));

    // Nothing ready: Java is asked and nothing is shown.
    Clear();
    SetVideo(false, 2);
    EXPECT_FALSE(NuvoAds::IsAdReady());
    ads->ShowRewardedAd();
    // One question comes from IsAdReady and the other from ShowRewardedAd, which asks for itself.
    // There is no showRewardedVideo line.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"isRewardedVideoReady(rewardedVideo) = false",
                                                 "isRewardedVideoReady(rewardedVideo) = false"}));
}

TEST_F(AndroidBridge, PanelsAnnounceToJavaAndItsAnswersReachTheirObjects) {
    LoadSection(1, 1);
    hw::GameObject* mailObject = level().CreateObject("Mail");
    mailObject->SetActive(false);
    hw::Label* label = level().CreateObject("Text", &mailObject->transform())->AddComponent<hw::Label>();
    mailObject->AddComponent<EmailManager>();
    auto* more = ButtonPanel<MoreGameManager>("More");
    auto* policy = ButtonPanel<PolicyManager>("Policy");
    auto* zhuxiao = ButtonPanel<ZhuxiaoManager>("Zhuxiao");
    // The order of activation here fixes the order of the announcements compared below.
    for (hw::GameObject* o : {mailObject, more->gameObject(), policy->gameObject(), zhuxiao->gameObject()})
        o->SetActive(true);
    // Each panel sends its object's name and the method to answer on, so Java can address its
    // reply by those two names.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"SetEmail(Mail, setEmail, -1)", "SetMoreGame(More, setMoreGame, -1)",
                                        "SetPolicy(Policy, setPolicy, -1)", "SetZhuxiao(Zhuxiao, setZhuxiao, -1)"}));
    // The replies have been queued since the announcements; this frame delivers them.
    Frames(1);
    EXPECT_EQ(label->text, "客服邮箱：support@hillwreck.example");
    EXPECT_TRUE(more->gameObject()->activeSelf());
    EXPECT_TRUE(policy->gameObject()->activeSelf());
    EXPECT_FALSE(zhuxiao->gameObject()->activeSelf()) << "host.json hides the account-cancellation button";
    EXPECT_TRUE(Logged("隐藏Zhuxiao"));

    Clear();
    more->GetComponent<hw::Button>()->Click();
    policy->GetComponent<hw::Button>()->Click();
    // The object was hidden by the answer above, so the method is called directly and not through
    // its button.
    zhuxiao->Zhuxiao();
    EXPECT_EQ(
        Lines(),
        (std::vector<std::string>{
            "MoreGame", "openPage(https://hillwreck.example/games)", "page https://hillwreck.example/games", "Policy",
            "openPage(https://hillwreck.example/privacy)", "page https://hillwreck.example/privacy", "Zhuxiao",
            "openPage(https://hillwreck.example/account/delete)", "page https://hillwreck.example/account/delete"}));
    Clear();
    host->OpenPage("http://plain.example/");
    // The https pages above were opened, while a plain http address is turned down and leaves only
    // the refusal in the record.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"openPage refused: http://plain.example/"}));
}

TEST_F(AndroidBridge, WhatJavaSendsIsCheckedLikeAnyHostAnswer) {
    LoadSection(1, 1);
    hw::GameObject* mailObject = level().CreateObject("Mail");
    hw::Label* label = level().CreateObject("Text", &mailObject->transform())->AddComponent<hw::Label>();
    label->text = "designed";
    mailObject->AddComponent<EmailManager>();
    Frames(1);
    // The frame above delivered the real answer to EmailManager's announcement and replaced the
    // text. It is set again so that any change from the bad messages below would show.
    label->text = "designed";

    // 0xd800 is the first half of a surrogate pair. Followed by 'b' and not by a second half, it
    // stands for no character and cannot be written as UTF-8.
    const jchar lone[] = {'a', 0xd800, 'b'};
    JavaSends(J("Mail"), J("setEmail"), env->NewString(lone, 3));
    JavaSends(J("Nobody"), J("setEmail"), J("x"));
    JavaSends(J("Mail"), J("noSuchAnswer"), J("x"));
    JavaSends(J("Mail"), J("setEmail"), nullptr);
    JavaSends(J("Mail"), J("setEmail"), J(std::string(3000, 'x')));
    JavaSends(nullptr, nullptr, nullptr);
    // All six messages are still waiting here. Each is dropped for a reason of its own, and the
    // reasons below are in the order of sending.
    Frames(1);
    EXPECT_EQ(label->text, "designed");
    for (const char* reason :
         {"is not clean UTF-8", "no live object named 'Nobody'", "no component has a method",
          "takes a value, and the call brought none", "a value of 3000 bytes", "an empty object name"})
        EXPECT_TRUE(Logged(reason)) << reason;
    // Text of every plane goes through.
    JavaSends(J("Mail"), J("setEmail"), J("care"));
    Frames(1);
    // The value holds only the part before the @; the label adds the fixed text and the domain
    // around it.
    EXPECT_EQ(label->text, "客服邮箱：care@hillwreck.example");
}

TEST_F(AndroidBridge, NotificationsAndMissingMethodsReachJavaOrTheLog) {
    hw::LocalNotification n;
    n.id = 1;
    n.title = "daily bonus";
    n.message = "don't miss the chance ✓";
    n.delaySeconds = 86400;
    host->notifications().Schedule(n);
    host->notifications().Cancel(1);
    // The test sets only id, title, message and delay. The remaining values are the defaults of
    // LocalNotification, and the last one is an empty text.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "scheduleNotification(1, daily bonus, don't miss the chance ✓, 86400, false, true, true, "
                           "ff008080, app_icon, )",
                           "notification 1", "cancelNotification(1)", "cancel 1"}));
    // A method the activity lacks, or one called with the wrong arguments, is logged and dropped.
    host->Call("NoSuchMethod");
    // The signature looked up has one String for each argument given, so a single argument does
    // not match the activity's three-argument SetEmail.
    host->Call("SetEmail", {"only one"});
    EXPECT_TRUE(Logged("host: the activity has no method NoSuchMethod()V"));
    EXPECT_TRUE(Logged("host: the activity has no method SetEmail(Ljava/lang/String;)V"));
    // A failed method lookup leaves a NoSuchMethodError pending in JNI. The host has to clear it,
    // or the next JNI calls would run with an exception pending.
    EXPECT_FALSE(env->ExceptionCheck());
}

// A phone with no advert provider: the game's own card and video take the provider's place, so
// the coin videos, the result's video and the garage's offer all pay, and Java is asked for
// none of them.
TEST_F(AndroidBridge, WithoutAnAdvertProviderTheGamesOwnAdvertsPayEveryRewardedPath) {
    SetProvider(false);
    SetVideo(false, 0);  // what a phone without a provider would say, were it asked
    LoadSection(1, 1);
    AD* ad = level().CreateObject("AD")->AddComponent<AD>();
    Frames(1);
    ad->WinLoseAD();
    EXPECT_TRUE(Logged("no advert provider; the game's own advert for ShowWinLoseAD"));
    EXPECT_TRUE(NuvoAds::IsAdReady()) << "the house video is always at hand";

    // The result's video.
    run().GameLost();
    ui().totalCoins = 75;
    CoinManager::coins = 100;
    auto* ads = level().CreateObject("LevelAds")->AddComponent<NuvoAds>();
    ads->ShowRewardedAd();
    Frames(1);
    EXPECT_EQ(CoinManager::coins, 175);

    // The garage's offer: the menu's video, at least 150.
    ad->StartAD();  // leads to the menu
    Frames(3);
    auto* menuAds = hw::GameObject::FindObjectOfType<NuvoAds>();
    ASSERT_NE(menuAds, nullptr);
    // The level's NuvoAds was created in this test too, so this makes sure that the one found is
    // the menu's, which pays by a different rule.
    ASSERT_TRUE(menuAds->inMenu);
    const int beforeMenu = CoinManager::coins;
    menuAds->ShowRewardedAd();
    Frames(1);
    // The result's coins do not count here; the menu's video pays its minimum of 150.
    EXPECT_EQ(CoinManager::coins, beforeMenu + 150);

    // Both coin videos, through the shop.
    ShopController* shop = hw::GameObject::FindObjectOfType<ShopController>();
    ASSERT_NE(shop, nullptr);
    const int coins = CoinManager::coins;
    ad->VideoAD_Coin();
    ad->VideoAD_CoinBar();
    Frames(2);
    EXPECT_EQ(CoinManager::coins, coins + 2 * shop->smallPackCoins);

    // The record was never cleared in this test, so the search covers it from the loading of the
    // section onward. "RewardedVideo" matches both the question whether one is ready and the call
    // to show one.
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.find("advert "), std::string::npos) << line;
        EXPECT_EQ(line.find("RewardedVideo"), std::string::npos) << line;
        EXPECT_EQ(line.find("ShowVideoAD"), std::string::npos) << line;
    }
}

// What the phone keeps of a scheduled notification for a reboot reads back whole, whatever its
// texts hold; a damaged copy reads as nothing; one due while the phone was off goes off at once.
TEST_F(AndroidBridge, AKeptNotificationReadsBackWholeAndADamagedOneNotAtAll) {
    jclass type = env->FindClass("org/hillwreck/game/PendingNotification");
    ASSERT_NE(type, nullptr);
    jmethodID make = env->GetMethodID(type, "<init>", "(ILjava/lang/String;Ljava/lang/String;JZZZILjava/lang/String;Ljava/lang/String;)V");
    jmethodID encode = env->GetMethodID(type, "encode", "()Ljava/lang/String;");
    jmethodID decode = env->GetStaticMethodID(type, "decode", "(Ljava/lang/String;)Lorg/hillwreck/game/PendingNotification;");
    jmethodID alarmAt = env->GetMethodID(type, "alarmAt", "(J)J");
    ASSERT_TRUE(make && encode && decode && alarmAt);
    auto text = [&](jobject o, const char* field) {
        auto s = static_cast<jstring>(env->GetObjectField(o, env->GetFieldID(type, field, "Ljava/lang/String;")));
        return hw::AndroidHost::FromJava(env, s);
    };
    // NewObjectA reads each slot by the type in the signature, so every value must be stored in
    // the matching member of the union.
    jvalue args[10];
    args[0].i = 1;
    // The colon, tab and line break here, and the digit with a colon that opens the message, would
    // upset a stored form that simply split its fields at such characters.
    args[1].l = J("daily bonus: 12:00\t\n");
    args[2].l = J("9:ready 客服 ✓");
    args[3].j = 1700000000123LL;
    args[4].z = JNI_FALSE;
    args[5].z = JNI_TRUE;
    args[6].z = JNI_TRUE;
    // The colour does not fit a signed 32-bit number, so the cast turns it into -16744320. Java's
    // int holds the same bits.
    args[7].i = jint(0xff008080u);
    args[8].l = J("app_icon");
    args[9].l = J("");
    jobject kept = env->NewObjectA(type, make, args);
    auto encoded = static_cast<jstring>(env->CallObjectMethod(kept, encode));
    const std::string stored = hw::AndroidHost::FromJava(env, encoded);
    jobject back = env->CallStaticObjectMethod(type, decode, encoded);
    ASSERT_NE(back, nullptr) << stored;
    EXPECT_EQ(env->GetIntField(back, env->GetFieldID(type, "id", "I")), 1);
    EXPECT_EQ(text(back, "title"), "daily bonus: 12:00\t\n");
    EXPECT_EQ(text(back, "message"), "9:ready 客服 ✓");
    EXPECT_EQ(env->GetLongField(back, env->GetFieldID(type, "dueMillis", "J")), 1700000000123LL);
    EXPECT_FALSE(env->GetBooleanField(back, env->GetFieldID(type, "sound", "Z")));
    EXPECT_TRUE(env->GetBooleanField(back, env->GetFieldID(type, "vibrate", "Z")));
    EXPECT_TRUE(env->GetBooleanField(back, env->GetFieldID(type, "lights", "Z")));
    EXPECT_EQ(env->GetIntField(back, env->GetFieldID(type, "color", "I")), jint(0xff008080u));
    EXPECT_EQ(text(back, "largeIcon"), "app_icon");
    EXPECT_EQ(text(back, "ticker"), "");
    // At this time the notification is still 123 ms away, so its own due time is returned. In the
    // next check the due time has passed, and the current time comes back instead.
    EXPECT_EQ(env->CallLongMethod(back, alarmAt, jlong(1700000000000LL)), 1700000000123LL) << "due later: then";
    EXPECT_EQ(env->CallLongMethod(back, alarmAt, jlong(1800000000000LL)), 1800000000000LL) << "overdue: at once";

    // In order: nothing at all, the last byte cut off, one byte too many, a different first
    // character, a malformed short form, and plain text.
    for (const std::string& damaged : {std::string(""), stored.substr(0, stored.size() - 1), stored + "x",
                                       "2" + stored.substr(1), std::string("1:1x:y"), std::string("garbage")}) {
        SCOPED_TRACE(damaged);
        EXPECT_EQ(env->CallStaticObjectMethod(type, decode, J(damaged)), nullptr);
        // JNI also returns null when the Java method throws, so null alone does not prove a quiet
        // refusal; no exception may be pending either.
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_EQ(env->CallStaticObjectMethod(type, decode, nullptr), nullptr);
}

// Needs only the JVM, with no activity or host, so it repeats the skip checks and releases its own
// references, there being no local frame here.
TEST(AndroidBridgeText, StringsCrossBothWaysIntact) {
#ifdef HILLWRECK_UNDER_ASAN
    GTEST_SKIP() << "the JVM does not run under AddressSanitizer";
#endif
    Jvm& jvm = TheJvm();
    if (!jvm.vm) GTEST_SKIP() << "no JDK here (" << jvm.error << ")";
    JNIEnv* env = jvm.env();
    // The car is one character of four bytes in UTF-8 but two units in Java, d83d and de97. The
    // last text needs its length of 6 spelled out, as a plain literal would end at the zero byte.
    // JNI's own modified UTF-8 writes both of these differently, so they would not survive a
    // direct copy of its bytes.
    for (std::string s : {std::string(""), std::string("plain"), std::string("客服邮箱："),
                          std::string("\xf0\x9f\x9a\x97 car"), std::string("nul\0in", 6)}) {
        jstring j = hw::AndroidHost::ToJava(env, s);
        EXPECT_EQ(hw::AndroidHost::FromJava(env, j), s);
        env->DeleteLocalRef(j);
    }
}

#else

// Built only when the tests above are not, so a build without a JDK reports a skipped test instead
// of leaving them out unnoticed.
TEST(AndroidBridge, NeedsAJdk) {
    GTEST_SKIP() << "built without a JDK (jni.h and javac not found); CI installs openjdk-17-jdk-headless";
}

#endif

}  // namespace
