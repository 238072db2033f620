#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/host/AdvertPolicy.h"
#include "platform/host/Host.h"
#include "platform/host/HouseAdverts.h"
#include "platform/host/Notifications.h"
#include "platform/host/RewardedVideo.h"

namespace hw {

class HostOverlay;

// How the desktop host answers. Interactive: requested adverts show the house card and videos
// play for their 5 s, as a player would meet them; this needs a window, and headless (where
// nobody could press the card's buttons) the host answers as Finish. The others answer at once
// and show nothing, so tests and scripted runs repeat exactly: a video reports finished,
// skipped or failed; with None no video is ever ready.
enum class HostAnswer { Interactive, Finish, Skip, Fail, None };
std::optional<HostAnswer> ParseHostAnswer(std::string_view word);
std::string_view HostAnswerName(HostAnswer answer);

// The desktop's stand-in for the phone's host activity. It takes every method the game calls:
// - the advert requests "ShowStartAD", "ShowWinLoseAD", "ShowPauseAD", "ShowStartPlayAD" and
//   "Show30AD" show the house card (one at a time: a request while something shows is logged
//   and dropped), as often as the advert limits of host.json let them (AdvertPolicy); the
//   play advert only once the game goes on from the menu, so a refused play press shows none;
// - the coin videos "ShowVideoAD_Coin" and "ShowVideoAD_CoinBar" play the video and, watched
//   to the end, call "BuyCoinCallBack" or "CoinBarCallBack" on the object "AD"; past the
//   videos of the hour a short notice says when the next one comes, and no video is ready;
// - the panel announcements "SetEmail", "SetMoreGame", "SetPolicy" and "SetZhuxiao" (object
//   name, answer method, test value) are answered from resources/host.json: the mail user part,
//   or "1" for a button that shows, or "-1" for a panel that does not;
// - the presses "MoreGame", "Policy" and "Zhuxiao" open the panel's https: page from that file.
// Pages open only in a window and only when the host answers interactively; otherwise the
// address is logged, so tests and scripted runs never start a browser.
class DesktopHost : public Host, public RewardedVideoService {
public:
    // The answer of hosts made from now on (--host); Interactive at process start.
    static void SetDefaultAnswer(HostAnswer answer);
    static HostAnswer DefaultAnswer();

    // How long the play advert waits for the game to leave the menu, in real seconds.
    static constexpr double kPlayCardWait = 3;
    // In the data folder: the start times of the last hour's videos.
    static constexpr const char* kVideosFile = "adverts.json";

    // The limits are host.json's unless given.
    explicit DesktopHost(std::optional<HostAnswer> answer = std::nullopt,
                         std::shared_ptr<NotificationPresenter> presenter = nullptr,
                         std::optional<AdvertLimits> limits = std::nullopt);
    ~DesktopHost() override;

    void Call(std::string_view method, const std::vector<std::string>& args = {}) override;
    RewardedVideoService& rewardedVideo() override { return *this; }
    NotificationScheduler& notifications() override { return notifications_; }
    void OpenPage(std::string_view url) override;
    void OnFrame() override;

    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement, std::function<void(ShowResult)> onResult) override;

    HostAnswer answer() const { return answer_; }
    // Every call the game made, as "Method" or "Method(a, b, c)", and the pages asked for.
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<std::string>& pages() const { return pages_; }
    // What it has shown: house cards, and videos started.
    int cardsShown() const { return cardsShown_; }
    int videosShown() const { return videosShown_; }
    const AdvertPolicy& policy() const { return *policy_; }
    // The overlay of the current engine, made when first needed; null when answering at once.
    HostOverlay* overlay();

private:
    bool ShowsOverlays() const;
    // How a video ends when nothing shows it.
    ShowResult AnswerAtOnce() const;
    // Session time: the engine's real frame time; and the wall clock's, for the hour's videos.
    static double Now();
    static double WallNow();
    // The policy, with the data folder's videos read the first time.
    AdvertPolicy& Videos();
    void ShowCard(std::string_view method);
    // False, with the notice shown, when the hour's videos are used up.
    bool VideoAllowed(std::string_view what);
    // Counts a video that really shows against the hour's.
    void VideoShown();
    void AnswerPanel(std::string_view method, const std::vector<std::string>& args);

    HostAnswer answer_;
    DesktopNotifications notifications_;
    HouseAdverts house_;
    std::vector<std::string> calls_;
    std::vector<std::string> pages_;
    std::shared_ptr<AdvertPolicy> policy_;
    int cardsShown_ = 0;
    int videosShown_ = 0;
    bool videosKept_ = false;
    // The play advert waits for the scene to change from this one until the deadline.
    struct PendingPlayCard {
        std::string scene;
        double deadline;
    };
    std::optional<PendingPlayCard> playCard_;
};

}  // namespace hw
