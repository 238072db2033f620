/*
 * Carries answers from the host back into the game. Any thread may queue a named message or a
 * task; DeliverPending, run by the main thread, takes the whole queue and works through it in
 * order of arrival. A message is checked for length and form, then matched to a registered method
 * name, then to a live object, and last to that object's components. A message that fails on the
 * way is logged and dropped. The current host is made on first use, and only the queue has a lock:
 * the host pointer and the method table have none.
 */
#include "platform/host/Host.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/host/AndroidHost.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostMethods.h"
#include "platform/util/Log.h"

namespace hw {
namespace {

// Null until host() is first called, and again after SetHost(nullptr).
std::shared_ptr<Host>& Current() {
    static std::shared_ptr<Host> host;
    return host;
}

// No value and an empty value are different things: a method that needs a value can be called with
// an empty one, but not without any.
struct Message {
    std::string object, method;
    std::optional<std::string> value;
};
using Pending = std::variant<Message, std::function<void()>>;

// The one place another thread touches: answers go in under the lock, the main thread takes the
// whole list out under it and works through it without.
struct Inbox {
    std::mutex lock;
    std::vector<Pending> items;
    std::size_t dropped = 0;

    void Push(Pending p) {
        std::lock_guard<std::mutex> guard(lock);
        // When the list is full the newcomer is lost and the earlier items stay. It is only
        // counted here; DeliverPending logs the total.
        if (items.size() >= HostBridge::kMaxPending) {
            ++dropped;
            return;
        }
        items.push_back(std::move(p));
    }
};
// C++ makes the first use of a local static safe across threads, so whichever thread posts first
// may create the inbox.
Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

// By name, then by the component type that has it: a type adds each of its methods once, however
// often the game's start-up runs.
struct Method {
    // The call returns above 0 when it ran, below 0 when the component has the method but needs a
    // value that was not given, and 0 when the entry does not fit the component.
    std::type_index type;
    std::function<int(Component&, const std::string*)> call;
};
std::unordered_multimap<std::string, Method>& Methods() {
    static std::unordered_multimap<std::string, Method> methods;
    return methods;
}

// Quoted for a log line, cut short: the text came from outside.
std::string Shown(std::string_view text) {
    constexpr std::size_t kShown = 60;
    std::string out;
    // Control bytes become '?', so text from outside cannot start a new line in the log. A 70-byte
    // text shows its first 60 bytes and "...".
    for (char c : text.substr(0, kShown)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > kShown) out += "...";
    return "'" + out + "'";
}

// Plain ASCII ranges, so the locale has no say. "AD_2" passes; "2AD" and an empty name do not.
bool IsMethodName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return !(name[0] >= '0' && name[0] <= '9');
}

// The checks run from cheap to costly and stop at the first failure. The method name may stand
// unquoted in the later log lines because its characters have been checked by then.
void Deliver(const Message& m) {
    std::string wrong = HostBridge::CheckName(m.object);
    if (wrong.empty() && !IsMethodName(m.method))
        wrong = "the method name " + Shown(m.method) + " is not a method name";
    if (wrong.empty() && m.value) wrong = HostBridge::CheckValue(*m.value);
    if (!wrong.empty()) {
        Log::Error("host answer dropped: " + wrong);
        return;
    }
    if (!HostMethods::Known(m.method)) {
        Log::Error("host answer dropped: no component has a method '" + m.method + "' (for " + Shown(m.object) + ")");
        return;
    }
    GameObject* target = nullptr;
    GameObject::ForEachLive([&](GameObject* o) {
        // One object receives the message, even when several live ones share the name.
        if (o->name() == m.object) target = o;
        return target != nullptr;
    });
    if (!target) {
        Log::Error("host answer dropped: no live object named " + Shown(m.object) + " for '" + m.method + "'");
        return;
    }
    std::string why;
    // A result of 0 is the case in which Invoke has filled in why.
    if (HostMethods::Invoke(*target, m.method, m.value, why) == 0)
        Log::Error("host answer dropped: " + Shown(m.object) + " " + why);
}

}  // namespace

bool IsCleanUtf8(std::string_view text, bool allowLineBreaks) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        if (c < 0x80) {
            bool lineBreak = c == '\n' || c == '\r' || c == '\t';
            if ((c < 0x20 && !(allowLineBreaks && lineBreak)) || c == 0x7f) return false;
            ++p;
            continue;
        }
        int extra = c >= 0xf0 && c <= 0xf4 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 && c < 0xe0 ? 1 : -1;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        if (extra < 0 || end - p <= extra) return false;
        // Keeps the payload bits of the first byte. For the euro sign, E2 82 AC, extra is 2 and
        // the mask 0x0f: 2, then 0x82, then 0x20AC.
        char32_t cp = c & (0x3f >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3f);
        }
        // Overlong forms, surrogates and code points past the last plane are not UTF-8.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return false;
        if (cp >= 0x80 && cp < 0xa0) return false;  // the C1 controls
        p += extra + 1;
    }
    return true;
}

