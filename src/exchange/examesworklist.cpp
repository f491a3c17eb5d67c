/*
 * Queries the DICOM worklist, filters and sorts the answer locally and shows it as a table whose
 * rows are coloured by the state of the exam behind them. Inicia and Pesquisa both test the
 * servers and then run ConsultaWorklist, which rebuilds m_linhas; the in-progress flags of the
 * rows are refreshed again whenever m_andamento signals an update. The actions start an exam from
 * a row, link an existing exam to one, send the reported exams or take an exam off the list. They
 * read the cells of a row, the current row of m_andamento, or both, and association and removal
 * reload that list afterwards, even when the update failed.
 */
#include "exchange/examesworklist.h"

#include "exam/dicomexame.h"
#include "exchange/dicom/textodicom.h"
#include "exam/examemrpa.h"
#include "platform/cp1252.h"
#include "platform/mensagens.h"
#include "platform/registro.h"
#include "settings/cursorespera.h"
#include "store/configuracao.h"
#include "store/db/banco.h"
#include "store/modelos.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kChaveFiltros = QStringLiteral("Software\\Velantis\\Pressoria\\DICOM\\Filtros");
const QString kValorModalidades = QStringLiteral("FiltroWorklistModalities");
// Held in DCM_STUDYINSTANCEUID by an exam not tied to a worklist item: only such an exam can be
// associated, and its name comes from NOME. It is compared with upper-cased text, so it must stay
// in upper case itself.
const QString kSemWorklist = QStringLiteral("EXAME SEM WORKLIST");

// An exam counts as in progress while it is flagged as DICOM and its status is not 2. A null
// status fails the comparison too, so such an exam is not found.
const QString kSqlEmAndamento = QStringLiteral(
    "select a.id from exames a where a.dcm_examedicom = 1 and a.dcm_statusexame != 2 and "
    "a.dcm_studyinstanceuid = :DCM_STUDYINSTANCEUID;");

const QString kSqlLeExame =
    QStringLiteral("SELECT MEDICOSOLICITANTE, PESO, ALTURA, IMC FROM EXAMES WHERE ID = :ID");
// The status and the DICOM flag are left alone, so an exam that was in progress stays so after the
// association, now under the Study Instance UID of the worklist item.
const QString kSqlAssocia = QStringLiteral(
    "UPDATE EXAMES SET IDPACIENTE = :IDPacienteWL, MEDICOSOLICITANTE = :Solicitante, PESO = :peso, "
    "ALTURA = :altura, IMC = :imc, DCM_STUDYINSTANCEUID = :Study, DCM_ACCESSIONNUMBER = :AccessionNumber, "
    "DCM_PATIENTNAME = :NomePaciente, DCM_PATIENTID = :Prontuario, DCM_REQPROCDESC = :Procedimento, "
    "DCM_PATIENT_SIZE = :PatientSize, DCM_PATIENT_WEIGHT = :PatientWeight, DCM_MODALITY = :modality "
    "WHERE ID = :ID");
// With DCM_EXAMEDICOM at 0 the exam no longer meets kSqlEmAndamento. Its row and its Study
// Instance UID remain in the table.
const QString kSqlRetira = QStringLiteral("UPDATE EXAMES SET DCM_STATUSEXAME=0, DCM_EXAMEDICOM=0 WHERE ID=:ID");

// Indexed by column number, so the order must follow the columns. The texts hold accents and are
// decoded as UTF-8 in headerData.
const char* const kTitulos[TExamesWorklist::kColunasVisiveis] = {
    "Nome", "Sexo", "Data Nascimento", "Study Instance UID", "Prontuário", "Modality", "Start Date", "Start Time",
    "Accession Num."};

