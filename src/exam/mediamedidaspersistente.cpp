/*
 * Moves period statistics and hourly means between their objects and the ESTATISTICAS and
 * MEDIAHORARIA tables. Writing a period goes through one column table that yields the SQL text and
 * the binding, while reading is spelled out by hand because some setters depend on earlier ones.
 * Arrays travel as fixed-size little-endian blobs, and their size and values are checked before an
 * object takes them. Both classes follow the same pattern: an insert draws an identifier and links
 * the row to its exam, and an update that finds no row throws.
 */
#include "store/datamodule.h"
#include "store/entidades.h"
#include "exam/examemrpa.h"
#include "exam/mediamedidas.h"

#include "exam/mediahoraria.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using db::TConsulta;
using db::TParametro;

// A band or hourly array is exactly its size: a short or a longer blob is
// damaged, and nothing of it is taken.
QByteArray LeVetor(const db::TRegistro& r, const char* coluna, int tamanho)
{
    const QByteArray dados = r.Campo(QString::fromLatin1(coluna)).ComoBytes();
    // The object's own loaders would quietly fill a short blob with zeros, so the size has to be
    // checked here: 44 bytes for 11 bands, 96 for 24 hours.
    if (dados.size() != tamanho)
        throw db::EBancoDeDados(QStringLiteral("Erro de leitura do fluxo de dados: o campo %1 tem %2 bytes, esperados %3.")
                                    .arg(QString::fromLatin1(coluna))
                                    .arg(dados.size())
                                    .arg(tamanho));
    return dados;
}

// Shared end of the value checks. deQuem is decoded as UTF-8 because the phrases passed in have
// accents; column names are plain ASCII.
[[noreturn]] void ValorInvalido(const char* coluna, const char* deQuem, const QString& valor)
{
    throw db::EBancoDeDados(QStringLiteral("o campo %1 %2 tem um valor inválido (%3).")
                                .arg(QString::fromLatin1(coluna), QString::fromUtf8(deQuem), valor));
}

// Band percentages: 11 finite values from 0 to 100. A damaged value is
// refused here, before a re-save could write it back.
QByteArray LeFaixas(const db::TRegistro& r, const char* coluna)
{
    const QByteArray dados = LeVetor(r, coluna, TMediaMedidas::kFaixas * 4);
    for (int i = 0; i < TMediaMedidas::kFaixas; ++i) {
        const quint32 bits = qFromLittleEndian<quint32>(dados.constData() + i * 4);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // The finite test is needed for NaN, which would pass both comparisons. The small margin
        // over 100 lets through percentages that float rounding pushed slightly above it.
        if (!std::isfinite(v) || v < 0.0f || v > 100.001f)
            ValorInvalido(coluna, "da estatística do período", QString::number(double(v)));
    }
    return dados;
}

// Hourly values: 24 integers each within what it means.
QByteArray LeHoras(const db::TRegistro& r, const char* coluna, qint32 menor, qint32 maior)
{
    const QByteArray dados = LeVetor(r, coluna, TMediaHoraria::kHoras * 4);
    for (int h = 0; h < TMediaHoraria::kHoras; ++h) {
        const qint32 v = qFromLittleEndian<qint32>(dados.constData() + h * 4);
        // Both bounds are allowed values, so a class of 3 passes when maior is 3.
        if (v < menor || v > maior)
            ValorInvalido(coluna, "da média horária", QString::number(v));
    }
    return dados;
}

// Has only a writer, unlike a two-way descriptor: reading needs a fixed order of setters, which Le
// spells out.
struct TColuna {
    const char* nome;
    std::function<void(TParametro&, const TMediaMedidas&)> grava;
};

// C is the column name and G the getter that supplies its value. The macros serve the table below
// and are undefined right after it.
#define INT_COL(C, G) {C, [](TParametro& p, const TMediaMedidas& m) { p.AjustaInteiro(m.G()); }}
#define FLT_COL(C, G) {C, [](TParametro& p, const TMediaMedidas& m) { p.AjustaDouble(m.G()); }}
#define HORA_COL(C, G) {C, [](TParametro& p, const TMediaMedidas& m) { p.AjustaDataHora(m.G()); }}

