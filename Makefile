# Skyport: the two everyday commands are `make play` and `make test`.
PRESET ?= default
BUILD_DIR := build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build play test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

play: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target skyport
	@scripts/play

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@scripts/bench

clean:
	rm -rf $(BUILD_DIR)