// Bytes of the text in the code page, compared as signed 8-bit values up
// to and including the terminating zero: bytes 128-255 sort before all
// others, even before the end of a shorter text ("JOSÉ" before "JOS").
int ComparaBytes(const QString& a, const QString& b)
{
    const QByteArray x = cp1252::Codifica(a);
    const QByteArray y = cp1252::Codifica(b);
    // The loop needs no length check: the texts either differ at some byte or reach the zero
    // together. For "JOSÉ" against "JOS" the fourth bytes are 0xC9, which is -55 when signed, and
    // 0, so "JOSÉ" comes first.
    for (qsizetype i = 0;; ++i) {
        // QByteArray keeps a zero after its last byte.
        const auto cx = static_cast<signed char>(x.constData()[i]);
        const auto cy = static_cast<signed char>(y.constData()[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
        if (cx == 0)
            return 0;
    }
}

bool Contem(const QString& texto, const QString& parte) { return texto.contains(parte, Qt::CaseSensitive); }

// The statement runs in the connection's open transaction when there is
// one, else in its own, committed only when everything went through.
class TTransacaoAcao {
public:
    explicit TTransacaoAcao(db::TConexao& c)
    {
        if (!c.EmTransacao())
            m_propria = std::make_unique<db::TTransacao>(c);
    }
    // Null when the connection already had a transaction open.
    db::TTransacao* Transacao() { return m_propria.get(); }
    // Does nothing inside a transaction opened elsewhere: whoever opened that one decides whether
    // the changes are kept.
    void Confirma()
    {
        if (m_propria)
            m_propria->Confirma();
    }

private:
    std::unique_ptr<db::TTransacao> m_propria;
};

} // namespace

const QColor TExamesWorklist::kCorPendente = QColor(255, 187, 170);
const QColor TExamesWorklist::kCorEmAndamento = QColor(255, 255, 0);
const QColor TExamesWorklist::kCorRealizado = QColor(201, 255, 147);

// The connection, the in-progress list and the patients object are held by reference and must
// outlive this model.
TExamesWorklist::TExamesWorklist(db::TConexao& conexao, TModeloConsulta& andamento,
                                 TPacientesExamesWorklist& pacientes, QObject* parent)
    : QAbstractTableModel(parent), m_conexao(conexao), m_andamento(andamento), m_pacientes(pacientes),
      m_consultaAndamento(std::make_unique<db::TConsulta>(conexao, kSqlEmAndamento))
{
    // A grid with nothing to show keeps one blank row; ConsultaWorklist does the same for an empty
    // result.
    m_linhas.resize(1);
    // Rows change colour as exams enter or leave the in-progress list.
    connect(&m_andamento, &TModeloConsulta::Atualizado, this, [this] { RecalculaEmAndamento(); });
}

TExamesWorklist::~TExamesWorklist() = default;

// ------------------------------------------------------------------ servers

void TExamesWorklist::CarregaServidores(const TConfiguracao& c)
{
    ServidorWorklist = {c.PegaServidorWorklist(), c.PegaPortaWorklist(), c.PegaLocalAEWorklist(),
                        c.PegaTargetAEWorklist()};
    ServidorEnvio = {c.PegaServidorEnvio(), c.PegaPortaEnvio(), c.PegaLocalAEEnvio(), c.PegaTargetAEEnvio()};
}

void TExamesWorklist::TestaServidores()
{
    // A server not fully configured counts as unreachable without a connection attempt. The echo
    // blocks, so a silent peer holds the caller until its deadline.
    auto testa = [](const dicom::TServidorDicom& s) {
        return s.Completo() && dicom::vltDcmEchoServer(s.host, s.porta, s.aeLocal, s.aeChamado) == 0;
    };
    WorklistAcessivel = testa(ServidorWorklist);
    EnvioAcessivel = testa(ServidorEnvio);
    // Emitted after both tests, so a listener sees two results of the same round.
    emit ServidoresTestados();
}

// ------------------------------------------------------------------ filters

void TExamesWorklist::InsereModalidade(const QString& modalidade, bool* nova)
{
    // Kept as it goes out: a Code String, in upper case.
    const QString modality = dicom::CodigoDicom(modalidade);
    // Cleared first, so that each early return below reports that nothing was added.
    if (nova)
        *nova = false;
    if (modality.isEmpty())
        return;
    auto menor = [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; };
    // The list stays sorted and free of duplicates, which the binary search relies on. With "BPM"
    // and "CT" held, " ct " becomes "CT", is found and is not added; "DR" goes to the end.
    const auto pos = std::lower_bound(m_modalidades.begin(), m_modalidades.end(), modality, menor);
    if (pos != m_modalidades.end() && QString::compare(*pos, modality, Qt::CaseInsensitive) == 0)
        return;
    m_modalidades.insert(pos, modality);
    if (nova)
        *nova = true;
}

void TExamesWorklist::CarregaFiltros(const QString& modalityPadrao)
{
    Filtros = TFiltrosWorklist();
    Filtros.data = datahora::ParaQDate(datahora::Agora());
    Filtros.modality = modalityPadrao.isEmpty() ? QStringLiteral("BPM") : modalityPadrao;
    m_modalidades.clear();
    TRegistro registro;
    // An empty stored text splits into one empty piece, which InsereModalidade drops. When the key
    // does not open, the list holds just the modality inserted below.
    if (registro.AbreChave(kChaveFiltros, false))
        for (const QString& m : registro.LeTexto(kValorModalidades).split(u','))
            InsereModalidade(m);
    InsereModalidade(Filtros.modality);
    // The list offered starts as a sorted copy. ConsultaWorklist later appends to its end, so
    // entries already offered keep their positions during the session.
    m_listaModalidades = m_modalidades;
    emit ModalidadesAlteradas();
}

// Only the modalities are stored; the other filters start afresh in CarregaFiltros.
void TExamesWorklist::GravaFiltros()
{
    InsereModalidade(Filtros.modality);
    TRegistro registro;
    registro.AbreChave(kChaveFiltros, true);
    registro.EscreveTexto(kValorModalidades, m_modalidades.join(u','));
    registro.Sincroniza();
}

// ------------------------------------------------------------------ query

void TExamesWorklist::AtualizaAndamento()
{
    if (m_andamento.Ativo()) {
        m_andamento.Atualiza(); // its signal recomputes the colours
    } else {
        m_andamento.Abre();
        // The first opening recomputes the colours by a direct call instead of relying on the
        // signal.
        RecalculaEmAndamento();
    }
}

// Servers and filters must be loaded before the test and the query that use them.
void TExamesWorklist::Inicia(const TConfiguracao& configuracao)
{
    CarregaServidores(configuracao);
    CarregaFiltros(configuracao.PegaModalityDicom());
    AtualizaAndamento();
    WorklistAcessivel = false;
    TestaServidores();
    // The query does not depend on the echo's result: a server that failed the test is still
    // asked, and the reason of a failure reaches the user through the query's own message.
    ConsultaWorklist();
    if (MostraAguarde)
        MostraAguarde(false);
}

QString TExamesWorklist::NomeEmAndamento(const TModeloConsulta& andamento, int linha)
{
    // The register keeps the name in its own code page, which may lack
    // letters of the worklist's ("DVOŘÁK").
    const QByteArray dicom = andamento.Valor(linha, QStringLiteral("DCM_PATIENTNAME")).toByteArray();
    const QString uid = andamento.Valor(linha, QStringLiteral("DCM_STUDYINSTANCEUID")).toString();
    // The DICOM name is stored as UTF-8 bytes, so it is read raw and decoded here. An exam without
    // that name, or without a worklist item, falls back to NOME.
    if (!dicom.isEmpty() && MaiusculasAZ(uid) != kSemWorklist)
        return SeparaCampos(QString::fromUtf8(dicom));
    return andamento.Valor(linha, QStringLiteral("NOME")).toString();
}

QString TExamesWorklist::SeparaCampos(const QString& nomeDicom)
{
    QStringList c = nomeDicom.split(u'^');
    // Missing trailing components become empty so that the fixed positions below exist; components
    // after the fifth are ignored.
    while (c.size() < 5)
        c.append(QString());
    QStringList partes;
    // Prefix, given, middle, family, suffix: "SILVA^ANA^^DRA" becomes "DRA ANA SILVA", with no
    // double blank for the empty middle name. A name without "^" comes back unchanged.
    for (int i : {3, 1, 2, 0, 4})
        if (!c.at(i).isEmpty())
            partes.append(c.at(i));
    return partes.join(u' ');
}

QString TExamesWorklist::ConverteData(const QString& data)
{
    // "19800315" becomes "15/03/1980". Shorter text is returned as it came, and nothing checks
    // that the characters form a real date.
    if (data.size() < 8)
        return data;
    return data.mid(6, 2) + u'/' + data.mid(4, 2) + u'/' + data.left(4);
}

QString TExamesWorklist::ConverteHora(const QString& hora)
{
    // "143005.25" becomes "14:30:05", dropping the fraction; "1430" has no seconds and stays as it
    // is.
    if (hora.size() < 6)
        return hora;
    return hora.left(2) + u':' + hora.mid(2, 2) + u':' + hora.mid(4, 2);
}

// Name, patient id and Study Instance UID are not among the keys sent to the peer, so they are
// matched only here. Modality, accession number and date are checked again on the answer. A filter
// matches any part of its field, and an empty one lets everything through.
QList<dicom::TItemWorklist> TExamesWorklist::FiltraEOrdena(const QList<dicom::TItemWorklist>& itens,
                                                           const TFiltrosWorklist& f)
{
    using I = dicom::TItemWorklist;
    // The upper-cased name is computed once per item instead of in every comparison. The pointer
    // refers into 'itens', which must not change until the result is copied.
    struct TChave {
        QString nome;
        const I* item;
    };
    std::vector<TChave> aceitos;
    const QString data = f.data.toString(QStringLiteral("dd/MM/yyyy"));
    for (const I& item : itens) {
        const QString nome = SeparaCampos(item[I::NomePaciente]);
        // Only the letters a-z are folded, so accented letters must match in case: a filter "josé"
        // does not find "JOSÉ".
        if (!f.nome.isEmpty() && !Contem(MaiusculasAZ(nome), MaiusculasAZ(f.nome)))
            continue;
        if (!f.prontuario.isEmpty() && !Contem(MaiusculasAZ(item[I::IdPaciente]), MaiusculasAZ(f.prontuario)))
            continue;
        if (!f.studyInstanceUID.isEmpty()
            && !Contem(MaiusculasAZ(item[I::StudyInstanceUID]), MaiusculasAZ(f.studyInstanceUID)))
            continue;
        if (!f.modality.isEmpty() && !Contem(MaiusculasAZ(item[I::Modality]), MaiusculasAZ(f.modality)))
            continue;
        // Unlike the filters above, this one distinguishes upper and lower case.
        if (!f.accessionNumber.isEmpty() && !Contem(item[I::AccessionNumber], f.accessionNumber))
            continue;
        // Both sides are in dd/mm/yyyy form. An item without a start date is left out once the
        // date filter is on.
        if (f.dataSelecionada && !Contem(ConverteData(item[I::DataInicio]), data))
            continue;
        aceitos.push_back({MaiusculasAZ(nome), &item});
    }
    // Items equal in name, date and time keep the order in which the peer sent them.
    std::stable_sort(aceitos.begin(), aceitos.end(), [](const TChave& a, const TChave& b) {
        if (int c = ComparaBytes(a.nome, b.nome))
            return c < 0;
        // Compared as received, year first, so that byte order is also the order of time; the
        // displayed form would sort by day.
        if (int c = ComparaBytes((*a.item)[I::DataInicio], (*b.item)[I::DataInicio]))
            return c < 0;
        return ComparaBytes((*a.item)[I::HoraInicio], (*b.item)[I::HoraInicio]) < 0;
    });
    QList<I> r;
    for (const TChave& c : aceitos)
        r.append(*c.item);
    return r;
}

void TExamesWorklist::ConsultaWorklist()
{
    using I = dicom::TItemWorklist;
    QList<I> itens;
    QString erro;
    // An incomplete configuration gives an empty grid without an error message.
    if (ServidorWorklist.Completo()) {
        try {
            itens = dicom::vltDcmWorklist(ServidorWorklist, Filtros.modality,
                                          DataSelecionada() ? Filtros.data.toString(QStringLiteral("yyyyMMdd"))
                                                            : QString(),
                                          Filtros.accessionNumber);
        } catch (const dicom::EDicom& e) {
            // Kept for the end, when the model is whole again. The query failed as a whole, so the
            // grid is rebuilt empty and no rows of an earlier search remain.
            erro = e.Motivo();
        }
    }
    const QList<I> mostrados = FiltraEOrdena(itens, Filtros);

    // Views must not read m_linhas while it is rebuilt: every change to it stays between this call
    // and endResetModel.
    beginResetModel();
    m_linhas.clear();
    for (const I& item : mostrados) {
        TLinha l;
        l.item = true;
        auto& c = l.celulas;
        c[ColNome] = SeparaCampos(item[I::NomePaciente]);
        c[ColSexo] = item[I::Sexo];
        c[ColNascimento] = ConverteData(item[I::DataNascimento]);
        c[ColStudyUID] = item[I::StudyInstanceUID];
        c[ColProntuario] = item[I::IdPaciente];
        c[ColModality] = item[I::Modality];
        c[ColData] = ConverteData(item[I::DataInicio]);
        c[ColHora] = ConverteHora(item[I::HoraInicio]);
        c[ColAccession] = item[I::AccessionNumber];
        // The cells from here on have no title in kTitulos. They keep values as received for the
        // actions that create or associate an exam.
        c[ColAltura] = item[I::Altura];
        c[ColPeso] = item[I::Peso];
        c[ColMedico] = item[I::MedicoSolicitante];
        c[ColDescricao] = item[I::DescricaoProcedimento];
        // The caret form is kept beside the displayed name, because the component boundaries
        // cannot be recovered from the latter.
        c[ColNomeDicom] = item[I::NomePaciente];
        // Stored as text, where "0" stands for no exam with this Study Instance UID; CorLinha
        // tests for exactly that.
        c[ColIdExame] = QString::number(m_pacientes.PegaIdExamePorStudyUID(item[I::StudyInstanceUID]));
        l.emAndamento = ExameEmAndamento(item[I::StudyInstanceUID]);
        m_linhas.push_back(std::move(l));
    }
    if (m_linhas.empty())
        m_linhas.resize(1);
    // Taken from the unfiltered answer: it is true even when the local filters hid every item.
    m_habilitada = !itens.isEmpty();
    endResetModel();

    // A modality typed by the user joins the list offered only after a search with it has shown
    // rows, which keeps mistyped codes out of it.
    if (!mostrados.isEmpty() && !Filtros.modality.isEmpty()) {
        bool nova = false;
        InsereModalidade(Filtros.modality, &nova);
        if (nova) {
            m_listaModalidades.append(dicom::CodigoDicom(Filtros.modality));
            emit ModalidadesAlteradas();
        }
    }
    if (!erro.isEmpty()) {
        // the wait box stays on top of everything: out of the way first
        if (MostraAguarde)
            MostraAguarde(false);
        MostraMensagem(QStringLiteral("Erro ao consultar a worklist:\n") + erro, QStringLiteral("Atenção!"),
                       TIconeMensagem::Exclamacao);
    }
}

bool TExamesWorklist::Pesquisa()
{
    const TFiltrosWorklist& f = Filtros;
    // The date has a value at all times, so it counts as a filter only when it is switched on.
    if (f.nome.isEmpty() && f.prontuario.isEmpty() && f.studyInstanceUID.isEmpty() && f.modality.isEmpty()
        && f.accessionNumber.isEmpty() && !f.dataSelecionada) {
        MostraMensagem(QStringLiteral("Preencha pelo menos um filtro."), QStringLiteral("Atenção!"),
                       TIconeMensagem::Informacao);
        return false;
    }
    WorklistAcessivel = false;
    if (MostraAguarde)
        MostraAguarde(true);
    TestaServidores();
    ConsultaWorklist();
    // Runs after the query whatever its outcome, so the modality searched for is stored even when
    // nothing was found.
    GravaFiltros();
    if (MostraAguarde)
        MostraAguarde(false);
    return true;
}

// ------------------------------------------------------------------ rows

bool TExamesWorklist::ExameEmAndamento(const QString& uid)
{
    // One query object serves every call with just the UID changed. ConsultaWorklist and
    // RecalculaEmAndamento call this once per item, so 50 rows mean 50 lookups.
    m_consultaAndamento->Param(QStringLiteral("DCM_STUDYINSTANCEUID")).AjustaTexto(uid);
    m_consultaAndamento->Abre();
    return !m_consultaAndamento->Vazia();
}

void TExamesWorklist::RecalculaEmAndamento()
{
    for (TLinha& l : m_linhas)
        if (l.item)
            l.emAndamento = ExameEmAndamento(l.celulas[ColStudyUID]);
    // Only the background is announced as changed. There is no model reset, so selection and
    // scroll position survive.
    if (!m_linhas.empty())
        emit dataChanged(index(0, 0), index(Linhas() - 1, kColunas - 1), {Qt::BackgroundRole});
}

bool TExamesWorklist::LinhaVazia(int linha) const
{
    // A row out of range counts as empty, so an action called with -1 for no selection stops at
    // this test.
    return linha < 0 || linha >= Linhas() || !m_linhas[size_t(linha)].item;
}

QString TExamesWorklist::Celula(int linha, int coluna) const
{
    if (linha < 0 || linha >= Linhas() || coluna < 0 || coluna >= kColunas)
        return QString();
    return m_linhas[size_t(linha)].celulas[size_t(coluna)];
}

QColor TExamesWorklist::CorLinha(int linha) const
{
    if (LinhaVazia(linha))
        return QColor();
    const TLinha& l = m_linhas[size_t(linha)];
    // Being in progress takes precedence over the stored exam id. That id dates from the last
    // ConsultaWorklist, while the flag also follows the in-progress list.
    if (l.emAndamento)
        return kCorEmAndamento;
    return l.celulas[ColIdExame] == u"0" ? kCorPendente : kCorRealizado;
}

void TExamesWorklist::LimpaLinha(int linha)
{
    if (linha < 0 || linha >= Linhas())
        return;
    // The row is blanked, not removed, so the row numbers of the others stay valid.
    m_linhas[size_t(linha)] = TLinha();
    emit dataChanged(index(linha, 0), index(linha, kColunas - 1));
}

// A valid parent is a cell, and cells of a flat table have no children.
int TExamesWorklist::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : Linhas(); }
int TExamesWorklist::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : kColunas; }

