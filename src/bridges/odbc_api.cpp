// Finding and loading the driver manager, and resolving its entry points.
#include "bridges/odbc_api.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file_door.h"
#include "core/output.h"
#include "core/settings.h"

odbc_fn_table odbc_mgr;
SQLRETURN odbc_last_rc = 0;

namespace {

// The system's library folders, looked in after LD_LIBRARY_PATH.
constexpr const char* ODBC_SYSTEM_DIRS[] = {"/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib64", "/usr/lib64",
                                            "/lib", "/usr/local/lib"};

void odbc_say_missing_lib()
{
    out_level = OUT_ERROR;
    out_text("The ODBC file ");
    out_text(odbc_mgr.libname);
    out_text(" could not be found on this system.");
    out_newline();
    out_text("Setting the unix LD_LIBRARY_PATH environment variable may correct this error.");
    out_newline();
}

void odbc_say_missing_sym(const char* name)
{
    out_level = OUT_ERROR;
    out_text("The function ");
    out_text(name);
    out_text(" could not be found in ");
    out_text(odbc_mgr.libname);
    out_text(", ");
    out_newline();
    out_text("therefore, some ODBC services may be unavailable.");
    out_newline();
}

template <class F>
bool odbc_resolve(F*& slot, const char* name, bool required)
{
    slot = reinterpret_cast<F*>(dlsym(odbc_mgr.handle, name));
    if (slot || !required) return true;
    odbc_say_missing_sym(name);
    return false;
}

// Resolves the entry points in their fixed order; false after the message
// for the first one missing.
bool odbc_resolve_all()
{
    odbc_fn_table& m = odbc_mgr;
#define ODBC_SYM(f) odbc_resolve(m.f, #f, true)
    return ODBC_SYM(SQLDataSources) && ODBC_SYM(SQLDriverConnect) && ODBC_SYM(SQLDescribeCol) &&
           ODBC_SYM(SQLGetInfo) && ODBC_SYM(SQLTables) && ODBC_SYM(SQLColumns) && ODBC_SYM(SQLExecDirect) &&
           ODBC_SYM(SQLColAttribute) && ODBC_SYM(SQLPrepare) && ODBC_SYM(SQLDataSourcesW) &&
           ODBC_SYM(SQLDriverConnectW) && ODBC_SYM(SQLDescribeColW) && ODBC_SYM(SQLGetInfoW) &&
           ODBC_SYM(SQLTablesW) && ODBC_SYM(SQLColumnsW) && ODBC_SYM(SQLExecDirectW) &&
           ODBC_SYM(SQLColAttributeW) && ODBC_SYM(SQLPrepareW) && ODBC_SYM(SQLDisconnect) &&
           ODBC_SYM(SQLAllocHandle) && ODBC_SYM(SQLFreeHandle) && odbc_resolve(m.SQLFreeStmt, "SQLFreeStmt", false) &&
           ODBC_SYM(SQLBindCol) && ODBC_SYM(SQLGetData) && ODBC_SYM(SQLBindParameter) && ODBC_SYM(SQLFetch) &&
           ODBC_SYM(SQLSetEnvAttr) && ODBC_SYM(SQLSetConnectAttr) && ODBC_SYM(SQLSetStmtAttr) &&
           ODBC_SYM(SQLNumResultCols) && ODBC_SYM(SQLGetDiagRec) && ODBC_SYM(SQLError) && ODBC_SYM(SQLCloseCursor) &&
           ODBC_SYM(SQLBrowseConnect) && ODBC_SYM(SQLEndTran) && ODBC_SYM(SQLExecute);
#undef ODBC_SYM
}

}  // namespace

const char* odbc_library_name(int32_t mgr) { return mgr == 2 ? "libodbc.so.2" : "libiodbc.so.2"; }

std::vector<std::string> odbc_search_dirs(const char* env_path)
{
    std::vector<std::string> dirs;
    auto add = [&](const std::string& d) {
        // Only absolute folders: a relative entry would make the library a
        // file of the working directory, which is never loaded.
        if (d.empty() || d[0] != '/' || dirs.size() >= ODBC_SEARCH_MAX) return;
        dirs.push_back(d);
    };
    if (env_path) {
        const char* p = env_path;
        while (dirs.size() < ODBC_SEARCH_MAX) {
            const char* colon = strchr(p, ':');
            add(std::string(p, colon ? colon - p : strlen(p)));
            if (!colon) break;
            p = colon + 1;
        }
    }
    for (const char* d : ODBC_SYSTEM_DIRS) add(d);
    return dirs;
}

int32_t odbc_load_manager()
{
    if (odbc_mgr.loaded) return 0;
    if (odbc_mgr.handle) return 680;
    // The folders are read once a run, as the loader itself reads them.
    static const std::vector<std::string> dirs = odbc_search_dirs(getenv("LD_LIBRARY_PATH"));
    // The manager the setting names; when it is not on this system at all,
    // the other one (a Linux system usually has unixODBC only).
    const int32_t named = set_odbcmgr == 2 ? 2 : 1;
    for (const int32_t mgr : {named, 3 - named}) {
        snprintf(odbc_mgr.libname, sizeof odbc_mgr.libname, "%s", odbc_library_name(mgr));
        std::string path;
        for (const std::string& d : dirs) {
            std::string p = d + "/" + odbc_mgr.libname;
            if (file_exists(p.c_str())) {
                path = p;
                break;
            }
        }
        if (set_debug && !path.empty()) {
            out_level = OUT_TEXT;
            out_text("ODBC Library: ");
            out_text(path.c_str());
            out_newline();
        }
        // Found in none of the folders: the name alone goes through the
        // loader's own search (its cache and configured folders), which
        // never looks in the working directory.
        odbc_mgr.handle = dlopen(path.empty() ? odbc_mgr.libname : path.c_str(), RTLD_NOW);
        // A file that is there but does not load is that manager's failure.
        if (odbc_mgr.handle || !path.empty()) break;
    }
    if (!odbc_mgr.handle) {
        snprintf(odbc_mgr.libname, sizeof odbc_mgr.libname, "%s", odbc_library_name(named));
        odbc_say_missing_lib();
        return 680;
    }
    if (!odbc_resolve_all()) return 680;
    odbc_mgr.loaded = true;
    return 0;
}
