#pragma once

class CheckTable;
struct Context;

// One row per data source DSN1..DSN3 (connects within DB_LOGIN_TIMEOUT; on DSN1 the user
// query SQL1 and the block query BLOCK_SQL compile), one per web address (URL1, and
// QR_AUTH_URL when set) that must answer within its timeout. Queries are prepared, never
// run with a reader's value; a web address is asked for itself, without a read in it.
void checkDataSources(CheckTable &table, Context &ctx);
void checkWebAddresses(CheckTable &table, Context &ctx);
