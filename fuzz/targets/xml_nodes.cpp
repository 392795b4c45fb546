// XML answers: any text loads or is refused, and any path finds an element or says so.
#include "core/runtime_error.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "web/xml_nodes.h"

GB_FUZZ_TARGET(xml_nodes)
{
    FuzzInput in(data, size);
    const QString path = QString::fromUtf8(in.bytes(40));
    const QString text = QString::fromUtf8(in.rest());
    QDomDocument doc;
    if (!loadXML(doc, text))
        return;
    for (const QString &p : {path, QStringLiteral("root/item/user_code"), doc.documentElement().tagName()}) {
        try {
            const QString found = selectSingleNodeText(doc, p);
            fuzzRequire(text.size() >= found.size() || text.contains(u'&'), "a node's text comes from the document");
        } catch (const RuntimeError &e) {
            fuzzRequire(e.code() == 91, "a missing node is the only error");
        }
    }
}
