#!/bin/sh
# Stands in for "CASEDESK.EXE" in the tests: notes that it ran and what it found, then waits, so
# the screen stays as the program before it left it (the test's tmux server ends it).
{
    echo "arguments: $#"
    for argument in "$@"; do echo "argument: $argument"; done
    echo "directory: $(pwd)"
    # The tty must be back in its normal mode: canonical input with echo.
    echo "tty: $(stty -a | tr ' ;' '\n' | grep -xE -- '-?(icanon|echo|isig|opost)' | sort | tr '\n' ' ')"
    if [ -e TRANSIT.DAT ]; then
        echo "TRANSIT.DAT:$(od -An -c TRANSIT.DAT | tr -s ' \n' ' ')"
    else
        echo "TRANSIT.DAT: missing"
    fi
} >CASEDESK.RAN.new
mv CASEDESK.RAN.new CASEDESK.RAN
exec sleep 300
