# The two commands of the README, plus a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc)
EXAMPLE ?= examples/lobby/lobby.zyn
PREFIX ?= /usr/local

.PHONY: run test deps build bench fuzz clean install deb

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
	  -DZP_BUILD_FUZZ=ON -DZP_BUILD_TESTS=OFF -DZP_BUILD_BENCH=OFF
	cmake --build build-fuzz -j$(JOBS)

clean:
	rm -rf $(BUILD) build-fuzz
