// The handlers of the function calls whose value is folded when the
// expression is compiled: saved results (r(), return(), e(), s(),
// has_eprop()), settings (c(), _caller()) and the run-time constants.
#include <cstring>
#include <string>

#include "interp/expr/cvals.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr_functab.h"
#include "interp/syntax/names.h"

namespace {

// The constant functions, folded from the run-time constants.
struct constant {
    const char* name;
    double value;
};
// The upper limits stay below what the storage could hold: byte stops at 100 instead of 127, int
// at 32740 instead of 32767, and maxdouble lies just under 2 to the power 1023. The hexadecimal
// forms give the floating-point limits exactly.
constexpr constant CONSTANTS[] = {
    {"byteorder", 2.0},
    {"maxdouble", 0x1.fffffffffffffp+1022},
    {"mindouble", -0x1.fffffffffffffp+1022},
    {"epsdouble", 0x1p-52},
    {"smallestdouble", 0x1p-1022},
    {"maxfloat", 0x1.fffffep+126},
    {"minfloat", -0x1.fffffep+126},
    {"epsfloat", 0x1p-23},
    {"maxlong", 2147483620.0},
    {"minlong", -2147483647.0},
    {"maxint", 32740.0},
    {"minint", -32767.0},
    {"maxbyte", 100.0},
    {"minbyte", -127.0},
};

// A saved result looked up by class: the kind found, with its value or
// text.
int find_result(int cls, const char* name, double* value, const char** text)
{
    // res_find keeps what it found for the res_found calls, so the value or text must be taken
    // before another lookup. Only the output that belongs to the returned kind is written.
    switch (res_find(cls, name)) {
    case RES_FOUND_SCALAR: *value = res_found_value(); return EXPR_FOUND_SCALAR;
    case RES_FOUND_MACRO: *text = res_found_macro(); return EXPR_FOUND_MACRO;
    case RES_FOUND_MATRIX: return EXPR_FOUND_MATRIX;
    default: return EXPR_FOUND_NONE;
    }
}

}  // namespace

void expr_fn_result(int cls, const char* call_b, const char* call_e)
{
    const std::string name = expr_call_text(call_b, call_e);
    expr_prog* p = expr_cs.prog;
    if (cls == EXPR_RES_E) {
        // These names can return before expr_trace_result is reached, so their use is reported
        // here.
        if (name == "sample" || name == "b" || name == "V" || name == "Cns") expr_trace_impure();
        if (name == "sample") {
            // Without estimation results, or without their marker, no
            // observation is in the sample.
            const int32_t v = est_type_code() != 0 ? syn_var_index("(e)") : 0;
            // The sample marker varies by observation, so it is compiled as a variable load and
            // not folded to one number.
            if (v > 0) expr_emit(OP_VAR, v, EXPR_T_NUM);
            else expr_emit_number(0.0);
            return;
        }
        // e(b) and e(V) are stored under other names. Cns is treated this way only from version 11
        // on; before that it falls through to the ordinary lookup below.
        const char* sysname = name == "b" ? "_b" : name == "V" ? "VCE" : (name == "Cns" && set_version >= 1100) ? "Cns" : nullptr;
        if (sysname) {
            if (!expr_cs.matrix_mode) expr_abort_std(509);
            // Only the name is fixed now; the matrix is fetched when the program runs. Each pop
            // and emit pair keeps the type stack in step with the conversion from text to matrix.
            expr_emit(OP_TEXT, expr_add_string(p, sysname), EXPR_T_STR);
            expr_pop(EXPR_T_STR);
            expr_emit(OP_TEXT2MAT, -1, EXPR_T_MAT);
            expr_pop(EXPR_T_MAT);
            expr_emit(OP_MATGET, -1, EXPR_T_MAT);
            p->uses_matrices = 1;
            return;
        }
    }
    double value = 0;
    const char* text = nullptr;
    const int found = find_result(cls, name.c_str(), &value, &text);
    expr_trace_result(cls, name.c_str(), found, value);
    switch (found) {
    // The value is copied into the program as a constant, so a result saved later does not change
    // an expression already compiled.
    case EXPR_FOUND_SCALAR: expr_emit_number(value); return;
    case EXPR_FOUND_MACRO: expr_emit(OP_TEXT, expr_add_string(p, text ? text : ""), EXPR_T_STR); return;
    case EXPR_FOUND_MATRIX: {
        if (cls == EXPR_RES_S) expr_abort_std(198);
        // Each class has its own load opcode; the last choice serves e(), since s() was refused
        // just above.
        const int op = cls == EXPR_RES_R ? OP_RMAT : cls == EXPR_RES_RETURN ? OP_RETMAT : OP_EMAT;
        expr_emit(op, expr_add_string(p, name.c_str()), EXPR_T_MAT);
        return;
    }
    default:
        // An unknown result is not an error: a well-formed name gives missing, and only a
        // malformed one fails.
        if (syn_check_name(name.c_str(), 1)) expr_abort(198);
        expr_emit_number(MV_SYS);
        return;
    }
}

