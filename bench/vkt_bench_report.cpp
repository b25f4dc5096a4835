// SPDX-License-Identifier: BSD-3-Clause
// Reads the JSON output of the benchmark programs, prints each ratio of
// the module against its peer from the same run, and writes the
// performance document: the ratios with their targets, every figure, the
// machine's description, and the notes kept beside the benchmarks.
//
// Usage: vkt_bench_report --out FILE [--notes FILE] [--instructions FILE] [--host FILE]
//            [--host-lazy FILE] [--qt6-host-lazy FILE] [--host-subsystem FILE]
//            [--qt6-host-subsystem FILE] [--soak FILE] [--qt6 RESULT.json]...
//            [--qt6-instructions FILE] [--qt6-host FILE] [--qt6-soak FILE] RESULT.json...
//
// The instructions file has one line per benchmark: its name, the
// instructions counted over its measured operations and their number,
// separated by tabs. The host file has one line per run of vkt_host from
// start to exit: the number of dialogs, the seconds and the peak resident
// memory in KiB, separated by blanks. The soak file (scripts/soak.sh) has
// one line per reading of vkt_host's resident memory through a --watch run:
// the reloads so far and the KiB. The --qt6 results, instructions, host
// runs and soak, from the same programs built with Qt 6, add their ratios
// and figures beside the others.
//
// Exit status: 0 when the document was written; 1 when an argument, a result
// file or the output file failed. A missing figure is reported in the
// document and on standard error, and does not fail the report.

#include "vkt_version.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>

#include <tcl.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// One benchmark's figures: its time per iteration in nanoseconds (the
// median when it was repeated) and its counters.
struct FIGURE
{
    // Wall-clock time, taken from real_time and converted by to_ns, whatever unit the benchmark
    // reported in.
    double ns = 0;
    // Taken from the median's entry; 1 when the figure is a single measurement. write_introduction
    // reports the largest one.
    int repetitions = 1;
    // Keyed by the JSON field name. A counter that was null in the JSON is absent here, not 0.
    QMap<QString, double> counters;
};

// A comparison: the module's figure over its peer's.
struct RATIO
{
    const char* measurement;
    // This and `peer` are keys into RESULTS::figures and have to match the stored run name in
    // full, including a suffix such as /iterations:1. A name that matches nothing turns the row
    // into "not measured".
    const char* module;
    const char* peer;
    const char* counter;  // null: the times
    // The value 1.0 is special: met_text then wants a ratio strictly below it, while other targets
    // may be reached exactly. `target_text` is only printed, so both have to be changed together.
    double target;        // the ratio must stay at or below; 0: no target
    const char* target_text;
};

// The ratios, in the order of the document.
const RATIO s_ratios[] = {
    {"Registration, 10 dialogs: module / hand-built", "BM_register_module/10", "BM_register_floor/10", nullptr, 1.10,
     "≤ 1.10"},
    {"Registration, 100 dialogs: module / hand-built", "BM_register_module/100", "BM_register_floor/100", nullptr, 1.10,
     "≤ 1.10"},
    {"Registration, 1,000 dialogs: module / hand-built", "BM_register_module/1000", "BM_register_floor/1000", nullptr,
     1.10, "≤ 1.10"},
    {"Registration, 10 dialogs: module / hand-built with the module's widget tree", "BM_register_module/10",
     "BM_register_floor_tree/10", nullptr, 1.10, "≤ 1.10"},
    {"Registration, 100 dialogs: module / hand-built with the module's widget tree", "BM_register_module/100",
     "BM_register_floor_tree/100", nullptr, 1.10, "≤ 1.10"},
    {"Registration, 1,000 dialogs: module / hand-built with the module's widget tree", "BM_register_module/1000",
     "BM_register_floor_tree/1000", nullptr, 1.10, "≤ 1.10"},
    {"Registration, 100 dialogs: hand-built with the module's widget tree / hand-built", "BM_register_floor_tree/100",
     "BM_register_floor/100", nullptr, 0, "—"},
    {"Registration, 100 dialogs, with the parse of the XML text: module / hand-built", "BM_register_module_parse/100",
     "BM_register_floor/100", nullptr, 0, "—"},
    {"Registration, 10 dialogs: QUiLoader / hand-built", "BM_register_uiloader/10", "BM_register_floor/10", nullptr, 0,
     "—"},
    {"Registration, 100 dialogs: QUiLoader / hand-built", "BM_register_uiloader/100", "BM_register_floor/100", nullptr,
     0, "—"},
    {"Registration, 1,000 dialogs: QUiLoader / hand-built", "BM_register_uiloader/1000", "BM_register_floor/1000",
     nullptr, 0, "—"},
    {"Registration, 100 dialogs: module / QUiLoader", "BM_register_module/100", "BM_register_uiloader/100", nullptr, 0,
     "—"},
    {"Keystroke, 20 components: module / setText + one template pass", "BM_keystroke_module/20",
     "BM_keystroke_floor/20", nullptr, 1.5, "≤ 1.5"},
    {"Keystroke, 100 components: module / setText + one template pass", "BM_keystroke_module/100",
     "BM_keystroke_floor/100", nullptr, 1.5, "≤ 1.5"},
    {"Keystroke, 20 components: module / bare setText", "BM_keystroke_module/20", "BM_keystroke_bare_settext", nullptr,
     0, "—"},
    {"Keystroke, 100 components: module / bare setText", "BM_keystroke_module/100", "BM_keystroke_bare_settext",
     nullptr, 0, "—"},
    {"Linked refill, 1,000 items: module / direct evaluation + addItems", "BM_linked_refill_module",
     "BM_linked_refill_direct", nullptr, 1.10, "≤ 1.10"},
    {"Linked refill, 1,000 items: module / hand-built dialog", "BM_linked_refill_module",
     "BM_linked_refill_floor_dialog", nullptr, 0, "—"},
    {"Linked refill, 1,000 items: wexl_post + addItems / direct", "BM_linked_refill_post_additems",
     "BM_linked_refill_direct", nullptr, 0, "—"},
    {"Linked refill, 1,000 items: wexl_post + insertItem / wexl_post + addItems", "BM_linked_refill_post_insertitem",
     "BM_linked_refill_post_additems", nullptr, 0, "—"},
    {"Option lookup, full name: module / unordered_map", "BM_lookup_module/full", "BM_lookup_unordered_map/full",
     nullptr, 1.0, "< 1"},
    {"Option lookup, abbreviation: module / unordered_map", "BM_lookup_module/abbreviation",
     "BM_lookup_unordered_map/abbreviation", nullptr, 1.0, "< 1"},
    {"Option lookup, miss: module / unordered_map", "BM_lookup_module/miss", "BM_lookup_unordered_map/miss", nullptr,
     1.0, "< 1"},
    {"Memory per dialog, 1,000 dialogs: module / hand-built", "BM_memory_module/1000/iterations:1",
     "BM_memory_floor/1000/iterations:1", "bytes_per_dialog", 0, "—"},
    {"Memory per dialog, 1,000 dialogs: module / hand-built with the module's widget tree",
     "BM_memory_module/1000/iterations:1", "BM_memory_floor_tree/1000/iterations:1", "bytes_per_dialog", 0, "—"},
    {"First opening of a dialog: built on first use / built at registration (build + show)",
     "BM_open_first_on_first_use", "BM_open_first_eager", nullptr, 1.2, "≤ 1.2"},
    {"Second opening of a dialog: built on first use / built at registration", "BM_open_second_on_first_use",
     "BM_open_second_eager", nullptr, 1.05, "≤ 1.05"},
    {"Registration, 1,000 dialogs: built on first use / built at registration", "BM_register_module_on_first_use/1000",
     "BM_register_module/1000", nullptr, 0, "—"},
    {"Memory per dialog, 1,000 dialogs: QUiLoader / hand-built", "BM_memory_uiloader/1000/iterations:1",
     "BM_memory_floor/1000/iterations:1", "bytes_per_dialog", 0, "—"},
};

// A measurement taken at three numbers of dialogs; linear growth makes the
// ratio of two sizes the ratio of the numbers, 10 and 5 here.
struct GROWTH
{
    const char* measurement;
    // For the vkt_host rows this is just %1, because those runs are looked up by the number of
    // dialogs and not by a name.
    const char* figure;  // the figure's name with %1 for the number of dialogs
    enum SOURCE
    {
        TIME,
        INSTRUCTIONS,
        HOST_TIME,
        HOST_MEMORY,
        HOST_LAZY_TIME,
        HOST_LAZY_MEMORY
    } source;
    // Without a target the row is still printed, but a gap in it does not mark the report as
    // incomplete.
    bool targeted;
};

