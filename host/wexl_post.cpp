// Running commands in the host's interpreter, the observer told of them, and
// the journal of the layer's calls.

#include "host/wexl_private.h"

#include "host/huv_util.h"

#include <utility>

namespace {

// Plain pointers with constant initialisation, valid from process start to
// its very end, like the interpreter's in wexl_interpreter.cpp.
std::vector<std::string>* s_journal = nullptr;
WEXL_POST_OBSERVER s_observer = nullptr;
void* s_observer_data = nullptr;

void report_post(const char* command, int code, const std::string& result)
{
    if (s_observer != nullptr) {
        s_observer(command, code, result, s_observer_data);
    }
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

/*
 * wexl_post --
 *	Evaluates a command in the host's interpreter at global level.
 *
 * Results:
 *	The completion code; the result text (the error message on failure)
 *	in *result when given.
 *
 * Side effects:
 *	Whatever the command does. The interpreter's result and error state
 *	are restored afterwards, so that a command posted from inside a
 *	running command does not change that command's result. A call that is
 *	not quiet is reported to the post observer.
 */
int wexl_post(const char* command, bool quiet, std::string* result)
{
    wexl_private::note("wexl_post", huv_text_or_empty(command));
    std::string text;
    int code = TCL_ERROR;
    Tcl_Interp* interp = wexl_private::host_interpreter();
    if (interp == nullptr) {
        text = "no Tcl interpreter";
    } else {
        Tcl_Preserve(interp);
        Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
        code = Tcl_EvalEx(interp, huv_text_or_empty(command), -1, TCL_EVAL_GLOBAL);
        text = Tcl_GetStringResult(interp);
        Tcl_RestoreInterpState(interp, state);
        Tcl_Release(interp);
    }
    if (!quiet) {
        report_post(huv_text_or_empty(command), code, text);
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