QVariant TExamesWorklist::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return QVariant();
    if (papel == Qt::DisplayRole)
        return Celula(indice.row(), indice.column());
    if (papel == Qt::BackgroundRole) {
        const QColor cor = CorLinha(indice.row());
        // Without a colour the view paints its own background.
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    return QVariant();
}

QVariant TExamesWorklist::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
        return secao >= 0 && secao < kColunasVisiveis ? QString::fromUtf8(kTitulos[secao]) : QString();
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

// ------------------------------------------------------------------ actions

bool TExamesWorklist::LeNascimento(int linha, TDateTime& nascimento)
{
    const QString texto = Celula(linha, ColNascimento);
    // The lookup and the registration of patients go by birth date alone, so a text that also
    // carries a time of day is refused. The message is shown here, and callers just give up.
    if (datahora::LeDataHora(texto, nascimento) && datahora::Hora(nascimento) == 0)
        return true;
    MostraMensagem(QStringLiteral("Data de nascimento inválida no item da worklist: ") + texto,
                   QStringLiteral("Atenção!"), TIconeMensagem::Exclamacao);
    return false;
}

TPacienteWorklist TExamesWorklist::PacienteDaLinha(int linha, TDateTime nascimento) const
{
    TPacienteWorklist p;
    p.nome = Celula(linha, ColNome);
    p.prontuario = Celula(linha, ColProntuario);
    p.nascimento = nascimento;
    const QString sexo = Celula(linha, ColSexo);
    // 0 is male, 1 female and -1 anything else, including an empty cell, "O" or a lower-case
    // letter.
    p.sexo = sexo == u"M" ? 0 : (sexo == u"F" ? 1 : -1);
    return p;
}

