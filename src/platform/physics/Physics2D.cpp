/*
 * Keeps one layer collision matrix and one set of layer names for the whole process, and passes
 * ray and overlap queries to the active scene's physics world. The settings are read from JSON on
 * first use: the public calls that need them go through EnsureLoaded, which runs LoadSettings
 * under a lock and then raises a flag that lets later calls skip it. LoadSettings has Parse fill a
 * separate copy and takes it over only when the whole file is sound. A change to the matrix is
 * followed by a refilter of the loaded scenes' worlds, because Box2D does not ask again about
 * existing contacts by itself.
 */
#include "platform/physics/Physics2D.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/ClassState.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/util/JsonText.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {
namespace {

// The matrix is kept symmetric: whoever changes bit b of row a also changes bit a of row b. A
// fresh object has all bits clear, so nothing would collide until AllCollide is called on it.
struct Settings {
    bool loaded = false;
    std::array<std::uint32_t, 32> collides{};  // bit b of collides[a]: layers a and b collide
    std::array<std::string, 32> names;

    void AllCollide() {
        collides.fill(0xFFFFFFFFu);
        for (auto& n : names) n.clear();
    }
};

Settings& S() {
    static Settings s;
    return s;
}

// Scene files name layers, and scenes are read on threads of their own: the first to ask reads
// the settings while any other waits.
std::recursive_mutex& SettingsLock() {
    // Recursive because EnsureLoaded holds it while calling LoadSettings, which takes it again.
    static std::recursive_mutex lock;
    return lock;
}

// Set once the settings are in place: every pair of colliders the physics meets asks the layer
// matrix, and only the first question needs the lock.
std::atomic<bool>& Ready() {
    static std::atomic<bool> ready{false};
    return ready;
}

void EnsureLoaded() {
    // Pairs with the release store below: a thread that sees true here also sees the settings
    // written before it.
    if (Ready().load(std::memory_order_acquire)) return;
    std::lock_guard<std::recursive_mutex> hold(SettingsLock());
    // Asked again under the lock, since another thread may have loaded while this one waited. It
    // also keeps settings that a direct LoadSettings call has already put in place.
    if (!S().loaded) Physics2D::LoadSettings(Paths::Resource("physics.json"));
    Ready().store(true, std::memory_order_release);
}

// The number of a layer given by its number (in a list or as a key) or by its name.
std::optional<int> LayerOf(const nlohmann::json& j, const Settings& s) {
    if (j.is_number_integer()) {
        auto n = j.get<long long>();
        return n >= 0 && n <= 31 ? std::optional<int>(int(n)) : std::nullopt;
    }
    if (!j.is_string()) return std::nullopt;
    const std::string& text = j.get_ref<const std::string&>();
    // JSON object keys are always strings, so one or two digits count as a number: "12" is layer
    // 12 and "40" is no layer. Longer text is looked up as a name.
    if (!text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos)
        return LayerOf(nlohmann::json(std::stoi(text)), s);
    for (size_t i = 0; i < s.names.size(); ++i)
        if (!text.empty() && s.names[i] == text) return int(i);
    return std::nullopt;
}

// The reasons a settings file is refused, or nothing when it is sound.
std::optional<std::string> Parse(const nlohmann::json& doc, Settings& out) {
    // Rules are written to the output as they are read, so after a refusal it may be half filled;
    // the caller must then discard it.
    if (!doc.is_object()) return "the file must hold one JSON object";
    for (auto& [key, value] : doc.items())
        if (key != "layerNames" && key != "ignore" && key != "collidesOnlyWith" && key != "comment")
            return "unknown key \"" + key + "\"";
    // Names first: the rules below may name their layers.
    if (doc.contains("layerNames")) {
        const auto& names = doc["layerNames"];
        if (!names.is_object()) return "\"layerNames\" must map layer numbers to names";
        for (auto& [key, value] : names.items()) {
            int layer = -1;
            if (key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos && !key.empty())
                layer = std::stoi(key);
            if (layer < 0 || layer > 31) return "\"layerNames\" key \"" + key + "\" is not a layer number 0 to 31";
            if (!value.is_string() || value.get<std::string>().empty())
                return "the name of layer " + key + " must be a string";
            for (size_t other = 0; other < out.names.size(); ++other)
                if (out.names[other] == value.get<std::string>())
                    return "layers " + std::to_string(other) + " and " + key + " are both named \"" +
                           value.get<std::string>() + "\"";
            out.names[size_t(layer)] = value.get<std::string>();
        }
    }
    if (doc.contains("ignore")) {
        const auto& pairs = doc["ignore"];
        if (!pairs.is_array()) return "\"ignore\" must be a list of [layer, layer] pairs";
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto& p = pairs[i];
            std::optional<int> a, b;
            if (p.is_array() && p.size() == 2) a = LayerOf(p[0], out), b = LayerOf(p[1], out);
            if (!a || !b)
                return "\"ignore\"[" + std::to_string(i) + "] must be a pair of layer names or numbers 0 to 31";
            // Both directions are cleared to keep the matrix symmetric: [3, 5] clears bit 5 of row
            // 3 and bit 3 of row 5. A pair such as [3, 3] stops a layer from colliding with
            // itself.
            out.collides[size_t(*a)] &= ~(1u << *b);
            out.collides[size_t(*b)] &= ~(1u << *a);
        }
    }
    // A layer that meets only the listed layers (a trigger meant for one kind of body).
    if (doc.contains("collidesOnlyWith")) {
        const auto& only = doc["collidesOnlyWith"];
        if (!only.is_object()) return "\"collidesOnlyWith\" must map a layer to a list of layers";
        for (auto& [key, list] : only.items()) {
            std::optional<int> layer = LayerOf(nlohmann::json(key), out);
            if (!layer) return "\"collidesOnlyWith\" key \"" + key + "\" is not a layer name or number 0 to 31";
            if (!list.is_array()) return "\"collidesOnlyWith\"[\"" + key + "\"] must be a list of layers";
            unsigned mask = 0;
            for (auto& l : list) {
                std::optional<int> other = LayerOf(l, out);
                if (!other)
                    return "\"collidesOnlyWith\"[\"" + key + "\"] must list layer names or numbers 0 to 31";
                mask |= 1u << *other;
            }
            // The layer's whole row and column are rewritten, so a listed pair collides even if
            // "ignore" named it. With "8": [0] the mask is 1: layer 8 meets layer 0 and nothing
            // else, not even itself. Where two entries cover the same pair, the one visited later
            // decides.
            for (int other = 0; other < 32; ++other) {
                bool meets = (mask >> other) & 1u;
                auto setPair = [&](int a, int b) {
                    if (meets)
                        out.collides[size_t(a)] |= 1u << b;
                    else
                        out.collides[size_t(a)] &= ~(1u << b);
                };
                setPair(*layer, other);
                setPair(other, *layer);
            }
        }
    }
    return std::nullopt;
}

