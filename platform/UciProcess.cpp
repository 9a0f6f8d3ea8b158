#include "UciProcess.h"

#include "ThreadPriority.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/prctl.h>

namespace {
// How long an engine that was sent "quit" may take before it is killed.
constexpr int QuitGraceMs = 300;
} // namespace

TUciProcess::TUciProcess(const QString& program, TUciLimits limits, QObject* parent)
    : QObject(parent), FProgram(program), FClient(*this, QFileInfo(program).fileName().toStdString(), limits) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { FClient.TimerExpired(); });

    FClient.OnMove = [this](const std::string& fen, Square from, Square to, char promotion) {
        if (OnMove) OnMove(fen, from, to, promotion);
    };
    FClient.OnFailure = [this](const std::string& message) {
        if (OnFailure) OnFailure(message);
    };

    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    // The engine's chatter on its error output is of no use here and must not fill a pipe.
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    FProcess.setChildProcessModifier([] {
        // The engine does not outlive the program, however the program ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    connect(&FProcess, &QProcess::started, this, [this] {
        ApplyPriority();
        FClient.Started();
    });
    connect(&FProcess, &QProcess::readyReadStandardOutput, this, [this] {
        const QByteArray bytes = FProcess.readAllStandardOutput();
        FClient.Output(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    });
    connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) FClient.StartFailed(FProcess.errorString().toStdString());
    });
    connect(&FProcess, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        // What it printed last comes first: a best move just before the end still counts.
        const QByteArray rest = FProcess.readAllStandardOutput();
        if (!rest.isEmpty()) FClient.Output(std::string_view(rest.constData(), std::size_t(rest.size())));
        FClient.Exited(status == QProcess::CrashExit, exitCode);
    });

    if (!QFileInfo(program).isFile()) {
        // Started from the event loop like any other outcome, so the owner has set its
        // handlers by then.
        QTimer::singleShot(0, this, [this] { FClient.StartFailed("keine Datei"); });
        return;
    }
    FProcess.setWorkingDirectory(QFileInfo(program).absolutePath());
    FProcess.start(program, QStringList(), QIODevice::ReadWrite);
}

TUciProcess::~TUciProcess() {
    FClient.OnMove = nullptr;
    FClient.OnFailure = nullptr;
    OnMove = nullptr;
    OnFailure = nullptr;
    Shut();
    // The client goes before the process: nothing the process still signals may reach it.
    disconnect(&FProcess, nullptr, this, nullptr);
}

void TUciProcess::Shut() {
    FClient.Quit();
    FTimer.stop();
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(QuitGraceMs)) Kill();
}

void TUciProcess::Think(const std::string& fen, const TGameLine& line) {
    ApplyPriority();
    FClient.Think(fen, line);
}

void TUciProcess::SetPriority(TThreadPriority priority) {
    FPriority = priority;
    ApplyPriority();
}

void TUciProcess::ApplyPriority() {
    const qint64 pid = FProcess.processId();
    if (pid <= 0 || FProcess.state() == QProcess::NotRunning) return;
    // Each thread has a priority of its own; threads started later inherit it from theirs.
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) ApplyThreadPriority(pid_t(task.toLongLong()), FPriority);
}

void TUciProcess::Send(const std::string& line) {
    if (FProcess.state() != QProcess::Running) return;
    const std::string text = line + "\n";
    FProcess.write(text.data(), qint64(text.size()));
}

void TUciProcess::SetTimer(int ms) { FTimer.start(ms); }

void TUciProcess::CancelTimer() { FTimer.stop(); }

void TUciProcess::Kill() {
    FTimer.stop();
    if (FProcess.state() == QProcess::NotRunning) return;
    // Its end is no news any more.
    FProcess.blockSignals(true);
    FProcess.kill();
    FProcess.waitForFinished(5000);
    FProcess.blockSignals(false);
}
