#pragma once
// The schema update: brings a database of any older generation to the schema
// the program expects. It never drops anything; it asks the catalogue for
// each table, key and column, creates what is missing, corrects a few stored
// values and loads the shipped phrase library, writing one line per check
// and action. A failing step is logged, sets the error flag and the run goes
// on with the next step.
#include "store/indicefrases.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

namespace db { class TConexao; }

namespace frases {
// File numbers of the nocturnal-dipping phrases whose texts each update
// rewrites.
bool EhFraseDipper(int numeroArquivo);
}

// Answer of a catalogue check.
enum class TExistencia { Ausente = 0, Presente = 1, Falhou = 2 };

class TAtualizadorBanco {
public:
    using TSaida = std::function<void(const QString& linha)>;

    // 'pastaFrases' is the folder of the shipped library ("Frases/").
    TAtualizadorBanco(db::TConexao& conexao, QString pastaFrases, TSaida saida);

    // Steps 1 to 39 in their order, then the conversions of stored
    // values, the patients' indexes and the removal of exam children left
    // without their exam; the lines go to the output.
    void AtualizaBancoDeDados();
    // 0 while no step failed.
    int PegaErro() const { return m_erro; }

    TExistencia ExisteTabela(const QString& tabela);
    TExistencia ExisteConstraint(const QString& constraint);
    TExistencia ExisteCampo(const QString& tabela, const QString& campo);
    TExistencia ExisteIndice(const QString& indice);

    // The phrase library steps on their own (36 and 37).
    void AtualizaFrases();
    void AtualizaFrasesDipper();
    // Records of the last index read.
    const QList<TRegistroFrase>& PegaRegistrosFrases() const { return m_registros; }

private:
    // A column that a step adds, with the statement that fills what is
    // still empty in it (so a half-done step is finished on the next run).
    struct TColunaNova {
        QString tabela, campo, acrescentando, ddl, preenche;
    };

    void Escreve(const QString& linha);
    void Falha(const QString& linha, const QString& detalhe = QString());
    int Executa(const QString& sql);
    TExistencia Conta(const QString& sql, const QStringList& nomes, const QStringList& valores);

    // Empty line and C, check, then E when present or A, S and K when missing.
    void PassoComum(const QString& verificando, const std::function<TExistencia()>& verifica,
                    const QString& acrescentando, const QStringList& comandos, const QString& sucesso,
                    const QString& existente, const QString& falha);
    void PassoCampo(const QString& tabela, const QString& campo, const QString& verificando,
                    const QString& acrescentando, const QString& comando, const QString& sucesso,
                    const QString& existente, const QString& falha);
    // The usual wording: "Verificando se o campo X existe na tabela N...",
    // "Acrescentando ...", "Tabela N atualizada ...", "Campo X existente ...".
    void PassoCampoSimples(const char* tabela, const char* campo, const char* nome, const char* tipo);
    // Several columns checked one by one; K when anything changed, else E.
    void PassoColunas(const QString& verificando, const QList<TColunaNova>& colunas, const QString& sucesso,
                      const QString& existente, const QString& falha);
    // A column name with the text to use when it is missing.
    struct TCampoTexto {
        const char* campo;
        const char* texto;
    };
    // The texts of the columns missing from the table; none, after the
    // failure line, when a check fails.
    std::optional<QStringList> CamposAusentes(const QString& tabela, std::span<const TCampoTexto> campos,
                                              const QString& falha);
    void PassoSemVerificacao(const QString& titulo, const QString& comando, const QString& sucesso,
                             const QString& falha);

    void Passos1a19();
    void Passo8CamposDicom();
    void Passo20TipoMedida();
    void Passos21a35();
    void Passo36Frases();
    void Passo37FrasesDipper();
    void Passo38CamposDicom();
    void Passo39TamanhoCampos();
    // After the schema steps: the worklist's patient name kept as UTF-8
    // bytes, and passwords kept in clear stored as their hashes.
    void PassoNomePacienteDicom();
    void PassoSenhasProtegidas();
    // A column as the catalogue describes it; none when it does not exist.
    struct TDescricaoCampo {
        int tamanho = 0; // characters of a text column
        int charset = 0;
    };
    std::optional<TDescricaoCampo> DescreveCampo(const QString& tabela, const QString& campo);
    // The indexes the register's list and the duplicate check of patients
    // read by (a database made before them has none).
    void PassoIndicesPacientes();
    // Readings, statistics and hourly means whose exam no longer exists.
    void PassoFilhosSemExame();

    // Phrase library helpers.
    // Runs 'trabalho' in a transaction of the connection: committed when it
    // ends, rolled back (and the failure passed on) when it raises.
    void EmTransacao(const std::function<void()>& trabalho);
    int CarregaCabecalhoFrases();
    std::optional<int> ProcuraFrase(const QString& sql, const QString& titulo);
    void InsereFrase(const TRegistroFrase& registro, int id, int idSuperGrupo, int idGrupo, const QByteArray& texto);

    db::TConexao& m_conexao;
    QString m_pastaFrases;
    TSaida m_saida;
    int m_erro = 0;
    QList<TRegistroFrase> m_registros;
};
