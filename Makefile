# The two commands of the README, plus a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc)
EXAMPLE ?= examples/lobby/lobby.zyn
PREFIX ?= /usr/local

.PHONY: run test test-asan deps build bench fuzz fuzz-smoke clean install deb

run: build
	$(BUILD)/bin/zephra-designer $(EXAMPLE)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

# The programs, desktop entry, MIME types, icons and examples under PREFIX
# (DESTDIR works as usual for staged installs).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package (build/zephra-pi-designer_VERSION_ARCH.deb).
deb: build
	cd $(BUILD) && cpack -G DEB

# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in
# its own tree (-O1: the usual trade between build and run time). Leaks inside
# Qt and fontconfig are listed in tests/sanitizers/lsan.supp. The kill tests
# (label kill) are left out: see tests/CMakeLists.txt.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" \
	  -DZP_SANITIZE=ON -DZP_BUILD_BENCH=OFF -DZP_WERROR=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS) -LE kill

# Only the benchmark programs: the folder also holds CMake files and Qt's
# generated-source folders named after them. Each also writes its JSON, from
# which the last table gives every benchmark's ratio to its floor.
bench: build
	@set -e; rm -f $(BUILD)/bench/*.json; for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; \
	    "$$b" --benchmark_out="$$b.json" --benchmark_out_format=json; fi; \
	done; \
	$(BUILD)/bench/bench-summary $(BUILD)/bench/*.json

# libFuzzer targets, built with clang in their own tree.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZP_BUILD_FUZZ=ON -DZP_BUILD_TESTS=OFF -DZP_BUILD_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j$(JOBS) --target fuzzers

# Each target over its seed corpus (fuzz/corpus/TARGET) and then FUZZ_RUNS
# inputs more, seeded, for at most FUZZ_SECONDS (the whole-layout target
# paints every input and manages only a few runs a second). New inputs go to
# build-fuzz/smoke/TARGET, never into the committed corpus; a crash leaves
# its input in build-fuzz/artifacts/ and fails the target.
FUZZ_RUNS ?= 2000
FUZZ_SECONDS ?= 20
fuzz-smoke: fuzz
	@set -e; mkdir -p build-fuzz/artifacts; \
	for t in fuzz/fuzz_*.cpp; do n=$$(basename $$t .cpp); c=$${n#fuzz_}; \
	  mkdir -p build-fuzz/smoke/$$c; \
	  echo "== $$n: corpus fuzz/corpus/$$c + $(FUZZ_RUNS) runs"; \
	  QT_QPA_PLATFORM=offscreen build-fuzz/fuzz/$$n -seed=1 -runs=$(FUZZ_RUNS) -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=2048 \
	    -artifact_prefix=build-fuzz/artifacts/$$n- -print_final_stats=1 \
	    build-fuzz/smoke/$$c fuzz/corpus/$$c 2>build-fuzz/smoke/$$n.log \
	    || { tail -n 60 build-fuzz/smoke/$$n.log; exit 1; }; \
	  grep -E '^(Done|stat::number_of_executed_units)' build-fuzz/smoke/$$n.log || true; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
