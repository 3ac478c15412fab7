#include "store/postgres/libpq_library.hpp"

#include <dlfcn.h>

#include <string>

#include "store/postgres/postgres_error.hpp"

namespace wyrm {

namespace {

// Why the dynamic loader failed, or what it was asked when it gave no reason.
std::string loaderReason(const std::string& asked) {
    const char* reason = ::dlerror();
    return oneLine(reason != nullptr ? reason : asked);
}

template <typename Function>
void find(void* library, const char* file, const char* name, Function& function) {
    ::dlerror();  // the reason of an earlier failure is not this one's
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr) {
        const std::string reason = loaderReason(name);
        ::dlclose(library);
        throw PostgresError(
            std::string("the PostgreSQL client library ") + file + " lacks " + name + ": " + reason,
            "");
    }
}

}  // namespace

LibpqFunctions loadLibpq(const char* file) {
    // Local: libpq's names are for the store alone, never for a library
    // loaded after it.
    void* const library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        throw PostgresError(
            std::string("the PostgreSQL client library ") + file +
                " cannot be loaded (Debian's package libpq5): " + loaderReason(file),
            "");
    }
    LibpqFunctions functions;
    find(library, file, "PQconnectdbParams", functions.connectdbParams);
    find(library, file, "PQstatus", functions.status);
    find(library, file, "PQerrorMessage", functions.errorMessage);
    find(library, file, "PQfinish", functions.finish);
    find(library, file, "PQreset", functions.reset);
    find(library, file, "PQsetNoticeProcessor", functions.setNoticeProcessor);
    find(library, file, "PQexecParams", functions.execParams);
    find(library, file, "PQresultStatus", functions.resultStatus);
    find(library, file, "PQresultErrorField", functions.resultErrorField);
    find(library, file, "PQntuples", functions.ntuples);
    find(library, file, "PQnfields", functions.nfields);
    find(library, file, "PQgetvalue", functions.getvalue);
    find(library, file, "PQgetlength", functions.getlength);
    find(library, file, "PQgetisnull", functions.getisnull);
    find(library, file, "PQcmdTuples", functions.cmdTuples);
    find(library, file, "PQclear", functions.clear);
    find(library, file, "PQfreemem", functions.freemem);
    find(library, file, "PQconninfoParse", functions.conninfoParse);
    find(library, file, "PQconninfoFree", functions.conninfoFree);
    // Never closed: its functions are called until the process ends.
    return functions;
}

const LibpqFunctions& libpq() {
    // A static of this function, not a global: made at the first call (a
    // lobby on PostgreSQL opening its store), never for a game that does
    // not need it; one that threw is made again at the next call.
    static const LibpqFunctions functions = loadLibpq(kLibpqFile);
    return functions;
}

}  // namespace wyrm
