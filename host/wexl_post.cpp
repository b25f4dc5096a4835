// SPDX-License-Identifier: BSD-3-Clause
// Running commands in the host's interpreter, the time limit of quiet posts,
// the observers told of posts, and the journal of the layer's calls.

#include "host/wexl_private.h"

#include "host/huv_util.h"

#include <chrono>
#include <utility>

namespace {

// Plain pointers with constant initialisation, valid from process start to
// its very end, like the interpreter's in wexl_interpreter.cpp.
std::vector<std::string>* s_journal = nullptr;
WEXL_POST_OBSERVER s_observer = nullptr;
void* s_observer_data = nullptr;
WEXL_POST_OBSERVER s_stopped_observer = nullptr;
void* s_stopped_observer_data = nullptr;
WEXL_OVERRUN_OBSERVER s_overrun_observer = nullptr;
void* s_overrun_observer_data = nullptr;
int s_quiet_time_limit = 5000;  // milliseconds; 0: none

void report_post(const char* command, int code, const std::string& result)
{
    if (s_observer != nullptr) {
        s_observer(command, code, result, s_observer_data);
    }
}

// Sets a time limit of s_quiet_time_limit from now on the interpreter, unless
// there is none to set or one is set already (a quiet post inside another, or
// a limit of the integrator's own), which then bounds this post too and is
// left alone. True when this call set the limit; the caller then clears it
// with Tcl_LimitTypeReset once the post has ended.
bool begin_time_limit(Tcl_Interp* interp)
{
    if (s_quiet_time_limit <= 0 || Tcl_LimitTypeEnabled(interp, TCL_LIMIT_TIME)) {
        return false;
    }
    Tcl_Time deadline;
    Tcl_GetTime(&deadline);
    const long microseconds = deadline.usec + (s_quiet_time_limit % 1000) * 1000L;
    deadline.sec += s_quiet_time_limit / 1000 + microseconds / 1000000;
    deadline.usec = microseconds % 1000000;
    Tcl_LimitSetTime(interp, &deadline);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_TIME);
    return true;
}

}  // namespace

namespace wexl_private {

void note(const char* call, const char* argument)
{
    if (s_journal == nullptr) {
        return;
    }
    std::string line = call;
    if (argument != nullptr) {
        line.push_back(' ');
        line.append(argument);
    }
    s_journal->push_back(std::move(line));
}

}  // namespace wexl_private

void wexl_set_journal(std::vector<std::string>* journal)
{
    s_journal = journal;
}

int wexl_post(const char* command, bool quiet, std::string* result)
{
    wexl_private::note("wexl_post", huv_text_or_empty(command));
    std::string text;
    int code = TCL_ERROR;
    bool stopped = false;
    bool overran = false;
    long long took = 0;
    Tcl_Interp* interp = wexl_private::host_interpreter();
    if (interp == nullptr) {
        text = "no Tcl interpreter";
    } else {
        Tcl_Preserve(interp);
        Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
        const bool limited = quiet && begin_time_limit(interp);
        const auto start = std::chrono::steady_clock::now();
        code = Tcl_EvalEx(interp, huv_text_or_empty(command), -1, TCL_EVAL_GLOBAL);
        took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        text = Tcl_GetStringResult(interp);
        if (limited) {
            // Also clears the limit's exceeded state, so that the command
            // that made this post, if any, goes on running.
            stopped = Tcl_LimitExceeded(interp) != 0;
            overran = !stopped && took > s_quiet_time_limit;
            Tcl_LimitTypeReset(interp, TCL_LIMIT_TIME);
        }
        Tcl_RestoreInterpState(interp, state);
        Tcl_Release(interp);
    }
    if (!quiet) {
        report_post(huv_text_or_empty(command), code, text);
    } else if (stopped && s_stopped_observer != nullptr) {
        s_stopped_observer(huv_text_or_empty(command), code, text, s_stopped_observer_data);
    } else if (overran && s_overrun_observer != nullptr) {
        s_overrun_observer(huv_text_or_empty(command), took, s_overrun_observer_data);
    }
    if (result != nullptr) {
        *result = std::move(text);
    }
    return code;
}

void wexl_set_post_observer(WEXL_POST_OBSERVER observer, void* data)
{
    s_observer = observer;
    s_observer_data = data;
}

void wexl_set_overrun_post_observer(WEXL_OVERRUN_OBSERVER observer, void* data)
{
    s_overrun_observer = observer;
    s_overrun_observer_data = data;
}

void wexl_set_stopped_post_observer(WEXL_POST_OBSERVER observer, void* data)
{
    s_stopped_observer = observer;
    s_stopped_observer_data = data;
}

void wexl_set_quiet_post_time_limit(int milliseconds)
{
    s_quiet_time_limit = milliseconds > 0 ? milliseconds : 0;
}

int wexl_get_quiet_post_time_limit()
{
    return s_quiet_time_limit;
}
