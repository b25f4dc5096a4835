// SPDX-License-Identifier: BSD-3-Clause
// vkt_lint: checks dialog definitions and tasks files before anyone opens
// them, and says with file, line and column what will go wrong.
//
//   vkt_lint [--format text|json] [--werror] [--run-commands]
//            [--command-timeout SECONDS] FILE...
//   vkt_lint --help | --version
//
// Exit status: 0 when nothing is an error (notes and warnings allowed), 1
// when something is (or, with --werror, a warning), 2 for a usage error or
// a file that cannot be read.

#include "checker/vkt_lint_run.h"
#include "vkt_version.h"

#include <QStringList>

#include <tcl.h>

#include <cstdio>
#include <cstring>

namespace {

// The usage line's program name is the file name the program was started
// by (vkt_lint_qt6 in the Qt 6 build); the rest follows it.
const char s_usage_options[] = " [--format text|json] [--werror] [--run-commands] [--command-timeout SECONDS] FILE...\n"
                               "  --format text|json  diagnostics as FILE:LINE:COLUMN: lines (the default) or as\n"
                               "                      one JSON object per line\n"
                               "  --werror            exit with 1 also when there is a warning\n"
                               "  --run-commands      source each tasks file's script and run the combo boxes'\n"
                               "                      commands in an interpreter of the checker's own, in a\n"
                               "                      process of their own with standard input closed\n"
                               "  --command-timeout SECONDS\n"
                               "                      the time each of those may take, 2 by default; the\n"
                               "                      process is ended when it runs over, exec included\n"
                               "  -h, --help          print this help and exit\n"
                               "  --version           print the program's name and version and exit\n"
                               "\n"
                               "Exit status:\n"
                               "  0  no error (notes and warnings allowed)\n"
                               "  1  an error, or a warning with --werror\n"
                               "  2  a usage error or a file that cannot be read\n";

// The file name of the program as it was started, without its folder.
const char* program_name(const char* argv0)
{
    if (argv0 == nullptr || argv0[0] == '\0') {
        return "vkt_lint";
    }
    const char* slash = std::strrchr(argv0, '/');
    return slash != nullptr && slash[1] != '\0' ? slash + 1 : argv0;
}

void print_usage(std::FILE* stream, const char* argv0)
{
    std::fprintf(stream, "Usage: %s%s", program_name(argv0), s_usage_options);
}

struct OPTIONS
{
    bool json = false;
    bool werror = false;
    bool run_commands = false;
    double command_timeout = 2;
    bool help = false;
    bool version = false;
    QStringList files;
};

// Reads the command line: options first or among the files, "--" ends them,
// a lone "-" is no file name this program takes. False, with the complaint in
// *error, for a usage error.
bool parse_options(int argc, char** argv, OPTIONS* options, QString* error)
{
    bool files_only = false;
    for (int i = 1; i < argc; ++i) {
        const QString word = QString::fromLocal8Bit(argv[i]);
        if (files_only || !word.startsWith(QLatin1Char('-'))) {
            options->files.append(word);
            continue;
        }
        if (word == QLatin1String("--")) {
            files_only = true;
        } else if (word == QLatin1String("-h") || word == QLatin1String("--help")) {
            options->help = true;
        } else if (word == QLatin1String("--version")) {
            options->version = true;
        } else if (word == QLatin1String("--werror")) {
            options->werror = true;
        } else if (word == QLatin1String("--run-commands")) {
            options->run_commands = true;
        } else if (word == QLatin1String("--command-timeout") || word.startsWith(QLatin1String("--command-timeout="))) {
            QString seconds;
            if (word == QLatin1String("--command-timeout")) {
                if (i + 1 >= argc) {
                    *error = QStringLiteral("missing value for --command-timeout");
                    return false;
                }
                seconds = QString::fromLocal8Bit(argv[++i]);
            } else {
                seconds = word.mid(int(sizeof("--command-timeout=")) - 1);
            }
            bool number = false;
            options->command_timeout = seconds.toDouble(&number);
            if (!number || !(options->command_timeout > 0 && options->command_timeout <= 3600)) {
                *error =
                    QStringLiteral("bad timeout \"%1\": must be a number of seconds above 0, at most 3600").arg(seconds);
                return false;
            }
        } else if (word == QLatin1String("--format") || word.startsWith(QLatin1String("--format="))) {
            QString format;
            if (word == QLatin1String("--format")) {
                if (i + 1 >= argc) {
                    *error = QStringLiteral("missing value for --format");
                    return false;
                }
                format = QString::fromLocal8Bit(argv[++i]);
            } else {
                format = word.mid(int(sizeof("--format=")) - 1);
            }
            if (format != QLatin1String("text") && format != QLatin1String("json")) {
                *error = QStringLiteral("bad format \"%1\": must be text or json").arg(format);
                return false;
            }
            options->json = format == QLatin1String("json");
        } else {
            *error = QStringLiteral("bad option \"%1\": must be --command-timeout, --format, --help, "
                                    "--run-commands, --version, or --werror")
                         .arg(word);
            return false;
        }
    }
    if (!options->help && !options->version && options->files.isEmpty()) {
        *error = QStringLiteral("no file to check");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    OPTIONS options;
    QString error;
    if (!parse_options(argc, argv, &options, &error)) {
        std::fprintf(stderr, "vkt_lint: %s\n", error.toLocal8Bit().constData());
        print_usage(stderr, argv[0]);
        return 2;
    }
    if (options.help) {
        print_usage(stdout, argv[0]);
        return 0;
    }
    if (options.version) {
        std::printf("vkt_lint %s\n", VKT_VERSION);
        return 0;
    }
    if (options.run_commands) {
        Tcl_FindExecutable(argv[0]);
    }

    VKT_LINT_RUN run;
    run.files = options.files;
    run.options.run_commands = options.run_commands;
    run.options.command_time_limit_seconds = options.command_timeout;
    run.json = options.json;
    run.werror = options.werror;
    return vkt_lint_run(run, stdout, stderr);
}
