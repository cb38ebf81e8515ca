# `make run`: set up what building needs, build the programs (no tests), lay out the sample
#              package in demo/ and start it.
# `make test`: set up what testing needs, build, run every test (unit and end-to-end) through
#              CTest, and replay the fuzz targets' corpus (fuzz/corpus/) in a FUZZ build.
# `make fuzz`: build the fuzz targets and run each for FUZZ_SECONDS (fuzz/run.sh).
# `make test-sanitized`: build everything with AddressSanitizer and UndefinedBehaviorSanitizer and
#              run every test there.
# `make web`:  as `make run`, but the sample package is served to a browser by CASEWEB at
#              http://127.0.0.1:8025/ (user "demo", password "demo-only", set up for the demo only).
# `make bench`: build, then time and count the four forms beside the benchmark's own programs in an
#              80x25 pseudo-terminal (bench/, BENCH_ROUNDS rounds), a case in a directory of 10,000
#              cases, the launcher, CASEPRINT per case and in a batch, and 200 sessions typing at
#              once; tables, and $(BUILD)/bench.json.
# `make package`: build the programs (no tests) and the Debian package of them with CPack
#              (packaging/): $(BUILD)/casedesk-forms_VERSION_ARCH.deb, linted where lintian is.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
BENCH_ROUNDS ?= 15
# The fuzz and sanitizer builds use clang 14 (libFuzzer comes with it).
CLANGXX ?= clang++-14
# CI builds with warnings as errors.
WERROR := $(if $(CI),ON,OFF)
# What the set-up installs (scripts/install-deps.sh) and whether the build has the tests;
# `make run` and `make demo` need neither the test tools nor GoogleTest.
DEPS ?= test
TESTING ?= ON
run demo web: DEPS = run
run demo web: TESTING = OFF

# Sanitizer reports go to files, so that one from a program inside tmux is not lost with its
# pane; a run with any report fails. An error exits with 99, never with a status a test expects.
# tests/sanitizer/bin/strace runs traced programs without the leak check, which cannot trace.
SANITIZER_LOGS = $(abspath $(SANITIZE_BUILD))/sanitizer-logs
SANITIZER_ENV = PATH=$(CURDIR)/tests/sanitizer/bin:$$PATH \
	ASAN_OPTIONS=log_path=$(SANITIZER_LOGS)/report:exitcode=99 \
	UBSAN_OPTIONS=log_path=$(SANITIZER_LOGS)/report:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0

.PHONY: all deps build test run demo web clean fuzz-build fuzz test-sanitized bench package

all: build

deps: caseweb/node_modules/.package-lock.json
	@scripts/install-deps.sh $(DEPS)

# xterm.js for CASEWEB's page and Playwright for its tests, as caseweb/package-lock.json pins them.
caseweb/node_modules/.package-lock.json: caseweb/package-lock.json
	@scripts/install-deps.sh $(DEPS)
	cd caseweb && npm ci --no-audit --no-fund

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=$(WERROR) \
		-DBUILD_TESTING=$(TESTING)
	cmake --build $(BUILD) -j $(JOBS)

test: build fuzz-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=$(CLANGXX) -DFUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

test-sanitized: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=$(CLANGXX) -DSANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	rm -rf $(SANITIZER_LOGS) && mkdir -p $(SANITIZER_LOGS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS); status=$$?; \
	if [ -n "$$(ls -A $(SANITIZER_LOGS))" ]; then \
		cat $(SANITIZER_LOGS)/*; echo "sanitizer reports above (in $(SANITIZER_LOGS))"; exit 1; \
	fi; exit $$status

bench: build
	$(BUILD)/bench/bench --rounds $(BENCH_ROUNDS) --json $(BUILD)/bench.json
	@echo "CASEWEB: 200 browser sessions typing at once (the load client over WebSockets):"
	@cd $(BUILD) && ctest -R '^e2e_web_load$$' -V | \
		grep -E '^[0-9]+: (sessions|key echo|memory|records)' | cut -d' ' -f2-

# dpkg-shlibdeps (dpkg-dev) finds the libraries the package depends on.
package: DEPS = run
package: TESTING = OFF
package: build
	@command -v dpkg-shlibdeps >/dev/null || \
		{ echo "make package needs dpkg-shlibdeps: apt-get install dpkg-dev" >&2; exit 1; }
	cd $(BUILD) && cpack -G DEB
	@deb=$$(ls -t $(BUILD)/casedesk-forms_*.deb | head -n 1); \
	if command -v lintian >/dev/null; then \
		echo "lintian $$deb"; lintian --fail-on error "$$deb"; \
	else \
		echo "lintian is not installed: $$deb is not linted"; \
	fi

demo: build
	scripts/make-demo.sh $(BUILD) demo

run: demo
	cd demo && ./CASEDESK.EXE

# The demo's own user, at the sample package itself; the password is the demo's, never a default
# of the program.
web: demo
	@demo/CASEWEB --users demo/CASEWEB.USR --remove-user demo >/dev/null 2>&1 || true
	@printf 'demo-only\ndemo-only\n' | demo/CASEWEB --users demo/CASEWEB.USR --add-user demo \
		--package demo >/dev/null
	@echo "Open http://127.0.0.1:8025/ and log in as demo, password demo-only (Ctrl+C stops it)."
	demo/CASEWEB --users demo/CASEWEB.USR

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD)
