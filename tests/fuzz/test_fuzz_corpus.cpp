// Replays the kept corpus of every fuzz target, built with the normal compiler: each input
// that once found a fault stays a test, and the seeds keep every target running.
#include "fuzz_target.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QDir corpusOf(const char *target)
{
    return QDir(QStringLiteral(GATEBRIDGE_FUZZ_CORPUS "/") + QString::fromLatin1(target));
}

} // namespace

class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void everyTargetHasACorpus_data()
    {
        QTest::addColumn<QString>("target");
        for (const FuzzTarget &t : fuzzTargets())
            QTest::newRow(t.name) << QString::fromLatin1(t.name);
    }
    void everyTargetHasACorpus()
    {
        QFETCH(QString, target);
        QVERIFY2(!corpusOf(qPrintable(target)).entryList(QDir::Files).isEmpty(), qPrintable(target));
    }

    void replay_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("file");
        for (int i = 0; i < int(fuzzTargets().size()); ++i) {
            const QDir dir = corpusOf(fuzzTargets()[i].name);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                QTest::addRow("%s/%s", fuzzTargets()[i].name, qPrintable(name)) << i << dir.filePath(name);
        }
    }
    // A property that fails aborts the run with its text on stderr.
    void replay()
    {
        QFETCH(int, target);
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray input = f.readAll();
        fuzzTargets()[target].run(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "test_fuzz_corpus.moc"
