#pragma once
// Who is at the other end of a local socket, and the per-user folder those
// sockets live in. Shared by the single-instance hand-over and the channels
// to companion programs.
#include <QString>
#include <QtGlobal>

// $XDG_RUNTIME_DIR, else a folder of this user's own (owner access only) in
// the temporary folder, made when missing. 'motivo' says why that folder
// cannot be trusted (another owner, wider access, not a folder); empty when
// it can.
struct TPastaExecucao {
    QString pasta;
    QString motivo;
};
TPastaExecucao PastaExecucaoUsuario();
// The canonical path of the program file a process runs (empty when unknown).
QString ProgramaDoProcesso(qint64 pid);
// The process id of the peer on a connected local socket, when it runs as
// this OS user; -1 otherwise (or when it cannot be told).
qint64 PidDoPeerMesmoUsuario(qintptr descritor);
// The peer is this OS user running this very program file.
bool PeerMesmoUsuarioEPrograma(qintptr descritor);
// The peer is this OS user and exactly the process 'pid'.
bool PeerMesmoUsuarioEProcesso(qintptr descritor, qint64 pid);