// Layers the code compares by number and the names it takes them to have.
std::vector<std::pair<int, std::string>>& Expected() {
    // Held apart from Settings so that the expectations outlive a reload or a Reset.
    static std::vector<std::pair<int, std::string>> expected;
    return expected;
}

// Box2D remembers that a contact passed the filter, so a changed matrix reaches existing pairs
// only once their fixtures are refiltered. Scenes without a physics world are skipped, not given
// one.
void RefilterEveryWorld() {
    World* w = World::CurrentOrNull();
    if (!w) return;
    for (Scene* s : w->scenes().LoadedScenes())
        if (PhysicsWorld* w = PhysicsWorld::IfAny(*s)) w->RefilterAll();
}

// Creates the active scene's physics world if it has none yet; null only when there is no current
// World or no active scene.
PhysicsWorld* ActiveWorld() {
    World* w = World::CurrentOrNull();
    Scene* s = w ? w->scenes().GetActiveScene() : nullptr;
    return s ? &PhysicsWorld::Of(*s) : nullptr;
}

nlohmann::ordered_json Dump() {
    EnsureLoaded();
    nlohmann::ordered_json j;
    auto ignored = nlohmann::ordered_json::array();
    // Starting b at a lists each pair once and includes a layer that ignores itself.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            if (!Physics2D::LayersCollide(a, b)) ignored.push_back({a, b});
    j["ignoredLayerPairs"] = ignored;
    return j;
}