// Columns after ID and IDEXAME, in the order of the insert.
const std::vector<TColuna>& Colunas()
{
    // Built on the first call and shared from then on. A column added here joins the INSERT, the
    // UPDATE and the binding by itself, but must also be read in Le, or the next save would
    // overwrite the stored value with whatever the object holds.
    static const std::vector<TColuna> colunas = {
        {"NOME", [](TParametro& p, const TMediaMedidas& m) { p.AjustaTexto(m.PegaNome()); }},
        {"HORAINICIAL", [](TParametro& p, const TMediaMedidas& m) { p.AjustaTexto(m.PegaHoraInicial()); }},
        {"HORAFINAL", [](TParametro& p, const TMediaMedidas& m) { p.AjustaTexto(m.PegaHoraFinal()); }},
        INT_COL("MAIORLIMITEPAS", PegaMaiorLimitePAS), INT_COL("MENORLIMITEPAS", PegaMenorLimitePAS),
        INT_COL("MAIORLIMITEPAD", PegaMaiorLimitePAD), INT_COL("MENORLIMITEPAD", PegaMenorLimitePAD),
        INT_COL("MAIORLIMITEFC", PegaMaiorLimiteFC), INT_COL("MENORLIMITEFC", PegaMenorLimiteFC),
        INT_COL("NRODEMEDIDAS", PegaNroDeMedidas),
        INT_COL("NRODEMEDIDASCONSULTORIO", PegaNroDeMedidasConsultorio),
        INT_COL("NRODEMEDIDASARRITMIA", PegaNroDeMedidasArritmia), INT_COL("NRODEMEDIDASMAM", PegaNroDeMedidasMAM),
        INT_COL("NRODEMEDIDASPASNORMAL", PegaNroDeMedidasPASNormal),
        INT_COL("NRODEMEDIDASPASBAIXA", PegaNroDeMedidasPASBaixa),
        INT_COL("NRODEMEDIDASPASALTA", PegaNroDeMedidasPASAlta),
        INT_COL("NRODEMEDIDASPADNORMAL", PegaNroDeMedidasPADNormal),
        INT_COL("NRODEMEDIDASPADBAIXA", PegaNroDeMedidasPADBaixa),
        INT_COL("NRODEMEDIDASPADALTA", PegaNroDeMedidasPADAlta),
        INT_COL("NRODEMEDIDASFCNORMAL", PegaNroDeMedidasFCNormal),
        INT_COL("NRODEMEDIDASFCBAIXA", PegaNroDeMedidasFCBaixa), INT_COL("NRODEMEDIDASFCALTA", PegaNroDeMedidasFCAlta),
        INT_COL("MAIORPAS", PegaMaiorPAS), INT_COL("MENORPAS", PegaMenorPAS), INT_COL("MAIORPAD", PegaMaiorPAD),
        INT_COL("MENORPAD", PegaMenorPAD), INT_COL("MAIORFC", PegaMaiorFC), INT_COL("MENORMAP", PegaMenorMAP),
        INT_COL("MAIORMAP", PegaMaiorMAP), INT_COL("MENORFC", PegaMenorFC),
        INT_COL("MEDIAPAS", PegaMediaPAS), INT_COL("MEDIAPASALTA", PegaMediaPASAlta),
        INT_COL("MEDIAPASBAIXA", PegaMediaPASBaixa), INT_COL("MEDIAPAD", PegaMediaPAD),
        INT_COL("MEDIAPADALTA", PegaMediaPADAlta), INT_COL("MEDIAFC", PegaMediaFC),
        INT_COL("MEDIAFCALTA", PegaMediaFCAlta), INT_COL("MEDIAPADBAIXA", PegaMediaPADBaixa),
        INT_COL("MEDIAFCBAIXA", PegaMediaFCBaixa), INT_COL("MEDIAMAP", PegaMediaMAP), INT_COL("MEDIAPP", PegaMediaPP),
        FLT_COL("CARGAPAS", PegaCargaPAS), FLT_COL("CARGAPASALTA", PegaCargaPASAlta),
        FLT_COL("CARGAPASBAIXA", PegaCargaPASBaixa), FLT_COL("CARGAPAD", PegaCargaPAD),
        FLT_COL("CARGAPADALTA", PegaCargaPADAlta), FLT_COL("CARGAPADBAIXA", PegaCargaPADBaixa),
        FLT_COL("CARGAFC", PegaCargaFC), FLT_COL("CARGAFCALTA", PegaCargaFCAlta),
        FLT_COL("CARGAFCBAIXA", PegaCargaFCBaixa),
        {"PASPORFAIXAS",
         [](TParametro& p, const TMediaMedidas& m) { p.AjustaBytes(TMediaMedidas::FaixasParaBytes(m.PegaPASPorFaixas())); }},
        {"PADPORFAIXAS",
         [](TParametro& p, const TMediaMedidas& m) { p.AjustaBytes(TMediaMedidas::FaixasParaBytes(m.PegaPADPorFaixas())); }},
        {"FCPORFAIXAS",
         [](TParametro& p, const TMediaMedidas& m) { p.AjustaBytes(TMediaMedidas::FaixasParaBytes(m.PegaFCPorFaixas())); }},
        INT_COL("INTERVALO", PegaIntervalo), INT_COL("TIPOPERIODO", PegaTipoPeriodo),
        HORA_COL("HORAMAIORFC", PegaHoraMaiorFC), HORA_COL("HORAMENORFC", PegaHoraMenorFC),
        HORA_COL("HORAMAIORPAS", PegaHoraMaiorPAS), HORA_COL("HORAMENORPAS", PegaHoraMenorPAS),
        HORA_COL("HORAMAIORPAD", PegaHoraMaiorPAD), HORA_COL("HORAMENORPAD", PegaHoraMenorPAD),
        HORA_COL("HORAMAIORMAP", PegaHoraMaiorMAP), HORA_COL("HORAMENORMAP", PegaHoraMenorMAP),
        {"BIP", [](TParametro& p, const TMediaMedidas& m) { p.AjustaBool(m.PegaBip()); }},
    };
    return colunas;
}
#undef INT_COL
#undef FLT_COL
#undef HORA_COL

