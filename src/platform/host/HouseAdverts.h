#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/host/RewardedVideo.h"

namespace hw {

class HostOverlay;

// The game's own adverts, for a host with no advert provider to show real ones: a requested
// advert shows the house card, a rewarded or coin video plays the house video (HostOverlay, over
// the game), and a coin video watched to the end calls its callback on the object "AD". Where
// nothing may show (headless, or a host told to answer at once), a video ends at once.
class HouseAdverts {
public:
    // `mayShow`: whether the overlay may show now; `atOnce`: how a video that cannot show ends.
    HouseAdverts(std::function<bool()> mayShow, std::function<ShowResult()> atOnce);

    // The advert requests that show the card.
    static bool IsCard(std::string_view request);
    // The call that reports a coin video watched to the end; none for another request.
    static std::optional<std::string_view> CoinCallback(std::string_view request);

    // A card request or a coin video, by the request's name (one thing shows at a time: a card
    // asked for while something shows is logged and dropped, a coin video fails).
    void Request(std::string_view request);
    // The house card for a request; true when it shows (`onClosed` runs when it closes).
    bool ShowCard(std::string_view request, std::function<void()> onClosed = nullptr);
    // The house video; its result comes at the start of a frame, as a phone's callback would.
    // True when the video shows; false when it ended at once or failed.
    bool PlayVideo(std::string_view what, std::function<void(ShowResult)> onEnd);
    // A coin video by its request's name; its callback reaches "AD" when watched to the end.
    bool PlayCoinVideo(std::string_view request);
    // The overlay of the current engine, made when first needed; null while nothing may show.
    HostOverlay* overlay();

private:
    std::function<bool()> mayShow_;
    std::function<ShowResult()> atOnce_;
    WeakRef<HostOverlay> overlay_;
};

}  // namespace hw
