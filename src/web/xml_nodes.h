#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QString>

// The few DOM operations the web checks read answers with.

// Replaces `doc` by the parse of `text`; false when the text is not well-formed XML.
bool loadXML(QDomDocument &doc, const QString &text);

// The text of the element at `path` ("root/item/user_code": element names from the
// document down, first match at each step); throws webError::objectNotSet() when absent.
QString selectSingleNodeText(const QDomDocument &doc, const QString &path);

// A node's text: an element's includes the text of all its descendants.
QString nodeText(const QDomNode &node);