// These three shorten the reads in Le; this one narrows the database integer to int.
int Int(const db::TRegistro& r, const char* c) { return int(r.Campo(QString::fromLatin1(c)).ComoInteiro()); }
float Flt(const db::TRegistro& r, const char* c) { return float(r.Campo(QString::fromLatin1(c)).ComoDouble()); }
TDateTime Hora(const db::TRegistro& r, const char* c) { return r.Campo(QString::fromLatin1(c)).ComoDataHora(); }

} // namespace

void TMediaMedidasPersistente::Le(const db::TRegistro& r, bool doDataSet)
{
    // Valid because TMediaMedidas is the class that derives from this base; the setters used below
    // belong to it.
    auto& m = static_cast<TMediaMedidas&>(*this);
    m.AjustaNome(r.Campo(QStringLiteral("NOME")).ComoTexto());
    m.AjustaTipoPeriodo(Int(r, "TIPOPERIODO"));
    m.AjustaHoraInicial(r.Campo(QStringLiteral("HORAINICIAL")).ComoTexto());
    m.AjustaHoraFinal(r.Campo(QStringLiteral("HORAFINAL")).ComoTexto());
    // Kept in a lambda because the two kinds of load read these fields at different points. Zera
    // touches neither field, so both points give the same result.
    auto intervaloEBip = [&] {
        m.AjustaIntervalo(Int(r, "INTERVALO"));
        m.AjustaBip(Int(r, "BIP") != 0);
    };
    if (!doDataSet)
        intervaloEBip();
    // Clearing the statistics leaves the limits alone, so they may be set before the count.
    m.AjustaLimites({.maiorPAS = Int(r, "MAIORLIMITEPAS"),
                     .menorPAS = Int(r, "MENORLIMITEPAS"),
                     .maiorPAD = Int(r, "MAIORLIMITEPAD"),
                     .menorPAD = Int(r, "MENORLIMITEPAD"),
                     .maiorFC = Int(r, "MAIORLIMITEFC"),
                     .menorFC = Int(r, "MENORLIMITEFC")});
    // The count first: setting it to 0 clears what follows.
    m.AjustaNroDeMedidas(Int(r, "NRODEMEDIDAS"));
    // These must follow the total: with a total of 0, Zera would wipe them if they were already
    // set.
    m.AjustaNroDeMedidasConsultorio(Int(r, "NRODEMEDIDASCONSULTORIO"));
    m.AjustaNroDeMedidasArritmia(Int(r, "NRODEMEDIDASARRITMIA"));
    m.AjustaNroDeMedidasMAM(Int(r, "NRODEMEDIDASMAM"));
    m.AjustaNroDeMedidasPASNormal(Int(r, "NRODEMEDIDASPASNORMAL"));
    m.AjustaNroDeMedidasPASBaixa(Int(r, "NRODEMEDIDASPASBAIXA"));
    m.AjustaNroDeMedidasPASAlta(Int(r, "NRODEMEDIDASPASALTA"));
    m.AjustaNroDeMedidasPADNormal(Int(r, "NRODEMEDIDASPADNORMAL"));
    m.AjustaNroDeMedidasPADBaixa(Int(r, "NRODEMEDIDASPADBAIXA"));
    m.AjustaNroDeMedidasPADAlta(Int(r, "NRODEMEDIDASPADALTA"));
    m.AjustaNroDeMedidasFCNormal(Int(r, "NRODEMEDIDASFCNORMAL"));
    m.AjustaNroDeMedidasFCBaixa(Int(r, "NRODEMEDIDASFCBAIXA"));
    m.AjustaNroDeMedidasFCAlta(Int(r, "NRODEMEDIDASFCALTA"));
    // The means also need the count in place, because the setter rebuilds the sum from it: a mean
    // of 123 over 10 readings restores a sum of 1230. Read earlier, the sum would be based on the
    // previous count.
    m.AjustaMediaPAS(Int(r, "MEDIAPAS"));
    m.AjustaMediaPASAlta(Int(r, "MEDIAPASALTA"));
    m.AjustaMediaPASBaixa(Int(r, "MEDIAPASBAIXA"));
    m.AjustaMediaPAD(Int(r, "MEDIAPAD"));
    m.AjustaMediaPADAlta(Int(r, "MEDIAPADALTA"));
    m.AjustaMediaFC(Int(r, "MEDIAFC"));
    m.AjustaMediaFCAlta(Int(r, "MEDIAFCALTA"));
    m.AjustaMediaPADBaixa(Int(r, "MEDIAPADBAIXA"));
    m.AjustaMediaFCBaixa(Int(r, "MEDIAFCBAIXA"));
    m.AjustaMediaMAP(Int(r, "MEDIAMAP"));
    m.AjustaMediaPP(Int(r, "MEDIAPP"));
    // Stored values are taken as they are; CalculaCargas is not run on load.
    m.AjustaCargaPAS(Flt(r, "CARGAPAS"));
    m.AjustaCargaPASAlta(Flt(r, "CARGAPASALTA"));
    m.AjustaCargaPASBaixa(Flt(r, "CARGAPASBAIXA"));
    m.AjustaCargaPAD(Flt(r, "CARGAPAD"));
    m.AjustaCargaPADAlta(Flt(r, "CARGAPADALTA"));
    m.AjustaCargaPADBaixa(Flt(r, "CARGAPADBAIXA"));
    m.AjustaCargaFC(Flt(r, "CARGAFC"));
    m.AjustaCargaFCAlta(Flt(r, "CARGAFCALTA"));
    m.AjustaCargaFCBaixa(Flt(r, "CARGAFCBAIXA"));
    // For a row without readings these replace the 0 and 300 that Zera has just put in.
    m.AjustaMaiorPAS(Int(r, "MAIORPAS"));
    m.AjustaMenorPAS(Int(r, "MENORPAS"));
    m.AjustaMaiorPAD(Int(r, "MAIORPAD"));
    m.AjustaMenorPAD(Int(r, "MENORPAD"));
    m.AjustaMaiorFC(Int(r, "MAIORFC"));
    m.AjustaMenorFC(Int(r, "MENORFC"));
    m.AjustaMaiorMAP(Int(r, "MAIORMAP"));
    m.AjustaMenorMAP(Int(r, "MENORMAP"));
    if (doDataSet)
        intervaloEBip();
    m.AjustaHoraMaiorFC(Hora(r, "HORAMAIORFC"));
    m.AjustaHoraMenorFC(Hora(r, "HORAMENORFC"));
    m.AjustaHoraMaiorPAS(Hora(r, "HORAMAIORPAS"));
    m.AjustaHoraMenorPAS(Hora(r, "HORAMENORPAS"));
    m.AjustaHoraMaiorPAD(Hora(r, "HORAMAIORPAD"));
    m.AjustaHoraMenorPAD(Hora(r, "HORAMENORPAD"));
    m.AjustaHoraMaiorMAP(Hora(r, "HORAMAIORMAP"));
    m.AjustaHoraMenorMAP(Hora(r, "HORAMENORMAP"));
    // The blobs already hold percentages, so CalculaPercentuaisPorFaixas must not be run on a
    // loaded object. LeFaixas checks each one before its loader sees it.
    m.CarregaPASPorFaixas(LeFaixas(r, "PASPORFAIXAS"));
    m.CarregaPADPorFaixas(LeFaixas(r, "PADPORFAIXAS"));
    m.CarregaFCPorFaixas(LeFaixas(r, "FCPORFAIXAS"));
}

