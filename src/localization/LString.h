#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// Every text key of the game, in the order of the text resource. Each key is written once here,
// so a constant's value can never drift from its own name.
// clang-format off
#define HW_LSTRING_KEYS(X)                                                                        \
    X(INTRO) X(MAP) X(GARAGE) X(PLAY) X(GO) X(SETTINGS) X(LANGUAGE) X(INSTRUCTIONS) X(DESC)       \
    X(UPG_0) X(UPG_1) X(UPG_2) X(UPG_3) X(UPG_4) X(UPG_5) X(UPG_6) X(UPG_7)                       \
    X(UPG_0_DESC) X(UPG_1_DESC) X(UPG_2_DESC) X(UPG_3_DESC) X(UPG_4_DESC) X(UPG_5_DESC)           \
    X(UPG_6_DESC) X(UPG_7_DESC)                                                                   \
    X(PAUSE) X(RESUME) X(RESTART) X(FAIL_1) X(FAIL_2) X(FAIL_3) X(FAIL_4)                         \
    X(STAGE) X(CHECKPOINT) X(STAGE_COMPLETED) X(LOCKED) X(TO_UNLOCK) X(UNLOCKED)                  \
    X(RESULT_1) X(RESULT_2) X(RESULT_3) X(RESULT_4)                                               \
    X(TURBO_INSTR_1) X(TURBO_INSTR_2) X(TURBO_INSTR_3)                                            \
    X(OUTRO) X(ENDGAME) X(INSTRUCTIONSTEXT) X(CONTROLSTEXT) X(QUIT) X(AREYOUSURE)                 \
    X(LIKEIT) X(GIVEUS5) X(RATETHEGAME) X(RATEUS) X(LEVELCOMPLETED) X(VIEWADTORECEIVEREWARD)      \
    X(END) X(NEXTIN) X(DAILYBONUSNOTIFICATION) X(DONTMISSTHECHANCE) X(DAILYBONUS)                 \
    X(WALLETOFCOIN) X(SHOP) X(SKIP) X(COLLECT) X(NOTSAVED)                                        \
    X(CONTROLS) X(CONTROL_GAS) X(CONTROL_TILTBACK) X(CONTROL_TILTFORWARD) X(CONTROL_TURBO)        \
    X(CONTROL_PAUSE) X(CONTROLS_KEYS) X(CONTROLS_PAD) X(CONTROLS_PRESSKEY)                        \
    X(CONTROLS_PRESSBUTTON) X(CONTROLS_TAKEN) X(CONTROLS_NOTBINDABLE) X(CONTROLS_DEFAULTS)        \
    X(CONTROLS_NOTSAVED)
// clang-format on

// The keys of the text resource as class-wide constants; each one's value is its own name.
class LString {
public:
#define HW_LSTRING_DECLARE(name) static constexpr std::string_view name = #name;
    HW_LSTRING_KEYS(HW_LSTRING_DECLARE)
#undef HW_LSTRING_DECLARE

#define HW_LSTRING_COUNT(name) +1
    static constexpr std::size_t keyCount = 0 HW_LSTRING_KEYS(HW_LSTRING_COUNT);
#undef HW_LSTRING_COUNT

    // Every key once, in declaration order (for tests and tools).
    static const std::array<std::string_view, keyCount> allKeys;
};
