/*
 * Turns scene and prefab files into a Scene, or into an error that names the place in the file.
 * ReadSceneFile gets the parsed document, from the cache when that is on, and ReadSceneDocument
 * runs a Builder over it. The Builder works in passes: prefabs become templates, objects are made
 * with their components, and fields are read last from a list of pending entries. Its current
 * object, field path and roots serve both error messages and relative references, so building a
 * prefab midway saves and restores them. The cache is shared between threads under one lock.
 */
#include "platform/engine/SceneFile.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/util/JsonText.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"

namespace hw {
namespace {

using json = nlohmann::json;

// The keys an object may have; another key is an error, so a misspelt one does not pass unnoticed.
// "overrides" is listed but accepted only together with "prefab" (see BuildObject).
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",      "layer",     "active",
                                                        "position", "rotation", "scale",     "components",
                                                        "children", "prefab",   "overrides", "comment"};
// What a copy of a prefab may change on an object inside the copy.
const std::set<std::string, std::less<>> kOverrideKeys = {"tag",      "layer", "active",     "position",
                                                          "rotation", "scale", "components", "comment"};

// Scene and prefab files as parsed, kept while the cache is on: a process that loads section
// after section (the campaign) parses each file once. An entry holds for the very text it was
// parsed from, so a file changed on disk is parsed again. Reads run on threads of their own.
struct ParsedFile {
    // Compared in full with what is on disk, so a hit still costs reading the file and saves only
    // the parsing.
    std::string text;
    // Shared, so a document in use outlives its entry when the cache is cleared or the entry
    // replaced.
    std::shared_ptr<const json> doc;
};
// Guards both g_parsedOn and g_parsed.
std::mutex g_parsedLock;
bool g_parsedOn = false;
// Never destroyed: taking a section's documents apart as the process ends would be work for
// nothing.
std::map<std::string, ParsedFile, std::less<>>& g_parsed = *new std::map<std::string, ParsedFile, std::less<>>;

// The document of a file, or null with `error` (the file's own message, without its name).
std::shared_ptr<const json> ParsedDocument(const std::filesystem::path& path, std::string& error, bool& unreadable) {
    // Tells the callers which of two failures `error` describes: true when the file could not be
    // read, false when its text is not valid JSON. They word their messages by it.
    unreadable = false;
    std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) {
        unreadable = true;
        return nullptr;
    }
    const std::string key = path.string();
    {
        // The lock covers the lookup and, further down, the store, but not the parsing between
        // them, so a long file does not hold up other reads. Two threads may then parse the same
        // file at once; the later store replaces the earlier, and each thread keeps its own
        // document.
        std::lock_guard<std::mutex> hold(g_parsedLock);
        if (g_parsedOn)
            if (auto it = g_parsed.find(key); it != g_parsed.end() && it->second.text == *text) return it->second.doc;
    }
    std::optional<json> parsed = ParseJsonText(*text, error);
    if (!parsed) return nullptr;
    auto doc = std::make_shared<const json>(std::move(*parsed));
    std::lock_guard<std::mutex> hold(g_parsedLock);
    // Asked again under the lock, as the cache may have been switched off during the parsing.
    if (g_parsedOn) g_parsed[key] = {std::move(*text), doc};
    return doc;
}

// A prefab named by its file rather than by the scene's "prefabs" map.
bool IsPrefabFile(std::string_view key) { return key.size() > 5 && key.substr(key.size() - 5) == ".json"; }

// A component already made and the JSON entry its fields will come from. The entry is a pointer
// into a parsed document, which has to stay alive until ReadFields is through: the caller holds
// the scene's, prefabDocs_ those of prefab files.
struct PendingFields {
    Component* component;
    const json* spec;
};

// Builds one scene file: templates first (each read within itself), then the scene's objects,
// then every component's fields, so a reference may point anywhere in its document.
class Builder final : public ReadContext {
public:
    Builder(std::string label, Scene& scene, const ReadProgress& progress)
        : label_(std::move(label)), scene_(scene), progress_(progress) {}

