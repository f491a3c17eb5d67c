#pragma once
// One session of the update tool without its window: the connection file,
// the connection, a run of the schema update with its closing line, and the
// log kept as lines and saved as "pressoria.update" in the shared-data
// folder.
#include "store/db/banco.h"

#include <QString>
#include <QStringList>
#include <functional>

class TAtualizacao {
public:
    using TSaida = std::function<void(const QString& linha)>;

    TAtualizacao();
    ~TAtualizacao();

    static QString PegaDiretorioCompartilhado();
    static QString CaminhoArquivoConfiguracao();
    static QString CaminhoLog();
    // The shipped library lies next to the program.
    static QString PastaFrasesPadrao();

    // Reads DBC.INI; false when it does not exist or cannot be read (the
    // fields stay empty; ErroArquivoConfiguracao says why it was not read).
    bool LeArquivoConfiguracao();
    QString ErroArquivoConfiguracao() const { return m_erroConfiguracao; }
    QString PegaBanco() const { return m_banco; }
    void AjustaBanco(const QString& banco) { m_banco = banco; }
    QString PegaBibliotecaCliente() const { return m_bibliotecaCliente; }
    QString PegaBibliotecaDriver() const { return m_bibliotecaDriver; }

    // (Re)connects to the database path; a failure shows the error box with
    // the path and the engine's reason, writes both to the log (saved at
    // once) and leaves the connection closed.
    bool ConectaBancoDeDados();
    bool Conectado() const { return m_conexao.Aberta(); }
    db::TConexao& Conexao() { return m_conexao; }

    void AjustaPastaFrases(const QString& pasta) { m_pastaFrases = pasta; }
    // Each log line is handed here too (the window's log view).
    void AjustaSaida(TSaida saida) { m_saida = std::move(saida); }

    // Start of a run: error flag 0, log cleared.
    void IniciaExecucao();
    // The schema update itself (steps 1 to 39).
    void AtualizaBancoDeDados();
    // End of a run: an empty line and the closing line.
    void ConcluiExecucao();

    // An end signal: a run whose steps are under way gets the line that it
    // was stopped and that the remaining steps run next time (each step
    // leaves the database as the next run can take it up); a run whose
    // steps are all done gets its closing line. The log is saved (as far as
    // it can be) and the line for the terminal is answered.
    QString InterrompePorSinal(int sinal);
    // The terminal's line when the tool ends by a signal outside a run.
    static QString LinhaEncerramento(int sinal);

    int PegaErro() const { return m_erro; }
    const QStringList& PegaLinhas() const { return m_linhas; }
    void AdicionaLinha(const QString& linha);
    // Replaces the log file; raises std::runtime_error when it cannot.
    void GravaLog() const;

private:
    db::TConexao m_conexao;
    QString m_banco;
    QString m_bibliotecaCliente;
    QString m_bibliotecaDriver;
    QString m_pastaFrases;
    QString m_erroConfiguracao;
    TSaida m_saida;
    QStringList m_linhas;
    int m_erro = 0;
    enum class TFase { Parada, Passos, PassosFeitos } m_fase = TFase::Parada;
};

// The command line: the whole text after the program's name, when not
// empty, is an integer; other than 0 asks for the automatic run. False (and
// the message in 'erro') when the text is not an integer.
bool LeLinhaDeComando(const QStringList& argumentos, bool& automatico, QString& erro);