// The sizes are repeated elsewhere: write_growth keeps three values, the table headings name the
// sizes, and write_first_use_rows judges its target at 5,000. A change here has to be carried to
// those places.
const int s_growth_sizes[] = {100, 1000, 5000};
// Linear growth gives 10 and 5, so the limits leave a fifth on top. The text "≤ 12, ≤ 6" in
// write_growth is written separately and has to follow these numbers.
const double s_growth_targets[] = {12, 6};  // 1,000 / 100 and 5,000 / 1,000

// `source` decides which part of RESULTS supplies the values and in which unit they are shown, so
// a time and an instruction row may share one benchmark name.
const GROWTH s_growths[] = {
    {"Registration and destruction, module", "BM_teardown_module/%1", GROWTH::TIME, true},
    {"Registration and destruction, module (instructions)", "BM_teardown_module/%1", GROWTH::INSTRUCTIONS, true},
    {"Registration and destruction, hand-built", "BM_teardown_floor/%1", GROWTH::TIME, true},
    {"Registration and destruction, hand-built (instructions)", "BM_teardown_floor/%1", GROWTH::INSTRUCTIONS, true},
    {"vkt_host, start to exit", "%1", GROWTH::HOST_TIME, true},
    {"vkt_host, peak resident memory", "%1", GROWTH::HOST_MEMORY, false},
    {"vkt_host --lazy (built on first use), start to exit", "%1", GROWTH::HOST_LAZY_TIME, true},
    {"vkt_host --lazy (built on first use), peak resident memory", "%1", GROWTH::HOST_LAZY_MEMORY, false},
};

double to_ns(double value, const QString& unit)
{
    // A value of 2.5 with the unit ms gives 2,500,000. A unit that is none of these three, ns
    // included, leaves the value as it is.
    if (unit == QLatin1String("us")) {
        return value * 1e3;
    }
    if (unit == QLatin1String("ms")) {
        return value * 1e6;
    }
    if (unit == QLatin1String("s")) {
        return value * 1e9;
    }
    return value;
}

QString format_time(double ns)
{
    // The limits are tested on the unrounded value: 950 gives "950.0 ns", 1,500 gives "1.50 µs"
    // and 2,500,000 gives "2.50 ms". Milliseconds are the largest unit here; the tables that show
    // runs of whole seconds add that step themselves.
    if (ns < 1e3) {
        return QStringLiteral("%1 ns").arg(ns, 0, 'f', 1);
    }
    if (ns < 1e6) {
        return QStringLiteral("%1 µs").arg(ns / 1e3, 0, 'f', 2);
    }
    return QStringLiteral("%1 ms").arg(ns / 1e6, 0, 'f', 2);
}

QString format_value(double value, const char* counter)
{
    // A null counter means that the ratio compares times. Otherwise the value is shown in bytes,
    // which fits because bytes_per_dialog is the one counter that s_ratios names; a ratio over
    // another kind of counter would need its own unit here.
    if (counter == nullptr) {
        return format_time(value);
    }
    return QStringLiteral("%1 B").arg(value, 0, 'f', 0);
}

// The names of the JSON fields that are not counters.
bool is_counter(const QString& key)
{
    // Counters stand beside the fixed fields in the same JSON object, so they are recognized by
    // not being in this list. A further numeric field that is no counter has to be added here, or
    // it appears among the counters in the table of all figures.
    static const QStringList s_fixed = {QStringLiteral("name"),
                                        QStringLiteral("family_index"),
                                        QStringLiteral("per_family_instance_index"),
                                        QStringLiteral("run_name"),
                                        QStringLiteral("run_type"),
                                        QStringLiteral("repetitions"),
                                        QStringLiteral("repetition_index"),
                                        QStringLiteral("threads"),
                                        QStringLiteral("iterations"),
                                        QStringLiteral("real_time"),
                                        QStringLiteral("cpu_time"),
                                        QStringLiteral("time_unit"),
                                        QStringLiteral("aggregate_name"),
                                        QStringLiteral("aggregate_unit"),
                                        QStringLiteral("error_occurred"),
                                        QStringLiteral("error_message"),
                                        QStringLiteral("label")};
    return !s_fixed.contains(key);
}

// Reads one program's JSON output into `figures` by run name (the median of
// a repeated benchmark, else its single figure) and its context into
// `context`; false when the file cannot be read or is not such output.
bool read_results(const QString& path, QMap<QString, FIGURE>& figures, QJsonObject& context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vkt_bench_report: cannot read %s\n", qPrintable(path));
        return false;
    }
    // The aggregates of a counter that never varies carry NaN, which is
    // not JSON; they are read as null.
    QString text = QString::fromUtf8(file.readAll());
    // Runs on the raw text because QJsonDocument rejects the whole file for a single such value.
    // The colon is part of the match, so the replacement has to put it back. The resulting null is
    // dropped later by the isDouble test, which leaves the counter absent instead of 0.
    text.replace(QRegularExpression(QStringLiteral(":\\s*-?(NaN|nan|inf|Infinity)\\b")), QStringLiteral(": null"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A file that does not parse gives a null document, for which isObject is false, so broken
    // JSON and JSON of another shape both end here.
    if (!document.isObject() || !document.object().value(QStringLiteral("benchmarks")).isArray()) {
        std::fprintf(stderr, "vkt_bench_report: %s is not benchmark output (%s)\n", qPrintable(path),
                     qPrintable(error.errorString()));
        return false;
    }
    // Replaces what an earlier file left: read_set passes the same object for each of its files,
    // so the date, Qt version and clock rate in the document come from the last result file named.
    // The figures, in contrast, accumulate over the files.
    context = document.object().value(QStringLiteral("context")).toObject();
    QMap<QString, std::vector<QJsonObject>> iterations;
    QMap<QString, QJsonObject> medians;
    for (const QJsonValue& value : document.object().value(QStringLiteral("benchmarks")).toArray()) {
        const QJsonObject entry = value.toObject();
        // A failed benchmark gets no figure at all, so it shows up as "not measured" in the tables
        // instead of as a time of 0.
        if (entry.value(QStringLiteral("error_occurred")).toBool()) {
            continue;
        }
        // A benchmark's own minimum time shows in its name; the figures go
        // by the name without it, as the instruction counts do.
        const QString run = entry.value(QStringLiteral("run_name"))
                                .toString(entry.value(QStringLiteral("name")).toString())
                                .remove(QRegularExpression(QStringLiteral("/min_time:[0-9.]+$")));
        // An entry without a run_type counts as a plain measurement.
        const QString type = entry.value(QStringLiteral("run_type")).toString(QStringLiteral("iteration"));
        if (type == QLatin1String("aggregate")) {
            // The other aggregates of a repeated run are dropped here. They must not fall into
            // `iterations`, where a spread or a mean could be taken for a measured time.
            if (entry.value(QStringLiteral("aggregate_name")).toString() == QLatin1String("median")) {
                medians.insert(run, entry);
            }
        } else {
            iterations[run].push_back(entry);
        }
    }
    // Turns one JSON entry into a FIGURE. Inserting replaces a figure of the same name, so when
    // two result files hold the same benchmark the later file counts.
    auto take = [&figures](const QString& run, const QJsonObject& entry, int repetitions) {
        FIGURE figure;
        figure.ns = to_ns(entry.value(QStringLiteral("real_time")).toDouble(),
                          entry.value(QStringLiteral("time_unit")).toString());
        figure.repetitions = repetitions;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            // Both tests are needed: the name test keeps out fixed numeric fields such as
            // cpu_time, and the type test keeps out texts and the nulls that stand for NaN.
            if (is_counter(it.key()) && it.value().isDouble()) {
                figure.counters.insert(it.key(), it.value().toDouble());
            }
        }
        figures.insert(run, figure);
    };
    for (auto it = medians.begin(); it != medians.end(); ++it) {
        take(it.key(), it.value(), it.value().value(QStringLiteral("repetitions")).toInt(1));
    }
    for (auto it = iterations.begin(); it != iterations.end(); ++it) {
        // The single measurements of a repeated benchmark are passed over because its median is
        // already stored. Without a median the first entry is used and counts as one repetition.
        if (!medians.contains(it.key())) {
            take(it.key(), it.value().front(), 1);
        }
    }
    return true;
}