    bool Build(const json& doc);
    const std::string& error() const { return error_; }

    GameObject* ResolveObject(const json& ref) override;
    int LayerByName(std::string_view name) const override { return Physics2D::NameToLayer(name); }
    // Keeps the first message and drops later ones. The first comes from the innermost place that
    // knows the cause, so callers further out may report a general failure without hiding it. The
    // place is put in front from the outside in: file, prefab, object path, field.
    void Fail(const std::string& message) override {
        if (!error_.empty()) return;
        std::string where = label_;
        if (!templateName_.empty()) where += ": prefab \"" + templateName_ + "\"";
        if (current_) where += ": " + current_->Path();
        if (!fieldPath().empty()) where += ": " + fieldPath();
        error_ = where + ": " + message;
    }

private:
    // How far a prefab has come. `spec` is set when it is declared or its file is loaded, `root`
    // as soon as the root object exists, `reading` holds while Template works on it, and `done`
    // means that its fields are read as well.
    struct TemplateState {
        const json* spec = nullptr;
        std::string defaultName;  // the root's name when its object gives none
        GameObject* root = nullptr;
        bool reading = false;
        bool done = false;
    };

    TemplateState* FindTemplate(const std::string& key);
    GameObject* Template(const std::string& key);
    bool LoadPrefabFile(const std::string& file, const std::string& key, const std::string& defaultName);
    GameObject* BuildObject(const json& spec, Transform* parent, bool asTemplate, std::vector<PendingFields>& out);
    GameObject* CopyPrefab(const json& spec, Transform* parent, bool asTemplate);
    bool ApplyOverrides(GameObject* copy, const json& overrides, std::vector<PendingFields>& out);
    bool CheckKeys(const json& spec, const std::set<std::string, std::less<>>& allowed, const char* what);
    bool ApplyObjectKeys(GameObject* o, const json& spec);
    bool AddComponents(GameObject* o, const json& list, std::vector<PendingFields>& out, bool mayOverride);
    bool ReadFields(const std::vector<PendingFields>& pending, const std::vector<GameObject*>& roots);
    GameObject* FindPath(std::string_view path);

    std::string label_;
    Scene& scene_;
    std::string error_;
    // The object being worked on: error messages give its path, and references beginning with "."
    // or ".." start from it.
    GameObject* current_ = nullptr;
    // Empty while the scene's own objects are built; otherwise the key of the prefab in progress.
    std::string templateName_;
    // Where paths without a leading dot begin: the scene's top objects, or the single root of a
    // prefab.
    std::vector<GameObject*> roots_;
    // A std::map keeps its entries in place when others are added. Template holds a pointer to one
    // entry while nested prefabs add more, so a container that moves its elements would not do
    // here.
    std::map<std::string, TemplateState, std::less<>> templates_;
    // The prefabs being built, outermost first: a copy of one of them inside another is a cycle.
    std::vector<std::string> building_;
    // The prefab files' documents, shared with the cache of parsed files.
    std::vector<std::shared_ptr<const json>> prefabDocs_;
    // The name for the root of the prefab about to be built, when its spec has none.
    std::string rootName_;
    // A reference to the caller's function, which must outlive the builder. An empty function
    // means no reports.
    const ReadProgress& progress_;
    void Report(float share) const {
        if (progress_) progress_(share);
    }
};

// Shares of a read: the file and its JSON, the prefabs, the objects, then their fields.
constexpr float kParsed = 0.2f, kPrefabsBuilt = 0.3f, kObjectsBuilt = 0.8f;

