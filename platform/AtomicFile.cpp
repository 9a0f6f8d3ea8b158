#include "AtomicFile.h"

#include <QDir>
#include <QSaveFile>

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error) {
    const QString name = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& text) {
        if (error) *error = text.arg(name);
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: der Ordner fehlt oder ist "
                                   "schreibgeschützt."));
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return fail(
            QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden (ist der Datenträger voll?). "
                           "Eine bisherige Datei dieses Namens bleibt unverändert."));
    }
    if (!file.commit())
        return fail(QStringLiteral("Die Datei „%1“ kann nicht fertig geschrieben oder ersetzt werden. "
                                   "Eine bisherige Datei dieses Namens bleibt unverändert."));
    return true;
}
