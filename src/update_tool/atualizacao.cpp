/*
 * Drives one run of the schema update against one database and keeps its log.
 * LeArquivoConfiguracao finds the database path, ConectaBancoDeDados opens it, and a run is then
 * IniciaExecucao, AtualizaBancoDeDados and ConcluiExecucao, in that order, with GravaLog to save
 * the lines. The steps report their text through AdicionaLinha, which feeds both the kept lines
 * and the output callback. m_fase follows the run so that a signal arriving in the middle can
 * close the log with the line that fits.
 */
#include "update_tool/atualizacao.h"

#include "store/arquivoconexao.h"
#include "platform/arquivoini.h"
#include "update_tool/atualizadorbanco.h"
#include "platform/cp1252.h"
#include "platform/mensagens.h"
#include "platform/pastas.h"
#include "platform/sinaistermino.h"
#include "store/solvira.h"

#include <QFile>
#include <stdexcept>

TAtualizacao::TAtualizacao() : m_pastaFrases(PastaFrasesPadrao()) {}

TAtualizacao::~TAtualizacao()
{
    // An exception leaving a destructor ends the process, so a failure of the close is dropped
    // here.
    try {
        m_conexao.Fecha();
    } catch (...) {
    }
}

QString TAtualizacao::PegaDiretorioCompartilhado() { return pastas::DadosCompartilhados(); }

QString TAtualizacao::CaminhoArquivoConfiguracao() { return TSolvira::MontaCaminhoArquivoConfiguracao(); }

QString TAtualizacao::CaminhoLog() { return PegaDiretorioCompartilhado() + QStringLiteral("pressoria.update"); }

QString TAtualizacao::PastaFrasesPadrao() { return pastas::PastaPrograma() + QStringLiteral("Frases/"); }

bool TAtualizacao::LeArquivoConfiguracao()
{
    const QString caminho = CaminhoArquivoConfiguracao();
    const TArquivoConexao arquivo = LeArquivoConexao(caminho);
    m_erroConfiguracao = arquivo.erro;
    // m_erroConfiguracao is already set at this exit, while the database path and the library
    // names keep what they held.
    if (!arquivo.existe || !arquivo.erro.isEmpty())
        return false;
    TArquivoIni ini(caminho);
    m_bibliotecaDriver = ini.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Driver"), QStringLiteral("dbexpint.Dll"));
    m_bibliotecaCliente = ini.LeTexto(QStringLiteral("Dlls"), QStringLiteral("Local"), QStringLiteral("fbclient.Dll"));
    // The database the program opens; when the file names no type the
    // program knows, its local path as the program would resolve it.
    m_banco = arquivo.banco;
    if (m_banco.isEmpty())
        m_banco = pastas::CaminhoLocal(
            ini.LeTexto(QStringLiteral("DataBase"), QStringLiteral("Local"), QStringLiteral("Pressoria.GDB")),
            pastas::DadosCompartilhados());
    return true;
}

bool TAtualizacao::ConectaBancoDeDados()
{
    try {
        m_conexao.Fecha();
    } catch (const db::EBancoDeDados&) {
        // The old attachment is gone either way.
    }
    try {
        m_conexao.Abre(m_banco, QStringLiteral("SYSDBA"), TSolvira::SenhaBancoDeDados());
    } catch (const db::EBancoDeDados& e) {
        // Which file, and what the engine said of it: missing, damaged, not
        // a database, in use.
        const QStringList linhas{QStringLiteral("Ocorreu erro ao conectar no Banco de Dados"),
                                 QStringLiteral("Banco de dados: ") + m_banco,
                                 QStringLiteral("Motivo: ") + e.Mensagem().simplified()};
        for (const QString& l : linhas)
            AdicionaLinha(l);
        try {
            GravaLog();
        } catch (const std::exception&) {
            // The box below still tells the user.
        }
        MostraMensagem(linhas.join(u'\n'), QStringLiteral("Erro"), TIconeMensagem::Erro);
    }
    // The success and the failure path both end here, so the answer is the state of the connection
    // itself.
    return m_conexao.Aberta();
}

void TAtualizacao::AdicionaLinha(const QString& linha)
{
    m_linhas << linha;
    if (m_saida)
        m_saida(linha);
}

void TAtualizacao::IniciaExecucao()
{
    m_erro = 0;
    m_linhas.clear();
}

void TAtualizacao::AtualizaBancoDeDados()
{
    m_fase = TFase::Passos;
    TAtualizadorBanco atualizador(m_conexao, m_pastaFrases, [this](const QString& l) { AdicionaLinha(l); });
    atualizador.AtualizaBancoDeDados();
    // The error is copied before the phase moves on, since a signal in PassosFeitos makes
    // ConcluiExecucao choose its closing line from m_erro.
    if (atualizador.PegaErro() > 0)
        m_erro = atualizador.PegaErro();
    m_fase = TFase::PassosFeitos;
}

QString TAtualizacao::InterrompePorSinal(int sinal)
{
    const QString nome = TSinaisTermino::Nome(sinal);
    QString terminal = LinhaEncerramento(sinal);
    switch (m_fase) {
    // No run is open: nothing is added and the log file is left as last saved.
    case TFase::Parada:
        return terminal;
    case TFase::Passos:
        terminal = QString::fromUtf16(u"Atualização interrompida por %1: os passos que faltam serão executados "
                                      u"na próxima vez.")
                       .arg(nome);
        AdicionaLinha(QString());
        AdicionaLinha(terminal);
        break;
    case TFase::PassosFeitos:
        // The steps are done, so the log ends as in a normal run; only the terminal is told of the
        // signal.
        ConcluiExecucao();
        break;
    }
    try {
        GravaLog();
    } catch (const std::exception& e) {
        terminal += u'\n' + QString::fromStdString(e.what());
    }
    return terminal;
}

QString TAtualizacao::LinhaEncerramento(int sinal)
{
    return QStringLiteral("PressoriaUpdate encerrado por %1.").arg(TSinaisTermino::Nome(sinal));
}

void TAtualizacao::ConcluiExecucao()
{
    m_fase = TFase::Parada;
    AdicionaLinha(QString());
    AdicionaLinha(m_erro <= 0 ? QString::fromUtf16(u"Processo Concluído com sucesso.")
                              : QStringLiteral("Processo encerrado com erro(s), verifique."));
}

void TAtualizacao::GravaLog() const
{
    // A line that holds a line feed is two lines of the file.
    QString texto;
    // An empty line still splits into one empty part and so gives one CR LF; "a\nb" gives "a" CR
    // LF "b" CR LF.
    for (const QString& linha : m_linhas)
        for (const QString& parte : linha.split(u'\n'))
            texto += parte + QStringLiteral("\r\n");
    QFile f(CaminhoLog());
    // QFile buffers what is written, so a full disk may show only at the flush; without it the log
    // could be cut short unnoticed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(cp1252::Codifica(texto)) < 0 ||
        !f.flush())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(CaminhoLog()).toStdString());
}

// With no argument after the program's name the text is empty and the run is not automatic; "1"
// gives automatic, "0" does not, and the arguments "1" and "2" are joined to "1 2", which is no
// integer and is refused. 'erro' is written only on refusal.
bool LeLinhaDeComando(const QStringList& argumentos, bool& automatico, QString& erro)
{
    automatico = false;
    const QString texto = argumentos.mid(1).join(u' ');
    if (texto.isEmpty())
        return true;
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok, 10);
    if (!ok) {
        erro = QString::fromUtf16(u"'%1' não é um valor inteiro válido.").arg(texto);
        return false;
    }
    automatico = valor != 0;
    return true;
}
