/*
 * Fills the lookup members of clsHAKSA_BT from a parsed answer by walking the DOM nodes
 * depth-first and matching each node's upper-cased name against one of three element tables,
 * chosen by AnswerElements. A matching row copies the node's text into its member and may change
 * Hak_IsOk. Each level of the walk runs under its own runGuarded call. When a level reports
 * failure, including a depth over kMaxDepth, it writes "Mobile XML Err" into Hak_ALT_PID and the
 * context's last error text into Hak_ReturnMsg. Hak_IsOk is never reset here: only LoginCheck rows
 * can set it to false.
 */
#include "core/runtime_error.h"
#include "startup/error_shell.h"
#include "startup/write_log.h"
#include "web/cls_haksa_bt.h"
#include "web/web_errors.h"
#include "web/xml_nodes.h"

#include <vector>

namespace {

// What an element does besides filling its member.
enum class Extra { None, OkWhenZero, OkWhenStartsWithZero, LoginCheck };

// One table row: the upper-case element name it matches, the member its text goes into, and its
// extra effect on Hak_IsOk.
struct ElementRow {
    const char *name;
    QString clsHAKSA_BT::*member; // nullptr: the element fills no text member
    Extra extra;
};

using T = clsHAKSA_BT;

const std::vector<ElementRow> kLoginCheckElements = {
    {"LOGINCHECK", nullptr, Extra::LoginCheck},
    {"USERID", &T::Hak_ALT_PID, Extra::None},
    {"USERNAME", &T::Hak_USERNAME, Extra::None},
    {"USERDEPTCODE", &T::Hak_DEPT_CODE, Extra::None},
    {"USERDEPTNAME", &T::Hak_DEPT_NAME, Extra::None},
    {"USERPOSCODE", &T::Hak_PAT_TYPE, Extra::None},
    {"USERPOSNAME", &T::Hak_PAT_NAME, Extra::None},
    {"USERSTATECODE", &T::Hak_STATUS_CODE, Extra::None},
    {"USERSTATENAME", &T::Hak_STATUS_NAME, Extra::None},
    {"RESULTCODE", &T::Hak_ReturnCode, Extra::OkWhenZero},
    {"RESULTMSG", &T::Hak_ReturnMsg, Extra::None},
};

// The underscored and the plain spellings fill the same members, so an answer that uses either
// spelling gives the same result.
const std::vector<ElementRow> kUserIdElements = {
    {"USER_ID", &T::Hak_ALT_PID, Extra::None},
    {"USER_NAME", &T::Hak_USERNAME, Extra::None},
    {"USER_DEPTCODE", &T::Hak_DEPT_CODE, Extra::None},
    {"USER_DEPTNAME", &T::Hak_DEPT_NAME, Extra::None},
    {"USER_PATCODE", &T::Hak_PAT_TYPE, Extra::None},
    {"USER_PATNAME", &T::Hak_PAT_NAME, Extra::None},
    {"RESULT_CODE", &T::Hak_ReturnCode, Extra::OkWhenZero},
    {"RESULT_MSG", &T::Hak_ReturnMsg, Extra::None},
    {"USERID", &T::Hak_ALT_PID, Extra::None},
    {"RESULTCODE", &T::Hak_ReturnCode, Extra::OkWhenZero},
    {"RESULTMSG", &T::Hak_ReturnMsg, Extra::None},
};

// In this table RESULT_CODE fills no member and only decides Hak_IsOk, for example "0" or "0001"
// sets it. The RESULT_MSG text goes into Hak_ReturnCode.
const std::vector<ElementRow> kPidElements = {
    {"RESULT_CODE", nullptr, Extra::OkWhenStartsWithZero},
    {"RESULT_MSG", &T::Hak_ReturnCode, Extra::None},
    {"USER_NAME", &T::Hak_Name, Extra::None},
    {"PID", &T::Hak_ALT_PID, Extra::None},
    {"USER_PATCODE", &T::Hak_PAT_TYPE, Extra::None},
    {"USER_DEPTCODE", &T::Hak_DEPT_CODE, Extra::None},
    {"LIBRARY_USE_LDATE", &T::Hak_EXPIRED_DATE, Extra::None},
    {"STATUS_CODE", &T::Hak_STATE_CODE, Extra::None},
};

const std::vector<ElementRow> &rowsOf(AnswerElements elements)
{
    if (elements == AnswerElements::LoginCheck)
        return kLoginCheckElements;
    // Any value other than LoginCheck and UserId selects the PID table.
    return elements == AnswerElements::UserId ? kUserIdElements : kPidElements;
}

// Answers nest a few levels; a walk deeper than this is refused rather than risking the stack.
constexpr int kMaxDepth = 1000;

} // namespace

void clsHAKSA_BT::SetReturnDataIdo(const QDomNodeList &Nodes, AnswerElements elements)
{
    walkNodes(Nodes, 1, elements);
}

// If a level fails, only that level writes the error fields and returns. The enclosing levels go
// on with the remaining siblings, whose elements can still overwrite members.
void clsHAKSA_BT::walkNodes(const QDomNodeList &nodes, int depth, AnswerElements elements)
{
    const bool walked = runGuarded(m_ctx, {QStringLiteral("SetReturnData Err ERR_MSG=["), QStringLiteral("]")}, [&] {
        // SetReturnDataIdo starts at depth 1, so 1000 nested levels are walked and the next one
        // throws.
        if (depth > kMaxDepth)
            throw RuntimeError::outOfStackSpace();
        for (int i = 0; i < nodes.size(); ++i) {
            const QDomNode node = nodes.at(i);
            // A node is applied before its children, in document order, so a later element of the
            // same name overwrites the member an earlier one filled.
            applyElement(node, elements);
            if (node.hasChildNodes())
                walkNodes(node.childNodes(), depth + 1, elements);
        }
    });
    if (!walked) {
        Hak_ALT_PID = QStringLiteral("Mobile XML Err");
        Hak_ReturnMsg = m_ctx.LastErrorText;
    }
}

void clsHAKSA_BT::applyElement(const QDomNode &node, AnswerElements elements)
{
    // Only the node's name is upper-cased; the row names already are, so "userId" matches
    // "USERID". Text nodes, named "#text", match no row and change nothing.
    const QString name = node.nodeName().toUpper();
    for (const ElementRow &row : rowsOf(elements)) {
        if (name != QLatin1String(row.name))
            continue;
        const QString value = nodeText(node);
        if (row.member)
            this->*row.member = value;
        // LoginCheck takes "Y" or "yes" as true and "N" or "" as false. OkWhenZero needs exactly
        // "0": "00" or " 0" leaves Hak_IsOk as it was.
        if (row.extra == Extra::LoginCheck)
            Hak_IsOk = value.toUpper().startsWith(QLatin1Char('Y'));
        else if (row.extra == Extra::OkWhenZero && value == QLatin1String("0"))
            Hak_IsOk = true;
        else if (row.extra == Extra::OkWhenStartsWithZero && value.toUpper().startsWith(QLatin1Char('0')))
            Hak_IsOk = true;
        return;
    }
}
