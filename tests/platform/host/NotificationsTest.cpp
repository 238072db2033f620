/*
 * Follows desktop notifications from scheduling to display. The fixture's tests use a presenter
 * that records and a clock moved by hand; a new scheduler over the same notifications.json plays
 * the next start of the game, so whatever it knows has come through the file. The last test puts
 * the real libnotify presenter in front of a fake service on a private D-Bus, in a child process
 * with the service on its own thread.
 */
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/Notifications.h"
#include "platform/util/Paths.h"
#include "support/GameTest.h"

namespace {

// What the desktop would have shown.
class ShownNotifications : public hw::NotificationPresenter {
public:
    // Records the attempt before deciding whether it works, so a failed one counts in shown too.
    bool Present(const std::string& title, const std::string& message, bool, std::string& why) override {
        shown.push_back(title + " / " + message);
        if (!works) why = "no notification service";
        return works;
    }
    std::vector<std::string> shown;
    bool works = true;
};

class DesktopNotificationsTest : public hwtest::GameTest {
protected:
    // The clock reads now through the fixture, so moving it reaches schedulers that already exist.
    // All of them share one presenter, whose record outlives them.
    hw::DesktopNotifications Scheduler() {
        return hw::DesktopNotifications(shown, [this] { return now; });
    }
    // The id is 1 unless given, so two calls without one describe the same notification.
    static hw::LocalNotification Bonus(std::int64_t delay, int id = 1) {
        hw::LocalNotification n;
        n.id = id;
        n.title = "daily bonus";
        n.message = "don't miss the chance";
        n.delaySeconds = delay;
        return n;
    }
    std::shared_ptr<ShownNotifications> shown = std::make_shared<ShownNotifications>();
    std::int64_t now = 1'800'000'000;
};

TEST_F(DesktopNotificationsTest, ANotificationShowsOnceWhenItFallsDueWhileTheGameRuns) {
    auto scheduler = Scheduler();
    scheduler.Schedule(Bonus(86400));
    scheduler.Poll();
    // One second short of the day's 86400: not due yet. The next second makes the clock equal to
    // the due time, and that is enough to show it.
    now += 86399;
    scheduler.Poll();
    EXPECT_TRUE(shown->shown.empty());
    now += 1;
    scheduler.Poll();
    now += 5;
    scheduler.Poll();
    EXPECT_EQ(shown->shown, (std::vector<std::string>{"daily bonus / don't miss the chance"}));
    EXPECT_TRUE(scheduler.pending().empty());
}

TEST_F(DesktopNotificationsTest, OneThatFellDueWhileTheGameWasClosedShowsAtTheNextStart) {
    // This scheduler is gone at the end of the statement, as when the game closes; the file is all
    // that remains.
    Scheduler().Schedule(Bonus(86400));
    ASSERT_TRUE(std::filesystem::exists(dir / "notifications.json"));
    now += 3 * 86400;
    auto next = Scheduler();
    next.Poll();
    EXPECT_EQ(shown->shown.size(), 1u);
    // Shown, it is gone from the file too.
    shown->shown.clear();
    // Another new scheduler reads the file again, so an entry that was still in it would show a
    // second time.
    Scheduler().Poll();
    EXPECT_TRUE(shown->shown.empty());
}

TEST_F(DesktopNotificationsTest, SchedulingAgainReplacesTheSameIdAndCancelRemovesIt) {
    auto scheduler = Scheduler();
    scheduler.Schedule(Bonus(100));
    // Same id as the line before: the due time becomes now + 200 and the entry for now + 100 is
    // gone.
    scheduler.Schedule(Bonus(200));
    scheduler.Schedule(Bonus(50, 2));
    ASSERT_EQ(scheduler.pending().size(), 2u);
    scheduler.Cancel(2);
    scheduler.Cancel(7);  // none such: nothing happens
    // Asked of new schedulers, so the replacement and the cancel must have reached the file, not
    // just memory.
    ASSERT_EQ(Scheduler().pending().size(), 1u);
    EXPECT_EQ(Scheduler().pending()[0].due, now + 200);
    // At 150 the replaced entry, due at 100, would have shown, while the new one, due at 200, must
    // not.
    now += 150;
    scheduler.Poll();
    EXPECT_TRUE(shown->shown.empty());
    scheduler.Cancel(1);
    // Now 250 seconds on, past the due time of 200, so the cancel alone keeps it from showing.
    now += 100;
    Scheduler().Poll();
    EXPECT_TRUE(shown->shown.empty());
}

// Whatever stands in the file's place, the scheduler must start empty, log the problem, move the
// thing aside under a name beginning with notifications.json.damaged-, and be able to save again.
TEST_F(DesktopNotificationsTest, ADamagedFileIsSetAsideAndNamed) {
    namespace fs = std::filesystem;
    struct Case {
        std::string text;  // empty: a folder stands where the file should be
        const char* problem;
    } cases[] = {
        {"not json", "not valid JSON"},
        {"{\"id\": 1}", "not a list of notifications"},
        {"[{\"id\": \"one\", \"due\": 5}]", "entry 0 is not {\"id\": whole number"},
        // Each of these ended the game at every start.
        {"[{\"id\": 1, \"title\": \"t\", \"message\": \"m\", \"due\": 5, \"sound\": \"yes\"}]", "entry 0 is not"},
        {"[{\"id\": 5000000000, \"title\": \"t\", \"message\": \"m\", \"due\": 5}]", "entry 0: the id 5000000000 is out of range"},
        {"", "is a folder, not a file"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // Matches by prefix, so the copies set aside by the previous case go as well; remove_all
        // because one of them may be a folder.
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("notifications.json", 0) == 0) fs::remove_all(e.path());
        if (c.text.empty())
            fs::create_directory(dir / "notifications.json");
        else
            std::ofstream(dir / "notifications.json") << c.text;
        hw::Log::ClearCaptured();
        EXPECT_TRUE(Scheduler().pending().empty());
        EXPECT_TRUE(Logged((dir / "notifications.json").string() + ": " + c.problem));
        EXPECT_TRUE(Logged("nothing is scheduled; the file is kept as " + (dir / "notifications.json.damaged-").string()));
        EXPECT_FALSE(fs::exists(dir / "notifications.json"));
        // The next notification starts the file afresh.
        Scheduler().Schedule(Bonus(10));
        EXPECT_EQ(Scheduler().pending().size(), 1u);
    }
    // A desktop without a notification service: the line goes to the log, and only once.
    shown->works = false;
    // The last case left notification 1 in the file, due in 10 seconds. Scheduling the same id
    // with no delay replaces it, so the next Poll finds one entry, due now.
    auto scheduler = Scheduler();
    scheduler.Schedule(Bonus(0));
    scheduler.Poll();
    EXPECT_TRUE(Logged("notification 1 (daily bonus) could not be shown: no notification service"));
    now += 1;
    scheduler.Poll();
    // The failed attempt was recorded, so a count of 1 means the second Poll did not try again.
    EXPECT_EQ(shown->shown.size(), 1u);
}

// The desktop's notification service as a fake on a private session bus: what libnotify sent.
struct FakeNotificationService {
    std::string summary, body;
    bool suppressSound = false;
    std::atomic<bool> owned{false}, notified{false};
    // Context and loop are made by the starting thread before Serve runs, so that it can stop the
    // loop from outside.
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;

