// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_commands.h"

#include <tcl.h>

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Run in the child's interpreter before anything else: standard output
// is redirected to standard error, and exit cannot end the child.
const char s_setup_script[] = R"tcl(
namespace eval ::vkt_lint {}
rename ::puts ::vkt_lint::puts
proc ::puts {args} {
    set n [llength $args]
    if {$n == 1 || ($n == 2 && [lindex $args 0] eq "-nonewline")} {
        set args [linsert $args end-1 stderr]
    } elseif {$n >= 2 && [lindex $args end-1] eq "stdout"} {
        lset args end-1 stderr
    }
    tailcall ::vkt_lint::puts {*}$args
}
proc ::exit {args} {
    return -code error "exit is not run while definitions are checked"
}
)tcl";

// The kinds of request, and of answer beside VKT_LINT_COMMANDS::KIND.
constexpr char s_source = 's';
constexpr char s_items = 'i';

// How much longer than the limit the checker waits for an answer before it
// ends the child: Tcl's own limit, checked at every command, answers first
// when Tcl commands keep running.
constexpr double s_grace_seconds = 0.5;

bool write_all(int fd, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        at += written;
        size -= std::size_t(written);
    }
    return true;
}

bool write_message(int fd, char kind, const char* data, std::uint32_t size)
{
    return write_all(fd, &kind, 1) && write_all(fd, &size, sizeof size) && write_all(fd, data, size);
}

// Reads `size` bytes; with a deadline, false when it passes first.
bool read_all(int fd, void* data, std::size_t size, const std::chrono::steady_clock::time_point* deadline)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        if (deadline != nullptr) {
            // Rounded up, and a poll that returns empty-handed looks at the
            // clock again: a wait cut short by the rounding must not pass
            // for the other side's end before the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline
                                                                           - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, int(left.count()));
            if (ready == 0 || (ready < 0 && errno == EINTR)) {
                continue;
            }
            if (ready < 0) {
                return false;
            }
        }
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

bool read_message(int fd, char* kind, std::string* text, const std::chrono::steady_clock::time_point* deadline)
{
    std::uint32_t size = 0;
    if (!read_all(fd, kind, 1, deadline) || !read_all(fd, &size, sizeof size, deadline)) {
        return false;
    }
    text->resize(size);
    return size == 0 || read_all(fd, &(*text)[0], size, deadline);
}

// Whether the process `pid` has a child of its own: a program that it
// started and waits for.
bool has_children(pid_t pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    return children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty();
}

// In the child: evaluates `script` at global level under Tcl's time limit, and
// for an items request splits the result as a combo box does. Returns the
// answer's kind, with its text in *answer: the error message, Tcl's reason
// for a result that is no list, or the items, each followed by a zero byte.
char evaluate(Tcl_Interp* interp, char request, const std::string& script, double limit, std::string* answer)
{
    Tcl_Time deadline;
    Tcl_GetTime(&deadline);
    const double whole = std::floor(limit);
    deadline.sec += long(whole);
    deadline.usec += long((limit - whole) * 1e6);
    if (deadline.usec >= 1000000) {
        deadline.sec += 1;
        deadline.usec -= 1000000;
    }
    Tcl_LimitSetTime(interp, &deadline);
    Tcl_LimitSetGranularity(interp, TCL_LIMIT_TIME, 1);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_TIME);
    const int code = Tcl_EvalEx(interp, script.data(), int(script.size()), TCL_EVAL_GLOBAL);
    const bool timed_out = Tcl_LimitExceeded(interp) != 0;
    Tcl_LimitTypeReset(interp, TCL_LIMIT_TIME);
    const std::string result = Tcl_GetStringResult(interp);
    Tcl_ResetResult(interp);
    if (timed_out) {
        return char(VKT_LINT_COMMANDS::TIMED_OUT);
    }
    if (code != TCL_OK) {
        *answer = result;
        return char(VKT_LINT_COMMANDS::FAILED);
    }
    if (request != s_items) {
        return char(VKT_LINT_COMMANDS::OK);
    }
    int count = 0;
    const char** items = nullptr;
    if (Tcl_SplitList(interp, result.c_str(), &count, &items) != TCL_OK) {
        *answer = Tcl_GetStringResult(interp);
        Tcl_ResetResult(interp);
        return char(VKT_LINT_COMMANDS::NOT_A_LIST);
    }
    for (int i = 0; i < count; ++i) {
        answer->append(items[i]);
        answer->push_back('\0');
    }
    Tcl_Free(reinterpret_cast<char*>(items));
    return char(count == 0 ? VKT_LINT_COMMANDS::EMPTY : VKT_LINT_COMMANDS::OK);
}

}  // namespace

VKT_LINT_COMMANDS::VKT_LINT_COMMANDS(double time_limit_seconds)
    : m_time_limit_seconds(time_limit_seconds)
{
}

VKT_LINT_COMMANDS::~VKT_LINT_COMMANDS()
{
    stop();
}

