#include "platform/processolocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>
#include <unistd.h>

QString PastaExecucaoUsuario()
{
    const QString execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!execucao.isEmpty() && QFileInfo(execucao).isDir())
        return execucao;
    const QString pasta = QDir::tempPath() + QStringLiteral("/pressoria-%1").arg(getuid());
    if (!QFileInfo(pasta).isDir()) {
        QDir().mkpath(pasta);
        QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return pasta;
}

QString ProgramaDoProcesso(qint64 pid) { return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)); }

qint64 PidDoPeerMesmoUsuario(qintptr descritor)
{
    ucred cred{};
    socklen_t tamanho = sizeof(cred);
    if (getsockopt(int(descritor), SOL_SOCKET, SO_PEERCRED, &cred, &tamanho) != 0)
        return -1;
    if (cred.uid != getuid() || cred.pid <= 0)
        return -1;
    return cred.pid;
}

bool PeerMesmoUsuarioEPrograma(qintptr descritor)
{
    const qint64 pid = PidDoPeerMesmoUsuario(descritor);
    if (pid <= 0)
        return false;
    const QString dele = ProgramaDoProcesso(pid);
    return !dele.isEmpty() && dele == ProgramaDoProcesso(getpid());
}

bool PeerMesmoUsuarioEProcesso(qintptr descritor, qint64 pid)
{
    return pid > 0 && PidDoPeerMesmoUsuario(descritor) == pid;
}
