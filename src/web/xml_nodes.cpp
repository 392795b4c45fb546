#include "web/xml_nodes.h"

#include "web/web_errors.h"

#include <QDomElement>
#include <QElapsedTimer>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// One pass of the stream reader, which keeps no tree: true when no element lies deeper than
// kMaxXmlDepth and the pass ends within the time limit. Well-formedness is the DOM's to judge.
bool withinBounds(const QString &text)
{
    QXmlStreamReader reader(text);
    QElapsedTimer elapsed;
    elapsed.start();
    int depth = 0;
    for (qint64 n = 1; !reader.atEnd(); ++n) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxXmlDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (n % 1024 == 0 && elapsed.elapsed() > kXmlParseLimitMs)
            return false;
    }
    return true;
}

} // namespace

bool loadXML(QDomDocument &doc, const QString &text)
{
    doc = QDomDocument();
    return withinBounds(text) && bool(doc.setContent(text));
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
