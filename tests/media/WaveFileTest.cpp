// Sound files are checked before the sound layer gets them: only a regular file, never
// more than the size cap read, and a header whose lengths and format agree with the file.

#include "WaveFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tests for WaveBytesProblem and WaveFileProblem, with helpers that build WAVE files byte by byte.
// Le32 writes a value low byte first, Riff wraps chunks in the RIFF header, and FormatChunk fills
// a 16-byte PCM format chunk. Good files must yield an empty string. Each damaged file must yield
// a reason containing a given phrase. Non-regular, missing, unreadable and oversized files must be
// refused within 2 s.
QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i));
    return b;
}

// Keeps the low two bytes of Le32's output, so 0x1234 becomes the bytes 34 12.
QByteArray Le16(quint16 v) { return Le32(v).left(2); }

QByteArray FormatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    // Block align is bytes per frame: mono 16-bit gives 1 * 16 / 8 = 2, so 44100 Hz yields a byte
    // rate of 88200.
    const quint16 align = quint16(channels * bits / 8);
    return "fmt " + Le32(16) + Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) +
           Le16(bits);
}

// The RIFF length covers "WAVE" and the chunks but not its own 8 header bytes, so Riff(Pcm +
// Samples) is 52 bytes with a length of 44.
QByteArray Riff(const QByteArray& chunks) { return "RIFF" + Le32(quint32(4 + chunks.size())) + "WAVE" + chunks; }

// 24 bytes: 8 of chunk header, then 16 of fields.
const QByteArray Pcm = FormatChunk(1, 1, 44100, 16);
// A 16-byte data chunk holding 8 bytes, which is four mono 16-bit frames.
const QByteArray Samples = "data" + Le32(8) + QByteArray(8, '\x10');

TEST(WaveFile, WholePcmFilesPass) {
    EXPECT_EQ(WaveBytesProblem(Riff(Pcm + Samples)), QString());
    // Other chunks before and between are skipped, odd ones with their pad byte.
    EXPECT_EQ(WaveBytesProblem(Riff("LIST" + Le32(3) + "abc" + QByteArray(1, '\0') + Pcm + Samples)), QString());
    // 8-bit stereo gives an align of 2, so the 4 data bytes are two whole frames.
    EXPECT_EQ(WaveBytesProblem(Riff(FormatChunk(1, 2, 8000, 8) + "data" + Le32(4) + "abcd")), QString());
    // Extra bytes behind the RIFF's stated end do no harm.
    EXPECT_EQ(WaveBytesProblem(Riff(Pcm + Samples) + "junk"), QString());
}

TEST(WaveFile, DamagedOrForeignBytesAreRefusedWithTheirReason) {
    QByteArray fourGigabytes = Riff(Pcm + Samples);
    // Offset 4 is the RIFF length; with its 8 header bytes the file claims 0xFFFFFFF0 + 8 =
    // 4294967288 bytes, the number the reason must name.
    fourGigabytes.replace(4, 4, Le32(0xFFFFFFF0u));
    QByteArray dataClaimsMore = Riff(Pcm + Samples);
    // In the 52-byte file, size - 12 = 40 is the data chunk's length field, just after "data" at
    // 36.
    dataClaimsMore.replace(dataClaimsMore.size() - 12, 4, Le32(0x7FFFFFF0u));
    QByteArray mismatchedRate = Pcm;
    // Offset 16 in the format chunk is the byte rate (8 header + tag 2 + channels 2 + rate 4), so
    // it no longer equals rate * align.
    mismatchedRate.replace(16, 4, Le32(12345));
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Says;
    } cases[] = {
        {"empty", QByteArray(), "leer"},
        {"three bytes", "RIF", "keine WAVE"},
        {"header only", Riff({}), "Formatblock fehlt"},
        {"header and format only", Riff(Pcm), "Datenblock fehlt"},
        {"RIFF of another kind", "RIFF" + Le32(4) + "AVI ", "keine WAVE"},
        {"claims 4 GB", fourGigabytes, "verspricht 4294967288 Bytes"},
        {"data chunk claims 2 GB", dataClaimsMore, "über das Ende"},
        {"cut in the middle", Riff(Pcm + Samples).left(40), "verspricht"},
        {"data before format", Riff(Samples + Pcm), "vor dem Formatblock"},
        {"no samples", Riff(Pcm + "data" + Le32(0)), "keine Samples"},
        {"compressed (IMA ADPCM)", Riff(FormatChunk(0x11, 1, 44100, 16) + Samples), "PCM"},
        {"float samples", Riff(FormatChunk(3, 1, 44100, 32) + Samples), "PCM"},
        {"no channels", Riff(FormatChunk(1, 0, 44100, 16) + Samples), "Kanäle"},
        {"rate 0", Riff(FormatChunk(1, 1, 0, 16) + Samples), "Abtastrate"},
        {"12 bits", Riff(FormatChunk(1, 1, 44100, 12) + Samples), "Bit"},
        {"byte rate disagrees", Riff(mismatchedRate + Samples), "widersprechen"},
        {"short format chunk", Riff("fmt " + Le32(8) + Pcm.mid(8, 8) + Samples), "zu kurz"},
    };
    // Only a phrase of each reason is matched, so the rest of the wording may change.
    for (const auto& c : cases) {
        const QString problem = WaveBytesProblem(c.Bytes);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.Says))) << c.Name << ": " << problem.toStdString();
    }
}

// What is not a regular file is refused without being read: a pipe nobody writes to, a
// device that never ends, a folder; and a file larger than the cap is not read at all.
TEST(WaveFile, OnlyRegularFilesUpToTheCapAreRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("Fertig.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.wav"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Riff(Pcm + Samples));
        // The header stays valid, so only the size can cause the refusal.
        ASSERT_TRUE(file.resize(MaxWaveFileSize + 1)); // sparse: costs no disk
    }
    const QString good = dir.filePath(QStringLiteral("good.wav"));
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Riff(Pcm + Samples));
    }
    const struct {
        QString Path;
        const char* Says;
    } cases[] = {
        {fifo, "keine gewöhnliche Datei"},
        {QStringLiteral("/dev/zero"), "keine gewöhnliche Datei"},
        {dir.path(), "keine gewöhnliche Datei"},
        {huge, "größer als 16 MiB"},
        {dir.filePath(QStringLiteral("fehlt.wav")), "fehlt"},
    };
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        const QString problem = WaveFileProblem(c.Path);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.Says))) << c.Path.toStdString() << ": "
                                                                 << problem.toStdString();
        // Catches a check that blocks opening the pipe or keeps reading /dev/zero.
        EXPECT_LT(clock.elapsed(), 2000) << c.Path.toStdString();
    }
    EXPECT_EQ(WaveFileProblem(good), QString());
    if (::geteuid() != 0) { // root reads everything
        // Leaving only the write bit makes opening for reading fail.
        ASSERT_TRUE(QFile::setPermissions(good, QFileDevice::WriteOwner));
        EXPECT_TRUE(WaveFileProblem(good).contains(QStringLiteral("nicht gelesen")));
    }
}

TEST(WaveFile, TheProgramsOwnSoundsPass) {
    for (const char* name : {"Fertig.wav", "Invalid.wav"}) {
        const QString path = QDir(QStringLiteral(BRETTWERK_RESOURCES_DIR "/sounds")).filePath(QString::fromLatin1(name));
        EXPECT_EQ(WaveFileProblem(path), QString()) << name;
    }
}

} // namespace
