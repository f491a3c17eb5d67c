#pragma once
// Thin access layer over the Firebird client library (legacy isc API).
// Connection charset WIN1252; text converted with our code page table.
// Transactions are read committed, no wait. A statement runs inside the
// connection's open transaction, or else in one of its own that commits
// at once (read-only for a select). Parameters are written ":NAME" and
// matched without regard to case.
#include "platform/datahora.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace db {

class EBancoDeDados : public std::runtime_error {
public:
    explicit EBancoDeDados(const QString& mensagem, long codigo = 0, long sqlcode = 0);
    QString Mensagem() const { return QString::fromStdString(what()); }
    long Codigo() const { return m_codigo; }   // Firebird gds code, 0 for our own errors
    long SqlCode() const { return m_sqlcode; }
    bool ConflitoDeAtualizacao() const;        // another station holds the row
    bool ChaveDuplicada() const;

private:
    long m_codigo;
    long m_sqlcode;
};

class TConexao;

// A transaction on a connection. Rolls back on destruction unless committed.
// A read-only one writes nothing when it ends.
class TTransacao {
public:
    explicit TTransacao(TConexao& conexao, bool soLeitura = false);
    ~TTransacao();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;
    void Confirma();
    void Desfaz();
    bool Ativa() const { return m_handle != 0; }
    void* Handle() { return &m_handle; }

private:
    TConexao& m_conexao;
    unsigned int m_handle = 0;
};

// Commits made in this process so far, statements' own included: each one
// waits for the disk, so a save is meant to make few.
quint64 ConfirmacoesFeitas();

class TConexao {
public:
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    // 'banco' is a local file path (embedded engine) or "host:path".
    void Abre(const QString& banco, const QString& usuario = QStringLiteral("SYSDBA"),
              const QString& senha = QString());
    void Fecha();
    bool Aberta() const { return m_handle != 0; }
    QString Banco() const { return m_banco; }
    // A number of this attachment, new at every Abre in the process (what
    // was read from one attachment's catalogue is kept under it).
    quint64 Sessao() const { return m_sessao; }

    // The connection's own transaction, joined by every statement while open.
    void IniciaTransacao();
    void Confirma();
    void Desfaz();
    bool EmTransacao() const;
    TTransacao* TransacaoAtual() { return m_transacao.get(); }

    // Runs a script of statements each ending with ";" (comments "--"),
    // all in one transaction.
    void ExecutaScript(const QString& script);

    // Creates a new database file with the WIN1252 default charset.
    static void CriaBanco(const QString& banco, const QString& usuario = QStringLiteral("SYSDBA"),
                          const QString& senha = QString());
    // Statements of a script, split on ";" outside quotes and comments.
    static QStringList DivideScript(const QString& script);

    void* Handle() { return &m_handle; }

private:
    unsigned int m_handle = 0;
    QString m_banco;
    quint64 m_sessao = 0;
    std::unique_ptr<TTransacao> m_transacao;
};

// One value of a result row.
class TCampo {
public:
    TCampo() = default;
    TCampo(QString nome, QVariant valor) : m_nome(std::move(nome)), m_valor(std::move(valor)) {}
    const QString& Nome() const { return m_nome; }
    bool Nulo() const { return !m_valor.isValid() || m_valor.isNull(); }
    qint64 ComoInteiro() const;
    double ComoDouble() const;
    QString ComoTexto() const;
    QByteArray ComoBytes() const;
    TDateTime ComoDataHora() const;
    const QVariant& Valor() const { return m_valor; }

private:
    QString m_nome;
    QVariant m_valor;
};

// A row a stored object can be read from ("a dataset positioned on a row").
class TRegistro {
public:
    virtual ~TRegistro() = default;
    virtual bool TemCampo(const QString& nome) const = 0;
    // Raises EBancoDeDados when the row has no such column.
    virtual TCampo Campo(const QString& nome) const = 0;
};

// Typed value of a parameter; how it is sent follows the value's kind.
class TParametro {
public:
    enum class Tipo { Indefinido, Nulo, Inteiro, Double, Texto, Bytes, DataHora };
    void AjustaNulo() { m_tipo = Tipo::Nulo; }
    void AjustaInteiro(qint64 v) { m_tipo = Tipo::Inteiro; m_inteiro = v; }
    void AjustaDouble(double v) { m_tipo = Tipo::Double; m_double = v; }
    void AjustaTexto(const QString& v) { m_tipo = Tipo::Texto; m_texto = v; }
    void AjustaBytes(const QByteArray& v) { m_tipo = Tipo::Bytes; m_bytes = v; }
    void AjustaDataHora(TDateTime v) { m_tipo = Tipo::DataHora; m_double = v; }
    void AjustaBool(bool v) { AjustaInteiro(v ? 1 : 0); }
    // A value as a row gave it (TCampo::Valor): null, text, bytes,
    // date-time, floating-point or integer.
    void AjustaValor(const QVariant& v);
    Tipo PegaTipo() const { return m_tipo; }
    qint64 Inteiro() const { return m_inteiro; }
    double Double() const { return m_double; }
    const QString& Texto() const { return m_texto; }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    Tipo m_tipo = Tipo::Indefinido;
    qint64 m_inteiro = 0;
    double m_double = 0;
    QString m_texto;
    QByteArray m_bytes;
};

// A statement on a connection. Results are fetched whole by Abre().
class TConsulta : public TRegistro {
public:
    // Runs in 'transacao' when given, else in the connection's open
    // transaction, else in a transaction of its own committed at once.
    TConsulta(TConexao& conexao, const QString& sql, TTransacao* transacao = nullptr);
    ~TConsulta() override;

    TParametro& Param(const QString& nome);
    // Names of the parameters in order of first appearance (upper case).
    QStringList Parametros() const;

    void Abre();           // SELECT (or anything that returns rows)
    int Executa();         // anything else; answers the rows changed
    bool Eof() const { return m_linha >= int(m_linhas.size()); }
    void Proximo() { ++m_linha; }
    void Primeiro() { m_linha = 0; }
    int Quantidade() const { return int(m_linhas.size()); }
    bool Vazia() const { return m_linhas.empty(); }
    QStringList Colunas() const { return m_colunas; }

    bool TemCampo(const QString& nome) const override;
    TCampo Campo(const QString& nome) const override;
    TCampo Campo(int indice) const;

    const QString& Sql() const { return m_sql; }

private:
    int Roda();
    int RodaEm(TTransacao& transacao);

    TConexao& m_conexao;
    TTransacao* m_transacao;
    QString m_sql;
    QString m_sqlPosicional;
    QStringList m_nomesPorPosicao;
    std::map<QString, TParametro> m_params;
    QStringList m_colunas;
    std::vector<std::vector<QVariant>> m_linhas;
    int m_linha = 0;
};

// A row kept in memory (models keep their rows this way).
class TLinhaMemoria : public TRegistro {
public:
    TLinhaMemoria() = default;
    TLinhaMemoria(QStringList colunas, std::vector<QVariant> valores)
        : m_colunas(std::move(colunas)), m_valores(std::move(valores)) {}
    static TLinhaMemoria DaConsulta(const TConsulta& q);
    bool TemCampo(const QString& nome) const override;
    TCampo Campo(const QString& nome) const override;
    void Ajusta(const QString& nome, const QVariant& valor);

private:
    QStringList m_colunas;
    std::vector<QVariant> m_valores;
};

} // namespace db
