# The two everyday commands: `make run` and `make test` (see README.md).
# build/dist/ is always the 32-bit product; the tests and the run use the architecture this
# machine runs (scripts/arch.sh; PLENQ_ARCH=x86_64 forces the 64-bit test tree).
.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/setup.sh

build: deps
	@scripts/build.sh

run: build
	@scripts/run.sh

test: build
	@scripts/test.sh

bench: build
	@scripts/bench.sh

clean:
	rm -rf build build-x86_64
