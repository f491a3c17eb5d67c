#pragma once
// The patients list behind the register's grid. A clinic may hold a great
// many patients, so the list never reads them all: the rows come from the
// database a page at a time in the list's order, as the grid reaches them
// (each page starts after the last row held, by its key, so a page costs the
// same wherever it lies), and finding a patient asks the database for the
// first row that matches in the list's order, then brings the rows around
// it. What the grid and the controllers read (current row, fields, rows
// held) is the query model's.
#include "store/modelos.h"

#include <array>
#include <functional>
#include <optional>

class TModeloPacientes : public TModeloConsulta {
    Q_OBJECT
public:
    // Rows read at a time.
    static constexpr int kLinhasPorPagina = 100;
    // Rows held at most: the pages around what the grid shows; reading on
    // past it lets go of the rows furthest from where the reading went.
    static constexpr int kMaximoHavidas = 4 * kLinhasPorPagina;

    explicit TModeloPacientes(db::TConexao& conexao, QObject* parent = nullptr);

    // ID, NOME, DATANASCIMENTO or PRONTUARIO (any case; anything else
    // changes nothing and answers false). The list is reopened in that
    // order, ties by ID; PegaSql answers "select ID, NOME, DATANASCIMENTO,
    // PRONTUARIO from PACIENTES order by " and the column.
    bool OrdenaPor(const QString& coluna) override;
    QString PegaOrdem() const { return m_ordem; }

    // The first patient, in the list's order, whose 'campo' holds 'valor':
    // ID equal; NOME and PRONTUARIO equal (Exato) or starting with the text
    // in any case (Parcial); DATANASCIMENTO on the same day. Answers its row
    // and makes it current (-1: none, nothing moves).
    int Localiza(const QString& campo, const QVariant& valor, TBusca busca = TBusca::Exato) override;
    // The list read again on the same patient (its rows around it), or from
    // the start when it is gone.
    void Atualiza() override;

    // More rows after the last one held (the grid asks as it reaches it).
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;
    // Rows before the first one held (after a patient was found further on).
    bool PodeBuscarAnteriores() const;
    // Reads the page before the first row held and answers how many rows
    // came (the current row stays on the same patient).
    int BuscaAnteriores();

    // Where the rows held lie in the whole register. The count is kept
    // until the list is read again; the place of the first row held is
    // known when the rows came from either end or from a place, and counted
    // (a pass over the rows before it) when they came from a search.
    int Total();
    int Inicio();
    // The rows around the patient at 'posicao' of the list's order (0 the
    // first) replace those held, read from the nearer end of the order's
    // index; that patient becomes current. Nothing is read when it is held.
    // Answers its row.
    int VaiPara(int posicao);
    // The first and the last page of the list's order, the first or the
    // last patient current.
    int VaiParaInicio();
    int VaiParaFim();

protected:
    // The first page.
    void CarregaLinhas() override;
    void LinhasRecarregadas() override { m_ultimaBusca.reset(); }

private:
    struct TFiltro;
    struct TPagina {
        std::vector<TLinha> linhas;
        bool mais = false;
    };

    int ColunaOrdem() const;
    QString Ordem(bool paraTras) const;
    std::vector<TLinha> Le(const QString& condicao, bool paraTras, int quantidade, const TLinha* referencia,
                           const std::function<void(db::TConsulta&)>& parametros = {});
    // Up to 'quantidade' rows next to 'referencia' in the list's order
    // (before it when 'paraTras'), nearest first.
    TPagina Vizinhas(const TLinha& referencia, bool paraTras, int quantidade);
    // The nearest value of the order's column past 'valor' (before it when
    // 'paraTras') that the index can start from; an invalid value when there
    // is none; nullopt when only the plain comparison will do.
    std::optional<QVariant> Vizinho(const QVariant& valor, bool paraTras);
    // The width of the order's text column in the database (-1: unknown).
    int LarguraOrdem();
    std::optional<TFiltro> Filtro(int coluna, const QVariant& valor, TBusca busca) const;
    std::optional<TLinha> PrimeiraDoFiltro(const TFiltro& filtro);
    std::optional<TLinha> LinhaDoId(qint64 id);
    int LinhaHavida(qint64 id) const;
    // The rows around 'alvo' replace those held; answers the row of 'alvo'.
    int CarregaEmTorno(const TLinha& alvo);
    // Rows past the bound let go of, from the end away from where rows
    // were just read.
    void Limita(bool leuNoFim);
    // How many rows of the list come before 'linha' in its order.
    int ContaAntes(const TLinha& linha);
    TLinha Linha(int linha) const;

    // The last text search and the patient it found (0: none). A text that
    // only adds to it finds a subset of those rows: when that patient still
    // matches it is still the first, and when none matched none will.
    struct TUltimaBusca {
        int coluna = -1;
        QString texto;
        qint64 id = 0;
    };
    std::optional<TUltimaBusca> m_ultimaBusca;
    QString m_ordem;
    bool m_haAnteriores = false;
    bool m_haPosteriores = false;
    std::array<int, 4> m_larguras{}; // 0: not read yet
    // -1: not known.
    int m_total = -1;
    int m_inicio = -1;  // rows of the list before the first one held
    int m_aposFim = -1; // rows of the list after the last one held
};