// Instructions per operation by benchmark name; empty without a file.
QMap<QString, double> read_instructions(const QString& path)
{
    // A line with the name BM_x/10, the count 5,000,000 and the number 100, separated by tabs,
    // gives 50,000 instructions per operation. When a name occurs twice, the later line counts.
    QMap<QString, double> counts;
    QFile file(path);
    // An option that was not given and a file that cannot be opened are treated alike: the map
    // stays empty and the tables show dashes. The instruction counts are an addition to the
    // report, so they do not stop it.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return counts;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        // Lines without exactly three fields are skipped, which covers the empty piece after the
        // last line break. The test on the third field also keeps the division from dividing by
        // zero, and text that is no number converts to 0 and is skipped too.
        if (fields.size() == 3 && fields[1].toDouble() > 0 && fields[2].toDouble() > 0) {
            counts.insert(QString::fromUtf8(fields[0]), fields[1].toDouble() / fields[2].toDouble());
        }
    }
    return counts;
}

// The runs of vkt_host by number of dialogs: seconds and KiB, one pair a run.
QMap<int, std::vector<std::pair<double, double>>> read_host_runs(const QString& path)
{
    // Several lines with the same number of dialogs are collected under one key, so the callers
    // can take the median of the runs. The line "100 0.42 51200" adds the pair 0.42 and 51200
    // under 100.
    QMap<int, std::vector<std::pair<double, double>>> runs;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return runs;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        // simplified() turns runs of blanks and tabs into one blank and trims the ends, so the
        // file may be aligned in columns without producing empty fields.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3 && fields[0].toInt() > 0) {
            runs[fields[0].toInt()].emplace_back(fields[1].toDouble(), fields[2].toDouble());
        }
    }
    return runs;
}

// The median of `values`; 0 for none.
double median(std::vector<double> values)
{
    // The 0 for an empty list is what the callers test: write_growth and the others take a value
    // that is not above 0 as not measured. Dividing by it unchecked would give a false ratio.
    if (values.empty()) {
        return 0;
    }
    // The parameter is a copy, so sorting leaves the caller's list alone. The values 4, 1, 3, 2
    // sort to 1, 2, 3, 4 and give 2.5, the mean of the two in the middle.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString read_text(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same result. main relies on this for the notes
    // and machine_rows for the files under /proc.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The first value of `key` in a "key : value" file such as /proc/cpuinfo.
QString proc_value(const QString& text, const QString& key)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        // The key has to match in full after trimming, so "model" does not find "model name". The
        // line is split at its first colon and a value may hold further ones. For the memory total
        // the result still carries its unit, as in "16384000 kB".
        if (colon > 0 && line.left(colon).trimmed() == key) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return QString();
}

// One set of results: the figures, instruction counts and vkt_host runs of
// the programs built with one Qt major, and the Qt version they ran with.
struct RESULTS
{
    // Keyed by run name without the minimum-time suffix, the form in which s_ratios and s_growths
    // spell the names.
    QMap<QString, FIGURE> figures;
    // Instructions per operation, already divided by the number of operations, under the same
    // names as the figures.
    QMap<QString, double> instructions;
    // Keyed by the number of dialogs; each pair holds seconds first and KiB second, in this map
    // and the two after it.
    QMap<int, std::vector<std::pair<double, double>>> host_runs;
    QMap<int, std::vector<std::pair<double, double>>> host_lazy_runs;  // vkt_host --lazy
    QMap<int, std::vector<std::pair<double, double>>> host_subsystem_runs;  // all dialogs in one subsystem
    QJsonObject context;
};

// Reads one set of results: the result files, the instruction counts and
// the vkt_host runs; false when a result file cannot be read.
bool read_set(const QStringList& inputs, const QString& instructions_path, const QString& host_path,
              const QString& host_lazy_path, const QString& host_subsystem_path, RESULTS& set)
{
    // With no inputs the loop does not run and the set stays empty, yet the call succeeds; that is
    // how a report without Qt 6 results gets through. Only the JSON files can fail the set: the
    // other readers return empty maps, and the gaps show in the tables.
    for (const QString& input : inputs) {
        if (!read_results(input, set.figures, set.context)) {
            return false;
        }
    }
    set.instructions = read_instructions(instructions_path);
    set.host_runs = read_host_runs(host_path);
    set.host_lazy_runs = read_host_runs(host_lazy_path);
    set.host_subsystem_runs = read_host_runs(host_subsystem_path);
    return true;
}

// A ratio of `r` in one set of results.
struct RATIO_VALUE
{
    // Stays false unless both the module and the peer have a figure; the other values mean nothing
    // until then.
    bool measured = false;
    double module = 0;
    double peer = 0;
    // NaN when the peer's value is 0, so that a missing divisor is not shown as a ratio of 0.
    double ratio = NAN;
    // Kept as text because it is printed as it stands: either two decimals or the dash for a count
    // that is missing.
    QString instruction_ratio = QStringLiteral("—");
};

RATIO_VALUE ratio_of(const RATIO& r, const RESULTS& results)
{
    RATIO_VALUE value;
    const auto m = results.figures.find(QString::fromLatin1(r.module));
    const auto p = results.figures.find(QString::fromLatin1(r.peer));
    // One figure alone is no use for a comparison, so a missing module and a missing peer give the
    // same unmeasured result.
    if (m == results.figures.end() || p == results.figures.end()) {
        return value;
    }
    value.measured = true;
    value.module = r.counter ? m->counters.value(QString::fromLatin1(r.counter)) : m->ns;
    value.peer = r.counter ? p->counters.value(QString::fromLatin1(r.counter)) : p->ns;
    value.ratio = value.peer > 0 ? value.module / value.peer : NAN;
    const double mi = results.instructions.value(QString::fromLatin1(r.module), 0);
    const double pi = results.instructions.value(QString::fromLatin1(r.peer), 0);
    // Instruction counts belong to the timed operations, so a ratio over a counter, such as
    // memory, keeps the dash. Counts of 5,500,000 and 5,000,000 give "1.10".
    if (r.counter == nullptr && mi > 0 && pi > 0) {
        value.instruction_ratio = QString::number(mi / pi, 'f', 2);
    }
    return value;
}

// The Qt version that a set of results ran with.
QString qt_version_of(const RESULTS& results)
{
    // A Qt version recorded in the result file is used rather than the one this program runs with,
    // because the Qt 5 and the Qt 6 results go through the same program.
    return results.context.value(QStringLiteral("qt_version")).toString(QStringLiteral("unknown"));
}

// The machine's description, one "| what | value |" row each. `qt` names
// the Qt version (or versions) of the figures.
QString machine_rows(const QJsonObject& context, const QString& qt)
{
    // These files are read when the report is written, so the report has to run on the machine
    // that took the measurements. The clock rate is different: it comes from the context of the
    // results.
    const QString cpuinfo = read_text(QStringLiteral("/proc/cpuinfo"));
    const QString meminfo = read_text(QStringLiteral("/proc/meminfo"));
    QString cpu = proc_value(cpuinfo, QStringLiteral("model name"));
    // Some architectures have no "model name" line in /proc/cpuinfo; the row then names the
    // architecture instead of staying empty.
    if (cpu.isEmpty()) {
        cpu = QSysInfo::currentCpuArchitecture();
    }
    // The first word of the value is the number: "16384000 kB" gives 16,384,000 KiB, which the
    // memory row divides by 1,048,576 and shows as 15.6 GiB. A missing line gives 0.
    const double mem_kib = proc_value(meminfo, QStringLiteral("MemTotal")).split(QLatin1Char(' ')).value(0).toDouble();
    QString rows;
    QTextStream out(&rows);
    out << "| CPU | " << cpu << " |\n";
    out << "| Cores | " << std::thread::hardware_concurrency() << " logical";
    if (context.contains(QStringLiteral("mhz_per_cpu"))) {
        out << ", " << context.value(QStringLiteral("mhz_per_cpu")).toInt() << " MHz";
    }
    out << " |\n";
    out << "| Memory | " << QString::number(mem_kib / (1024.0 * 1024.0), 'f', 1) << " GiB |\n";
    out << "| OS | " << QSysInfo::prettyProductName() << ", kernel " << QSysInfo::kernelVersion() << " |\n";
    // The compiler, build type and library versions are fixed at compile time, so these two rows
    // describe how this report program was built. The Qt text is the exception and is handed in by
    // the caller.
    out << "| Compiler | " << VKT_BENCH_COMPILER << ", " << VKT_BENCH_BUILD_TYPE << " build |\n";
    out << "| Libraries | " << qt << ", Tcl " << TCL_PATCH_LEVEL << ", tinyxml2 " << TIXML2_MAJOR_VERSION << '.'
        << TIXML2_MINOR_VERSION << '.' << TIXML2_PATCH_VERSION << " |\n";
    return rows;
}