// The query goes by the row's own id, not the exam's, so it concerns a single period.
void TMediaMedidasPersistente::Carrega(int id)
{
    entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM ESTATISTICAS WHERE ID = :ID ORDER BY ID"), id,
                            [this](const db::TRegistro& r) { Le(r, false); });
}

void TMediaMedidasPersistente::CarregaDoDataSet(const db::TRegistro& registro) { Le(registro, true); }

// The 0 is only a filler: GravaLinha ignores id on an insert.
void TMediaMedidasPersistente::Insere() { GravaLinha(true, 0); }
void TMediaMedidasPersistente::Atualiza(int id) { GravaLinha(false, id); }

// Writes every column each time, whichever of them changed. Being a child row, it opens no
// transaction here and relies on the one of the exam.
void TMediaMedidasPersistente::GravaLinha(bool insere, int id)
{
    // Assembled once, since the column list is constant. The result starts INSERT INTO
    // ESTATISTICAS (ID, IDEXAME, NOME and goes on with :ID, :IDEXAME, :NOME in the VALUES part.
    static const QString sqlInsere = [] {
        QStringList nomes{QStringLiteral("ID"), QStringLiteral("IDEXAME")};
        for (const TColuna& c : Colunas())
            nomes << QString::fromLatin1(c.nome);
        QStringList params;
        for (const QString& n : nomes)
            params << u':' + n;
        return QStringLiteral("INSERT INTO ESTATISTICAS (") + nomes.join(QStringLiteral(", ")) +
               QStringLiteral(")\nVALUES (") + params.join(QStringLiteral(", ")) + u')';
    }();
    // ID and IDEXAME are not in Colunas, so an update cannot renumber the row or move it to
    // another exam.
    static const QString sqlAtualiza = [] {
        QStringList atribuicoes;
        for (const TColuna& c : Colunas())
            atribuicoes << QString::fromLatin1(c.nome) + QStringLiteral("=:") + QString::fromLatin1(c.nome);
        return QStringLiteral("UPDATE ESTATISTICAS SET ") + atribuicoes.join(QStringLiteral(", ")) +
               QStringLiteral("\nWHERE ID=:ID");
    }();
    const auto& m = static_cast<const TMediaMedidas&>(*this);
    // Must come before the binding, which reads the new identifier back through PegaID.
    if (insere)
        AjustaID(PegaProximoID(QStringLiteral("ESTATISTICAS")));
    TConsulta q(pDataModule->pSQLConnection, insere ? sqlInsere : sqlAtualiza);
    q.Param(QStringLiteral("ID")).AjustaInteiro(insere ? PegaID() : id);
    // Only the INSERT has this parameter. The exam must have its own identifier by now, or the row
    // would not point to it.
    if (insere)
        q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(m_exame ? m_exame->PegaID() : 0);
    // Parameters are found by name, so the loop works for both statements although their texts
    // differ.
    for (const TColuna& c : Colunas())
        c.grava(q.Param(QString::fromLatin1(c.nome)), m);
    // A count of 0 on an update shows that the row was deleted meanwhile; throwing stops the save
    // from looking complete.
    const int linhas = q.Executa();
    if (!insere && linhas == 0)
        throw db::EBancoDeDados(QStringLiteral("a estatística do período não existe mais na base de dados."));
}

