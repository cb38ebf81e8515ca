/* The floor: as little as a program can do to show a form's screens. It takes the terminal raw,
   paints the first screen in one write and, for each key read, sends only the cells that
   changed, in one write; then it waits for the terminal to go away.

     bench_floor FORM        (FORM as the benchmark names it: WAGEPLAN, BIZLEDGR, ...) */
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "bench_screens.h"

static char out[BENCH_PAINT_MAX + 64];

static int write_all(const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t n = write(1, bytes, count);
        if (n <= 0) return -1;
        bytes += n;
        count -= (size_t)n;
    }
    return 0;
}

/* Waits for a key and reads all of its bytes; 0 once the terminal has gone. */
static int read_key(void) {
    char bytes[64];
    struct pollfd input = {0, POLLIN, 0};
    if (poll(&input, 1, -1) < 0) return 0;
    return read(0, bytes, sizeof bytes) > 0;
}

int main(int argc, char** argv) {
    const struct bench_form* form = NULL;
    struct bench_terminal terminal = {0, 0, -1, -1, -1, -1};
    struct termios saved, raw;
    size_t n;
    int i;
    for (i = 0; argc == 2 && i < BENCH_FORM_COUNT; ++i) {
        if (strcmp(argv[1], bench_forms[i].name) == 0) form = &bench_forms[i];
    }
    if (form == NULL) {
        fputs("usage: bench_floor FORM\n", stderr);
        return 2;
    }
    if (tcgetattr(0, &saved) != 0) return 1;
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);

    /* The alternate screen, cleared, as every full-screen program starts. */
    memcpy(out, "\x1b[?1049h\x1b[H\x1b[2J", 15);
    n = 15 + bench_paint(out + 15, NULL, &form->screens[0], &terminal);
    if (write_all(out, n) != 0) return 1;
    for (i = 1; i <= form->step_count && read_key(); ++i) {
        n = bench_paint(out, &form->screens[i - 1], &form->screens[i], &terminal);
        if (write_all(out, n) != 0) return 1;
    }
    while (read_key()) {
    }
    tcsetattr(0, TCSANOW, &saved);
    return 0;
}
