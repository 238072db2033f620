#pragma once
#include <cstdint>

// The program reaches the libraries it loads on demand (the window, picture, font, sound and
// notification ones) through stubs that tools/lazy_stubs.py makes for it, so a headless command
// never loads them. A stub's first call lands here, on any thread: the library is loaded by its
// soname, and the function's address is kept in the stub's slot and returned for the stub to jump
// to. A library that cannot be loaded, or that lacks the function, ends the program with a message
// naming both, exit status 1.
extern "C" void* hillwreck_lazy_resolve(std::uint32_t index);
