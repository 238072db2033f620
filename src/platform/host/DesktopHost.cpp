/*
 * Answers the game's host calls on a desktop. Call records and logs a request, sorts it by method
 * name and argument count through small constant tables, and leads it to the house adverts, a
 * panel answer or a web page. Whether something can show rests on ShowsOverlays, and how often on
 * the AdvertPolicy, which is given session time for cards and wall time for videos. Panel answers
 * go back through HostBridge's queue, not straight into the game. OnFrame has to keep running,
 * since Call only notes the play card and OnFrame shows it later.
 */
#include "platform/host/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/ClassState.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostSettings.h"
#include "platform/time/GameClock.h"
#include "platform/time/WallClock.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {
namespace {

// One value for the process, read when a host is constructed, so a change does not reach a host
// that already exists.
HostAnswer& Default() {
    static HostAnswer answer = HostAnswer::Interactive;
    return answer;
}

constexpr std::array<std::pair<std::string_view, HostAnswer>, 5> kAnswers{{{"interactive", HostAnswer::Interactive},
                                                                           {"finish", HostAnswer::Finish},
                                                                           {"skip", HostAnswer::Skip},
                                                                           {"fail", HostAnswer::Fail},
                                                                           {"none", HostAnswer::None}}};

// Announcement, panel in host.json; and press, panel.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kPanels{
    {{"SetEmail", "email"}, {"SetMoreGame", "moreGame"}, {"SetPolicy", "policy"}, {"SetZhuxiao", "zhuxiao"}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kPresses{
    {{"MoreGame", "moreGame"}, {"Policy", "policy"}, {"Zhuxiao", "zhuxiao"}}};

// The pointer leads into the table itself, so it stays valid only as long as the table does; the
// tables used here are constants. Null means the key is not there, and case matters.
template <class Table>
auto Lookup(const Table& table, std::string_view key) -> const typename Table::value_type* {
    for (auto& entry : table)
        if (entry.first == key) return &entry;
    return nullptr;
}

std::string Described(std::string_view method, const std::vector<std::string>& args) {
    std::string out(method);
    if (args.empty()) return out;
    out += '(';
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ')';
}

// Asking for the host makes one when none is set, so a dump can itself create the desktop host.
nlohmann::ordered_json DumpHost() {
    auto* desktop = dynamic_cast<DesktopHost*>(&HostBridge::host());
    if (!desktop) return {{"host", "not the desktop's"}};
    return {{"answer", HostAnswerName(desktop->answer())},
            {"calls", desktop->calls()},
            {"pages", desktop->pages()},
            {"shown", {{"cards", desktop->cardsShown()}, {"videos", desktop->videosShown()}}}};
}

std::string ActiveSceneName() {
    World* world = World::CurrentOrNull();
    Scene* scene = world ? world->scenes().GetActiveScene() : nullptr;
    return scene ? scene->name() : std::string();
}

// Leaves no host set; the next HostBridge::host() makes a new one, which then starts from the
// default answer put back here and from the reloaded settings.
void ResetHost() {
    Default() = HostAnswer::Interactive;
    HostBridge::DropPending();
    HostBridge::SetHost(nullptr);
    HostSettings::Reload();
}

}  // namespace

HW_CLASS_STATE(Host, DumpHost, ResetHost)

std::optional<HostAnswer> ParseHostAnswer(std::string_view word) {
    if (auto* entry = Lookup(kAnswers, word)) return entry->second;
    return std::nullopt;
}

std::string_view HostAnswerName(HostAnswer answer) {
    for (auto& [name, a] : kAnswers)
        if (a == answer) return name;
    return "interactive";
}

void DesktopHost::SetDefaultAnswer(HostAnswer answer) { Default() = answer; }
HostAnswer DesktopHost::DefaultAnswer() { return Default(); }

// Both lambdas read answer_ and the world when they are called, not now, so house_ follows a world
// that appears or goes after the host was made.
DesktopHost::DesktopHost(std::optional<HostAnswer> answer, std::shared_ptr<NotificationPresenter> presenter,
                         std::optional<AdvertLimits> limits)
    : answer_(answer.value_or(Default())),
      notifications_(std::move(presenter)),
      house_([this] { return ShowsOverlays(); }, [this] { return AnswerAtOnce(); }),
      policy_(std::make_shared<AdvertPolicy>(limits.value_or(HostSettings::Get().adverts))) {}

double DesktopHost::Now() {
    GameClock* clock = GameClock::CurrentOrNull();
    return clock ? clock->unscaledTime() : 0;
}

// The file is attached on first use and not in the constructor. Code that needs the hour's earlier
// videos has to come through here once before it reads policy_ directly.
AdvertPolicy& DesktopHost::Videos() {
    if (!videosKept_) {
        videosKept_ = true;
        policy_->KeepVideosIn(Paths::DataDir() / kVideosFile);
    }
    return *policy_;
}

double DesktopHost::WallNow() { return double(WallClock::NowSeconds()); }

DesktopHost::~DesktopHost() = default;

// Asked anew each time, because the world can change under a living host. Without a world the host
// behaves as it does headless.
bool DesktopHost::ShowsOverlays() const {
    World* world = World::CurrentOrNull();
    return answer_ == HostAnswer::Interactive && world && !world->headless();
}

HostOverlay* DesktopHost::overlay() { return house_.overlay(); }

ShowResult DesktopHost::AnswerAtOnce() const {
    switch (answer_) {
        case HostAnswer::Skip: return ShowResult::Skipped;
        case HostAnswer::Fail:
        case HostAnswer::None: return ShowResult::Failed;
        // Finish lands here, and so does Interactive when there is no window to show anything in.
        default: return ShowResult::Finished;
    }
}

void DesktopHost::OnFrame() {
    notifications_.Poll();
    if (!playCard_) return;
    // The scene is compared by name and before the deadline, so a change seen in the first frame
    // after the deadline still brings the card. With a press at 10 s the deadline is 13 s, and the
    // request lapses in the first frame later than that if the scene is the same.
    if (ActiveSceneName() != playCard_->scene) {
        // Cleared first, so one press leads to one attempt even when ShowCard refuses.
        playCard_.reset();
        ShowCard("ShowStartPlayAD");
    } else if (Now() > playCard_->deadline) {
        playCard_.reset();
        Log::Info("host: 'ShowStartPlayAD' shows nothing: the game stayed in the menu");
    }
}

void DesktopHost::ShowCard(std::string_view method) {
    if (!ShowsOverlays()) return;
    // For the play card this is a second check: the policy already agreed at the press, but up to
    // a few seconds have passed since.
    if (auto why = policy_->CardRefusal(Now())) {
        Log::Info("host: '" + std::string(method) + "' shows nothing: " + *why);
        return;
    }
    // The overlay outlives a host that is replaced while its card shows.
    std::weak_ptr<AdvertPolicy> policy = policy_;
    // The policy learns the time at which the card closes, not the time it opened. The lambda
    // holds no pointer to the host, and once the policy is gone closing does nothing.
    if (!house_.ShowCard(method, [policy] {
            if (auto p = policy.lock()) p->CardClosed(Now());
        }))
        return;
    ++cardsShown_;
    Log::Info("host: '" + std::string(method) + "' shows the house card");
}

bool DesktopHost::VideoAllowed(std::string_view what) {
    // Answers given at once are not held to the hour's limit, so scripted runs do not depend on
    // earlier videos.
    if (!ShowsOverlays()) return true;
    const double now = WallNow();
    if (!Videos().VideoReady(now)) {
        // Rounded up to whole minutes and at least 1: a wait of 1.2 minutes is told as 2, and 0 as
        // 1.
        const int minutes = std::max(1, int(std::ceil(policy_->SecondsUntilVideo(now) / 60)));
        Log::Info("host: no video is ready for '" + std::string(what) + "': the hour's " +
                  std::to_string(policy_->limits().videosPerHour) + " are shown");
        if (HostOverlay* o = overlay())
            o->ShowNotice("No video is ready. Try again in " + std::to_string(minutes) +
                          (minutes == 1 ? " minute." : " minutes."));
        return false;
    }
    return true;
}

void DesktopHost::Call(std::string_view method, const std::vector<std::string>& args) {
    // Recorded before any check, so calls() also holds the requests that are dropped below.
    calls_.push_back(Described(method, args));
    Log::Info("host: " + calls_.back());
    const bool noArgs = args.empty();
    // A card request passes here even with arguments and is turned away further down with its own
    // message. A coin video or a press with arguments does not pass, and ends as an unknown
    // method.
    if (HouseAdverts::IsCard(method) || (noArgs && HouseAdverts::CoinCallback(method)) ||
        (noArgs && Lookup(kPresses, method))) {
        // Fall through to the handling below.
    } else if (Lookup(kPanels, method)) {
        AnswerPanel(method, args);
        return;
    } else {
        Log::Error("host: no method '" + std::string(method) + "' with " + std::to_string(args.size()) +
                   " arguments; dropped");
        return;
    }
    if (!noArgs) {
        Log::Error("host: '" + std::string(method) + "' takes no arguments; dropped");
        return;
    }
    if (auto* press = Lookup(kPresses, method)) {
        std::string page = HostSettings::Get().PageOf(press->second);
        if (page.empty())
            Log::Error("host: resources/host.json gives no https: page for '" + std::string(press->second) + "'");
        else
            OpenPage(page);
        return;
    }
    if (HouseAdverts::CoinCallback(method)) {
        // Past the hour's videos the coin video is not there: no result, as a phone's host
        // with nothing to show sends none.
        if (!VideoAllowed(method)) return;
        // Counted only when the house adverts report that the video went ahead.
        if (house_.PlayCoinVideo(method)) VideoShown();
        return;
    }
    if (!ShowsOverlays()) return;
    // The play button asks on every press, also one the game refuses: the card comes only
    // when the press leads on out of the menu.
    if (method == "ShowStartPlayAD") {
        if (auto why = policy_->CardRefusal(Now())) {
            Log::Info("host: 'ShowStartPlayAD' shows nothing: " + *why);
            return;
        }
        // A further press replaces the waiting card and starts its wait again; requests do not
        // pile up.
        playCard_ = PendingPlayCard{ActiveSceneName(), Now() + kPlayCardWait};
        return;
    }
    ShowCard(method);
}

// Call comes here only after finding the method in kPanels, which is why the lookup below is used
// without a null check. The third argument, the test value, does not affect the answer.
void DesktopHost::AnswerPanel(std::string_view method, const std::vector<std::string>& args) {
    if (args.size() != 3) {
        Log::Error("host: '" + std::string(method) +
                   "' takes the object's name, the answer's method and a test value; " + std::to_string(args.size()) +
                   " arguments came, dropped");
        return;
    }
    const HostSettings& settings = HostSettings::Get();
    std::string_view panel = Lookup(kPanels, method)->second;
    std::string answer = "-1";
    // The email panel answers with the mail user and the other panels with "1"; a panel that does
    // not show keeps "-1".
    if (settings.Shows(panel)) answer = panel == "email" ? settings.mailUser : "1";
    // Queued, so the game gets the answer from a later DeliverPending and not while it is still
    // inside its own call.
    HostBridge::Post(args[0], args[1], answer);
}

void DesktopHost::OpenPage(std::string_view url) {
    if (!IsHttpsAddress(url)) {
        Log::Error("host: refused to open '" + std::string(url.substr(0, 80)) + "': only https: addresses open");
        return;
    }
    // Refused addresses are not in pages(), but an accepted one is there even if no browser opens.
    pages_.emplace_back(url);
    if (!ShowsOverlays()) {
        Log::Info("host: page " + std::string(url) + " (not opened outside an interactive window)");
        return;
    }
    // SDL_OpenURL needs a terminated string, which a string_view does not promise.
    std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) Log::Error("host: cannot open " + address + ": " + SDL_GetError());
}

// The placement plays no part. With Skip or Fail a video still counts as ready, so the game goes
// on to ask for it and meets that result.
bool DesktopHost::IsReady(std::string_view) {
    if (answer_ == HostAnswer::None) return false;
    return !ShowsOverlays() || Videos().VideoReady(WallNow());
}

void DesktopHost::Show(std::string_view placement, std::function<void(ShowResult)> onResult) {
    calls_.push_back("ShowRewardedVideo(" + std::string(placement) + ")");
    Log::Info("host: rewarded video '" + std::string(placement) + "'");
    if (!VideoAllowed(placement)) {
        // The failure is posted as a task, so the game's callback does not run before Show has
        // returned. The callback may be empty, hence the check inside.
        HostBridge::PostTask([onResult = std::move(onResult)] {
            if (onResult) onResult(ShowResult::Failed);
        });
        return;
    }
    if (house_.PlayVideo(placement, std::move(onResult))) VideoShown();
}

void DesktopHost::VideoShown() {
    ++videosShown_;
    // Wall time, because these start times are kept in a file and must still mean something after
    // a restart.
    Videos().VideoStarted(WallNow());
}

}  // namespace hw
