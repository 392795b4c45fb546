/*
 * Lists the SQL that sets up a dodiva schema in a PostgreSQL database. Its usp_cardcheck function
 * records each call and answers from a table of four cards keyed by a 13-digit number. Each card
 * answers a different case: result '1' with full fields, '0' with a lost-card message, ' 1 ' with
 * blanks and mostly NULL fields, and degree 'A1'. A number found in no row still logs the call,
 * and every output comes back NULL, since SELECT INTO sets its targets to NULL when no row
 * matches.
 */
#include "dodiva_schema.h"

const QStringList &dodivaSchema()
{
    // Built once on first use and returned by reference. The statements must run in this order:
    // the schema before its tables, and the tables before the rows that fill them. The search_path
    // setting takes effect only for sessions opened after it, and lets those sessions name
    // dodiva's objects without the schema prefix.
    static const QStringList statements = {
        QStringLiteral("CREATE SCHEMA dodiva"),
        QStringLiteral("ALTER DATABASE postgres SET search_path = public, dodiva"),
        QStringLiteral("CREATE TABLE dodiva.received (seq serial, query text, vals text[])"),
        QStringLiteral("CREATE TABLE dodiva.answer (idno text PRIMARY KEY, r text, id text, keyid text, resident text,"
                       " nm text, degree text, sosok text, sinbun text, message text)"),
        QStringLiteral(
            "CREATE FUNCTION dodiva.usp_cardcheck(IN_IDNo varchar, IN_ISSUEDEGREE varchar, IN_CATEGORY varchar,"
            " IN_CARDTYPE varchar, IN_ERROR varchar, IN_CHECKDEGIT varchar, IN_SYSTEM varchar, IN_PLACE varchar,"
            " IN_PLACECODE varchar, IN_COMPANY varchar, OUT Out_Result varchar, OUT Out_IDNo varchar,"
            " OUT Out_KeyIDNo varchar, OUT Out_ResidentNo varchar, OUT Out_Name varchar, OUT Out_IssueDegree varchar,"
            " OUT Out_Sosok varchar, OUT Out_Sinbun varchar, OUT Out_Message varchar) AS $$ BEGIN"
            " INSERT INTO dodiva.received (query, vals) VALUES (current_query(), ARRAY[IN_IDNo, IN_ISSUEDEGREE,"
            " IN_CATEGORY, IN_CARDTYPE, IN_ERROR, IN_CHECKDEGIT, IN_SYSTEM, IN_PLACE, IN_PLACECODE, IN_COMPANY]);"
            " SELECT a.r, a.id, a.keyid, a.resident, a.nm, a.degree, a.sosok, a.sinbun, a.message INTO Out_Result,"
            " Out_IDNo, Out_KeyIDNo, Out_ResidentNo, Out_Name, Out_IssueDegree, Out_Sosok, Out_Sinbun, Out_Message"
            " FROM dodiva.answer a WHERE a.idno = IN_IDNo; END $$ LANGUAGE plpgsql"),
        QStringLiteral("INSERT INTO dodiva.answer VALUES ('1111111111111', '1', 'U2026', 'K1', 'R1', '홍길동', '02',"
                       " '전산학과', '학부생', '정상')"),
        QStringLiteral("INSERT INTO dodiva.answer VALUES ('2222222222222', '0', 'U0', 'K', 'R', '김', '01', 'S', 'P',"
                       " '분실카드')"),
        QStringLiteral("INSERT INTO dodiva.answer VALUES ('3333333333333', ' 1 ', 'U3', NULL, NULL, NULL, '1', NULL,"
                       " NULL, NULL)"),
        QStringLiteral("INSERT INTO dodiva.answer VALUES ('4444444444444', '1', 'U4', 'K', 'R', 'N', 'A1', 'S', 'P', 'M')"),
    };
    return statements;
}
