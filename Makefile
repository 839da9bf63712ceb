# Skyport: the two everyday commands are `make play` and `make test`.
PRESET ?= default
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
JOBS ?= $(shell nproc)

.PHONY: all deps configure build play test bench fuzz clean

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

# Runs every fuzz target (fuzz_<name>, seeds in fuzz/corpus/<name>/) under libFuzzer for FUZZ_SECONDS;
# an input running over 10 s counts as a hang. New inputs collect in build-fuzz/fuzz-corpus/<name>/,
# crash reproducers in build-fuzz/fuzz-crashes/.
FUZZ_SECONDS ?= 60
FUZZ_BUILD_DIR := build-fuzz

fuzz: deps
	@test -f $(FUZZ_BUILD_DIR)/build.ninja || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD_DIR)/fuzz-crashes
	@status=0; for seeds in fuzz/corpus/*/; do \
	  name=$$(basename $$seeds); \
	  mkdir -p $(FUZZ_BUILD_DIR)/fuzz-corpus/$$name; \
	  echo "Fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD_DIR)/fuzz/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=$(FUZZ_BUILD_DIR)/fuzz-crashes/$$name- \
	    $(FUZZ_BUILD_DIR)/fuzz-corpus/$$name $$seeds || status=1; \
	done; exit $$status

clean:
	rm -rf $(BUILD_DIR)
