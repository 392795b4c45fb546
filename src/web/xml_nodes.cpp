#include "web/xml_nodes.h"

#include "web/web_errors.h"

#include <QDomElement>
#include <QStringList>

bool loadXML(QDomDocument &doc, const QString &text)
{
    doc = QDomDocument();
    return bool(doc.setContent(text));
}

namespace {

// The first element in document order under `node` along `steps` from `step` on.
QDomElement firstAlong(const QDomNode &node, const QStringList &steps, qsizetype step)
{
    for (QDomElement child = node.firstChildElement(steps[step]); !child.isNull();
         child = child.nextSiblingElement(steps[step])) {
        if (step + 1 == steps.size())
            return child;
        const QDomElement found = firstAlong(child, steps, step + 1);
        if (!found.isNull())
            return found;
    }
    return {};
}

} // namespace

QString selectSingleNodeText(const QDomDocument &doc, const QString &path)
{
    const QDomElement node = firstAlong(doc, path.split(QLatin1Char('/')), 0);
    if (node.isNull())
        throw RuntimeError::objectNotSet();
    return nodeText(node);
}

QString nodeText(const QDomNode &node)
{
    return node.isElement() ? node.toElement().text() : node.nodeValue();
}
