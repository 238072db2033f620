#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

class RewardedVideoService;
class NotificationScheduler;

// The host the game runs in: on a phone the app's own Java activity, on the desktop a host of
// ours that behaves like one. The game asks it for adverts, panels and pages by method name and
// never reads an answer from the call; the host answers later, if at all, by calling a method by
// name on a scene object (HostBridge::Post).
class Host {
public:
    virtual ~Host() = default;
    // A named method of the host with no arguments or with string arguments. A call the host
    // cannot take is logged and dropped; it never reaches the game as an error.
    virtual void Call(std::string_view method, const std::vector<std::string>& args = {}) = 0;
    virtual RewardedVideoService& rewardedVideo() = 0;
    virtual NotificationScheduler& notifications() = 0;
    // Opens a web page outside the game.
    virtual void OpenPage(std::string_view url) = 0;
    // At the start of every frame, on the main thread, before the host's answers are delivered.
    virtual void OnFrame() {}
};

// The process's host and the way its answers come in.
//
// An answer names a scene object, a method and at most one string. It may be posted from any
// thread (a Java callback comes on the activity's thread); it is delivered on the main thread at
// the start of the next frame, to every component of the first live object of that name that has
// the method (HostMethods). The host is outside input: an answer whose names match nothing,
// or whose names or value are too long or not clean UTF-8, is logged and dropped.
class HostBridge {
public:
    static constexpr std::size_t kMaxNameBytes = 128;
    static constexpr std::size_t kMaxValueBytes = 1024;
    // Answers waiting for the next frame beyond this are dropped (and counted in the log).
    static constexpr std::size_t kMaxPending = 256;

    // The host in use: until another is set, the app's activity on Android and the desktop host
    // elsewhere (null puts a fresh one of those back).
    static Host& host();
    static void SetHost(std::shared_ptr<Host> host);

    // From any thread.
    static void Post(std::string objectName, std::string method, std::optional<std::string> value = std::nullopt);
    // Work of the host for the main thread at the start of the next frame (a video's result).
    static void PostTask(std::function<void()> task);
    // Frame step 1: the host's frame, then every answer and task posted before it, in order.
    static void DeliverPending();
    // Answers and tasks still waiting (tests; teardown drops them).
    static std::size_t pendingCount();
    static void DropPending();

    // What is wrong with a name or a value the host sent; empty when it may be used.
    static std::string CheckName(std::string_view name);
    static std::string CheckValue(std::string_view value);
};

// True when the text is well-formed UTF-8 with no control characters (tabs and line ends
// allowed in values).
bool IsCleanUtf8(std::string_view text, bool allowLineBreaks);

}  // namespace hw
