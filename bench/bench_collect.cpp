// Collecting a large design (about 200 MB of pictures and clips) into a ZIP
// collection, against the floor measured in the same run: Info-ZIP's `zip`
// packing the same files with the same choices (pictures and clips stored,
// bitmaps and the layout deflated at level 6).
#include "packaging/collectionbuilder.h"
#include "platform/ansicodec.h"
#include "platform/memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

// Owns the temporary folder that layout and files point into, so those paths hold only while this
// object lives.
struct TDesign {
    QTemporaryDir dir;
    QString layout;
    QStringList files; // every referenced file, for the floor
    // Sum of the sizes of files, without the layout. Both benchmarks base their throughput on it,
    // so their rates compare directly.
    qint64 bytes = 0;
};

// Ends the program when the file can't be opened or the write comes up short, so a half-written
// design is never measured.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Backgrounds that deflate like real ones: smooth gradients with some grain.
QImage background(int w, int h, std::mt19937 &rng)
{
    QImage img(w, h, QImage::Format_RGB888);
    std::uniform_int_distribution<int> grain(0, 7);
    for (int y = 0; y < h; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // The grain can push a channel past 255, and the mask then wraps it to a dark value.
            // At x = 1919 of 1920 the gradient gives 254, and a grain of 7 makes 261, stored as 5.
            line[3 * x] = uchar((x * 255 / w + grain(rng)) & 255);
            line[3 * x + 1] = uchar((y * 255 / h + grain(rng)) & 255);
            line[3 * x + 2] = uchar(((x + y) / 8 + grain(rng)) & 255);
        }
    }
    return img;
}

// Built on the first call and shared by both benchmarks and the reporter. Each benchmark calls it
// before its timing loop, so making the pictures and clips is not counted.
const TDesign &design()
{
    static TDesign *d = [] {
        auto *design = new TDesign;
        const QString root = design->dir.path();
        QDir().mkpath(root + "/pics");
        QDir().mkpath(root + "/clips");
        // One generator with a fixed seed feeds the pictures and the clips in turn. Adding or
        // reordering files changes the content of those made after them.
        std::mt19937 rng(42);
        QStringList refs;
        // 8 bitmaps of 1920x1080 (6 MB each, deflated).
        for (int i = 0; i < 8; ++i) {
            const QString p = root + QString("/pics/back%1.bmp").arg(i);
            background(1920, 1080, rng).save(p, "BMP");
            refs << p;
        }
        // 40 photographs-like JPEGs (stored).
        for (int i = 0; i < 40; ++i) {
            QImage img = background(1600, 1200, rng);
            std::uniform_int_distribution<int> noise(0, 255);
            for (int y = 0; y < img.height(); y += 2)
                for (int x = 0; x < img.width(); x += 3)
                    img.scanLine(y)[x] = uchar(noise(rng));
            const QString p = root + QString("/pics/photo%1.jpg").arg(i);
            img.save(p, "JPG", 95);
            refs << p;
        }
        // Clips: compressed video is noise to ZIP, so random data of that size (stored).
        const char *exts[] = {"avi", "mpg", "wmv"};
        for (int i = 0; i < 6; ++i) {
            // 18 MiB, left uninitialized because the loop below fills it whole: 18874368 bytes are
            // exactly 4718592 words of four bytes.
            QByteArray clip(18 << 20, Qt::Uninitialized);
            auto *words = reinterpret_cast<quint32 *>(clip.data());
            for (qsizetype k = 0; k < clip.size() / 4; ++k)
                words[k] = rng();
            const QString p = root + QString("/clips/clip%1.%2").arg(i).arg(exts[i % 3]);
            writeFile(p, clip);
            refs << p;
        }
        QStringList lines = {"[Master]", "BackgroundFileName=\"~" + refs.first() + "\"", "MinScanSlot=1", ""};
        int section = 0;
        // Ten files go to a section. The 8 + 40 + 6 = 54 files make sections 0 to 5, and the last
        // holds four. The FScan number restarts at 1 in each, so file 50 becomes FScan1 of section
        // 5.
        for (qsizetype i = 0; i < refs.size(); i += 10, ++section) {
            lines << QString("[%1]").arg(section) << "type=TFloorDisplay" << "Font=Arial,15,$00FFFFFF,0";
            for (qsizetype k = i; k < qMin(i + 10, refs.size()); ++k)
                lines << QString("FScan%1-Font=Arial,12,$00FFFFFF,0").arg(k - i + 1)
                      << QString("FScan%1-Text0=\"~%2\"").arg(k - i + 1).arg(refs[k]);
            lines << "";
        }
        design->layout = root + "/Tower.zyn";
        writeFile(design->layout, zp::encodeAnsi(lines.join("\r\n") + "\r\n"));
        design->files = refs;
        for (const QString &f : refs)
            design->bytes += QFileInfo(f).size();
        return design;
    }();
    return *d;
}

// Times the builder in this process, writing to the same output path on each pass.
void BM_CollectDesign(benchmark::State &state)
{
    const TDesign &d = design();
    const QString out = d.dir.path() + "/out-collect.zip";
    for (auto _ : state)
        zp::CollectForTransfer(d.layout, out);
    state.SetBytesProcessed(state.iterations() * d.bytes);
    // Read once after the loop, so it is the size of the last archive, in units of 1048576 bytes.
    state.counters["archive_MB"] = double(QFileInfo(out).size()) / (1 << 20);
}

void BM_ZipFloor(benchmark::State &state)
{
    const TDesign &d = design();
    const QString out = d.dir.path() + "/out-floor.zip";
    // The layout goes in too (the builder adds its rewritten copy).
    const QStringList args = QStringList({"-q", "-6", "-j", "-X", "-n", ".jpg:.jpeg:.png:.avi:.mpg:.wmv", out}) + d.files +
                             QStringList({d.layout});
    for (auto _ : state) {
        // zip updates an archive that already exists, so without this the later passes would not
        // build one from nothing.
        QFile::remove(out);
        QProcess zip;
        zip.start("zip", args);
        // -1 waits without a limit; the default would give up after 30 seconds.
        zip.waitForFinished(-1);
        if (zip.exitCode() != 0)
            state.SkipWithError("zip failed");
    }
    state.SetBytesProcessed(state.iterations() * d.bytes);
    state.counters["archive_MB"] = double(QFileInfo(out).size()) / (1 << 20);
}

// Wall time is needed for the comparison, because the work of the zip child process does not show
// in this process's own CPU time.
BENCHMARK(BM_CollectDesign)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ZipFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Prints the ratio of the two after the usual table.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Called as results come in, before the other benchmark may have run, so the times are kept
    // here and compared only in Finalize.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            fTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double collect = 0, floor = 0;
        for (const auto &[name, t] : fTimes) {
            // Matches by prefix, since the library appends settings such as the iteration count to
            // the name.
            if (name.rfind("BM_CollectDesign", 0) == 0)
                collect = t;
            if (name.rfind("BM_ZipFloor", 0) == 0)
                floor = t;
        }
        // A benchmark left out by a filter keeps its time at 0, and then no ratio is printed. Both
        // times are in milliseconds, so 900 against 600 prints 1.50.
        if (collect > 0 && floor > 0)
            std::printf("collect / zip floor = %.2f (%.1f MB of pictures and clips)\n", collect / floor,
                        double(design().bytes) / (1 << 20));
    }

private:
    std::map<std::string, double> fTimes;
};

} // namespace

int main(int argc, char **argv)
{
    zp::KeepFreedMemoryForReuse(); // as zephra-cli does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    // Passing the reporter replaces the default console one, which is why it derives from
    // ConsoleReporter and still prints the table.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