// The answer tells the caller what follows: Permanece for every refusal, otherwise whether an exam
// was begun for a known patient or a new one. All checks come before anything is created.
int TExamesWorklist::IniciaExameDoItem(int linha)
{
    if (LinhaVazia(linha))
        return Permanece;
    auto c = [&](TColuna col) { return Celula(linha, col); };
    const QString uid = c(ColStudyUID);
    if (ExameEmAndamento(uid)) {
        MostraMensagem(QStringLiteral("Não é possível editar um exame a partir do worklist. Use a lista de exames "
                                      "em andamento"),
                       QStringLiteral("Atenção"), TIconeMensagem::Informacao);
        return Permanece;
    }
    // Asked again instead of read from ColIdExame, since the exam may have been done after the
    // last query.
    if (m_pacientes.PegaIdExamePorStudyUID(uid) >= 1) {
        MostraMensagem(QStringLiteral("Este exame já foi realizado."), QStringLiteral("Alerta"),
                       TIconeMensagem::Informacao);
        return Permanece;
    }
    TDateTime nascimento = 0;
    if (!LeNascimento(linha, nascimento))
        return Permanece;
    const int paciente = m_pacientes.PegaIdPacientePorNomeNascimento(c(ColNome), nascimento);
    if (paciente > 0) {
        if (MostraMensagem(QStringLiteral("Este paciente já foi cadastrado anteriormente.\nDeseja iniciar um novo "
                                          "exame para este paciente?"),
                           QStringLiteral("Atenção!"), TIconeMensagem::Pergunta, BotaoSim | BotaoNao)
            != BotaoSim)
            return Permanece;
        m_pacientes.NovoExameDaWorklist(paciente, c(ColProntuario), c(ColAccession), c(ColNomeDicom), uid,
                                        c(ColDescricao), dicom::CodigoDicom(c(ColModality)), c(ColMedico),
                                        c(ColAltura), c(ColPeso), 1);
        return NovoExameDaWorklist;
    }
    // For an unknown patient the exam is filled in here and travels with the patient's data;
    // ownership passes to m_pacientes and 'exame' is null afterwards.
    auto exame = std::make_unique<TExameMRPA>();
    exame->AjustaDcmAccessionNumber(c(ColAccession));
    exame->AjustaDcmPatientName(c(ColNomeDicom));
    exame->AjustaDcmPatientId(c(ColProntuario));
    exame->AjustaDcmModality(dicom::CodigoDicom(c(ColModality)));
    exame->AjustaDcmStudyInstanceUID(uid);
    exame->AjustaMedicoSolicitante(c(ColMedico));
    exame->AjustaDcmPatientSize(c(ColAltura));
    exame->AjustaDcmPatientWeight(c(ColPeso));
    exame->AjustaDcmReqProcDesc(c(ColDescricao));
    // Marks the exam as a DICOM one, which kSqlEmAndamento requires.
    exame->AjustaDcmExameDicom(1);
    m_pacientes.PreparaPacienteDaWorklist(PacienteDaLinha(linha, nascimento), std::move(exame));
    return NovoPacienteDaWorklist;
}