    // Answers the bus calls, on the thread that runs the loop. The last parameter is the pointer
    // given at registration.
    static void Call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* params,
                     GDBusMethodInvocation* invocation, gpointer self) {
        auto* fake = static_cast<FakeNotificationService*>(self);
        std::string m = method;
        if (m == "Notify") {
            const char *app, *icon, *summary, *body;
            guint32 replaces;
            GVariant *actions, *hints;
            gint32 timeout;
            // The & strings point into params and are copied below to outlast the call; the @
            // values come with references of their own, released below.
            g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                          &timeout);
            fake->summary = summary;
            fake->body = body;
            // The lookup leaves this alone when the hint is absent, so a missing hint counts as
            // sound allowed.
            gboolean suppress = FALSE;
            g_variant_lookup(hints, "suppress-sound", "b", &suppress);
            fake->suppressSound = suppress;
            g_variant_unref(actions);
            g_variant_unref(hints);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
            fake->notified = true;
        } else if (m == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "hillwreck", "1", "1.2"));
        } else if (m == "GetCapabilities") {
            // The ^as format reads the list up to its null end.
            const char* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else {
            // A null result sends an empty reply, which suits CloseNotification, as it returns
            // nothing.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    void Serve(const std::string& address) {
        // GDBus delivers method calls and name callbacks to the context that is the thread's
        // default at registration. This must come first, and the loop below must run on the same
        // context, or nothing would be dispatched.
        g_main_context_push_thread_default(context);
        GError* error = nullptr;
        // Opened by address, the connection has to be told to authenticate as a client and to
        // greet the bus; without that greeting it could not own a name.
        GDBusConnection* bus =
            g_dbus_connection_new_for_address_sync(address.c_str(),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, &error);
        if (!bus) return;
        static const char* kXml =
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
            "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
            "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
            "</interface></node>";
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&Call, nullptr, nullptr, {}};
        // The object is registered before the name is asked for, so whoever finds the name finds
        // the object behind it.
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable, this,
                                          nullptr, nullptr);
        // The callback is dispatched by the loop below, so owned turns true once the name is
        // granted and the loop is running.
        g_bus_own_name_on_connection(
            bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
            [](GDBusConnection*, const char*, gpointer self) {
                static_cast<FakeNotificationService*>(self)->owned = true;
            },
            nullptr, this, nullptr);
        // Blocks until the other thread quits the loop; the releases follow after that.
        g_main_loop_run(loop);
        g_dbus_node_info_unref(info);
        g_object_unref(bus);
        g_main_context_pop_thread_default(context);
    }
};

