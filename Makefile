# `make run`: set up, build, lay out the sample package in demo/ and start it.
# `make test`: set up, build, run every test (unit and end-to-end) through CTest.
BUILD ?= build
JOBS ?= $(shell nproc)
# CI builds with warnings as errors.
WERROR := $(if $(CI),ON,OFF)

.PHONY: all deps build test run demo clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	scripts/make-demo.sh $(BUILD) demo

run: demo
	cd demo && ./CASEDESK.EXE

clean:
	rm -rf $(BUILD)
