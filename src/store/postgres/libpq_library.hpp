#pragma once

#include <libpq-fe.h>

namespace wyrm {

// The functions of libpq (PostgreSQL's client library) the store calls,
// found in the library once it is loaded. The game does not link libpq: it
// and the libraries it needs (TLS, Kerberos, LDAP) would be loaded into every
// game at start, tripling the memory of a player who never meets PostgreSQL.
// Only a lobby whose store is on PostgreSQL loads it, through libpq().
struct LibpqFunctions {
    decltype(&::PQconnectdbParams) connectdbParams = nullptr;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQfinish) finish = nullptr;
    decltype(&::PQreset) reset = nullptr;
    decltype(&::PQsetNoticeProcessor) setNoticeProcessor = nullptr;
    decltype(&::PQexecParams) execParams = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQresultErrorField) resultErrorField = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQnfields) nfields = nullptr;
    decltype(&::PQgetvalue) getvalue = nullptr;
    decltype(&::PQgetlength) getlength = nullptr;
    decltype(&::PQgetisnull) getisnull = nullptr;
    decltype(&::PQcmdTuples) cmdTuples = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQfreemem) freemem = nullptr;
    decltype(&::PQconninfoParse) conninfoParse = nullptr;
    decltype(&::PQconninfoFree) conninfoFree = nullptr;
};

// The file name of the libpq every PostgreSQL since 8.2 has kept
// compatible (Debian's package libpq5).
inline constexpr const char* kLibpqFile = "libpq.so.5";

// Loads the client library of that file name and finds its functions; the
// library stays loaded for the rest of the process. Throws PostgresError,
// one line, when it is not installed or lacks one of them.
[[nodiscard]] LibpqFunctions loadLibpq(const char* file);

// The process's libpq, loaded at the first call. A loaded library belongs to
// the whole process, so its functions are kept once for it, here, rather
// than by each connection. Throws as loadLibpq does (and tries again at the
// next call).
[[nodiscard]] const LibpqFunctions& libpq();

}  // namespace wyrm
