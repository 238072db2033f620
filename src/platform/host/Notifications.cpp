/*
 * Keeps scheduled notifications in a list that is mirrored in a JSON file, and shows them through
 * a presenter when their time comes. Schedule and Cancel load the list, change it and write it
 * back; Poll, meant to be called again and again, takes out what is due, saves and only then
 * presents. Load reads the file again only when the data directory changes. The libnotify
 * presenter starts the library at the first notification and stops it in its destructor.
 */
#include "platform/host/Notifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/host/Host.h"
#include "platform/time/WallClock.h"
#include "platform/util/FreshFile.h"
#include "platform/util/Log.h"
#include "platform/util/JsonText.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"

namespace hw {
namespace {
// The game's wall clock, so a clock moved in a test or a script moves the due times with it.
std::int64_t SystemSeconds() { return WallClock::NowSeconds(); }
}  // namespace

LibnotifyPresenter::~LibnotifyPresenter() {
    if (initialised_) notify_uninit();
}

bool LibnotifyPresenter::Present(const std::string& title, const std::string& message, bool sound, std::string& why) {
    // A failed start leaves the flag unset, so the next notification tries again and the
    // destructor has nothing to shut down.
    if (!initialised_) {
        if (!notify_init("Hillwreck")) {
            why = "libnotify could not start";
            return false;
        }
        initialised_ = true;
    }
    NotifyNotification* n = notify_notification_new(title.c_str(), message.c_str(), nullptr);
    notify_notification_set_app_name(n, "Hillwreck");
    // The hint is the opposite of sound. The variant is floating and the call takes it over, so it
    // is not freed here.
    notify_notification_set_hint(n, "suppress-sound", g_variant_new_boolean(!sound));
    GError* error = nullptr;
    bool shown = notify_notification_show(n, &error);
    if (!shown) why = error ? error->message : "the notification service did not answer";
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    return shown;
}

DesktopNotifications::DesktopNotifications(std::shared_ptr<NotificationPresenter> presenter, Clock clock)
    : presenter_(presenter ? std::move(presenter) : std::make_shared<LibnotifyPresenter>()),
      clock_(clock ? std::move(clock) : Clock(SystemSeconds)) {}

namespace {
constexpr std::size_t kMostNotificationBytes = std::size_t(1) << 20;
}  // namespace

std::filesystem::path DesktopNotifications::File() { return Paths::DataDir() / "notifications.json"; }

const std::vector<DesktopNotifications::Pending>& DesktopNotifications::pending() {
    Load();
    return pending_;
}

void DesktopNotifications::Load() {
    if (loaded_ && Paths::DataDir().native() == loadedFrom_.native()) return;
    // Set before reading, so a missing or damaged file is not read again on the next call.
    loaded_ = true;
    loadedFrom_ = Paths::DataDir();
    std::filesystem::path file = File();
    pending_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string problem;
    std::optional<nlohmann::json> doc;
    // A few notifications at most: far larger is not a file of ours.
    if (std::optional<std::string> text = ReadTextFile(file, problem, kMostNotificationBytes))
        doc = ParseJsonText(*text, problem);
    if (doc && !doc->is_array()) problem = "not a list of notifications";
    for (std::size_t i = 0; doc && problem.empty() && i < doc->size(); ++i) {
        const nlohmann::json& e = (*doc)[i];
        // contains comes first because reading a missing key of a const JSON object is not
        // allowed.
        auto whole = [&](const char* key) { return e.contains(key) && e[key].is_number_integer(); };
        auto words = [&](const char* key) { return e.contains(key) && e[key].is_string(); };
        if (!e.is_object() || !whole("id") || !whole("due") || !words("title") || !words("message") ||
            (e.contains("sound") && !e["sound"].is_boolean())) {
            problem = "entry " + std::to_string(i) +
                      " is not {\"id\": whole number, \"title\", \"message\", \"due\": whole number, \"sound\": true or false}";
            break;
        }
        // Read as 64 bits and checked before narrowing: 4294967297 would become 1 and could pass
        // for another notification's id.
        std::int64_t id = e["id"].get<std::int64_t>();
        if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
            problem = "entry " + std::to_string(i) + ": the id " + std::to_string(id) + " is out of range";
            break;
        }
        pending_.push_back({int(id), e["title"].get<std::string>(), e["message"].get<std::string>(),
                            e["due"].get<std::int64_t>(), e.contains("sound") && e["sound"].get<bool>()});
    }
    if (!problem.empty()) {
        // Entries read before the bad one go too: the file counts whole or not at all.
        pending_.clear();
        Log::Error(file.string() + ": " + problem + "; nothing is scheduled; " + SetAsideDamaged(file));
    }
}

void DesktopNotifications::Save() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const Pending& p : pending_)
        doc.push_back({{"id", p.id}, {"title", p.title}, {"message", p.message}, {"due", p.due}, {"sound", p.sound}});
    std::string error;
    if (!ReplaceFile(File(), doc.dump(1) + '\n', error))
        Log::Error(error + "; the notification is kept only while the game runs");
}

void DesktopNotifications::Schedule(const LocalNotification& n) {
    Load();
    // Scheduling an id again replaces its earlier entry. At clock 1000 a delay of 60 gives due
    // 1060, and a delay of -5 gives 1000.
    std::erase_if(pending_, [&](const Pending& p) { return p.id == n.id; });
    pending_.push_back({n.id, n.title, n.message, clock_() + std::max<std::int64_t>(0, n.delaySeconds), n.sound});
    Save();
    Log::Info("notification " + std::to_string(n.id) + " scheduled in " + std::to_string(n.delaySeconds) + " s");
}

void DesktopNotifications::Cancel(int id) {
    Load();
    // An id that is not scheduled causes no write.
    if (std::erase_if(pending_, [&](const Pending& p) { return p.id == id; }) > 0) Save();
}

void DesktopNotifications::Poll() {
    // The test below is for a different second, not a later one, so polling goes on after the
    // clock is set back.
    std::int64_t now = clock_();
    // Once a second at most, and without allocating in between: frames must not.
    if (now == lastPoll_) return;
    lastPoll_ = now;
    Load();
    std::vector<Pending> due;
    for (const Pending& p : pending_)
        if (p.due <= now) due.push_back(p);
    if (due.empty()) return;
    // Same test and same now as the copy above, so exactly the copied entries leave. Once that is
    // saved, an entry is not shown again after a stop before presenting, and one that fails to
    // show is not retried.
    std::erase_if(pending_, [&](const Pending& p) { return p.due <= now; });
    Save();
    // Shown once: a desktop without a notification service keeps the line in the log instead.
    for (const Pending& p : due) {
        std::string why;
        if (presenter_->Present(p.title, p.message, p.sound, why))
            Log::Info("notification " + std::to_string(p.id) + " shown: " + p.title);
        else
            Log::Error("notification " + std::to_string(p.id) + " (" + p.title + ") could not be shown: " + why);
    }
}

}  // namespace hw