// Records the specs of all listed prefabs before building the first, so one prefab may copy
// another listed after it. The fields of the scene's objects wait until the last object exists.
bool Builder::Build(const json& doc) {
    if (!doc.is_object()) {
        Fail("a scene file holds one JSON object");
        return false;
    }
    for (auto& [key, value] : doc.items())
        if (key != "objects" && key != "prefabs" && key != "comment") {
            Fail("unknown top-level key \"" + key + "\"");
            return false;
        }
    if (doc.contains("prefabs")) {
        const json& prefabs = doc["prefabs"];
        if (!prefabs.is_object()) {
            Fail("\"prefabs\" must map names to objects or to prefab files");
            return false;
        }
        for (auto& [name, value] : prefabs.items()) {
            if (value.is_string()) {
                // A string names a file. The prefab is then known by its key in the map, and its
                // root takes that key as its name if the file gives none.
                if (!LoadPrefabFile(value.get<std::string>(), name, name)) return false;
                continue;
            }
            if (!value.is_object()) {
                Fail("the prefab \"" + name + "\" is not an object");
                return false;
            }
            templates_[name].spec = &value;
            templates_[name].defaultName = name;
        }
        // Builds the listed prefabs even if no object copies them, so their mistakes show. Those
        // already built for an earlier one return at once, and prefab files first named along the
        // way may add entries during the loop, which a map allows.
        for (auto& [name, state] : templates_)
            if (!Template(name)) return false;
    }
    Report(kPrefabsBuilt);
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        Fail("\"objects\" must be a list of objects");
        return false;
    }
    std::vector<PendingFields> pending;
    std::vector<GameObject*> roots;
    const json& objects = doc["objects"];
    for (auto& spec : objects) {
        GameObject* o = BuildObject(spec, nullptr, false, pending);
        if (!o) return false;
        roots.push_back(o);
        // Counts top objects, not their children: with four of them, the first brings 0.3 + 0.5 *
        // 1/4 = 0.425.
        Report(kPrefabsBuilt + (kObjectsBuilt - kPrefabsBuilt) * float(roots.size()) / float(objects.size()));
    }
    return ReadFields(pending, roots);
}

bool Builder::LoadPrefabFile(const std::string& file, const std::string& key, const std::string& defaultName) {
    // Adds the name from the scene's map to a message; left out when the prefab is known by its
    // file path, which the message gives anyway.
    const std::string named = key == file ? "" : " of \"" + key + "\"";
    if (!Paths::IsResourcePath(file)) {
        Fail("the prefab file \"" + file + "\"" + named + " must be a path below resources/");
        return false;
    }
    auto path = Paths::Resource(file);
    std::string error;
    bool unreadable = false;
    std::shared_ptr<const json> spec = ParsedDocument(path, error, unreadable);
    if (!spec) {
        Fail(unreadable ? "the prefab file " + path.string() + named + " cannot be read: " + error
                        : "the prefab file " + path.string() + " is " + error);
        return false;
    }
    if (!spec->is_object()) {
        Fail("the prefab file " + path.string() + " does not hold one object");
        return false;
    }
    // A plain pointer into the document; the entry in prefabDocs_ below keeps that document alive
    // as long as the builder.
    templates_[key].spec = spec.get();
    templates_[key].defaultName = defaultName;
    prefabDocs_.push_back(std::move(spec));
    return true;
}

Builder::TemplateState* Builder::FindTemplate(const std::string& key) {
    auto it = templates_.find(key);
    if (it != templates_.end()) return &it->second;
    // A prefab file is read the first time something names it.
    if (IsPrefabFile(key)) {
        // Without a name in the file, the root is called after the file: "cars/Wheel.json" gives
        // "Wheel".
        std::string stem = std::filesystem::path(key).stem().string();
        return LoadPrefabFile(key, key, stem) ? &templates_[key] : nullptr;
    }
    Fail("no prefab named \"" + key + "\"");
    return nullptr;
}

