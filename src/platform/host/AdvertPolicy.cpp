/*
 * Rations cards and videos by comparing times the caller passes in. Cards are checked against the
 * start of the session and the last close, videos against a sorted list of start times that is
 * pruned before each count. VideoStarted adds to that list and saves it; until KeepVideosIn has
 * named a file, the list lives in memory only.
 */
#include "platform/host/AdvertPolicy.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/util/FreshFile.h"
#include "platform/util/JsonText.h"
#include "platform/util/Log.h"
#include "platform/util/TextFile.h"

namespace hw {

std::optional<std::string> AdvertPolicy::CardRefusal(double now) const {
    if (now < limits_.firstCardAfterSeconds)
        return "the session's first " + std::to_string(int(std::lround(limits_.firstCardAfterSeconds))) + " s";
    if (lastCardClosed_ && now - *lastCardClosed_ < limits_.cardIntervalSeconds)
        return "a card closed less than " + std::to_string(int(std::lround(limits_.cardIntervalSeconds))) + " s ago";
    return std::nullopt;
}

void AdvertPolicy::Forget(double now) const {
    // An hour old, or an hour ahead of a clock that was set back since.
    std::erase_if(videos_, [now](double t) { return std::fabs(now - t) >= kHour; });
}

bool AdvertPolicy::VideoReady(double now) const {
    Forget(now);
    return int(videos_.size()) < limits_.videosPerHour;
}

void AdvertPolicy::VideoStarted(double now) {
    Forget(now);
    // After the clock is set back, `now` can be earlier than stored times. Inserting by
    // upper_bound keeps the order that SecondsUntilVideo indexes by.
    videos_.insert(std::upper_bound(videos_.begin(), videos_.end(), now), now);
    Save();
}

double AdvertPolicy::SecondsUntilVideo(double now) const {
    if (VideoReady(now)) return 0;
    // With no videos allowed, no expiry makes room, and the index below would run past the end.
    if (limits_.videosPerHour <= 0) return kHour;
    // Room comes when as many are an hour old as are over the limit, the oldest first.
    const std::size_t freeing = videos_.size() - std::size_t(limits_.videosPerHour);
    // With a limit of 6 and 8 times loaded, `freeing` is 2: the third oldest must expire before 5
    // remain.
    return std::max(0.0, videos_[freeing] + kHour - now);
}

void AdvertPolicy::KeepVideosIn(const std::filesystem::path& file) {
    file_ = file;
    videos_.clear();
    std::error_code ec;
    // A missing file is no error; file_ is already set, so the next VideoStarted saves there.
    if (!std::filesystem::exists(file, ec)) return;
    std::string problem;
    std::optional<nlohmann::json> doc;
    // A few times an hour: far larger is not a file of ours.
    if (std::optional<std::string> text = ReadTextFile(file, problem, std::size_t(1) << 20))
        doc = ParseJsonText(*text, problem);
    const nlohmann::json* list = doc && doc->is_object() && doc->contains("videos") ? &(*doc)["videos"] : nullptr;
    // One entry that is not a number spoils the whole list; times read before it are cleared
    // below.
    bool sound = list && list->is_array();
    for (std::size_t i = 0; sound && i < list->size(); ++i) {
        sound = (*list)[i].is_number();
        if (sound) videos_.push_back((*list)[i].get<double>());
    }
    if (!sound) {
        videos_.clear();
        Log::Error(file.string() + ": " + (problem.empty() ? "not a list of video times" : problem) +
                   "; the hour's count starts afresh; " + SetAsideDamaged(file));
        return;
    }
    std::sort(videos_.begin(), videos_.end());
}

void AdvertPolicy::Save() const {
    if (file_.empty()) return;
    std::string error;
    if (!ReplaceFile(file_, nlohmann::json{{"videos", videos_}}.dump() + '\n', error))
        Log::Error(error + "; the hour's videos are counted only while the game runs");
}

}  // namespace hw
