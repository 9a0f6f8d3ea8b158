#pragma once
// An outside UCI engine as the computer's opponent: the engine's program in a child process,
// spoken to by a TUciClient. The process runs at the priority the game asks for (every
// thread of it, again at the start of every search), dies with the program, and is killed
// and waited for whenever the conversation fails or ends.

#include "UciClient.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <memory>

class TUciProcess : public QObject, public TOutsidePlayer, private TUciClient::TIo {
    Q_OBJECT

public:
    // Starts the program at once; its handshake runs while the window goes on.
    explicit TUciProcess(const QString& program, TUciLimits limits = {}, QObject* parent = nullptr);
    // Sends "quit", gives the engine a moment, then kills it; waits for it in every case.
    ~TUciProcess() override;

    const QString& Program() const { return FProgram; }
    TUciClient& Client() { return FClient; }
    const TUciClient& Client() const { return FClient; }
    // The process id while it runs, else 0.
    qint64 ProcessId() const { return FProcess.processId(); }

    void Think(const std::string& fen, const TGameLine& line) override;
    void Stop() override { FClient.Stop(); }
    bool Thinking() const override { return FClient.Thinking(); }
    bool Usable() const override { return FClient.Usable(); }
    void SetPriority(TThreadPriority priority) override;

    // Ends the engine now: "quit", a short wait, kill, wait.
    void Shut();

private:
    void Send(const std::string& line) override;
    void SetTimer(int ms) override;
    void CancelTimer() override;
    void Kill() override;
    void ApplyPriority();

    QString FProgram;
    QProcess FProcess;
    QTimer FTimer;
    TUciClient FClient;
    TThreadPriority FPriority = tpNormal;
};