// Returns the root of a prefab, building it on first use. This can happen while another document's
// objects are being made (a copy) or its fields read (a reference), hence the saving and restoring
// of everything that describes the current place. Null means failure, with the message already
// recorded.
GameObject* Builder::Template(const std::string& key) {
    TemplateState* t = FindTemplate(key);
    if (!t) return nullptr;
    // A reference to a prefab still being built gets its root, which is already made.
    if (t->done || t->reading) return t->root;
    t->reading = true;
    building_.push_back(key);
    // Building a prefab may happen in the middle of reading another document.
    std::string savedName = templateName_, savedField = fieldPath();
    GameObject* savedCurrent = current_;
    std::vector<GameObject*> savedRoots = roots_;
    templateName_ = key;
    current_ = nullptr;
    SetFieldPath("");
    std::vector<PendingFields> pending;
    // Passed on through a member; BuildObject takes it out at once, so the children do not see it.
    rootName_ = t->defaultName;
    GameObject* root = BuildObject(*t->spec, nullptr, true, pending);
    if (root) scene_.NameTemplate(key, root);
    // The prefab's fields are read before anything is copied from it, with its own root as the one
    // root. Paths therefore stay inside the prefab and cannot reach the scene's objects.
    bool ok = root && ReadFields(pending, {root});
    templateName_ = savedName;
    current_ = savedCurrent;
    roots_ = savedRoots;
    SetFieldPath(savedField);
    building_.pop_back();
    t->reading = false;
    t->done = ok;
    return ok ? t->root : nullptr;
}

// `what` is the word for the message, "object" or "override". The message adds the object's name
// if the entry has one, as the object itself may not exist yet.
bool Builder::CheckKeys(const json& spec, const std::set<std::string, std::less<>>& allowed, const char* what) {
    for (auto& [key, value] : spec.items())
        if (!allowed.count(key)) {
            Fail("unknown " + std::string(what) + " key \"" + key + "\"" +
                 (spec.contains("name") && spec["name"].is_string() ? " in \"" + spec["name"].get<std::string>() + "\""
                                                                    : ""));
            return false;
        }
    return true;
}

GameObject* Builder::BuildObject(const json& spec, Transform* parent, bool asTemplate,
                                 std::vector<PendingFields>& out) {
    // Only a prefab's root takes the name it is known by.
    const std::string defaultName = std::exchange(rootName_, {});
    if (!spec.is_object()) {
        Fail("every object must be a JSON object");
        return nullptr;
    }
    if (!CheckKeys(spec, kObjectKeys, "object")) return nullptr;
    GameObject* o = nullptr;
    if (spec.contains("prefab")) {
        // The copy comes with the prefab's values; the keys of this entry are then applied on top
        // of them by the same steps that fill a new object.
        o = CopyPrefab(spec, parent, asTemplate);
        if (!o) return nullptr;
    } else {
        if (spec.contains("overrides")) {
            Fail("\"overrides\" belongs on a copy of a prefab");
            return nullptr;
        }
        std::string name = spec.contains("name") && spec["name"].is_string() ? spec["name"].get<std::string>() : "";
        // A missing name falls back on the prefab's; a name that is not a string stays empty and
        // fails below.
        if (!spec.contains("name")) name = defaultName;
        if (name.empty()) {
            // The nameless object was not made, so the message points to its parent.
            if (parent) current_ = parent->gameObject();
            Fail("an object needs a \"name\"");
            return nullptr;
        }
        o = asTemplate ? scene_.CreateTemplate(name, parent) : scene_.CreateObject(name, parent);
    }
    // The root of a prefab is known before its children, so they may refer to it.
    if (asTemplate && !parent) templates_[templateName_].root = o;
    current_ = o;
    if (!ApplyObjectKeys(o, spec)) return nullptr;
    // Matters for a prefab that is itself a copy: "Truck", given as a copy of "Car" without a
    // name, gets a root called "Truck". Elsewhere the default is empty, and a copy keeps the name
    // it came with.
    if (!spec.contains("name") && !defaultName.empty()) o->SetName(defaultName);
    if (spec.contains("components") && !AddComponents(o, spec["components"], out, spec.contains("prefab")))
        return nullptr;
    // Before the children below are added, so override paths reach what came with the copy, not
    // the children this entry adds.
    if (spec.contains("overrides") && !ApplyOverrides(o, spec["overrides"], out)) return nullptr;
    if (spec.contains("children")) {
        if (!spec["children"].is_array()) {
            Fail("\"children\" must be a list of objects");
            return nullptr;
        }
        for (auto& child : spec["children"]) {
            if (!BuildObject(child, &o->transform(), asTemplate, out)) return nullptr;
            // Building the child moved the current object; later messages about this one need it
            // back.
            current_ = o;
        }
    }
    return o;
}