void expr_fn_has_eprop(const char* call_b, const char* call_e)
{
    std::string name = expr_call_text(call_b, call_e);
    if (!name.empty() && (name[0] == '"' || name[0] == '`')) {
        const bool compound = name[0] == '`';
        const size_t open = compound ? 2 : 1;
        const char* close = compound ? "\"'" : "\"";
        // The length test comes first: it keeps the subtraction below from wrapping around and
        // stops a lone quote from serving as both opening and closing mark.
        if (name.size() < open + strlen(close) || (compound && name[1] != '"') ||
            name.compare(name.size() - strlen(close), strlen(close), close) != 0)
            expr_abort_std(198);
        // For `"b"' the size is 5 and both marks take 2 characters, so one character from index 2
        // remains: b.
        name = name.substr(open, name.size() - open - strlen(close));
    }
    double value = 0;
    const char* text = nullptr;
    double result = 0;
    // Without a properties macro the loop is skipped and the answer is 0.
    if (find_result(EXPR_RES_E, "properties", &value, &text) == EXPR_FOUND_MACRO && text) {
        std::string words(text);
        size_t pos = 0;
        while (pos < words.size()) {
            const size_t start = words.find_first_not_of(' ', pos);
            if (start == std::string::npos) break;
            size_t end = words.find(' ', start);
            if (end == std::string::npos) end = words.size();
            // Whole words are compared, so asking for b does not match a property that merely
            // begins with b.
            if (words.compare(start, end - start, name) == 0) {
                // For b and V being listed is not enough: the matrix must also be present among
                // the estimation results.
                if (name == "b") result = obj_find_plain("_b", OBJ_EST_RESULT) ? 1 : 0;
                else if (name == "V") result = obj_find_plain("VCE", OBJ_EST_RESULT) ? 1 : 0;
                else result = 1;
                break;
            }
            pos = end;
        }
    }
    expr_emit_number(result);
}

void expr_fn_c(const char* call_b, const char* call_e)
{
    const std::string name = expr_call_text(call_b, call_e);
    const char* text = nullptr;
    double value = 0;
    // The return value tells which output was set: 1 for the number, 2 for the text; with any
    // other the setting is undefined.
    switch (set_cval(name.c_str(), &text, &value)) {
    case 1: expr_emit_number(value); return;
    case 2: expr_emit(OP_TEXT, expr_add_string(expr_cs.prog, text ? text : ""), EXPR_T_STR); return;
    default:
        out_error(("c(" + name + ") undefined\n").c_str());
        expr_abort(133);
    }
}

void expr_fn_caller(const char* call_b, const char* call_e)
{
    // A length of 2 means the call is exactly "()", with nothing between the parentheses.
    if (call_e - call_b != 2) expr_abort_std(198);
    // Versions are kept times 100, so 1150 gives 11.5. A zero ver_caller falls back to the version
    // in force.
    expr_emit_number((ver_caller ? ver_caller : set_version) / 100.0);
}

void expr_fn_constant(const char* name, const char* call_b, const char* call_e)
{
    if (call_e - call_b != 2) expr_abort_std(198);
    // A name not in the table emits nothing and would leave the call without a value, so callers
    // must pass only listed names.
    for (const constant& c : CONSTANTS)
        if (strcmp(c.name, name) == 0) expr_emit_number(c.value);
}
