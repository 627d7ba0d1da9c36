# The two commands of the README, plus a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc)
EXAMPLE ?= examples/lobby/lobby.zyn
PREFIX ?= /usr/local

.PHONY: run test test-asan san-configure deps build bench fuzz fuzz-smoke fuzz-long clean install deb

run: build
	$(BUILD)/bin/zephra-designer $(EXAMPLE)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

deps:
	@scripts/install-deps

# New trees use Ninja; a tree configured before keeps its generator (CMake
# refuses to switch one), so an old Makefiles tree still builds.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja)

build: deps
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || cmake -S . -B $(BUILD) $(call generator,$(BUILD))
	cmake --build $(BUILD) -j$(JOBS)

# The programs, desktop entry, MIME types, icons and examples under PREFIX
# (DESTDIR works as usual for staged installs).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package (build/zephra-pi-designer_VERSION_ARCH.deb).
deb: build
	cd $(BUILD) && cpack -G DEB

# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (-O1 -g1: the usual trade between build and run time). It shares one clang
# tree with the fuzz targets so that CI compiles the libraries once for both:
# everything carries the sanitizers, the libraries also libFuzzer's coverage
# (inert without the fuzzer runtime), and only the fuzz targets link libFuzzer.
# Leaks inside fontconfig are listed in tests/sanitizers/lsan.supp. The kill
# tests (label kill) are left out: see tests/CMakeLists.txt. strndup is not
# checked as a string: libxkbcommon-x11 hands it atom names that are not
# NUL-terminated, with their length, which strict string checks call an overflow.
SAN_BUILD ?= build-san
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:intercept_strndup=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
san-configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) $(call generator,$(SAN_BUILD)) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
	  "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" -DZP_SANITIZE=ON -DZP_BUILD_FUZZ=ON -DZP_BUILD_BENCH=OFF -DZP_WERROR=OFF >/dev/null

test-asan: san-configure
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS) -LE kill

# Only the benchmark programs: the folder also holds CMake files and Qt's
# generated-source folders named after them. Each also writes its JSON, from
# which the last table gives every benchmark's ratio to its floor.
bench: build
	@set -e; rm -f $(BUILD)/bench/*.json; for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; \
	    "$$b" --benchmark_out="$$b.json" --benchmark_out_format=json; fi; \
	done; \
	$(BUILD)/bench/bench-summary $(BUILD)/bench/*.json

# libFuzzer targets, in the sanitizer tree (only they and what they link).
fuzz: san-configure
	cmake --build $(SAN_BUILD) -j$(JOBS) --target fuzzers

# Each target over its seed corpus (fuzz/corpus/TARGET) and then FUZZ_RUNS
# inputs more, seeded, for at most FUZZ_SECONDS (the whole-layout target
# paints every input and manages only a few runs a second). New inputs go to
# SAN_BUILD/smoke/TARGET, never into the committed corpus; a crash leaves
# its input in SAN_BUILD/artifacts/ and fails the target.
FUZZ_RUNS ?= 2000
FUZZ_SECONDS ?= 20
fuzz-smoke: fuzz
	@set -e; mkdir -p $(SAN_BUILD)/artifacts; \
	for t in fuzz/fuzz_*.cpp; do n=$$(basename $$t .cpp); c=$${n#fuzz_}; \
	  mkdir -p $(SAN_BUILD)/smoke/$$c; \
	  echo "== $$n: corpus fuzz/corpus/$$c + $(FUZZ_RUNS) runs"; \
	  QT_QPA_PLATFORM=offscreen $(SAN_BUILD)/fuzz/$$n -seed=1 -runs=$(FUZZ_RUNS) -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=2048 \
	    -artifact_prefix=$(SAN_BUILD)/artifacts/$$n- -print_final_stats=1 \
	    $(SAN_BUILD)/smoke/$$c fuzz/corpus/$$c 2>$(SAN_BUILD)/smoke/$$n.log \
	    || { tail -n 60 $(SAN_BUILD)/smoke/$$n.log; exit 1; }; \
	  grep -E '^(Done|stat::number_of_executed_units)' $(SAN_BUILD)/smoke/$$n.log || true; \
	done

# Long runs that can find what the smoke cannot: each target for
# FUZZ_LONG_SECONDS (an hour) over a corpus kept outside the repository
# (FUZZ_LONG_DIR/TARGET, resumed by the next run), with libFuzzer's coverage
# figures in FUZZ_LONG_DIR/TARGET.log. Inputs that add coverage are merged
# back into fuzz/corpus/TARGET (minimised: only those that add to it). A
# crash leaves its input in FUZZ_LONG_DIR/artifacts/ and fails the target;
# FUZZ_TARGETS picks some ("layout tga").
FUZZ_LONG_SECONDS ?= 3600
FUZZ_LONG_DIR ?= $(HOME)/.cache/zephra-fuzz
FUZZ_TARGETS ?= $(patsubst fuzz/fuzz_%.cpp,%,$(wildcard fuzz/fuzz_*.cpp))
fuzz-long: fuzz
	@set -e; mkdir -p $(FUZZ_LONG_DIR)/artifacts; \
	for c in $(FUZZ_TARGETS); do n=fuzz_$$c; mkdir -p $(FUZZ_LONG_DIR)/$$c; \
	  echo "== $$n: $(FUZZ_LONG_SECONDS) s over $(FUZZ_LONG_DIR)/$$c + fuzz/corpus/$$c"; \
	  QT_QPA_PLATFORM=offscreen $(SAN_BUILD)/fuzz/$$n -max_total_time=$(FUZZ_LONG_SECONDS) -max_len=65536 -rss_limit_mb=2048 \
	    -timeout=30 -artifact_prefix=$(FUZZ_LONG_DIR)/artifacts/$$n- -print_final_stats=1 \
	    $(FUZZ_LONG_DIR)/$$c fuzz/corpus/$$c 2>$(FUZZ_LONG_DIR)/$$c.log \
	    || { tail -n 60 $(FUZZ_LONG_DIR)/$$c.log; exit 1; }; \
	  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|Done)' $(FUZZ_LONG_DIR)/$$c.log || true; \
	  before=$$(ls fuzz/corpus/$$c | wc -l); \
	  QT_QPA_PLATFORM=offscreen $(SAN_BUILD)/fuzz/$$n -merge=1 -max_len=65536 -rss_limit_mb=2048 -timeout=30 \
	    fuzz/corpus/$$c $(FUZZ_LONG_DIR)/$$c 2>$(FUZZ_LONG_DIR)/$$c-merge.log \
	    || { tail -n 30 $(FUZZ_LONG_DIR)/$$c-merge.log; exit 1; }; \
	  echo "   corpus fuzz/corpus/$$c: $$before -> $$(ls fuzz/corpus/$$c | wc -l) inputs"; \
	done

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