// Writes and prints the growth rows of one set of results: each measurement
// at the three numbers of dialogs, the two ratios between them and the target
// where there is one; sets `missing` when a targeted measurement has no figure.
void write_growth(QTextStream& md, const RESULTS& results, const char* label, bool& missing)
{
    for (const GROWTH& g : s_growths) {
        // 0 stands for "no figure" throughout this function; the default results of the lookups
        // and of median() agree with that.
        double values[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const int size = s_growth_sizes[i];
            // Gives BM_teardown_module/100 for the first size of the first row. For the vkt_host
            // rows the name is not used.
            const QString name = QString::fromLatin1(g.figure).arg(size);
            if (g.source == GROWTH::TIME) {
                values[i] = results.figures.value(name).ns;
            } else if (g.source == GROWTH::INSTRUCTIONS) {
                values[i] = results.instructions.value(name, 0);
            } else {
                const bool lazy = g.source == GROWTH::HOST_LAZY_TIME || g.source == GROWTH::HOST_LAZY_MEMORY;
                const bool time = g.source == GROWTH::HOST_TIME || g.source == GROWTH::HOST_LAZY_TIME;
                std::vector<double> taken;
                for (const auto& run : (lazy ? results.host_lazy_runs : results.host_runs).value(size)) {
                    // Seconds become nanoseconds so that `shown` can format host times and
                    // benchmark times alike. Memory stays in KiB, which `shown` divides by 1,024.
                    taken.push_back(time ? run.first * 1e9 : run.second);
                }
                values[i] = median(taken);
            }
        }
        // Picks the unit from the source: 12,345,678,900 instructions read "12,345.7 M", 51,200
        // KiB read "50 MB", and a time of 2.5e9 ns reads "2.50 s". A value that was not measured
        // becomes a dash before a unit is chosen.
        auto shown = [&g](double value) {
            if (value <= 0) {
                return QStringLiteral("—");
            }
            if (g.source == GROWTH::INSTRUCTIONS) {
                return QLocale(QLocale::English).toString(value / 1e6, 'f', 1) + QStringLiteral(" M");
            }
            if (g.source == GROWTH::HOST_MEMORY || g.source == GROWTH::HOST_LAZY_MEMORY) {
                return QStringLiteral("%1 MB").arg(value / 1024.0, 0, 'f', 0);
            }
            return value < 1e9 ? format_time(value) : QStringLiteral("%1 s").arg(value / 1e9, 0, 'f', 2);
        };
        // NaN marks a ratio that cannot be formed because one of its two sizes has no figure.
        // `shown_ratio` prints it as a dash, and the target check looks for it with isnan.
        auto ratio = [](double larger, double smaller) { return larger > 0 && smaller > 0 ? larger / smaller : NAN; };
        const double first = ratio(values[1], values[0]);
        const double second = ratio(values[2], values[1]);
        QString met = QStringLiteral("—");
        QString target = QStringLiteral("—");
        if (g.targeted) {
            target = QStringLiteral("≤ 12, ≤ 6");
            // A targeted row needs both ratios before it is judged. NaN compares false with
            // everything, so without this test a gap would read as a missed target.
            if (std::isnan(first) || std::isnan(second)) {
                met = QStringLiteral("not measured");
                missing = true;
            } else {
                // Both steps have to stay within their limits. Times of 1.2, 13 and 70 ms give
                // 10.83 and 5.38 and meet the target; 1.2, 15 and 70 ms give 12.50 and 4.67 and do
                // not, although the second step is fine.
                met = first <= s_growth_targets[0] && second <= s_growth_targets[1] ? QStringLiteral("yes")
                                                                                    : QStringLiteral("no");
            }
        }
        auto shown_ratio = [](double r) { return std::isnan(r) ? QStringLiteral("—") : QString::number(r, 'f', 2); };
        md << "| " << label << QString::fromUtf8(g.measurement) << " | " << shown(values[0]) << " | "
           << shown(values[1]) << " | " << shown(values[2]) << " | " << shown_ratio(first) << " | "
           << shown_ratio(second) << " | " << target << " | " << met << " |\n";
        std::printf("%s%-84s %7s %7s  %s\n", label, g.measurement, qPrintable(shown_ratio(first)),
                    qPrintable(shown_ratio(second)), g.targeted ? qPrintable(met) : "");
    }
}

}  // namespace

namespace {

// What the command line names.
struct OPTIONS
{
    // The paths stay empty when their option is absent. Only this one and `inputs` are required;
    // an empty path for instructions, host runs or soak readings means that the figures are left
    // out.
    QString out_path;
    QString notes_path;
    QString instructions_path;
    QString qt6_instructions_path;
    QString host_path;
    QString qt6_host_path;
    QString host_lazy_path;  // vkt_host --lazy
    QString qt6_host_lazy_path;
    QString host_subsystem_path;  // vkt_host over one subsystem
    QString qt6_host_subsystem_path;
    QString soak_path;
    QString qt6_soak_path;
    // Arguments that match no option land here in the order given, and so does an option name in
    // last place with no value after it, which read_results then tries to open.
    QStringList inputs;
    QStringList qt6_inputs;
};

// What the sections of the document are written from.
struct REPORT
{
    RESULTS results;
    RESULTS qt6;
    // Set in main from the presence of --qt6 result files, and read by the sections to decide on
    // the extra columns. Each table has to add them to its heading, its separator and its rows
    // alike.
    bool with_qt6 = false;
    // Sections set it and none clears it, so one gap anywhere is enough for the message at the end
    // of main.
    bool missing = false;  // a figure that a table wants is not among the results
};

// Reads the options; false (after the usage) when the output or the
// results are not named.
bool parse_options(const QStringList& args, OPTIONS* options)
{
    // Each branch that takes a value moves `i` past it, so the value is not read again as a result
    // file. A repeated option keeps its last value, while --qt6 and the plain arguments
    // accumulate.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
            options->out_path = args[++i];
        } else if (args[i] == QLatin1String("--notes") && i + 1 < args.size()) {
            options->notes_path = args[++i];
        } else if (args[i] == QLatin1String("--instructions") && i + 1 < args.size()) {
            options->instructions_path = args[++i];
        } else if (args[i] == QLatin1String("--host-lazy") && i + 1 < args.size()) {
            options->host_lazy_path = args[++i];
        } else if (args[i] == QLatin1String("--qt6-host-lazy") && i + 1 < args.size()) {
            options->qt6_host_lazy_path = args[++i];
        } else if (args[i] == QLatin1String("--host-subsystem") && i + 1 < args.size()) {
            options->host_subsystem_path = args[++i];
        } else if (args[i] == QLatin1String("--qt6-host-subsystem") && i + 1 < args.size()) {
            options->qt6_host_subsystem_path = args[++i];
        } else if (args[i] == QLatin1String("--host") && i + 1 < args.size()) {
            options->host_path = args[++i];
        } else if (args[i] == QLatin1String("--soak") && i + 1 < args.size()) {
            options->soak_path = args[++i];
        } else if (args[i] == QLatin1String("--qt6-soak") && i + 1 < args.size()) {
            options->qt6_soak_path = args[++i];
        } else if (args[i] == QLatin1String("--qt6-host") && i + 1 < args.size()) {
            options->qt6_host_path = args[++i];
        } else if (args[i] == QLatin1String("--qt6") && i + 1 < args.size()) {
            options->qt6_inputs << args[++i];
        } else if (args[i] == QLatin1String("--qt6-instructions") && i + 1 < args.size()) {
            options->qt6_instructions_path = args[++i];
        } else {
            options->inputs << args[i];
        }
    }
    // Checked after all arguments have been read, so the options may stand in any order relative
    // to the result files.
    if (options->out_path.isEmpty() || options->inputs.isEmpty()) {
        std::fprintf(stderr, "usage: vkt_bench_report --out FILE [--notes FILE] [--instructions FILE] [--host FILE] "
                             "[--host-lazy FILE] [--qt6-host-lazy FILE] [--host-subsystem FILE] [--qt6-host-subsystem FILE] "
                             "[--soak FILE] [--qt6 RESULT.json]... "
                             "[--qt6-instructions FILE] [--qt6-host FILE] [--qt6-soak FILE] RESULT.json...\n");
        return false;
    }
    return true;
}

