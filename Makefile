# The commands a user types. CMake does the building; this file only strings
# the steps together.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all run test bench deps build clean

all: build

deps:
	@scripts/install-deps

build: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/window/kotonami

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@echo "No benchmarks yet."

clean:
	rm -rf $(BUILD)
