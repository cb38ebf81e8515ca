/* The screens the benchmark's own programs paint, and the one way the floor sends them. */
#ifndef BENCH_SCREEN_H
#define BENCH_SCREEN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BENCH_ROWS 25
#define BENCH_COLUMNS 80

/* Colours are curses colour numbers (0 to 15 and 0 to 7), the glyph a Unicode code point. */
struct bench_cell {
    unsigned int glyph;
    unsigned char foreground, background;
};

struct bench_screen {
    struct bench_cell cells[BENCH_ROWS][BENCH_COLUMNS];
    short cursor_row, cursor_column; /* 1-based */
    unsigned char cursor_visible, cursor_block;
};

/* One key the benchmark types: its bytes, and its name where it is measured ("" where it only
   leads to a measured one). */
struct bench_step {
    const char* name;
    const char* bytes;
};

/* screens[0] is the first screen, screens[i] the one after steps[i - 1]. */
struct bench_form {
    const char* name;
    int step_count;
    const struct bench_step* steps;
    const struct bench_screen* screens;
};

/* What the terminal shows apart from the cells, as far as the last paint left it. */
struct bench_terminal {
    int row, column;                  /* the cursor, 1-based; 0 where unknown */
    int foreground, background;       /* -1 where unknown */
    int cursor_visible, cursor_block; /* -1 where unknown */
};

/* The largest paint: every cell in its own colours and a four-byte glyph, and the cursor. */
#define BENCH_PAINT_MAX (BENCH_ROWS * BENCH_COLUMNS * 32 + 256)

/* The bytes (xterm's, written out) that turn `before` into `after` on a terminal left as
   `terminal` says: only the cells that differ, each colour and cursor move only where it changes;
   every cell when `before` is NULL. Returns their count; `terminal` follows. */
size_t bench_paint(char* out, const struct bench_screen* before, const struct bench_screen* after,
                   struct bench_terminal* terminal);

#ifdef __cplusplus
}
#endif

#endif