// The title, how the figures were taken, and the machine.
void write_introduction(QTextStream& md, const REPORT& report)
{
    const RESULTS& results = report.results;
    const bool with_qt6 = report.with_qt6;
    // The text names one count for all benchmarks, so the largest is taken. Starting at 1 keeps
    // the sentence sensible for results without repetitions.
    int repetitions = 1;
    for (const FIGURE& f : results.figures) {
        repetitions = std::max(repetitions, f.repetitions);
    }

    QString qt = QStringLiteral("Qt ") + qt_version_of(results);
    if (with_qt6) {
        qt += QStringLiteral(" (the Qt 6 columns: Qt %1)").arg(qt_version_of(report.qt6));
    }
    md << "# Performance\n\n"
       << "The module's costs next to the alternatives that a host developer would otherwise use, "
       << "measured in one run of `make bench` (scripts/bench.sh): a Release build, the offscreen platform, "
       << "the host's real Tcl interpreter. Each figure is the median of " << repetitions
       << " repetitions, wall-clock time per operation; the repetitions of all benchmarks of a program are "
       << "interleaved, so that a ratio compares figures taken side by side. Wall-clock figures move with the "
       << "machine's load; the instruction columns count the instructions of the same operations with callgrind "
       << "(only what runs inside the measured operation, after an uncounted first one), which repeats "
       << "exactly and is the steadier guide to a ratio.";
    if (with_qt6) {
        md << " The same programs built with Qt 6 ran in the same run, after the Qt 5 ones; their ratios stand "
           << "in the Qt 6 columns, each against its peer built with Qt 6.";
    }
    // The date is the one recorded in the results' context, not the time at which the report is
    // written, so writing the document again from the same results keeps it.
    md << " Regenerate this file with `make bench`.\n\n"
       << "Run of " << results.context.value(QStringLiteral("date")).toString() << ".\n\n"
       << "## Machine\n\n| | |\n|---|---|\n"
       << machine_rows(results.context, qt) << "| omba_vkt | " VKT_VERSION " |\n\n";
}

// The ratios of the module's figures to their peers', against their targets.
void write_ratios(QTextStream& md, REPORT& report)
{
    const RESULTS& results = report.results;
    const RESULTS& qt6 = report.qt6;
    const bool with_qt6 = report.with_qt6;
    // A reference into the report, which is why this function takes it without const: gaps found
    // here reach main through it.
    bool& missing = report.missing;
    md << "## Ratios\n\n"
       << "| Measurement | Module | Peer | Ratio | Target | Met | Ratio (instructions) |";
    if (with_qt6) {
        md << " Qt 6: ratio | Qt 6: met | Qt 6: ratio (instructions) |";
    }
    // The separator has to have as many columns as the heading, or Markdown does not show the text
    // as a table. The Qt 6 part is therefore tied to the same condition in both.
    md << "\n|---|---:|---:|---:|---|---|---:|" << (with_qt6 ? "---:|---|---:|" : "") << "\n";

    std::printf("%-84s %12s %12s %7s %7s  %s%s\n", "ratio", "module", "peer", "ratio", "instr", "target",
                with_qt6 ? "  qt6 ratio, instr" : "");
    auto met_text = [](const RATIO& r, const RATIO_VALUE& v) {
        if (r.target <= 0) {
            return QStringLiteral("—");
        }
        // A target of exactly 1.0 is written "< 1" in the table and is met only below it, so a
        // lookup ratio of 1.0 gives "no". A keystroke ratio of 1.5 against "≤ 1.5" gives "yes". A
        // NaN ratio fails either comparison and gives "no".
        const bool ok = r.target == 1.0 ? v.ratio < 1.0 : v.ratio <= r.target;
        return ok ? QStringLiteral("yes") : QStringLiteral("no");
    };
    for (const RATIO& r : s_ratios) {
        const RATIO_VALUE v = ratio_of(r, results);
        // Computed without Qt 6 results as well; the empty set then gives an unmeasured value that
        // the rows do not use.
        const RATIO_VALUE v6 = ratio_of(r, qt6);
        QString qt6_cells;
        if (with_qt6) {
            // The cells are prepared before the test of the main figures, because a row that lacks
            // those still has to show its Qt 6 values and keep the number of columns.
            qt6_cells = v6.measured ? QStringLiteral(" %1 | %2 | %3 |")
                                          .arg(QString::number(v6.ratio, 'f', 2), met_text(r, v6), v6.instruction_ratio)
                                    : QStringLiteral(" — | not measured | — |");
            missing = missing || !v6.measured;
        }
        // The row is written with dashes instead of being left out, so a benchmark that was
        // renamed or did not run stays visible in the document. The names go to standard error,
        // where they show which key found nothing.
        if (!v.measured) {
            std::fprintf(stderr, "vkt_bench_report: no figure for %s or %s\n", r.module, r.peer);
            // The texts with signs such as "≤" and "—" go through fromUtf8 or QStringLiteral,
            // since QTextStream reads a plain char pointer as Latin-1 in Qt 5 and would garble
            // them.
            md << "| " << QString::fromUtf8(r.measurement) << QStringLiteral(" | — | — | — | ")
               << QString::fromUtf8(r.target_text) << QStringLiteral(" | not measured | — |") << qt6_cells << "\n";
            missing = true;
            continue;
        }
        md << "| " << QString::fromUtf8(r.measurement) << " | " << format_value(v.module, r.counter) << " | "
           << format_value(v.peer, r.counter) << " | " << QString::number(v.ratio, 'f', 2) << " | "
           << QString::fromUtf8(r.target_text) << " | " << met_text(r, v) << " | " << v.instruction_ratio << " |"
           << qt6_cells << "\n";
        std::printf("%-84s %12s %12s %7.2f %7s  %s %s", r.measurement, qPrintable(format_value(v.module, r.counter)),
                    qPrintable(format_value(v.peer, r.counter)), v.ratio, qPrintable(v.instruction_ratio),
                    r.target_text, r.target > 0 ? qPrintable(met_text(r, v)) : "");
        if (with_qt6) {
            std::printf("  %.2f, %s", v6.ratio, qPrintable(v6.instruction_ratio));
        }
        std::printf("\n");
    }
}

// Heap allocations per option lookup: the module's must be zero.
void write_allocations(QTextStream& md, const REPORT& report)
{
    const QMap<QString, FIGURE>& figures = report.results.figures;
    md << "\nHeap allocations per option lookup (target for the module: 0):\n\n"
       << "| Lookup | Module | unordered_map, std::string key | unordered_map, key made from const char* |\n"
       << "|---|---:|---:|---:|\n";
    for (const char* kind : {"full", "abbreviation", "miss"}) {
        // Looks up names such as BM_lookup_module/full. An absent benchmark gives a dash; the
        // report is const in this function, so such a gap does not count as a missing figure here.
        auto allocs = [&figures, kind](const char* family) {
            const auto it = figures.find(QStringLiteral("%1/%2").arg(QLatin1String(family), QLatin1String(kind)));
            return it == figures.end()
                       ? QStringLiteral("—")
                       : QString::number(it->counters.value(QStringLiteral("allocs_per_lookup")), 'g', 3);
        };
        md << "| " << kind << " | " << allocs("BM_lookup_module") << " | " << allocs("BM_lookup_unordered_map") << " | "
           << allocs("BM_lookup_unordered_map_cstr") << " |\n";
        std::printf("allocations per lookup, %-13s module %s, unordered_map %s\n", kind,
                    qPrintable(allocs("BM_lookup_module")), qPrintable(allocs("BM_lookup_unordered_map")));
    }
}