// Returns an empty string when the name will do, otherwise a phrase that Deliver puts into its log
// line. Length is checked before the bytes are scanned.
std::string HostBridge::CheckName(std::string_view name) {
    if (name.empty()) return "an empty object name";
    if (name.size() > kMaxNameBytes)
        return "an object name of " + std::to_string(name.size()) + " bytes (at most " + std::to_string(kMaxNameBytes) +
               ")";
    if (!IsCleanUtf8(name, false)) return "the object name " + Shown(name) + " is not clean UTF-8";
    return {};
}

// Unlike a name, a value may be empty and may hold tabs and line breaks.
std::string HostBridge::CheckValue(std::string_view value) {
    if (value.size() > kMaxValueBytes)
        return "a value of " + std::to_string(value.size()) + " bytes (at most " + std::to_string(kMaxValueBytes) + ")";
    if (!IsCleanUtf8(value, true)) return "the value " + Shown(value) + " is not clean UTF-8";
    return {};
}

// A desktop host takes its default answer at this moment, so that answer has to be set before the
// first call that needs a host.
Host& HostBridge::host() {
#ifdef __ANDROID__
    if (!Current()) Current() = AndroidHost::FromSdl();
#else
    if (!Current()) Current() = std::make_shared<DesktopHost>();
#endif
    return *Current();
}

void HostBridge::SetHost(std::shared_ptr<Host> host) { Current() = std::move(host); }

// Returns at once and reports nothing to the caller; a bad name or method comes to light only at
// delivery.
void HostBridge::Post(std::string objectName, std::string method, std::optional<std::string> value) {
    TheInbox().Push(Message{std::move(objectName), std::move(method), std::move(value)});
}

void HostBridge::PostTask(std::function<void()> task) { TheInbox().Push(std::move(task)); }

void HostBridge::DeliverPending() {
    // Comes before the list is taken, so anything the host posts in OnFrame is delivered in this
    // same pass.
    host().OnFrame();
    std::vector<Pending> items;
    std::size_t dropped = 0;
    {
        Inbox& inbox = TheInbox();
        std::lock_guard<std::mutex> guard(inbox.lock);
        // Swapping keeps the lock short and leaves it free while the items run. A handler that
        // posts would otherwise lock the same mutex again; what it posts now waits for the next
        // pass.
        items.swap(inbox.items);
        dropped = std::exchange(inbox.dropped, 0);
    }
    if (dropped > 0)
        Log::Error("host answers dropped: " + std::to_string(dropped) + " more than " + std::to_string(kMaxPending) +
                   " came in one frame");
    for (Pending& p : items) {
        if (auto* m = std::get_if<Message>(&p))
            Deliver(*m);
        else if (auto& task = std::get<std::function<void()>>(p))
            task();
    }
}

std::size_t HostBridge::pendingCount() {
    Inbox& inbox = TheInbox();
    std::lock_guard<std::mutex> guard(inbox.lock);
    return inbox.items.size();
}

// Clears the overflow count as well, so losses from before a reset are not logged after it. Items
// that DeliverPending has already taken out still run.
void HostBridge::DropPending() {
    Inbox& inbox = TheInbox();
    std::lock_guard<std::mutex> guard(inbox.lock);
    inbox.items.clear();
    inbox.dropped = 0;
}

void HostMethods::AddEntry(const char* name, std::type_index type, Entry entry) {
    auto [first, last] = Methods().equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second.type == type) {
            // The same type registering the name again replaces its entry; a second entry would
            // make one message call the method twice.
            it->second.call = std::move(entry);
            return;
        }
    Methods().emplace(name, Method{type, std::move(entry)});
}

bool HostMethods::Known(std::string_view method) { return Methods().count(std::string(method)) > 0; }

// Calls the method on each living component that has it and returns the number of calls, so one
// message can reach several components.
int HostMethods::Invoke(GameObject& object, std::string_view method, const std::optional<std::string>& value,
                        std::string& why) {
    auto [first, last] = Methods().equal_range(std::string(method));
    const std::string* v = value ? &*value : nullptr;
    int called = 0;
    bool lacked = false;
    // By position: a method may add components to the object it is called on.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->IsAlive()) continue;
        for (auto it = first; it != last; ++it) {
            int r = it->second.call(*c, v);
            // Counts calls, not the returned number. A component that lacked its value matters
            // only if no other one was called: with one of each, the result is 1 and why stays
            // untouched.
            called += r > 0;
            lacked = lacked || r < 0;
        }
    }
    if (called == 0)
        why = lacked ? "has '" + std::string(method) + "', which takes a value, and the call brought none"
                     : "has no component with a method '" + std::string(method) + "'";
    return called;
}

}  // namespace hw