// Works from the id alone and reads nothing from this object.
void TMediaMedidasPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM ESTATISTICAS WHERE ID=:ID"), id);
}

// ------------------------------------------------------------ hourly means

void TMediaHorariaPersistente::Le(const db::TRegistro& r)
{
    // The same unchecked cast as for the period statistics, here relying on TMediaHoraria being
    // the derived class.
    auto& m = static_cast<TMediaHoraria&>(*this);
    m.AjustaDia(r.Campo(QStringLiteral("DIA")).ComoDataHora());
    // Counts of readings in one hour, means in mmHg, classes 0 to 3.
    constexpr qint32 kMaiorContagem = 3600, kMaiorMedia = 999, kMaiorClasse = 3;
    // Read before the other vectors, because each of them is checked against these counts hour by
    // hour.
    const QByteArray contagens = LeHoras(r, "NROMEDIDAS", 0, kMaiorContagem);
    // This array, maiores and valores run in parallel: index 1, for example, is CLASSIFICACAOPAS
    // with an upper bound of 3. A change to the order must be made in all of them and in the four
    // loads at the end.
    const char* const colunas[] = {"MEDIAPAS", "CLASSIFICACAOPAS", "MEDIAPAD", "CLASSIFICACAOPAD"};
    const qint32 maiores[] = {kMaiorMedia, kMaiorClasse, kMaiorMedia, kMaiorClasse};
    QByteArray valores[4];
    for (int c = 0; c < 4; ++c) {
        valores[c] = LeHoras(r, colunas[c], 0, maiores[c]);
        // An hour without readings has no mean and no class: a value there
        // was not computed from this day's readings.
        for (int h = 0; h < TMediaHoraria::kHoras; ++h) {
            const qint32 v = qFromLittleEndian<qint32>(valores[c].constData() + h * 4);
            // A mean of 118 at hour 3 with a count of 0 is refused, and the message says "118 às
            // 03 h". The opposite is accepted: an hour with readings may have class 0, which means
            // not classified.
            if (v != 0 && qFromLittleEndian<qint32>(contagens.constData() + h * 4) == 0)
                ValorInvalido(colunas[c], "da média horária",
                              QStringLiteral("%1 às %2 h, com NROMEDIDAS 0").arg(v).arg(h, 2, 10, QLatin1Char('0')));
        }
    }
    // The object takes the vectors only now, when all five have passed, so a damaged blob cannot
    // leave counts from one row beside means from another.
    m.CarregaNroMedidas(contagens);
    m.CarregaMediasPAS(valores[0]);
    m.CarregaClassificacoesPAS(valores[1]);
    m.CarregaMediasPAD(valores[2]);
    m.CarregaClassificacoesPAD(valores[3]);
}