int TExamesWorklist::AbreExameEmAndamento()
{
    if (m_andamento.PegaLinhaAtual() < 0)
        return Permanece;
    m_pacientes.AbreExameEmAndamento();
    return ExameEmAndamentoAberto;
}

// Ties the current exam of the in-progress list to a worklist row. Every check, and the
// registration of a missing patient, comes before the exam itself is updated.
void TExamesWorklist::AssociaExame(int linhaWorklist)
{
    if (m_andamento.PegaLinhaAtual() < 0)
        return;
    // Copied before any dialog opens, so the update acts on the exam chosen at the start even if
    // the current row moves.
    const int idExame = int(m_andamento.Campo(QStringLiteral("ID")).ComoInteiro());
    const QString nomeAndamento = m_andamento.Campo(QStringLiteral("NOME")).ComoTexto();
    const QString uidAndamento = m_andamento.Campo(QStringLiteral("DCM_STUDYINSTANCEUID")).ComoTexto();
    if (MaiusculasAZ(uidAndamento) != kSemWorklist) {
        MostraMensagem(QStringLiteral("Este exame não pode ser associado a um novo item da Worklist."),
                       QStringLiteral("Atenção!"), TIconeMensagem::Informacao);
        return;
    }
    auto c = [&](TColuna col) { return Celula(linhaWorklist, col); };
    if (LinhaVazia(linhaWorklist) || c(ColNome).isEmpty()) {
        MostraMensagem(QStringLiteral("É necessário escolher um exame da Worklist para associar."),
                       QStringLiteral("Atenção!"), TIconeMensagem::Informacao);
        return;
    }
    if (m_pacientes.PegaIdExamePorStudyUID(c(ColStudyUID)) >= 1) {
        MostraMensagem(QStringLiteral("O exame selecionado na worklist já foi realizado."), QStringLiteral("Atenção!"),
                       TIconeMensagem::Informacao);
        return;
    }
    TDateTime nascimento = 0;
    if (!LeNascimento(linhaWorklist, nascimento))
        return;
    int paciente = m_pacientes.PegaIdPacientePorNomeNascimento(c(ColNome), nascimento);
    if (paciente == 0) {
        m_pacientes.CadastraPacienteDaWorklist(PacienteDaLinha(linhaWorklist, nascimento));
        // A second lookup, not a return value, tells whether the registration worked. It uses the
        // same name and birth date, so a patient saved under other data is not found and the
        // association stops.
        paciente = m_pacientes.PegaIdPacientePorNomeNascimento(c(ColNome), nascimento);
        if (paciente == 0) {
            MostraMensagem(QStringLiteral("É necessário cadastrar o paciente da worklist para poder associar um "
                                          "exame.\nCorrija os dados do paciente e tente novamente"),
                           QStringLiteral("Atenção!"), TIconeMensagem::Informacao);
            return;
        }
    }
    if (MostraMensagem(QStringLiteral("Deseja realmente associar ") + nomeAndamento + QStringLiteral(" com ")
                           + c(ColNome) + u'?',
                       QStringLiteral("Atenção!"), TIconeMensagem::Nenhum, BotaoSim | BotaoNao, BotaoNao)
        != BotaoSim)
        return;

    try {
        // Reading and updating share one transaction. It is declared before the queries so that
        // they are destroyed first.
        TTransacaoAcao t(m_conexao);
        db::TConsulta le(m_conexao, kSqlLeExame, t.Transacao());
        le.Param(QStringLiteral("ID")).AjustaInteiro(idExame);
        le.Abre();
        if (le.Vazia())
            throw std::runtime_error("O exame não foi encontrado na base de dados.");
        // The exam's present values are the starting point, and those of the worklist replace them
        // where it has any.
        QString medico = le.Campo(QStringLiteral("MEDICOSOLICITANTE")).ComoTexto();
        auto peso = float(le.Campo(QStringLiteral("PESO")).ComoDouble());
        auto altura = float(le.Campo(QStringLiteral("ALTURA")).ComoDouble());
        auto imc = float(le.Campo(QStringLiteral("IMC")).ComoDouble());
        ConvertePesoAlturaWorklist(c(ColPeso), peso, c(ColAltura), altura);
        // The stored height is in centimetres: 80 kg and 160 cm give 80 / 1.6², or 31.25. With a
        // height near zero the division is skipped and the stored index stays.
        if (std::fabs(altura) > 0.1f)
            imc = peso / std::pow(altura * 0.01f, 2.0f);
        if (!c(ColMedico).isEmpty())
            medico = c(ColMedico);

        db::TConsulta up(m_conexao, kSqlAssocia, t.Transacao());
        up.Param(QStringLiteral("IDPacienteWL")).AjustaInteiro(paciente);
        up.Param(QStringLiteral("Solicitante")).AjustaTexto(medico);
        up.Param(QStringLiteral("peso")).AjustaDouble(peso);
        up.Param(QStringLiteral("altura")).AjustaDouble(altura);
        up.Param(QStringLiteral("imc")).AjustaDouble(imc);
        up.Param(QStringLiteral("Study")).AjustaTexto(c(ColStudyUID));
        up.Param(QStringLiteral("AccessionNumber")).AjustaTexto(c(ColAccession));
        // NomeEmAndamento reads this column back as UTF-8 bytes, so the name has its own setter
        // instead of AjustaTexto.
        AjustaParametroNomeDicom(up.Param(QStringLiteral("NomePaciente")), c(ColNomeDicom));
        up.Param(QStringLiteral("Prontuario")).AjustaTexto(c(ColProntuario));
        up.Param(QStringLiteral("Procedimento")).AjustaTexto(c(ColDescricao));
        up.Param(QStringLiteral("PatientSize")).AjustaTexto(c(ColAltura));
        up.Param(QStringLiteral("PatientWeight")).AjustaTexto(c(ColPeso));
        up.Param(QStringLiteral("modality")).AjustaTexto(dicom::CodigoDicom(c(ColModality)));
        up.Param(QStringLiteral("ID")).AjustaInteiro(idExame);
        // No row updated means the exam has gone since it was read. The exception skips Confirma.
        if (up.Executa() == 0)
            throw std::runtime_error("O exame não foi encontrado na base de dados.");
        t.Confirma();
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Erro ao associar o exame:\n") + QString::fromUtf8(e.what()),
                       QStringLiteral("Atenção!"), TIconeMensagem::Erro);
    }
    AtualizaAndamento();
    // Queries the peer again so that the associated row gets its new state; after an error it
    // shows what is really stored.
    ConsultaWorklist();
}

