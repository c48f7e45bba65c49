/* Measurement only, never shipped: loaded with LD_PRELOAD into a program on SDL 1.2 or SDL2, logs
 * the time of every picture update it presents as one line of CLOCK_MONOTONIC_RAW milliseconds in
 * the file named by PRESENT_LOG, then passes the call on. On SDL 1.2 an update is SDL_Flip,
 * SDL_UpdateRect or SDL_UpdateRects (the whole screen or some rectangles of it); on SDL2 it is
 * SDL_RenderPresent. The measurement scripts count LTris's frames and kerimo2's with it, and time
 * kerimo2's first one. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Surface SDL_Surface;
typedef struct SDL_Rect SDL_Rect;
typedef struct SDL_Renderer SDL_Renderer;

static int log_fd = -2;

static void note_present(void) {
    if (log_fd == -2) {
        const char* name = getenv("PRESENT_LOG");
        log_fd = name != NULL ? open(name, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (log_fd < 0) {
        return;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    char line[32];
    int length = snprintf(line, sizeof line, "%.3f\n", now.tv_sec * 1000.0 + now.tv_nsec / 1e6);
    if (write(log_fd, line, (size_t)length) < 0) {
        log_fd = -1;
    }
}

int SDL_Flip(SDL_Surface* screen) {
    static int (*next)(SDL_Surface*) = NULL;
    if (next == NULL) {
        next = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    }
    note_present();
    return next(screen);
}

void SDL_UpdateRect(SDL_Surface* screen, int x, int y, unsigned w, unsigned h) {
    static void (*next)(SDL_Surface*, int, int, unsigned, unsigned) = NULL;
    if (next == NULL) {
        next = (void (*)(SDL_Surface*, int, int, unsigned, unsigned))dlsym(RTLD_NEXT,
                                                                            "SDL_UpdateRect");
    }
    note_present();
    next(screen, x, y, w, h);
}

void SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects) {
    static void (*next)(SDL_Surface*, int, SDL_Rect*) = NULL;
    if (next == NULL) {
        next = (void (*)(SDL_Surface*, int, SDL_Rect*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    }
    note_present();
    next(screen, count, rects);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*next)(SDL_Renderer*) = NULL;
    if (next == NULL) {
        next = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    note_present();
    next(renderer);
}
