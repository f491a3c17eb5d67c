/*
 * Stores the designer's user name and password hash in an INI file and runs the terminal dialogue
 * that changes them. The dialogue collects the name and the password typed twice, and hands them
 * to TRegrasDesigner only when both entries match. It works through IAcessoDesigner, so it does
 * not depend on the INI file. The getters read the file anew at each call; nothing is cached.
 */
#include "reports/acessodesigner.h"

#include "platform/arquivoini.h"
#include "platform/pastas.h"
#include "platform/report/erro.h"

#include <QDir>
#include <QFileInfo>
#include <termios.h>
#include <unistd.h>

namespace {
const QString kSecao = QStringLiteral("Designer");
const QString kUsuario = QStringLiteral("Usuario");
const QString kSenha = QStringLiteral("Senha");
// A typed line longer than this is not a user name or a password.
constexpr int kTamanhoMaximoLinha = 1024;

// A file that does not load answers empty text, not an error.
QString Le(const QString& arquivo, const QString& chave)
{
    TArquivoIni ini(arquivo);
    if (!ini.Carrega())
        return {};
    return ini.LeTexto(kSecao, chave);
}

void Escreve(std::FILE* saida, const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), saida);
    std::fflush(saida);
}
} // namespace

TAcessoDesignerInstalacao::TAcessoDesignerInstalacao(QString arquivo) : m_arquivo(std::move(arquivo))
{
    if (m_arquivo.isEmpty())
        m_arquivo = pastas::DadosCompartilhados() + QStringLiteral("Designer.ini");
}

QString TAcessoDesignerInstalacao::Usuario() const
{
    return Le(m_arquivo, kUsuario);
}

QString TAcessoDesignerInstalacao::HashSenha() const
{
    return Le(m_arquivo, kSenha);
}

void TAcessoDesignerInstalacao::Grava(const QString& usuario, const QString& hashSenha)
{
    // The shared-data folder may not exist yet on a new installation.
    QDir().mkpath(QFileInfo(m_arquivo).absolutePath());
    TArquivoIni ini(m_arquivo);
    // Loads the present contents before changing the two keys. A failed load is accepted, since
    // the first save has no file to read.
    ini.Carrega();
    ini.EscreveTexto(kSecao, kUsuario, usuario);
    ini.EscreveTexto(kSecao, kSenha, hashSenha);
    if (!ini.Grava())
        throw ERelatorio(QStringLiteral("Não foi possível gravar o acesso do designer de relatórios em %1.")
                             .arg(m_arquivo));
}

// Reads byte by byte so that nothing after the line end is consumed and the next call starts on
// the next line. An empty line is still true; false means that not one byte came.
bool LeLinha(int fd, QString& linha)
{
    QByteArray bytes;
    char c = 0;
    bool leu = false;
    while (::read(fd, &c, 1) == 1) {
        leu = true;
        if (c == '\n')
            break;
        // Bytes past the limit are read but dropped, so they do not spill into the next answer: of
        // 1030 plain bytes, 1024 are kept.
        if (c != '\r' && bytes.size() < kTamanhoMaximoLinha)
            bytes.append(c);
    }
    linha = QString::fromLocal8Bit(bytes);
    return leu;
}

bool LeLinhaSemEco(int fd, QString& linha)
{
    termios antes{};
    // Fails on a pipe or a file, which then has no echo to switch off.
    const bool terminal = ::tcgetattr(fd, &antes) == 0;
    if (terminal) {
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        // Enter still moves the cursor to a new line while the other keys stay hidden.
        sem.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &sem);
    }
    // The result is held until the saved settings are back, so the echo returns even at the end of
    // the input.
    const bool ok = LeLinha(fd, linha);
    if (terminal)
        ::tcsetattr(fd, TCSAFLUSH, &antes);
    return ok;
}

int DefineAcessoDesigner(IAcessoDesigner& acesso, int entrada, std::FILE* saida)
{
    const QString atual = acesso.Usuario();
    Escreve(saida, atual.isEmpty() ? QStringLiteral("Usuário do designer de relatórios: ")
                                   : QStringLiteral("Usuário do designer de relatórios [%1]: ").arg(atual));
    QString usuario;
    if (!LeLinha(entrada, usuario))
        return 1;
    usuario = usuario.trimmed();
    // An empty answer accepts the name proposed in brackets.
    if (usuario.isEmpty())
        usuario = atual;
    QString senha, confirmacao;
    Escreve(saida, QStringLiteral("Senha: "));
    if (!LeLinhaSemEco(entrada, senha))
        return 1;
    Escreve(saida, QStringLiteral("Repita a senha: "));
    if (!LeLinhaSemEco(entrada, confirmacao))
        return 1;
    if (senha != confirmacao) {
        Escreve(saida, QStringLiteral("As senhas não conferem. Nada foi alterado.\n"));
        return 1;
    }
    // A refusal raised as ERelatorio becomes a message and exit code 1; other exceptions go on to
    // the caller.
    try {
        TRegrasDesigner(acesso).DefineAcesso(usuario, senha);
    } catch (const ERelatorio& e) {
        Escreve(saida, e.Mensagem() + u'\n');
        return 1;
    }
    Escreve(saida, QStringLiteral("Acesso do designer de relatórios gravado.\n"));
    return 0;
}
