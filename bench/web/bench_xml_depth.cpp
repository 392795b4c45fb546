// What a hostile, deeply nested XML answer costs against a normal answer of the same size:
// loadXML refuses the deep ones after one stream-reader pass, so their cost stays linear.
#include "web/xml_nodes.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

qint64 loadUs(const QString &text, bool &loaded)
{
    QElapsedTimer t;
    t.start();
    QDomDocument doc;
    loaded = loadXML(doc, text);
    return t.nsecsElapsed() / 1000;
}

QString nested(int depth)
{
    return QStringLiteral("<a>").repeated(depth) + QStringLiteral("</a>").repeated(depth);
}

// Flat items of the same size as a nesting of `depth` levels.
QString flat(int depth)
{
    return QStringLiteral("<r>") + QStringLiteral("<a></a>").repeated(depth - 1) + QStringLiteral("</r>");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (const int depth : {20000, 50000, 100000}) {
        bool flatLoaded = false, deepLoaded = false;
        const qint64 flatUs = loadUs(flat(depth), flatLoaded);
        const qint64 deepUs = loadUs(nested(depth), deepLoaded);
        qInfo("%6d levels (%4lld KB): nested %lld us (%s), flat answer of the same size %lld us (%s)", depth,
              qint64(nested(depth).size() / 1024), deepUs, deepLoaded ? "loaded" : "refused", flatUs,
              flatLoaded ? "loaded" : "refused");
    }
    return 0;
}
