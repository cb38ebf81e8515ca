# `make run`: set up, build, lay out the sample package in demo/ and start it.
# `make test`: set up, build, run every test (unit and end-to-end) through CTest.
# `make test-sanitized`: build everything with AddressSanitizer and UndefinedBehaviorSanitizer and
#              run every test there.
BUILD ?= build
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# The sanitizer build uses clang 14.
CLANGXX ?= clang++-14
# CI builds with warnings as errors.
WERROR := $(if $(CI),ON,OFF)

# Sanitizer reports go to files, so that one from a program inside tmux is not lost with its
# pane; a run with any report fails. An error exits with 99, never with a status a test expects.
# tests/sanitizer/bin/strace runs traced programs without the leak check, which cannot trace.
SANITIZER_LOGS = $(abspath $(SANITIZE_BUILD))/sanitizer-logs
SANITIZER_ENV = PATH=$(CURDIR)/tests/sanitizer/bin:$$PATH \
	ASAN_OPTIONS=log_path=$(SANITIZER_LOGS)/report:exitcode=99 \
	UBSAN_OPTIONS=log_path=$(SANITIZER_LOGS)/report:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0

.PHONY: all deps build test run demo clean test-sanitized

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitized: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=$(CLANGXX) -DSANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	rm -rf $(SANITIZER_LOGS) && mkdir -p $(SANITIZER_LOGS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS); status=$$?; \
	if [ -n "$$(ls -A $(SANITIZER_LOGS))" ]; then \
		cat $(SANITIZER_LOGS)/*; echo "sanitizer reports above (in $(SANITIZER_LOGS))"; exit 1; \
	fi; exit $$status

demo: build
	scripts/make-demo.sh $(BUILD) demo

run: demo
	cd demo && ./CASEDESK.EXE

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
