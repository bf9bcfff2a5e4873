# The two commands of the README: `make run` (APP=tolvane or APP=brenquil) and `make test`.
APP ?= tolvane
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Quality checks, each in its own build tree: `make test-sanitize`, `make fuzz`, `make bench`.
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 20
FUZZ_WORK ?= fuzz-corpus-work

# Findings stop the run at once; leaks count as findings (LeakSanitizer is on).
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: deps configure build run test test-sanitize fuzz bench

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/$(APP) ]; then exec $(BUILD)/bin/$(APP); \
	else echo "$(APP) is not built yet: everything that exists has been built"; fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer. The build runs
# the test executables too (test discovery), so it gets the same options.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --timeout 1200

# Every fuzz/*_fuzz.cpp as a libFuzzer executable, run for FUZZ_SECONDS each: first over
# its committed corpus fuzz/corpus/<name>/, then on new inputs, which go to $(FUZZ_WORK).
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@set -e; for f in $(FUZZ_BUILD)/bin/*_fuzz; do \
	  name=$$(basename $$f _fuzz); log=$(FUZZ_WORK)/$$name.log; \
	  mkdir -p $(FUZZ_WORK)/$$name fuzz/corpus/$$name; \
	  dict=; if [ -f fuzz/$$name.dict ]; then dict=-dict=fuzz/$$name.dict; fi; \
	  echo "== fuzz $$name for $(FUZZ_SECONDS) s (log: $$log)"; \
	  if ! $(SANITIZE_ENV) $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	      -print_final_stats=1 -artifact_prefix=$(FUZZ_WORK)/$$name- $$dict \
	      $(FUZZ_WORK)/$$name fuzz/corpus/$$name >$$log 2>&1; then \
	    tail -n 60 $$log; echo "fuzz $$name FAILED: fix it and keep the input in fuzz/corpus/$$name/"; exit 1; \
	  fi; \
	  grep -E '^stat::(number_of_executed_units|new_units_added)' $$log; \
	done

# Every bench/*.cpp as a Release benchmark executable, each run in turn.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	@set -e; for b in $(BENCH_BUILD)/bin/bench_*; do echo "== $$b"; $$b; done
