#pragma once

#include <QString>

// The user record of one check: filled by the user query, the card-check procedure and the
// caller, read by the checks. Created empty (texts empty, numbers 0).
struct UserRecord {
    QString UserId;        // the ID to look up; the card-check ID after a valid card check
    QString DbUserId;      // the user ID as the database knows it; key of the block query
    QString PatronType;    // patron type code (the card check's status)
    QString Dept;          // department (the card check's affiliation)
    QString Spare1;        // not used by any check
    qint16 ReadIssueNo = 0; // issue number of the card as read (99 for mobile QR reads)
    qint16 DbIssueCnt = 0;  // current issue count of the user's card in the database
    QString ExpireDate;    // "yyyymmdd"; "99991231" after a card check
    QString Msg;           // the refusal message the checks leave for the caller
    QString UserName;      // from the card check
    QString CardIssueDegree; // card check inputs, as read
    QString CardIdNo;
    QString CardKind;      // two-digit card kind code
    QString Spare2;        // not sent by any check
    QString Spare3;        // not sent by any check
    QString CheckDigit;    // card check input; always empty
};
