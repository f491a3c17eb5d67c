#pragma once
// The data module's datasets as Qt item models: a statement with named
// parameters, its rows kept in memory, a current row (what the grids and
// the controllers read) and look-up columns taken from another model.
#include "store/db/banco.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <vector>

class TModeloConsulta : public QAbstractTableModel, public db::TRegistro {
    Q_OBJECT
public:
    TModeloConsulta(db::TConexao& conexao, const QString& sql = QString(), QObject* parent = nullptr);
    ~TModeloConsulta() override;

    // A new statement closes the model; parameters set before are dropped.
    void AjustaSql(const QString& sql);
    QString PegaSql() const { return m_sql; }
    // A parameter of the statement (":NAME", any case), kept for every
    // opening; raises db::EBancoDeDados when the statement has no such one.
    db::TParametro& Param(const QString& nome);

    // Runs the statement and moves to the first row (Rolou is emitted).
    void Abre();
    // Forgets the rows; a closed model shows nothing.
    void Fecha();
    bool Ativo() const { return m_ativo; }
    // Runs the statement again, staying on the row with the same ID when
    // there is one (Atualizado is emitted, not Rolou). A closed model is
    // left closed.
    virtual void Atualiza();

    int Quantidade() const { return int(m_linhas.size()); }
    bool Vazio() const { return m_linhas.empty(); }
    // Column names: the statement's, then the look-up columns.
    QStringList Campos() const;
    // -1 when the model is empty or closed.
    int PegaLinhaAtual() const { return m_linhaAtual; }
    // Moves the current row (emits Rolou when it changes).
    void AjustaLinhaAtual(int linha);
    // Moves to the first row whose 'campo' holds 'valor' and answers it (-1:
    // none, the current row stays). Exato: equal values (numbers as
    // numbers, dates by their day). Parcial: a text starting with the
    // text of 'valor' in any case; dates and numbers as Exato.
    enum class TBusca { Exato, Parcial };
    virtual int Localiza(const QString& campo, const QVariant& valor, TBusca busca = TBusca::Exato);
    // Reopens the list ordered by one of its columns; false (nothing
    // changes) for a list that cannot be reordered or a name that is not
    // one of its columns: no outside text reaches the SQL.
    virtual bool OrdenaPor(const QString&) { return false; }
    QVariant Valor(int linha, const QString& campo) const;

    // The current row (db::TRegistro): raises when there is none.
    bool TemCampo(const QString& nome) const override;
    db::TCampo Campo(const QString& nome) const override;

    // A column 'nome' whose value is 'campoResultado' of the row of 'fonte'
    // whose 'campoChaveFonte' equals this row's 'campoChave'.
    void AdicionaCampoPesquisa(const QString& nome, const QString& campoChave, const TModeloConsulta* fonte,
                               const QString& campoChaveFonte, const QString& campoResultado);
    // Columns shown as a date alone ("dd/MM/yyyy").
    void AjustaCamposData(const QStringList& campos) { m_camposData = campos; }
    // Fixed-width text columns whose trailing blanks are dropped (the CASE
    // and literal columns of a UNION come back padded).
    void AjustaCamposAparados(const QStringList& campos) { m_camposAparados = campos; }

    // QAbstractItemModel: DisplayRole formats dates, EditRole gives the value.
    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

signals:
    // After opening and after each move of the current row.
    void Rolou();
    // After each Atualiza.
    void Atualizado();

protected:
    struct TPesquisa {
        QString nome, campoChave, campoChaveFonte, campoResultado;
        const TModeloConsulta* fonte;
    };
    using TLinha = std::vector<QVariant>;
    int IndiceColuna(const QString& campo) const;
    QVariant ValorColuna(int linha, int coluna) const;
    void AjustaValorLinha(int linha, int coluna, const QVariant& valor);
    // Runs the statement and replaces the rows (no signal about the current row).
    virtual void CarregaLinhas();
    // The rows of an opened statement, the fixed-width columns trimmed.
    std::vector<TLinha> LeLinhas(db::TConsulta& q) const;
    // The model's rows become 'linhas' ('linhaAtual' current, -1 for none):
    // a reset, no signal about the current row.
    void SubstituiLinhas(const QStringList& colunas, std::vector<TLinha> linhas, int linhaAtual);
    // The rows held become 'linhas' ('linhaAtual' current) as rows taken out
    // and put in, not as a reset: the grids keep their columns as they are.
    void TrocaLinhas(std::vector<TLinha> linhas, int linhaAtual);
    // Rows put before row 'posicao' (at the end when it is the count); the
    // current row stays on the same data.
    void InsereLinhas(int posicao, std::vector<TLinha> linhas);
    // Appends an empty row and makes it current.
    int AcrescentaLinha();
    void RetiraLinha(int linha);
    // Rows taken out as rows (not a reset); a current row among them moves
    // to the nearest row kept (Rolou is emitted then).
    void RetiraLinhas(int primeira, int quantidade);
    db::TConexao& Conexao() { return m_conexao; }
    // After the rows were read again (pending edits are gone).
    virtual void LinhasRecarregadas() {}

private:
    db::TConexao& m_conexao;
    QString m_sql;
    std::unique_ptr<db::TConsulta> m_consulta;
    QStringList m_colunas;
    std::vector<TLinha> m_linhas;
    std::vector<TPesquisa> m_pesquisas;
    QStringList m_camposData;
    QStringList m_camposAparados;
    bool m_ativo = false;
    int m_linhaAtual = -1;
};

// The phrase list: rows edited in memory and written back together. A new
// row is announced by Inserido before anything else sees it, so the data
// module gives it its identifier and groups.
class TModeloFrases : public TModeloConsulta {
    Q_OBJECT
public:
    using TModeloConsulta::TModeloConsulta;

    // Appends a row (after Inserido) and makes it current; answers its index.
    int Insere();
    void AjustaValor(int linha, const QString& campo, const QVariant& valor);
    // The row leaves the list; its database row goes at the next apply.
    void Exclui(int linha);
    bool PossuiAlteracoes() const;
    // Writes the inserts, changes and removals in one transaction, then
    // reads the rows again. On an error nothing is written and the
    // pending changes stay.
    void AplicaAtualizacoes();

signals:
    void Inserido(int linha);

protected:
    void LinhasRecarregadas() override;

private:
    enum TEstadoLinha : unsigned char { Lida, Inserida, Alterada };
    std::vector<TEstadoLinha> m_estados; // one per row
    QList<int> m_excluidas;              // IDs of stored rows taken out
};
