#pragma once
// The worklist window's rules without widgets: the two servers and their
// echo test, the filters and the modality list kept in the settings store,
// the query with its filter and order, the grid's 15 columns and row
// colours, and the actions on worklist items and exams in progress. The
// window binds its controls to this model and shows what it answers.
#include "exchange/dicom/vltdcm.h"
#include "exchange/pacientesexamesworklist.h"
#include "platform/datahora.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TConfiguracao;
class TModeloConsulta;
namespace db {
class TConexao;
class TConsulta;
}

// What the filter controls hold.
struct TFiltrosWorklist {
    QString nome;
    QString prontuario;
    QString studyInstanceUID;
    QString modality; // the modality box's text
    QString accessionNumber;
    bool dataSelecionada = false;
    QDate data;
};

class TExamesWorklist : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColunas = 15;
    // Columns beyond the grid's visible width hold data for the actions.
    static constexpr int kColunasVisiveis = 9;
    enum TColuna {
        ColNome = 0, ColSexo = 1, ColNascimento = 2, ColStudyUID = 3, ColProntuario = 4, ColModality = 5,
        ColData = 6, ColHora = 7, ColAccession = 8, ColAltura = 9, ColPeso = 10, ColMedico = 11,
        ColDescricao = 12, ColNomeDicom = 13, ColIdExame = 14
    };
    // Results the main window reads when the window closes.
    enum TResultado { Permanece = 0, ExameEmAndamentoAberto = 1, NovoPacienteDaWorklist = 18, NovoExameDaWorklist = 25 };

    static const QColor kCorPendente;     // "A fazer"
    static const QColor kCorEmAndamento;  // "Em andamento"
    static const QColor kCorRealizado;    // "Realizado"

    // 'andamento' is the data module's in-progress list; 'conexao' the
    // shared connection the window's own statements run on.
    TExamesWorklist(db::TConexao& conexao, TModeloConsulta& andamento, TPacientesExamesWorklist& pacientes,
                    QObject* parent = nullptr);
    ~TExamesWorklist() override;

    // ---- servers
    dicom::TServidorDicom ServidorWorklist;
    dicom::TServidorDicom ServidorEnvio;
    bool WorklistAcessivel = false;
    bool EnvioAcessivel = false;
    void CarregaServidores(const TConfiguracao& configuracao);
    // Echo of each configured server; an incomplete one is unreachable.
    void TestaServidores();

    // ---- filters
    TFiltrosWorklist Filtros;
    bool DataSelecionada() const { return Filtros.dataSelecionada; }
    // The modality box's list.
    const QStringList& ListaModalidades() const { return m_listaModalidades; }
    // Filters emptied, the date today and unticked, the modality box's
    // text 'modalityPadrao' (or "BPM"), its list from the settings store.
    void CarregaFiltros(const QString& modalityPadrao);
    // The box's text joins the kept modalities, written back at once.
    void GravaFiltros();

    // ---- showing and searching
    // Copies the servers, loads the filters, refreshes the in-progress
    // list, tests the servers and queries: what the window does when shown.
    void Inicia(const TConfiguracao& configuracao);
    // Queries with the filters and fills the grid. A failed query shows
    // "Erro ao consultar a worklist:" with its reason; without complete
    // settings nothing is asked.
    void ConsultaWorklist();
    // "Pesquisar": at least one filter, then test, query and keep the
    // modality; false (with its message) when no filter was given.
    bool Pesquisa();
    // Shows or hides the wait box around the slow steps (set by the window).
    std::function<void(bool)> MostraAguarde;

    bool GradeHabilitada() const { return m_habilitada; }
    // Rows of the grid: one per item shown, or a single empty row.
    int Linhas() const { return int(m_linhas.size()); }
    bool LinhaVazia(int linha) const;
    QString Celula(int linha, int coluna) const;
    // The row's colour; invalid for the empty row.
    QColor CorLinha(int linha) const;
    void LimpaLinha(int linha);

    // True when an exam in progress has this Study Instance UID.
    bool ExameEmAndamento(const QString& uid);

    // ---- actions
    // Double click on a worklist row: starts its exam (result 25), prepares
    // its new patient (18) or stays with a message.
    int IniciaExameDoItem(int linha);
    // Double click on the in-progress list: result 1, then the exam opens.
    int AbreExameEmAndamento();
    // "Associar exames": the in-progress row's exam made without worklist
    // takes the worklist row's item, in one transaction.
    void AssociaExame(int linhaWorklist);
    // "Enviar todos": every reported exam of the in-progress list to the store.
    void EnviaTodos();
    // "Retirar exame": the in-progress row's exam leaves the list.
    void RetiraExame();

    // ---- pure rules
    // Display name of a DICOM person name: SILVA^JOSE^^DR gives DR JOSE SILVA.
    static QString SeparaCampos(const QString& nomeDicom);
    // The name the in-progress list shows for a row: the worklist item's,
    // as the worklist gave it, for an exam of an item; the register's for
    // an exam made without one.
    static QString NomeEmAndamento(const TModeloConsulta& andamento, int linha);
    // YYYYMMDD as dd/mm/yyyy and HHMMSS as hh:mm:ss; shorter texts as received.
    static QString ConverteData(const QString& data);
    static QString ConverteHora(const QString& hora);
    // The items the filters accept, in the grid's order.
    static QList<dicom::TItemWorklist> FiltraEOrdena(const QList<dicom::TItemWorklist>& itens,
                                                     const TFiltrosWorklist& filtros);

    // ---- QAbstractTableModel
    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

signals:
    void ServidoresTestados();
    void ModalidadesAlteradas();

private:
    struct TLinha {
        std::array<QString, kColunas> celulas;
        bool item = false;       // false: the empty row
        bool emAndamento = false;
    };
    void InsereModalidade(const QString& modality, bool* nova = nullptr);
    void RecalculaEmAndamento();
    bool LeNascimento(int linha, TDateTime& nascimento);
    TPacienteWorklist PacienteDaLinha(int linha, TDateTime nascimento) const;
    void AtualizaAndamento();

    db::TConexao& m_conexao;
    TModeloConsulta& m_andamento;
    TPacientesExamesWorklist& m_pacientes;
    std::unique_ptr<db::TConsulta> m_consultaAndamento;
    QStringList m_modalidades;      // kept unique and ordered, case-insensitively
    QStringList m_listaModalidades; // the box's list
    std::vector<TLinha> m_linhas;
    bool m_habilitada = false;
};