// Growth with the number of dialogs: a starting host that quits before its
// event loop turns, and vkt_host from start to exit.
void write_growth_section(QTextStream& md, REPORT& report)
{
    const RESULTS& results = report.results;
    const RESULTS& qt6 = report.qt6;
    const bool with_qt6 = report.with_qt6;
    bool& missing = report.missing;
    md << "\n## Growth with the number of dialogs\n\n"
       << "Registering N dialogs and destroying them with their host widget, no posted event processed (as a host "
       << "that registers before its event loop runs and quits before it turns), and `vkt_host` run from start "
       << "to exit over a tasks file of the same dialogs in 10 subsystems, headless, with a script that only "
       << "exits (median of its runs). Linear growth gives 10 and 5.";
    if (with_qt6) {
        md << " The rows marked Qt 6 are the same measurements of the programs built with Qt 6.";
    }
    md << "\n\n| Measurement | 100 | 1,000 | 5,000 | 1,000 / 100 | 5,000 / 1,000 | Target | Met |\n"
       << "|---|---:|---:|---:|---:|---:|---|---|\n";
    write_growth(md, results, "", missing);
    // The same rows again with a prefix, and only with Qt 6 results: an empty set would otherwise
    // fill the table with dashes and mark the report as incomplete.
    if (with_qt6) {
        write_growth(md, qt6, "Qt 6: ", missing);
    }
    md << "\nThe destruction's share of registration and destruction, measured in the same runs:\n\n"
       << "| Dialogs | Module | Hand-built |" << (with_qt6 ? " Qt 6: module | Qt 6: hand-built |" : "") << "\n"
       << "|---:|---:|---:|" << (with_qt6 ? "---:|---:|" : "") << "\n";
    for (const int size : s_growth_sizes) {
        auto share = [size](const RESULTS& set, const char* family) {
            const auto it = set.figures.find(QStringLiteral("%1/%2").arg(QLatin1String(family)).arg(size));
            // The counter is tested for separately, because a lookup of an absent one would give 0
            // and read as "0%", a claim that destruction costs nothing. The counter holds a
            // fraction: 0.25 is shown as "25%".
            return it == set.figures.end() || !it->counters.contains(QStringLiteral("destroy_share"))
                       ? QStringLiteral("—")
                       : QStringLiteral("%1%").arg(100 * it->counters.value(QStringLiteral("destroy_share")), 0, 'f',
                                                   0);
        };
        md << "| " << QLocale(QLocale::English).toString(size) << " | " << share(results, "BM_teardown_module") << " | "
           << share(results, "BM_teardown_floor") << " |";
        if (with_qt6) {
            md << " " << share(qt6, "BM_teardown_module") << " | " << share(qt6, "BM_teardown_floor") << " |";
        }
        md << "\n";
    }

    // The checker over one dialog of many components.
    md << "\n## Growth of the checker with the components of one dialog\n\n"
       << "`vkt_lint`'s checks of one definition of N components of the mix above, parse included "
       << "(`BM_check_one_dialog`). Linear growth gives 10.\n\n"
       << "| Measurement | 10,000 | 100,000 | 100,000 / 10,000 | Target | Met |\n|---|---:|---:|---:|---|---|\n";
    // Writes one row for one set of results. It captures `missing` by reference, so a gap in
    // either Qt build reaches the report.
    auto write_checker_growth = [&md, &missing](const RESULTS& set, const char* label) {
        const double small = set.figures.value(QStringLiteral("BM_check_one_dialog/10000")).ns;
        const double large = set.figures.value(QStringLiteral("BM_check_one_dialog/100000")).ns;
        const bool measured = small > 0 && large > 0;
        const double growth = measured ? large / small : NAN;
        missing = missing || !measured;
        // The sizes are a factor of 10 apart and the limit of 12 leaves the same margin as the
        // first step of the growth table. Times of 3 ms and 33 ms give 11.00 and "yes"; 3 ms and
        // 39 ms give 13.00 and "no".
        const QString met = !measured ? QStringLiteral("not measured")
                                      : (growth <= 12 ? QStringLiteral("yes") : QStringLiteral("no"));
        auto shown = [](double value) { return value > 0 ? format_time(value) : QStringLiteral("—"); };
        md << "| " << label << "Checker, one dialog | " << shown(small) << " | " << shown(large) << " | "
           << (measured ? QString::number(growth, 'f', 2) : QStringLiteral("—")) << QStringLiteral(" | ≤ 12 | ") << met
           << " |\n";
        std::printf("%s%-84s %7s  %s\n", label, "Checker, one dialog, 100,000 / 10,000 components",
                    measured ? qPrintable(QString::number(growth, 'f', 2)) : "—", qPrintable(met));
    };
    write_checker_growth(results, "");
    if (with_qt6) {
        write_checker_growth(qt6, "Qt 6: ");
    }

    // One large dialog, and one large subsystem.
    md << "\n## Growth with the components of one dialog and the dialogs of one subsystem\n\n"
       << "One dialog of N fields registered with the manager and opened (`BM_register_fields`), and `vkt_host` "
       << "from start to exit over a tasks file of N dialogs of the mix above, all in one subsystem (median of "
       << "its runs). Ten times as many give 10 when the growth is linear.\n\n"
       << "| Measurement | 1,000 | 10,000 | 10,000 / 1,000 | Target | Met |\n|---|---:|---:|---:|---|---|\n";
    auto write_size_growth = [&md, &missing](const RESULTS& set, const char* label) {
        // Seconds become nanoseconds to match the benchmark figure in the other row. With no runs
        // of that size the median is 0, which the rows take as not measured.
        auto host_time = [&set](int size) {
            std::vector<double> taken;
            for (const auto& run : set.host_subsystem_runs.value(size)) {
                taken.push_back(run.first * 1e9);
            }
            return median(taken);
        };
        // Gathers a benchmark time and a vkt_host time under one shape, so both go through the
        // same check and the same output. The entries are evaluated in place, for the set that was
        // passed in.
        const struct
        {
            const char* what;
            double small;
            double large;
        } rows[] = {
            {"Components of one dialog, registered and opened",
             set.figures.value(QStringLiteral("BM_register_fields/1000")).ns,
             set.figures.value(QStringLiteral("BM_register_fields/10000")).ns},
            {"Dialogs of one subsystem, vkt_host start to exit", host_time(1000), host_time(10000)},
        };
        for (const auto& row : rows) {
            const bool measured = row.small > 0 && row.large > 0;
            const double growth = measured ? row.large / row.small : NAN;
            missing = missing || !measured;
            const QString met = !measured ? QStringLiteral("not measured")
                                          : (growth <= 12 ? QStringLiteral("yes") : QStringLiteral("no"));
            // Adds a step for whole seconds to format_time, since a host run over 10,000 dialogs
            // may take that long: 2.5e9 ns is shown as "2.50 s" and not as "2500.00 ms".
            auto shown = [](double value) {
                return value <= 0    ? QStringLiteral("—")
                       : value < 1e9 ? format_time(value)
                                     : QStringLiteral("%1 s").arg(value / 1e9, 0, 'f', 2);
            };
            md << "| " << label << row.what << " | " << shown(row.small) << " | " << shown(row.large) << " | "
               << (measured ? QString::number(growth, 'f', 2) : QStringLiteral("—")) << QStringLiteral(" | ≤ 12 | ")
               << met << " |\n";
            std::printf("%s%-84s %7s  %s\n", label,
                        qPrintable(QStringLiteral("%1, 10,000 / 1,000").arg(QLatin1String(row.what))),
                        measured ? qPrintable(QString::number(growth, 'f', 2)) : "—", qPrintable(met));
        }
    };
    write_size_growth(results, "");
    if (with_qt6) {
        write_size_growth(qt6, "Qt 6: ");
    }
}

// vkt_host built on first use (--lazy) against built at registration, from
// start to exit: time and peak memory, with the targets at 5,000 dialogs.
void write_first_use_rows(QTextStream& md, const RESULTS& results, const char* label, bool& missing)
{
    // The values keep the units of the file, seconds or KiB, because they are only divided by each
    // other afterwards.
    auto host_median = [](const QMap<int, std::vector<std::pair<double, double>>>& runs, int size, bool time) {
        std::vector<double> taken;
        for (const auto& run : runs.value(size)) {
            taken.push_back(time ? run.first : run.second);
        }
        return median(taken);
    };
    for (const bool time : {true, false}) {
        md << "| " << label << (time ? "start to exit" : "peak resident memory") << " |";
        // Stays like this unless the column for 5,000 dialogs yields a ratio, so the text doubles
        // as the sign for a missing figure after the loop.
        QString met = QStringLiteral("not measured");
        for (const int size : s_growth_sizes) {
            const double eager = host_median(results.host_runs, size, time);
            const double lazy = host_median(results.host_lazy_runs, size, time);
            // Needs both kinds of run at this size. With medians of 20 s for building at
            // registration and 1.5 s on first use the ratio is 0.075, within the limit of 0.10.
            const double ratio = eager > 0 && lazy > 0 ? lazy / eager : NAN;
            md << " " << (std::isnan(ratio) ? QStringLiteral("—") : QString::number(ratio, 'f', 3)) << " |";
            // The two smaller sizes are shown but not judged, and a gap in them leaves `missing`
            // alone. The limits here have to agree with the texts written at the end of the row.
            if (size == 5000 && !std::isnan(ratio)) {
                met = ratio <= (time ? 0.10 : 0.15) ? QStringLiteral("yes") : QStringLiteral("no");
            }
        }
        if (met == QLatin1String("not measured")) {
            missing = true;
        }
        md << QString::fromUtf8(time ? " ≤ 0.10" : " ≤ 0.15") << " at 5,000 | " << met << " |\n";
        std::printf("%svkt_host --lazy / eager, %-60s %s\n", label, time ? "start to exit" : "peak memory",
                    qPrintable(met));
    }
}

