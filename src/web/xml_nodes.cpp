#include "web/xml_nodes.h"

#include "web/web_errors.h"

#include <QDomElement>
#include <QStringList>

bool loadXML(QDomDocument &doc, const QString &text)
{
    doc = QDomDocument();
    return bool(doc.setContent(text));
}

QString selectSingleNodeText(const QDomDocument &doc, const QString &path)
{
    QDomNode node = doc;
    for (const QString &name : path.split(QLatin1Char('/'))) {
        node = node.firstChildElement(name);
        if (node.isNull())
            throw webError::objectNotSet();
    }
    return nodeText(node);
}

QString nodeText(const QDomNode &node)
{
    return node.isElement() ? node.toElement().text() : node.nodeValue();
}
