#pragma once

#include "db/odbc.h"

struct Context;

// The login and query timeouts of every data-source call, from the [LOCAL] keys
// DB_LOGIN_TIMEOUT and DB_QUERY_TIMEOUT (seconds; default 15 and 30). A value that is not
// a whole number from 1 to 3600 keeps the default: 0 would mean "wait for ever".
odbc::Timeouts dbTimeouts(const Context &ctx);
