// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The host as the host application sets it up, shared by the test suites,
// the benchmark programs and the fuzz targets: the throwing internal-error
// handler, so that a broken invariant is an exception that the caller sees,
// and the host's Tcl interpreter, made by the host's command layer. The
// loader's library folder stays at its default, the host layer's own
// folder, which is where the build puts the picker library too; the
// loader's own suite checks that default, so nothing here sets it.
//
// Also a reading of the heap in use, for the suites and benchmarks that
// measure what a piece of work keeps.

#include <cstddef>
#include <string>

struct Tcl_Interp;

namespace vkt_host_setup {

// Installs the throwing internal-error handler, for a program that makes
// its own interpreter or needs none.
void install_handler();

// Installs the throwing internal-error handler and creates the host's
// interpreter, which the command layer then uses. Null, with the reason
// in *error, when the interpreter cannot be made.
Tcl_Interp* set_up(std::string* error);

// Hands back what set_up made: the command layer forgets the interpreter
// and it is deleted. The handler stays.
void take_down(Tcl_Interp* interp);

// Bytes of heap in use now, all arenas and mapped blocks together, read
// after the allocator has handed its free memory back.
std::size_t heap_in_use();

}  // namespace vkt_host_setup
