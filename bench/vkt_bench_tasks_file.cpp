// SPDX-License-Identifier: BSD-3-Clause
// Writes a tasks file for vkt_host with the dialogs of the registration
// benchmarks: COUNT dialogs of 20 components each, in SUBSYSTEMS subsystems
// (default 10) of COUNT / SUBSYSTEMS dialogs, so that the host's
// start-to-exit is measured over the same dialogs as the module's
// registration.
//
// Usage: vkt_bench_tasks_file COUNT FILE [SUBSYSTEMS]

#include "bench/vkt_bench_forms.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const long count = argc == 3 || argc == 4 ? std::strtol(argv[1], nullptr, 10) : 0;
    const long subsystems = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 10;
    if (count <= 0 || subsystems <= 0 || count % subsystems != 0) {
        std::fprintf(stderr, "usage: vkt_bench_tasks_file COUNT FILE [SUBSYSTEMS] (COUNT a positive multiple of "
                             "SUBSYSTEMS, default 10)\n");
        return 2;
    }
    std::ofstream out(argv[2]);
    out << "<tasks>\n";
    const long per_subsystem = count / subsystems;
    for (long s = 0; s < subsystems; ++s) {
        out << "<subsystem name=\"subsystem_" << s << "\">\n";
        for (long d = 0; d < per_subsystem; ++d) {
            out << vkt_bench::definition_xml(vkt_bench::mixed_dialog(static_cast<int>(s * per_subsystem + d), 20))
                << "\n";
        }
        out << "</subsystem>\n";
    }
    out << "</tasks>\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "vkt_bench_tasks_file: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
