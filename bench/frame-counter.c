// Counts the frames a program shows, for bench/idle-garage.sh: every SDL_GL_SwapBuffers (SDL 1.2),
// SDL_GL_SwapWindow or SDL_RenderPresent (SDL 2) adds one to a 64-bit counter in the file
// $FRAME_COUNTER_FILE, which the bench reads while the program runs. Preloaded (LD_PRELOAD), it
// passes each call on to the library.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static uint64_t* counter;

__attribute__((constructor)) static void OpenCounter(void) {
    const char* file = getenv("FRAME_COUNTER_FILE");
    if (!file) return;
    int fd = open(file, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof *counter) == 0) {
        void* at = mmap(NULL, sizeof *counter, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (at != MAP_FAILED) counter = at;
    }
    close(fd);
}

static void Count(void) {
    if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

void SDL_GL_SwapBuffers(void) {
    static void (*real)(void);
    if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    Count();
    real();
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    Count();
    real(window);
}

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    Count();
    real(renderer);
}