GameObject* Builder::CopyPrefab(const json& spec, Transform* parent, bool asTemplate) {
    if (!spec["prefab"].is_string()) {
        Fail("\"prefab\" names a prefab of this file or a prefab file");
        return nullptr;
    }
    std::string key = spec["prefab"].get<std::string>();
    // Looks for the key among the prefabs in progress. With "A" holding a copy of "B" and "B" one
    // of "A", the list is A, B when A is asked for again, and the message reads "A" -> "B" -> "A".
    // Without this check Template would hand back the unfinished root to be copied.
    if (auto at = std::find(building_.begin(), building_.end(), key); at != building_.end()) {
        std::string cycle;
        for (; at != building_.end(); ++at) cycle += "\"" + *at + "\" -> ";
        Fail("the prefab \"" + key + "\" contains a copy of itself: " + cycle + "\"" + key + "\"");
        return nullptr;
    }
    GameObject* t = Template(key);
    if (!t) return nullptr;
    return CopyInto(t, &scene_, parent, asTemplate);
}

// Each key is a path from the root of the copy, each value the changes for the object found there.
// Values for components go onto the pending list like any others and are read later.
bool Builder::ApplyOverrides(GameObject* copy, const json& overrides, std::vector<PendingFields>& out) {
    if (!overrides.is_object()) {
        Fail("\"overrides\" maps paths inside the copy to what changes there");
        return false;
    }
    for (auto& [path, spec] : overrides.items()) {
        // Back to the copy for each path, so a path that finds nothing is reported against the
        // copy and not the object changed before it.
        current_ = copy;
        Transform* at = copy->transform().Find(path);
        if (!at) {
            Fail("\"overrides\": the copy has no object at the path '" + path + "'");
            return false;
        }
        current_ = at->gameObject();
        if (!spec.is_object()) {
            Fail("\"overrides\"[\"" + path + "\"] must be an object");
            return false;
        }
        if (!CheckKeys(spec, kOverrideKeys, "override")) return false;
        if (!ApplyObjectKeys(current_, spec)) return false;
        if (spec.contains("components") && !AddComponents(current_, spec["components"], out, true)) return false;
    }
    current_ = copy;
    return true;
}

// Applies the keys that are present and leaves the rest as they are, which is what lets new
// objects, copies and overrides share it. The field path is set around the values that a reader
// checks, so its messages name the key.
bool Builder::ApplyObjectKeys(GameObject* o, const json& spec) {
    if (spec.contains("name")) {
        if (!spec["name"].is_string()) {
            Fail("\"name\" must be a string");
            return false;
        }
        o->SetName(spec["name"].get<std::string>());
    }
    if (spec.contains("tag")) {
        if (!spec["tag"].is_string()) {
            Fail("\"tag\" must be a string");
            return false;
        }
        o->SetTag(spec["tag"].get<std::string>());
    }
    if (spec.contains("layer")) {
        int layer = 0;
        SetFieldPath("layer");
        if (!ReadLayer(spec["layer"], layer, *this)) return false;
        SetFieldPath("");
        o->SetLayer(layer);
    }
    if (spec.contains("active")) {
        if (!spec["active"].is_boolean()) {
            Fail("\"active\" must be true or false");
            return false;
        }
        o->SetActive(spec["active"].get<bool>());
    }
    Transform& t = o->transform();
    if (spec.contains("position")) {
        Vec3 p = t.localPosition();
        SetFieldPath("position");
        if (!FieldTraits<Vec3>::Read(p, spec["position"], *this)) return false;
        // Two elements place the object in the plane and keep its depth: [1, 2] on an object at z
        // 5 gives 1, 2, 5.
        if (spec["position"].size() == 2) p.z = t.localPosition().z;
        t.SetLocalPosition(p);
    }
    if (spec.contains("rotation")) {
        SetFieldPath("rotation");
        const json& r = spec["rotation"];
        // A single number goes to the one-angle setter, a list gives Euler angles.
        if (r.is_number()) {
            t.SetLocalRotation(r.get<float>());
        } else {
            Vec3 e;
            if (!FieldTraits<Vec3>::Read(e, r, *this)) return false;
            t.SetLocalEulerAngles(e);
        }
    }
    if (spec.contains("scale")) {
        SetFieldPath("scale");
        const json& s = spec["scale"];
        if (s.is_number()) {
            // A single number scales x and y alike and sets z to 1: 2 gives 2, 2, 1.
            t.SetLocalScale({s.get<float>(), s.get<float>(), 1});
        } else {
            Vec3 v{1, 1, 1};
            if (!FieldTraits<Vec3>::Read(v, s, *this)) return false;
            // Unlike a position, a scale of two elements does not keep the old z but sets it to 1.
            if (s.size() == 2) v.z = 1;
            t.SetLocalScale(v);
        }
    }
    SetFieldPath("");
    return true;
}