// The child takes a process group of its own, so that the checker can end it
// with everything it started; then one interpreter made as a host makes its
// own, then the redirection of puts and exit.
void VKT_LINT_COMMANDS::serve(int requests, int answers, double time_limit_seconds)
{
    ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) {
        ::dup2(null, 0);
        if (null != 0) {
            ::close(null);
        }
    }
    ::dup2(2, 1);
    Tcl_Interp* interp = Tcl_CreateInterp();
    std::string setup_error;
    if (Tcl_Init(interp) != TCL_OK || Tcl_EvalEx(interp, s_setup_script, -1, TCL_EVAL_GLOBAL) != TCL_OK) {
        setup_error = std::string("cannot set up a Tcl interpreter: ") + Tcl_GetStringResult(interp);
    }
    char request = 0;
    std::string text;
    while (read_message(requests, &request, &text, nullptr)) {
        std::string answer;
        char kind;
        if (!setup_error.empty()) {
            kind = char(FAILED);
            answer = setup_error;
        } else {
            kind = evaluate(interp, request, text, time_limit_seconds, &answer);
        }
        if (!write_message(answers, kind, answer.data(), std::uint32_t(answer.size()))) {
            break;
        }
    }
    ::_exit(0);
}

bool VKT_LINT_COMMANDS::start()
{
    int requests[2];
    int answers[2];
    if (::pipe2(requests, O_CLOEXEC) != 0) {
        return false;
    }
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ::close(requests[0]);
        ::close(requests[1]);
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        serve(requests[0], answers[1], m_time_limit_seconds);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    if (child < 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        return false;
    }
    // Also here, so that the group exists before the checker may end it.
    ::setpgid(child, child);
    m_child = child;
    m_requests = requests[1];
    m_answers = answers[0];
    return true;
}

// Ends the child and every process of its group, and waits for it.
void VKT_LINT_COMMANDS::stop()
{
    if (m_child <= 0) {
        return;
    }
    ::close(m_requests);
    ::close(m_answers);
    ::kill(-m_child, SIGKILL);
    int status = 0;
    while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
    }
    m_child = -1;
    m_requests = -1;
    m_answers = -1;
}

VKT_LINT_COMMANDS::OUTCOME VKT_LINT_COMMANDS::ask(char kind, const QByteArray& text)
{
    OUTCOME outcome;
    if (m_child <= 0) {
        if (!start()) {
            outcome.kind = FAILED;
            outcome.message =
                QStringLiteral("cannot start a process for Tcl: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return outcome;
        }
        if (!m_sourced.isEmpty() && kind != s_source) {
            const OUTCOME again = ask(s_source, m_sourced);
            if (again.kind != OK) {
                return again;
            }
        }
    }
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now()
                                       + std::chrono::duration_cast<clock::duration>(
                                           std::chrono::duration<double>(m_time_limit_seconds + s_grace_seconds));
    char answer_kind = 0;
    std::string answer;
    if (!write_message(m_requests, kind, text.constData(), std::uint32_t(text.size()))
        || !read_message(m_answers, &answer_kind, &answer, &deadline)) {
        const bool in_time = clock::now() < deadline;
        const bool waits_for_program = has_children(m_child);
        stop();
        outcome.kind = in_time ? FAILED : TIMED_OUT;
        if (in_time) {
            outcome.message = QStringLiteral("the process that runs Tcl ended");
        } else if (waits_for_program) {
            outcome.message = QStringLiteral("it waits for a program that it runs (exec), which was ended");
        } else {
            outcome.message = QStringLiteral("it is blocked where Tcl cannot stop it (a read, for example), and "
                                             "was ended");
        }
        return outcome;
    }
    outcome.kind = KIND(answer_kind);
    if (outcome.kind == TIMED_OUT) {
        outcome.message = QStringLiteral("Tcl's own time limit stopped it, between two of its Tcl commands");
    } else if (outcome.kind == OK && kind == s_items) {
        std::size_t from = 0;
        for (std::size_t end = answer.find('\0'); end != std::string::npos; end = answer.find('\0', from)) {
            outcome.items.append(QString::fromUtf8(answer.data() + from, int(end - from)));
            from = end + 1;
        }
    } else if (outcome.kind != OK) {
        outcome.message = QString::fromUtf8(answer.data(), int(answer.size()));
    }
    return outcome;
}

VKT_LINT_COMMANDS::OUTCOME VKT_LINT_COMMANDS::source(const QString& path)
{
    Tcl_Obj* words[2] = {Tcl_NewStringObj("source", -1), Tcl_NewStringObj(path.toUtf8().constData(), -1)};
    Tcl_Obj* command = Tcl_NewListObj(2, words);
    Tcl_IncrRefCount(command);
    const QByteArray script = Tcl_GetString(command);
    Tcl_DecrRefCount(command);
    const OUTCOME outcome = ask(s_source, script);
    m_sourced = outcome.kind == OK ? script : QByteArray();
    return outcome;
}

VKT_LINT_COMMANDS::OUTCOME VKT_LINT_COMMANDS::run_items_command(const QString& command)
{
    return ask(s_items, command.toUtf8());
}