void write_first_use_section(QTextStream& md, REPORT& report)
{
    md << "\n## Built on first use\n\n"
       << "`vkt_host --lazy` has the manager keep each definition and build its dialog when it is first opened; "
       << "these are its figures over those of the same runs that build every dialog at registration (the growth "
       << "table above). The time from a request to the shown dialog is in the ratios table: the first opening "
       << "builds the dialog, which the other way pays at registration.\n\n"
       << "| vkt_host --lazy / vkt_host | 100 | 1,000 | 5,000 | Target | Met |\n"
       << "|---|---:|---:|---:|---|---|\n";
    write_first_use_rows(md, report.results, "", report.missing);
    if (report.with_qt6) {
        write_first_use_rows(md, report.qt6, "Qt 6: ", report.missing);
    }
}

// How one figure stands to another, in words, so that a sentence never
// says more than its two figures do: within 2% they count as even.
QString compared(double module, double peer, const char* less, const char* more)
{
    // Written as a negated comparison so that NaN is caught along with 0 and negative values; a
    // test for "<= 0" would let NaN through.
    if (!(module > 0) || !(peer > 0)) {
        return QStringLiteral("not measured");
    }
    const double ratio = module / peer;
    // A figure of 97 against 100 gives `less`, 103 against 100 gives `more`, and 101 against 100
    // counts as even. The limits themselves, 0.98 and 1.02, belong to the even range.
    if (ratio < 0.98) {
        return QString::fromLatin1(less);
    }
    if (ratio > 1.02) {
        return QString::fromLatin1(more);
    }
    return QStringLiteral("about even");
}

// Instructions per dialog of a registration benchmark of `dialogs` dialogs;
// 0 when not counted.
double instructions_per_dialog(const RESULTS& set, const char* family, int dialogs)
{
    // One operation of these benchmarks covers all the dialogs, so the count per operation is
    // divided by their number: 500,000,000 for 100 dialogs gives 5,000,000. An absent count stays
    // 0, which `millions` and `compared` recognize.
    return set.instructions.value(QStringLiteral("%1/%2").arg(QLatin1String(family)).arg(dialogs), 0) / dialogs;
}

// A per-dialog instruction count in millions.
QString millions(double instructions)
{
    return instructions > 0 ? QStringLiteral("%1 M").arg(instructions / 1e6, 0, 'f', 2) : QStringLiteral("—");
}

// The sentences that read the figures of this run: each states its figures
// and says which way they compare, from the figures themselves.
void write_findings(QTextStream& md, const REPORT& report)
{
    const QMap<QString, FIGURE>& figures = report.results.figures;
    md << "\n## What this run shows\n\n"
       << "Written from the figures of this document, by the run that measured them.\n\n";

    // The option lookup against the map with a ready key and with a key
    // made from the const char* that the command layer hands over.
    bool allocates = false;
    for (const char* kind : {"full", "abbreviation", "miss"}) {
        // Gives 0 for a benchmark without a figure; `compared` then says "not measured" instead of
        // naming a winner.
        auto ns = [&figures, kind](const char* family) {
            return figures.value(QStringLiteral("%1/%2").arg(QLatin1String(family), QLatin1String(kind))).ns;
        };
        auto allocs = [&figures, kind](const char* family) {
            return figures.value(QStringLiteral("%1/%2").arg(QLatin1String(family), QLatin1String(kind)))
                .counters.value(QStringLiteral("allocs_per_lookup"));
        };
        // Collected over the three kinds of lookup, so a single one that allocates changes the
        // sentence after the loop.
        allocates = allocates || allocs("BM_lookup_module") > 0;
        const double module = ns("BM_lookup_module");
        const double ready = ns("BM_lookup_unordered_map");
        const double made = ns("BM_lookup_unordered_map_cstr");
        // Compares the characters, because equal string literals in different places need not have
        // the same address. The last case is the miss and needs no test of its own.
        const char* what = std::strcmp(kind, "full") == 0           ? "by its full name"
                           : std::strcmp(kind, "abbreviation") == 0 ? "by an abbreviation"
                                                                    : "that finds nothing (a miss)";
        md << "- An option lookup " << what << ": the module " << format_time(module) << ", `unordered_map` "
           << format_time(ready) << " with a ready `std::string` key (the module "
           << compared(module, ready, "faster", "slower") << ") and " << format_time(made)
           << " with the key made from the `const char*` (the module " << compared(module, made, "faster", "slower")
           << ").\n";
    }
    md << "- "
       << (allocates ? "An option lookup of the module allocates." : "No option lookup of the module allocates.")
       << "\n";

    // Registration in instructions, where the three hand-built peers stand.
    auto registration = [&md](const RESULTS& set, const char* label) {
        // Instruction counts are used here rather than times, so the sentence does not move with
        // the load of the machine. The three names share the size 100, which
        // instructions_per_dialog also divides by.
        const double module = instructions_per_dialog(set, "BM_register_module", 100);
        const double floor = instructions_per_dialog(set, "BM_register_floor", 100);
        const double tree = instructions_per_dialog(set, "BM_register_floor_tree", 100);
        const double loader = instructions_per_dialog(set, "BM_register_uiloader", 100);
        // The sentence relates these three to each other and is left out as a whole when one is
        // absent; it would otherwise divide by 0. The figure for QUiLoader is optional and adds a
        // clause when it is there.
        if (!(module > 0) || !(floor > 0) || !(tree > 0)) {
            return;
        }
        md << "- " << label << "Registering 100 dialogs: " << millions(module) << " instructions a dialog, "
           << QString::number(module / floor, 'f', 2) << " times the hand-built floor (" << millions(floor) << ") and "
           << QString::number(module / tree, 'f', 2) << " times the hand-built dialog with the module's widget tree ("
           << millions(tree) << "), which itself takes " << QString::number(tree / floor, 'f', 2) << " times the floor";
        if (loader > 0) {
            md << "; QUiLoader takes " << millions(loader) << " (the module "
               << compared(module, loader, "cheaper", "dearer") << ")";
        }
        md << ".\n";
    };
    registration(report.results, "");
    if (report.with_qt6) {
        registration(report.qt6, "Qt 6: ");
    }

    // Memory kept per dialog.
    auto memory = [&md](const RESULTS& set, const char* label) {
        // The /iterations:1 part belongs to the name: read_results strips the minimum time and
        // nothing else.
        auto bytes = [&set](const char* family) {
            return set.figures.value(QStringLiteral("%1/1000/iterations:1").arg(QLatin1String(family)))
                .counters.value(QStringLiteral("bytes_per_dialog"));
        };
        const double module = bytes("BM_memory_module");
        const double floor = bytes("BM_memory_floor");
        const double tree = bytes("BM_memory_floor_tree");
        if (!(module > 0) || !(floor > 0) || !(tree > 0)) {
            return;
        }
        // Divides by 1,000 and not by 1,024, so 61,440 bytes read "61 KB".
        auto kb = [](double b) { return QStringLiteral("%1 KB").arg(b / 1000, 0, 'f', 0); };
        // Splits the module's extra memory in two. With 60 KB for the module, 40 KB for the floor
        // and 55 KB for the floor with the tree, 20 KB lie above the floor and 15 KB of them are
        // the tree's.
        md << "- " << label << "Memory kept per dialog of 1,000: the module " << kb(module) << ", the hand-built floor "
           << kb(floor) << ", the hand-built dialog with the module's widget tree " << kb(tree) << "; of the "
           << kb(module - floor) << " above the floor, " << kb(tree - floor) << " are the tree's.\n";
    };
    memory(report.results, "");
    if (report.with_qt6) {
        memory(report.qt6, "Qt 6: ");
        // Compares the module with itself across the two builds, so the Qt 6 count stands first
        // and the Qt 5 count takes the place of the peer.
        const double qt5 = instructions_per_dialog(report.results, "BM_register_module", 100);
        const double qt6 = instructions_per_dialog(report.qt6, "BM_register_module", 100);
        if (qt5 > 0 && qt6 > 0) {
            md << "- Built with Qt 6, registering takes " << millions(qt6) << " instructions a dialog against "
               << millions(qt5) << " with Qt 5 (Qt 6 " << compared(qt6, qt5, "cheaper", "dearer") << ").\n";
        }
    }
}