// Finds or makes the component of each entry and applies "enabled" at once; the other fields wait
// in `out`, since they may refer to objects not made yet.
bool Builder::AddComponents(GameObject* o, const json& list, std::vector<PendingFields>& out, bool mayOverride) {
    if (!list.is_array()) {
        Fail("\"components\" must be a list");
        return false;
    }
    for (auto& spec : list) {
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
            Fail("every component needs a \"type\"");
            return false;
        }
        std::string typeName = spec["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            Fail("unknown component type \"" + typeName + "\"");
            return false;
        }
        // A type can be registered without a way to create it; such a type cannot be listed in a
        // file.
        if (!type->create) {
            Fail("the component type \"" + typeName + "\" cannot be placed itself");
            return false;
        }
        // With mayOverride, the first component of exactly this type is taken. Two entries of one
        // type therefore both land on it when the copy already has one, while on a plain object
        // each entry adds a component of its own.
        Component* c = nullptr;
        // On a copy of a prefab, a listed type already there takes new values instead.
        if (mayOverride)
            for (auto& existing : o->components())
                if (&existing->type() == type) {
                    c = existing.get();
                    break;
                }
        if (!c) c = o->AddComponent(*type);
        if (spec.contains("enabled")) {
            if (!spec["enabled"].is_boolean()) {
                Fail(typeName + ".enabled must be true or false");
                return false;
            }
            c->SetEnabled(spec["enabled"].get<bool>());
        }
        out.push_back({c, &spec});
    }
    return true;
}

// Reads the waiting fields in the order their entries were listed, so where two entries set the
// same field of one component the later wins. A reference to a prefab may build that prefab in the
// middle of this loop; Template restores the roots and the current object afterwards.
bool Builder::ReadFields(const std::vector<PendingFields>& pending, const std::vector<GameObject*>& roots) {
    roots_ = roots;
    for (auto& p : pending) {
        current_ = p.component->gameObject();
        const ComponentType& type = p.component->type();
        for (auto& [key, value] : p.spec->items()) {
            // These were dealt with when the component was made, or are notes for people.
            if (key == "type" || key == "enabled" || key == "comment") continue;
            const FieldInfo* f = type.Field(key);
            SetFieldPath(type.name + "." + key);
            if (!f) {
                Fail("no such field");
                return false;
            }
            if (!f->read(*p.component, value, *this)) {
                // Takes effect only if the field's reader failed without a message of its own.
                Fail("cannot read the value");
                return false;
            }
        }
        SetFieldPath("");
    }
    return true;
}

