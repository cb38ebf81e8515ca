/* The floor's way of sending a screen: xterm's sequences written out, nothing looked up, only the
   cells that look different, each colour and cursor move only where it changes, the shortest
   move, and runs of blanks erased rather than written. */
#include <stdio.h>
#include <string.h>

#include "bench_screen.h"

/* A blank shows only its background. */
static int looks_same(const struct bench_cell* a, const struct bench_cell* b) {
    if (a->glyph != b->glyph || a->background != b->background) return 0;
    return a->glyph == ' ' || a->foreground == b->foreground;
}

static size_t put_utf8(char* out, unsigned int code) {
    if (code < 0x80) {
        out[0] = (char)code;
        return 1;
    }
    if (code < 0x800) {
        out[0] = (char)(0xC0 | (code >> 6));
        out[1] = (char)(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = (char)(0xE0 | (code >> 12));
    out[1] = (char)(0x80 | ((code >> 6) & 0x3F));
    out[2] = (char)(0x80 | (code & 0x3F));
    return 3;
}

static int foreground_code(int colour) { return colour < 8 ? 30 + colour : 90 + colour - 8; }

/* The colours `cell` needs; a blank needs only its background. */
static size_t set_colours(char* out, struct bench_terminal* t, const struct bench_cell* cell) {
    int foreground = cell->glyph == ' ' && t->foreground >= 0 ? t->foreground : cell->foreground;
    size_t n = 0;
    if (t->foreground != foreground && t->background != cell->background) {
        n = (size_t)sprintf(out, "\x1b[%d;%dm", foreground_code(foreground), 40 + cell->background);
    } else if (t->foreground != foreground) {
        n = (size_t)sprintf(out, "\x1b[%dm", foreground_code(foreground));
    } else if (t->background != cell->background) {
        n = (size_t)sprintf(out, "\x1b[%dm", 40 + cell->background);
    }
    t->foreground = foreground;
    t->background = cell->background;
    return n;
}

/* The shortest way to (row, column): the address, the column, a step or jump along the row, or
   the cells on the way written again where they are in the colours in force. */
static size_t move_to(char* out, struct bench_terminal* t, const struct bench_screen* shown,
                      int row, int column) {
    char best[32], candidate[32];
    size_t length;
    if (t->row == row && t->column == column) return 0;
    length = (size_t)sprintf(best, "\x1b[%d;%dH", row, column);
    if (t->row == row && t->column > 0) {
        int distance = column - t->column, c;
        size_t n = (size_t)sprintf(candidate, "\x1b[%dG", column);
        if (n < length) memcpy(best, candidate, length = n);
        if (distance == -1) memcpy(best, "\b", length = 1);
        n = distance > 0 ? (size_t)sprintf(candidate, "\x1b[%dC", distance)
                         : (size_t)sprintf(candidate, "\x1b[%dD", -distance);
        if (n < length) memcpy(best, candidate, length = n);
        for (n = 0, c = t->column; distance > 0 && c < column && n < length; ++c) {
            const struct bench_cell* cell = &shown->cells[row - 1][c - 1];
            if (cell->glyph >= 0x80 || cell->background != t->background ||
                (cell->glyph != ' ' && cell->foreground != t->foreground)) {
                break;
            }
            candidate[n++] = (char)cell->glyph;
        }
        if (distance > 0 && c == column && n < length) memcpy(best, candidate, length = n);
    }
    memcpy(out, best, length);
    t->row = row;
    t->column = column;
    return length;
}

size_t bench_paint(char* out, const struct bench_screen* before, const struct bench_screen* after,
                   struct bench_terminal* t) {
    struct bench_cell cleared = {' ', 7, 0};
    size_t n = 0;
    int row, column;
    if (before == NULL) {
        /* Cleared in the background most blanks have. */
        int counts[8] = {0}, most = 0;
        for (row = 0; row < BENCH_ROWS; ++row) {
            for (column = 0; column < BENCH_COLUMNS; ++column) {
                const struct bench_cell* cell = &after->cells[row][column];
                if (cell->glyph == ' ' && ++counts[cell->background] > most) {
                    most = counts[cell->background];
                    cleared.background = cell->background;
                }
            }
        }
        t->foreground = t->background = -1;
        n += set_colours(out + n, t, &cleared);
        n += (size_t)sprintf(out + n, "\x1b[H\x1b[2J");
        t->row = t->column = 1;
    }
    for (row = 1; row <= BENCH_ROWS; ++row) {
        for (column = 1; column <= BENCH_COLUMNS; ++column) {
            const struct bench_cell* cell = &after->cells[row - 1][column - 1];
            const struct bench_cell* old =
                before != NULL ? &before->cells[row - 1][column - 1] : &cleared;
            int run = 1;
            if (looks_same(cell, old)) continue;
            if (cell->glyph == ' ') {
                while (column + run <= BENCH_COLUMNS) {
                    const struct bench_cell* next = &after->cells[row - 1][column + run - 1];
                    if (next->glyph != ' ' || next->background != cell->background) break;
                    ++run;
                }
            }
            n += move_to(out + n, t, after, row, column);
            n += set_colours(out + n, t, cell);
            if (run >= 4 && column + run > BENCH_COLUMNS) {
                n += (size_t)sprintf(out + n, "\x1b[K");
                column = BENCH_COLUMNS;
                continue;
            }
            if (run >= 6) {
                /* Erased where they stand: the cursor stays. */
                n += (size_t)sprintf(out + n, "\x1b[%dX", run);
                column += run - 1;
                continue;
            }
            n += put_utf8(out + n, cell->glyph);
            /* Past the last column the cursor waits to wrap: its place is unknown. */
            t->column = column < BENCH_COLUMNS ? column + 1 : 0;
        }
    }
    if (after->cursor_visible != t->cursor_visible) {
        n += (size_t)sprintf(out + n, after->cursor_visible ? "\x1b[?25h" : "\x1b[?25l");
        t->cursor_visible = after->cursor_visible;
    }
    if (after->cursor_visible) {
        int cursor_column =
            after->cursor_column <= BENCH_COLUMNS ? after->cursor_column : BENCH_COLUMNS;
        if (after->cursor_block != t->cursor_block) {
            n += (size_t)sprintf(out + n, "\x1b[%d q", after->cursor_block ? 2 : 4);
            t->cursor_block = after->cursor_block;
        }
        n += move_to(out + n, t, after, after->cursor_row, cursor_column);
    }
    return n;
}
