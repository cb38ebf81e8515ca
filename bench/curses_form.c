/* A minimal ncursesw form program, for comparison: the form's screens drawn cell by cell into
   stdscr, refreshed, and drawn again for each key, the way a small curses program would.

     bench_curses FORM        (FORM as the benchmark names it: WAGEPLAN, BIZLEDGR, ...) */
#define NCURSES_WIDECHAR 1
#define _XOPEN_SOURCE_EXTENDED 1

#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include "bench_screens.h"

static short pairs[16][8];
static short next_pair = 1;

static short pair_for(int foreground, int background) {
    if (pairs[foreground][background] == 0) {
        init_pair(next_pair, (short)foreground, (short)background);
        pairs[foreground][background] = next_pair++;
    }
    return pairs[foreground][background];
}

static void draw(const struct bench_screen* screen) {
    int row, column;
    for (row = 0; row < BENCH_ROWS; ++row) {
        cchar_t line[BENCH_COLUMNS];
        for (column = 0; column < BENCH_COLUMNS; ++column) {
            const struct bench_cell* cell = &screen->cells[row][column];
            wchar_t text[2] = {(wchar_t)cell->glyph, 0};
            setcchar(&line[column], text, A_NORMAL, pair_for(cell->foreground, cell->background),
                     NULL);
        }
        mvadd_wchnstr(row, 0, line, BENCH_COLUMNS);
    }
    curs_set(screen->cursor_visible ? 1 : 0);
    move(screen->cursor_row - 1, screen->cursor_column - 1);
    refresh();
}

int main(int argc, char** argv) {
    const struct bench_form* form = NULL;
    int i;
    for (i = 0; argc == 2 && i < BENCH_FORM_COUNT; ++i) {
        if (strcmp(argv[1], bench_forms[i].name) == 0) form = &bench_forms[i];
    }
    if (form == NULL) {
        fputs("usage: bench_curses FORM\n", stderr);
        return 2;
    }
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    start_color();
    draw(&form->screens[0]);
    for (i = 1; i <= form->step_count && getch() != ERR; ++i) draw(&form->screens[i]);
    while (getch() != ERR) {
    }
    endwin();
    return 0;
}