// Walks a path one name at a time. "Car/Wheel" looks for a root called "Car" and then its child
// "Wheel"; "../Wheel" starts at the current object's parent and so finds a sibling. A leading "."
// is the current object, but further on it is taken as a name. Null means not found, or going up
// past a root.
GameObject* Builder::FindPath(std::string_view path) {
    GameObject* at = nullptr;
    size_t start = 0;
    bool first = true;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // One past the end stops the loop after the last part. A path ending in a slash has one
        // more, empty part, which matches only an object with an empty name.
        start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
        if (first && (part == "." || part == "..")) {
            at = current_;
            if (part == ".." && at) at = at->transform().parent() ? at->transform().parent()->gameObject() : nullptr;
            first = false;
            if (!at) return nullptr;
            continue;
        }
        if (part == "..") {
            at = at && at->transform().parent() ? at->transform().parent()->gameObject() : nullptr;
            if (!at) return nullptr;
            continue;
        }
        GameObject* match = nullptr;
        int count = 0;
        if (first) {
            for (GameObject* r : roots_)
                if (r->name() == part) match = count++ ? match : r;
        } else {
            for (Transform* c : at->transform().children())
                if (c->gameObject()->name() == part) match = count++ ? match : c->gameObject();
        }
        // The search goes through all siblings and keeps the first match but counts the rest, so
        // two children called "Wheel" are an error and not a silent choice of the first.
        if (count > 1) {
            Fail("the path '" + std::string(path) + "' is ambiguous at '" + std::string(part) + "'");
            return nullptr;
        }
        if (!match) return nullptr;
        at = match;
        first = false;
    }
    return at;
}

GameObject* Builder::ResolveObject(const json& ref) {
    if (ref.is_object() && ref.contains("prefab") && ref["prefab"].is_string()) {
        // Gives the template itself, not a copy, and notes with the scene that something refers to
        // it.
        GameObject* t = Template(ref["prefab"].get<std::string>());
        if (t) scene_.NoteTemplateInUse(t);
        return t;
    }
    std::string path;
    if (ref.is_string())
        path = ref.get<std::string>();
    else if (ref.is_object() && ref.contains("ref") && ref["ref"].is_string())
        path = ref["ref"].get<std::string>();
    else {
        Fail("a reference is a path string, {\"ref\": path} or {\"prefab\": name}");
        return nullptr;
    }
    GameObject* o = FindPath(path);
    // After an ambiguous path this changes nothing, as Fail keeps the first message.
    if (!o) Fail("no object at the path '" + path + "'");
    return o;
}

}  // namespace

// Builds the scene from a document already parsed; `label` stands for the file in messages and is
// kept as the scene's source. The document is needed only during the call.
SceneReadResult ReadSceneDocument(const json& doc, const std::string& label, const std::string& name, int buildIndex,
                                  const ReadProgress& progress) {
    auto scene = std::make_unique<Scene>(name, buildIndex);
    scene->SetSourceFile(label);
    Builder b(label, *scene, progress);
    bool built = false;
    try {
        built = b.Build(doc);
    } catch (const json::exception& e) {
        // Every field checks its types; this is the net under a check that was missed.
        b.Fail(std::string("a value of the wrong kind: ") + e.what());
    }
    // The half-built scene goes back to the caller along with the error, in a place of its own, so
    // it is not mistaken for a result and is not taken apart here.
    if (!built) return {nullptr, b.error(), std::move(scene)};
    if (progress) progress(1);
    return {std::move(scene), {}, nullptr};
}

// Switching off drops the stored documents; a read in progress keeps those it holds.
void KeepParsedSceneFiles(bool on) {
    std::lock_guard<std::mutex> hold(g_parsedLock);
    g_parsedOn = on;
    if (!on) g_parsed.clear();
}

// The name is the file's without folder and ending: "Intro" is read from scenes/Intro.json below
// the resources. If the file cannot be read or parsed, no scene was begun and the result holds
// just the message.
SceneReadResult ReadSceneFile(const std::string& name, int buildIndex, const ReadProgress& progress) {
    auto file = Paths::Resource("scenes/" + name + ".json");
    std::string error;
    bool unreadable = false;
    std::shared_ptr<const json> doc = ParsedDocument(file, error, unreadable);
    if (!doc)
        return {nullptr, file.string() + (unreadable ? ": the scene file cannot be read: " : ": ") + error, nullptr};
    if (progress) progress(kParsed);
    return ReadSceneDocument(*doc, file.string(), name, buildIndex, progress);
}

}  // namespace hw