void Reset() {
    std::lock_guard<std::recursive_mutex> hold(SettingsLock());
    // Both flags must go down: with this one still up, EnsureLoaded would return before looking at
    // `loaded`.
    Ready().store(false, std::memory_order_release);
    S().loaded = false;  // read again from the file on next use
}

}  // namespace

HW_STATE(Physics2D, queriesHitTriggers, true);

HW_CLASS_STATE(Physics2D, Dump, Reset);

bool Physics2D::LoadSettings(const std::filesystem::path& file) {
    std::lock_guard<std::recursive_mutex> hold(SettingsLock());
    Settings& s = S();
    // Set before the file is read, so that a missing or broken file is not read and logged again
    // at every question.
    s.loaded = true;
    // The fallback goes in first; both failure returns below then leave every pair colliding and
    // no layer named.
    s.AllCollide();
    std::string problem;
    std::optional<nlohmann::json> doc = ReadJsonFile(file, problem);
    if (!doc) {
        Log::Error("physics settings " + problem + "; every layer collides with every other");
        return false;
    }
    Settings parsed;
    parsed.AllCollide();
    if (auto error = Parse(*doc, parsed)) {
        Log::Error("physics settings " + file.string() + ": " + *error + "; every layer collides with every other");
        return false;
    }
    // The assignment replaces the whole object, this flag included.
    parsed.loaded = true;
    s = parsed;
    // A mismatch is only logged: the file's settings stay in force and the load still succeeds. A
    // layer the file leaves unnamed is reported too, unless the expected name is empty.
    for (auto& [layer, name] : Expected())
        if (s.names[size_t(layer)] != name)
            Log::Error("physics settings " + file.string() + ": the code takes layer " + std::to_string(layer) +
                       " to be \"" + name + "\", but the file names it \"" + s.names[size_t(layer)] + "\"");
    RefilterEveryWorld();
    return true;
}

void Physics2D::ExpectLayerName(int layer, std::string name) {
    // LoadSettings indexes the names with these numbers unchecked, so only 0 to 31 may enter the
    // list. The name is compared at the next load, not here.
    if (layer < 0 || layer > 31) return;
    // Once per layer: the game's start-up may run more than once in a process (tests).
    for (auto& [expected, was] : Expected())
        if (expected == layer) {
            was = std::move(name);
            return;
        }
    Expected().emplace_back(layer, std::move(name));
}

bool Physics2D::LayersCollide(int a, int b) {
    // Answers without loading the settings, and keeps the index and the shift below in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    EnsureLoaded();
    return (S().collides[size_t(a)] >> b) & 1u;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers run from 0 to 31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    // Must come before the edit, or a later first load would overwrite it. The edit lives in
    // memory only and is lost when settings are loaded again.
    EnsureLoaded();
    auto& c = S().collides;
    if (ignore) {
        c[size_t(a)] &= ~(1u << b);
        c[size_t(b)] &= ~(1u << a);
    } else {
        c[size_t(a)] |= 1u << b;
        c[size_t(b)] |= 1u << a;
    }
    RefilterEveryWorld();
}

// Matches names only, so "5" finds a layer called "5" and not layer 5. An empty name gives -1
// rather than the first unnamed layer.
int Physics2D::NameToLayer(std::string_view name) {
    EnsureLoaded();
    for (size_t i = 0; i < 32; ++i)
        if (!name.empty() && S().names[i] == name) return int(i);
    return -1;
}

std::string Physics2D::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    EnsureLoaded();
    return S().names[size_t(layer)];
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

// Colliders found are appended to `out`, and the result counts only those added. With no active
// scene it is 0 and `out` is left alone.
int Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapCircleAll(center, radius, mask, out) : 0;
}

}  // namespace hw