// In a child process of its own: libnotify keeps its bus connection for the life of a process.
int ShowThroughAPrivateSessionBus() {
    GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    // Starts the daemon and points this process's session bus address at it, so it has to come
    // before libnotify first connects.
    g_test_dbus_up(bus);
    FakeNotificationService fake;
    fake.context = g_main_context_new();
    fake.loop = g_main_loop_new(fake.context, FALSE);
    std::thread server([&] { fake.Serve(g_test_dbus_get_bus_address(bus)); });
    // Waits at most 500 times 10 ms, or 5 seconds, for the service to take its name; a
    // notification sent sooner could find nobody there.
    for (int i = 0; i < 500 && !fake.owned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int status = 0;
    {
        hw::DesktopNotifications scheduler(std::make_shared<hw::LibnotifyPresenter>());
        hw::LocalNotification n;
        n.id = 1;
        n.title = "daily bonus";
        n.message = "don't miss the chance ✓";
        // No delay is set, and the Poll that follows expects the notification to be due at once.
        scheduler.Schedule(n);
        scheduler.Poll();
        if (!fake.notified || fake.summary != n.title || fake.body != n.message || !fake.suppressSound) {
            fprintf(stderr, "the service heard: '%s' / '%s'\n", fake.summary.c_str(), fake.body.c_str());
            status = 1;
        }
    }
    g_main_loop_quit(fake.loop);
    // The thread uses fake and bus by reference, so it must end before this function does.
    server.join();
    // Leaves without destructors or exit handlers; the parent test judges by the status, 0 when
    // the service heard the right text with the sound suppressed.
    std::_Exit(status);
}

TEST(DesktopNotificationService, TheNotificationReachesOrgFreedesktopNotificationsOverDBus) {
    gchar* daemon = g_find_program_in_path("dbus-daemon");
    const bool found = daemon != nullptr;
    g_free(daemon);
    if (!found) GTEST_SKIP() << "no dbus-daemon here (the dbus-daemon package)";
    // This style starts the test binary afresh for the child instead of going on from a fork, so
    // the child inherits no threads and no libnotify connection from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowThroughAPrivateSessionBus(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
