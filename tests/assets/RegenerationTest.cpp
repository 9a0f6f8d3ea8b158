/*
 * Runs the asset generator named by BRETTWERK_GEN_ASSETS into a fresh temporary directory, then
 * compares each listed file with the committed copy under BRETTWERK_RESOURCES_DIR, byte for byte.
 * A committed file that is missing fails the test at once. A file that differs is reported by
 * name, and the loop goes on, so one run shows every mismatch.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Paths relative to both the generator's output directory and the resources directory; each must
// exist in both.
const char* const generatedFiles[] = {
    "pieces/SET16.bmp",          "pieces/SET32.bmp",         "pieces/SET40.bmp",      "pieces/SET64.bmp",
    "pieces/SET80.bmp",          "pieces/SETKESTO36.bmp",    "pieces/SETORNEL40.bmp", "textures/border.bmp",
    "textures/square-light.bmp", "textures/square-dark.bmp",
    "textures/border@2x.png",    "textures/square-light@2x.png", "textures/square-dark@2x.png",
    "pieces/SETKESTO72.bmp",     "pieces/SETORNEL80.bmp",
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, which the check on the committed side
    // reports as not committed.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The committed pictures are exactly what the generator draws today, so a
// change to either shows up here rather than drifting apart unnoticed.
TEST(Regeneration, GeneratorReproducesTheCommittedFilesByteForByte) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess generator;
    generator.start(QStringLiteral(BRETTWERK_GEN_ASSETS), {out.path()});
    // Waits at most four minutes, so a hung generator fails the test instead of blocking it.
    ASSERT_TRUE(generator.waitForFinished(240000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    const QDir committed(QStringLiteral(BRETTWERK_RESOURCES_DIR));
    for (const char* file : generatedFiles) {
        const QByteArray expected = readAll(committed.filePath(QLatin1String(file)));
        ASSERT_FALSE(expected.isEmpty()) << file << " is not committed";
        EXPECT_TRUE(readAll(QDir(out.path()).filePath(QLatin1String(file))) == expected)
            << file << " differs";
    }
}

} // namespace
