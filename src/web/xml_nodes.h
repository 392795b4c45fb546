#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QString>

// The few DOM operations the web checks read answers with.

// Replaces `doc` by the parse of `text`; false when the text is not well-formed XML.
bool loadXML(QDomDocument &doc, const QString &text);

// The text of the first element in document order at `path` ("root/item/user_code":
// element names from the document down; a first item without user_code does not hide a
// later one); throws RuntimeError::objectNotSet() when there is none.
QString selectSingleNodeText(const QDomDocument &doc, const QString &path);

// A node's text: an element's includes the text of all its descendants.
QString nodeText(const QDomNode &node);
