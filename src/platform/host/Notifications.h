#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hw {

// A local notification, as a phone's scheduler takes it.
struct LocalNotification {
    int id = 0;
    std::string title;
    std::string message;
    // From the moment it is scheduled.
    std::int64_t delaySeconds = 0;
    bool sound = false;
    bool vibrate = true;
    bool lights = true;
    // The small icon's tint, red, green, blue and alpha from 0 to 1.
    float smallIconColor[4] = {0, 0.5f, 0.5f, 1};
    std::string largeIcon = "app_icon";
    std::string ticker;
};

class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;
    // Replaces a pending notification of the same id.
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
};

// What shows a notification on the desktop; false (with the reason) when it could not.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual bool Present(const std::string& title, const std::string& message, bool sound, std::string& why) = 0;
};

// The desktop's notification service, org.freedesktop.Notifications on the session bus, through
// libnotify. It connects when the first notification is shown.
class LibnotifyPresenter : public NotificationPresenter {
public:
    ~LibnotifyPresenter() override;
    bool Present(const std::string& title, const std::string& message, bool sound, std::string& why) override;

private:
    bool initialised_ = false;
};

// The desktop's scheduler: pending notifications are kept in notifications.json in the data
// folder (written at every change), and each is shown once it falls due: while the game runs
// (checked once a second), or at the next start when it fell due while the game was closed.
// A file that cannot be read is set aside as notifications.json.damaged and logged.
class DesktopNotifications : public NotificationScheduler {
public:
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch
    explicit DesktopNotifications(std::shared_ptr<NotificationPresenter> presenter = nullptr, Clock clock = nullptr);

    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    // Shows what has fallen due; cheap between whole seconds.
    void Poll();

    struct Pending {
        int id;
        std::string title, message;
        std::int64_t due;
        bool sound;
    };
    const std::vector<Pending>& pending();
    static std::filesystem::path File();

private:
    void Load();
    void Save();

    std::shared_ptr<NotificationPresenter> presenter_;
    Clock clock_;
    std::vector<Pending> pending_;
    std::filesystem::path loadedFrom_;  // the data folder it was read from
    bool loaded_ = false;
    std::int64_t lastPoll_ = -1;
};

}  // namespace hw
