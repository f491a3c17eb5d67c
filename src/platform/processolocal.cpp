/*
 * Finds the folder for the user's sockets and tells who is at the other end of one by what the
 * kernel reports, not by what the peer sends. PidDoPeerMesmoUsuario is the base of both peer
 * tests, which then compare the program file or the pid.
 */
#include "platform/processolocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

TPastaExecucao PastaExecucaoUsuario()
{
    const QString execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!execucao.isEmpty() && QFileInfo(execucao).isDir())
        return {execucao, QString()};
    // From here on 'pasta' is filled in even when a check fails, so a caller must look at 'motivo'
    // before using it.
    TPastaExecucao r;
    r.pasta = QDir::tempPath() + QStringLiteral("/pressoria-%1").arg(getuid());
    const QByteArray nome = QFile::encodeName(r.pasta);
    // Made with its final mode in one step; one that is already there is
    // looked at as it stands (a link is not followed).
    ::mkdir(nome.constData(), 0700);
    // The result of mkdir is not needed: whether it made the folder, found one or failed, lstat
    // shows what is there now, and the first check that fails gives the reason.
    struct stat info {};
    if (::lstat(nome.constData(), &info) != 0)
        r.motivo = QStringLiteral("não pôde ser criada");
    else if (!S_ISDIR(info.st_mode))
        r.motivo = QStringLiteral("não é uma pasta");
    else if (info.st_uid != getuid())
        r.motivo = QStringLiteral("pertence a outro usuário");
    else if ((info.st_mode & 07777) != 0700)
        r.motivo = QStringLiteral("pode ser usada por outros usuários (permissões %1, esperadas 700)")
                       .arg(info.st_mode & 07777, 3, 8, QLatin1Char('0'));
    return r;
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
    // Without the empty test, two links that could not be read would count as the same program.
    return !dele.isEmpty() && dele == ProgramaDoProcesso(getpid());
}

bool PeerMesmoUsuarioEProcesso(qintptr descritor, qint64 pid)
{
    // The test on 'pid' keeps a caller's -1 from matching the -1 that means an unknown peer.
    return pid > 0 && PidDoPeerMesmoUsuario(descritor) == pid;
}
