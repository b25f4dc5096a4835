# The project's commands. `make test` and `make demo` install what they need
# first (scripts/install-deps.sh is quick when everything is present).

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build test demo bench fuzz install clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test suite, headless.
test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The host application's demo: headless without a display, a window with one.
demo: build
	bash scripts/demo.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD)