void TMediaHorariaPersistente::Carrega(int id)
{
    entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM MEDIAHORARIA WHERE ID = :ID"), id,
                            [this](const db::TRegistro& r) { Le(r); });
}

// Unlike the period statistics, both kinds of load read the fields in the same order here.
void TMediaHorariaPersistente::CarregaDoDataSet(const db::TRegistro& registro) { Le(registro); }

void TMediaHorariaPersistente::Insere() { GravaLinha(true, 0); }
void TMediaHorariaPersistente::Atualiza(int id) { GravaLinha(false, id); }

// Follows the steps of the period writer, but with fixed SQL texts: a column added here has to be
// put in both texts, in the binding and in Le.
void TMediaHorariaPersistente::GravaLinha(bool insere, int id)
{
    const auto& m = static_cast<const TMediaHoraria&>(*this);
    // Sets the identifier in this object first, since the ID parameter below is taken from it.
    if (insere)
        AjustaID(PegaProximoID(QStringLiteral("MEDIAHORARIA")));
    TConsulta q(pDataModule->pSQLConnection,
                insere ? QStringLiteral("INSERT INTO MEDIAHORARIA(ID, IDEXAME, DIA, NROMEDIDAS, MEDIAPAS, "
                                        "CLASSIFICACAOPAS, MEDIAPAD, CLASSIFICACAOPAD) \nVALUES (:ID, :IDEXAME, "
                                        ":DIA, :NROMEDIDAS, :MEDIAPAS, :CLASSIFICACAOPAS, :MEDIAPAD, :CLASSIFICACAOPAD)")
                       : QStringLiteral("UPDATE MEDIAHORARIA SET DIA=:DIA, NROMEDIDAS=:NROMEDIDAS, MEDIAPAS=:MEDIAPAS, "
                                        "CLASSIFICACAOPAS=:CLASSIFICACAOPAS, MEDIAPAD=:MEDIAPAD, "
                                        "CLASSIFICACAOPAD=:CLASSIFICACAOPAD \nWHERE ID=:ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(insere ? PegaID() : id);
    // The UPDATE text has no :IDEXAME, so the parameter is bound for an insert only; a null exam
    // is written as 0.
    if (insere)
        q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(m_exame ? m_exame->PegaID() : 0);
    q.Param(QStringLiteral("DIA")).AjustaDataHora(datahora::Data(m.PegaDia()));
    // Each vector becomes a 96-byte blob, the exact size LeHoras insists on when the row is read
    // again. The hourly sums are not written.
    q.Param(QStringLiteral("NROMEDIDAS")).AjustaBytes(TMediaHoraria::VetorParaBytes(m.PegaNroMedidasVetor()));
    q.Param(QStringLiteral("MEDIAPAS")).AjustaBytes(TMediaHoraria::VetorParaBytes(m.PegaMediasPASVetor()));
    q.Param(QStringLiteral("CLASSIFICACAOPAS")).AjustaBytes(TMediaHoraria::VetorParaBytes(m.PegaClassificacoesPASVetor()));
    q.Param(QStringLiteral("MEDIAPAD")).AjustaBytes(TMediaHoraria::VetorParaBytes(m.PegaMediasPADVetor()));
    q.Param(QStringLiteral("CLASSIFICACAOPAD")).AjustaBytes(TMediaHoraria::VetorParaBytes(m.PegaClassificacoesPADVetor()));
    // Only an update can find its row missing; an insert that fails is left to the query to
    // report.
    const int linhas = q.Executa();
    if (!insere && linhas == 0)
        throw db::EBancoDeDados(QStringLiteral("a média horária não existe mais na base de dados."));
}

// Like its counterpart for periods, it leaves the object's own values as they are.
void TMediaHorariaPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM MEDIAHORARIA \nWHERE ID=:ID"), id);
}