void TExamesWorklist::EnviaTodos()
{
    // One test up front gives a single message instead of a failure for every exam.
    TestaServidores();
    if (!EnvioAcessivel) {
        MostraMensagem(QStringLiteral("Não foi possível acessar o servidor de envio DICOM"), QStringLiteral("Erro"),
                       TIconeMensagem::Nenhum);
        return;
    }
    // The ids first: each send may read the list again.
    QList<int> laudados;
    // The list delivers the status as a word, whereas kSqlEmAndamento compares the column of the
    // table with a number.
    for (int i = 0; i < m_andamento.Quantidade(); ++i)
        if (m_andamento.Valor(i, QStringLiteral("DCM_STATUSEXAME")).toString().trimmed().toUpper() == u"LAUDADO")
            laudados.append(m_andamento.Valor(i, QStringLiteral("ID")).toInt());
    for (int id : laudados) {
        TCursorEspera espera;
        try {
            // The handler sits inside the loop, so one failed send does not keep the remaining
            // exams from being tried.
            m_pacientes.EnviaExameDicom(id);
        } catch (const std::exception&) {
            // an exam that cannot be sent keeps its status and stays listed
        }
    }
    AtualizaAndamento();
}

void TExamesWorklist::RetiraExame()
{
    if (m_andamento.PegaLinhaAtual() < 0)
        return;
    const int id = int(m_andamento.Campo(QStringLiteral("ID")).ComoInteiro());
    const QString nome = m_andamento.Campo(QStringLiteral("NOME")).ComoTexto();
    // Without a name the question below could not say which exam is meant, and id 0 is taken as no
    // exam.
    if (nome.isEmpty() || id == 0)
        return;
    if (MostraMensagem(QStringLiteral("Deseja realmente retirar o exame de ") + nome
                           + QStringLiteral(" da lista de exames pendentes?\n\nApós essa ação, o exame não poderá ser "
                                            "mais enviado para o servidor Dicom."),
                       QStringLiteral("Atenção!"), TIconeMensagem::Nenhum, BotaoSim | BotaoNao, BotaoNao)
        != BotaoSim)
        return;
    try {
        TTransacaoAcao t(m_conexao);
        db::TConsulta up(m_conexao, kSqlRetira, t.Transacao());
        up.Param(QStringLiteral("ID")).AjustaInteiro(id);
        if (up.Executa() == 0)
            throw std::runtime_error("O exame não foi encontrado na base de dados.");
        t.Confirma();
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Erro ao retirar o exame da lista:\n") + QString::fromUtf8(e.what()),
                       QStringLiteral("Atenção!"), TIconeMensagem::Erro);
    }
    // Runs after a failure too. The list's signal also recolours the worklist rows, so no new
    // query to the peer is needed.
    AtualizaAndamento();
}
