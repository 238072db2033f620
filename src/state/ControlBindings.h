#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "platform/core/Input.h"

// The driving controls a player binds on the controls page, in its order. The gun fires by
// itself, so it has none.
enum class DrivingControl { Gas, TiltBack, TiltForward, Turbo, Pause, Count };

// The keys and the controller button that press each driving control: two keys and one button
// each, kept in controls.json in the data folder (it belongs to this desktop, like window.json,
// so it stays out of the progress). Read once per data folder, at first use; every change is
// written at once, or not made. A file that does not read is logged, set aside and the
// defaults are used.
class ControlBindings {
public:
    static constexpr const char* kFileName = "controls.json";
    static constexpr int kControls = int(DrivingControl::Count);
    // Slots 0 and 1 hold keys, the last a controller button.
    static constexpr int kPadSlot = 2;
    static constexpr int kSlots = 3;
    using Slots = std::array<hw::Key, kSlots>;

    // A control's slots (Key::Unknown: an empty one).
    static const Slots& Of(DrivingControl c);
    static hw::Key At(DrivingControl c, int slot) { return Of(c)[std::size_t(slot)]; }
    static const Slots& Default(DrivingControl c);

    enum class Outcome {
        Bound,
        // Another control holds the key; `holder` names it and nothing changes.
        Taken,
        // Esc and a controller's B go back on every screen, the F keys are the window's, and a
        // key cannot go in the controller's slot nor a button in a key's.
        NotBindable,
        // The file could not be written, so nothing changed.
        NotStored,
    };
    struct BindResult {
        Outcome outcome = Outcome::Bound;
        DrivingControl holder = DrivingControl::Count;
    };
    // Puts `key` in a slot of a control. The key in the control's other key slot moves here.
    static BindResult Bind(DrivingControl c, int slot, hw::Key key);
    static bool CanBind(int slot, hw::Key key);
    // The defaults, stored; false (nothing changed) when the file cannot be written.
    static bool ResetToDefaults();
    static bool AreDefaults();

    // The control's name in the file ("gas", "tiltBack" ...).
    static const char* Name(DrivingControl c);
    // The labels of the control's bound keys and, on a line of its own, its button: "→ / D\nPad A".
    static std::string Labels(DrivingControl c);

    // What a file's text holds; false with what is wrong in `problem`.
    static bool Parse(const std::string& text, std::array<Slots, kControls>& out, std::string& problem);
    static std::filesystem::path File();
    static void Reset();

private:
    static void Load();
    static bool Save();
};