// The resident memory of vkt_host by reloads so far, from a soak file.
QMap<int, double> read_soak(const QString& path)
{
    QMap<int, double> readings;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return readings;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Wants a reload count and a size that are both positive, so empty or partial lines drop
        // out. The line "100 51200" is stored as 51,200 KiB after 100 reloads; a second line for
        // the same count replaces the first.
        if (fields.size() == 2 && fields[0].toInt() > 0 && fields[1].toDouble() > 0) {
            readings.insert(fields[0].toInt(), fields[1].toDouble());
        }
    }
    return readings;
}

// Resident memory through a long --watch run: after 100 and after 500
// reloads, which are to be within 10% of each other.
void write_soak_section(QTextStream& md, const OPTIONS& options, bool& missing)
{
    const QMap<int, double> soak = read_soak(options.soak_path);
    const QMap<int, double> qt6_soak = read_soak(options.qt6_soak_path);
    // The soak run is optional: without readings the section is left out and nothing counts as
    // missing. This depends on the soak files alone, so a Qt 6 row can appear even when the report
    // has no other Qt 6 columns.
    if (soak.isEmpty() && qt6_soak.isEmpty()) {
        return;
    }
    md << "\n## Memory through a long --watch run\n\n"
       << "`scripts/soak.sh`: `vkt_host --watch` on a tasks file of two dialogs that is rewritten 500 times, in "
       << "place and by rename, with titles, defaults, item commands and rows edited, now and then a dialog that "
       << "the module would refuse (left out of that load) or a file that does not parse, while a script opens "
       << "both dialogs every quarter of a second and never hides them. Resident memory (VmRSS) after the "
       << "first, the 100th and the 500th reload.\n\n"
       << "| Build | 1 | 100 | 500 | 500 / 100 | Target | Met |\n|---|---:|---:|---:|---:|---|---|\n";
    auto row = [&md, &missing](const char* build, const QMap<int, double>& readings) {
        // A build without readings gets no row, while one with readings that lack the 100th or
        // 500th reload gets a row with dashes and marks the report as incomplete.
        if (readings.isEmpty()) {
            return;
        }
        auto mb = [](double kib) {
            return kib > 0 ? QStringLiteral("%1 MB").arg(kib / 1024, 0, 'f', 1) : QStringLiteral("—");
        };
        const double at_100 = readings.value(100);
        const double at_500 = readings.value(500);
        // Only the two readings that are compared have to be there; the one after the first reload
        // is for information and may be a dash. Sizes of 50 MB and 52 MB give a ratio of 1.04,
        // within the limit of 1.10.
        const bool known = at_100 > 0 && at_500 > 0;
        missing = missing || !known;
        const double ratio = known ? at_500 / at_100 : 0;
        md << "| " << build << " | " << mb(readings.value(1)) << " | " << mb(at_100) << " | " << mb(at_500) << " | "
           << (known ? QString::number(ratio, 'f', 2) : QStringLiteral("—")) << " | " << QStringLiteral("≤ 1.10")
           << " | " << (known ? QString::fromLatin1(ratio <= 1.10 ? "yes" : "**no**") : QStringLiteral("—")) << " |\n";
        std::printf("soak, %-5s resident after 100 reloads %s, after 500 %s\n", build, qPrintable(mb(at_100)),
                    qPrintable(mb(at_500)));
    };
    row("Qt 5", soak);
    row("Qt 6", qt6_soak);
}

// Every figure of every program, with its instructions and counters.
void write_all_figures(QTextStream& md, const REPORT& report)
{
    const QMap<QString, FIGURE>& figures = report.results.figures;
    const QMap<QString, double>& instructions = report.results.instructions;
    const RESULTS& qt6 = report.qt6;
    const bool with_qt6 = report.with_qt6;
    md << "\n## All figures\n\n| Benchmark | Time per operation | Instructions per operation | Counters |"
       << (with_qt6 ? " Qt 6: time | Qt 6: instructions | Qt 6: counters |" : "") << "\n"
       << "|---|---:|---:|---|" << (with_qt6 ? "---:|---:|---|" : "") << "\n";
    auto counters_text = [](const FIGURE& figure) {
        QStringList counters;
        for (auto c = figure.counters.begin(); c != figure.counters.end(); ++c) {
            // Four significant digits, with an exponent for large values: 12345.6 becomes
            // "1.235e+04". The map keeps the counters sorted by name, so the cells of both builds
            // list them in the same order.
            counters << QStringLiteral("%1 = %2").arg(c.key()).arg(c.value(), 0, 'g', 4);
        }
        return counters.join(QStringLiteral(", "));
    };
    auto count_text = [](const QMap<QString, double>& counts, const QString& name) {
        const double count = counts.value(name, 0);
        return count > 0 ? QString::number(count, 'f', 0) : QStringLiteral("—");
    };
    // The rows follow the names of the first set of results, in the order of QMap, by name. A
    // benchmark found only among the Qt 6 results has no row here.
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        md << "| `" << it.key() << "` | " << format_time(it->ns) << " | " << count_text(instructions, it.key()) << " | "
           << counters_text(*it) << " |";
        if (with_qt6) {
            const auto other = qt6.figures.find(it.key());
            // Three cells are written even without a counterpart, to match the three Qt 6 columns
            // of the heading.
            if (other == qt6.figures.end()) {
                md << QStringLiteral(" — | — | |");
            } else {
                md << " " << format_time(other->ns) << " | " << count_text(qt6.instructions, it.key()) << " | "
                   << counters_text(*other) << " |";
            }
        }
        md << "\n";
    }
}

// Writes the document; false when the file cannot be written.
bool write_document(const QString& path, const QString& doc)
{
    QFile out(path);
    // Truncate drops the old content, so a shorter document leaves no remains of a longer one
    // behind.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "vkt_bench_report: cannot write %s\n", qPrintable(path));
        return false;
    }
    out.write(doc.toUtf8());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    OPTIONS options;
    // arguments() starts with the program's name, which mid(1) removes; it would otherwise be
    // taken for a result file.
    if (!parse_options(app.arguments().mid(1), &options)) {
        return 1;
    }
    REPORT report;
    // The second set is read only when the first succeeded. Both calls are made without regard to
    // whether Qt 6 results were named, since an empty list of inputs succeeds.
    if (!read_set(options.inputs, options.instructions_path, options.host_path, options.host_lazy_path,
                  options.host_subsystem_path, report.results)
        || !read_set(options.qt6_inputs, options.qt6_instructions_path, options.qt6_host_path,
                     options.qt6_host_lazy_path, options.qt6_host_subsystem_path, report.qt6)) {
        return 1;
    }
    // Decided by the --qt6 result files alone. Instruction or host files for Qt 6 without them are
    // read but bring no columns.
    report.with_qt6 = !options.qt6_inputs.isEmpty();

    QString doc;
    // The document is built in memory and written at the end, so a wrong argument or an unreadable
    // result file leaves an existing document untouched.
    QTextStream md(&doc);
    // The order of these calls is the order of the document. The sections refer to each other as
    // "the growth table above" or "the mix above", so moving one may call for a change in its
    // text.
    write_introduction(md, report);
    write_ratios(md, report);
    write_allocations(md, report);
    write_growth_section(md, report);
    write_first_use_section(md, report);
    write_soak_section(md, options, report.missing);
    write_findings(md, report);
    write_all_figures(md, report);
    if (!options.notes_path.isEmpty()) {
        const QString notes = read_text(options.notes_path);
        // Notes that cannot be read count as absent and do not fail the report.
        if (!notes.isEmpty()) {
            md << "\n" << notes;
        }
    }
    // The stream is flushed before the string behind it is read, so the document is complete when
    // it is handed on.
    md.flush();

    if (!write_document(options.out_path, doc)) {
        return 1;
    }
    // Tested after the sections have run and the document is written, since each of them may have
    // found a gap. The message goes to standard error and the exit status stays 0.
    if (report.missing) {
        std::fprintf(stderr, "vkt_bench_report: some figures are missing; see the document\n");
    }
    std::printf("wrote %s\n", qPrintable(options.out_path));
    return 0;
}
