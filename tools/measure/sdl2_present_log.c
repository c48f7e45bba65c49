/* Measurement only, never shipped: loaded with LD_PRELOAD into a program on SDL2, logs the time of
 * every frame it presents (SDL_RenderPresent) as one line of CLOCK_MONOTONIC_RAW milliseconds in
 * the file named by PRESENT_LOG, then passes the call on. tools/measure-native.sh counts kerimo2's
 * frames and times its first one with it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

static int log_fd = -2;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*next)(SDL_Renderer*) = NULL;
    if (next == NULL) {
        next = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    if (log_fd == -2) {
        const char* name = getenv("PRESENT_LOG");
        log_fd = name != NULL ? open(name, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (log_fd >= 0) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC_RAW, &now);
        char line[32];
        int length = snprintf(line, sizeof line, "%.3f\n", now.tv_sec * 1000.0 + now.tv_nsec / 1e6);
        if (write(log_fd, line, (size_t)length) < 0) {
            log_fd = -1;
        }
    }
    next(renderer);
}
