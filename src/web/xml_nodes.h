#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QString>

// The few DOM operations the web checks read answers with.

// Answers nest a few levels; deeper ones are refused before a tree is built, since building
// and walking a deep tree costs time that grows faster than the answer.
constexpr int kMaxXmlDepth = 256;
// The longest a parse may take; a slower one is refused like a malformed answer.
constexpr qint64 kXmlParseLimitMs = 2000;

// Replaces `doc` by the parse of `text`; false (and `doc` empty) when the text is not
// well-formed XML, nests elements deeper than kMaxXmlDepth or takes longer than
// kXmlParseLimitMs to read.
bool loadXML(QDomDocument &doc, const QString &text);

// The text of the first element in document order at `path` ("root/item/user_code":
// element names from the document down; a first item without user_code does not hide a
// later one); throws RuntimeError::objectNotSet() when there is none.
QString selectSingleNodeText(const QDomDocument &doc, const QString &path);

// A node's text: an element's includes the text of all its descendants.
QString nodeText(const QDomNode &node);
