/*
 * Moves a reading between its object and a row of MEDIDAS, and keeps its waveform at the length
 * its status text calls for. Loading by identifier and loading from an open result share LeMedida;
 * insert and update share PoeCampos, after the same check of the values. The persistence methods
 * reach the reading through m_medida, which a TMedida sets to itself. The waveform is sized when
 * it is set and again when it is written, because the status text may change in between.
 */
#include "store/medida.h"

#include "store/datamodule.h"
#include "store/entidades.h"

using db::TConsulta;

namespace {

const QString kDaMedida = QStringLiteral("da medida");

// 'bytes' cut or completed with zeros to 'tamanho': never more is read
// than the buffer holds.
QByteArray NoTamanho(const QByteArray& bytes, int tamanho)
{
    // With a size of 16, 20 bytes lose their last 4 and 10 bytes gain 6 zeros.
    QByteArray r = bytes.left(tamanho);
    if (r.size() < tamanho)
        r.append(QByteArray(tamanho - r.size(), '\0'));
    return r;
}

// OBS must be set before FORMADEONDA: with the object's earlier text still in place, a full
// waveform could be cut to 16 bytes, or a short one filled up to 3088.
void LeMedida(TMedida* m, const db::TRegistro& r)
{
    auto inteiro = [&r](const char* coluna) { return int(r.Campo(QString::fromLatin1(coluna)).ComoInteiro()); };
    m->AjustaDataHora(r.Campo(QStringLiteral("DATAHORA")).ComoDataHora());
    m->AjustaPAS(inteiro("PAS"));
    m->AjustaPAD(inteiro("PAD"));
    m->AjustaMAP(inteiro("MAP"));
    m->AjustaPP(inteiro("PP"));
    m->AjustaFC(inteiro("FC"));
    m->AjustaMAM(inteiro("MAM") != 0);
    m->AjustaConsultorio(inteiro("CONSULTORIO") != 0);
    m->AjustaArritmia(inteiro("ARRITMIA") != 0);
    m->AjustaEstatisticas(inteiro("ESTATISTICAS") != 0);
    m->AjustaObs(r.Campo(QStringLiteral("OBS")).ComoTexto());
    m->AjustaTipo(r.Campo(QStringLiteral("TIPO")).ComoTexto());
    // The status text just read decides how many bytes the waveform has.
    const QByteArray onda = r.Campo(QStringLiteral("FORMADEONDA")).ComoBytes();
    // An empty column has to become none here, since AjustaFormaDeOnda would turn an empty buffer
    // into a full block of zeros.
    if (onda.isEmpty())
        m->AjustaFormaDeOnda(std::nullopt);
    else
        m->AjustaFormaDeOnda(onda);
}

// Binds the columns that insert and update have in common. ID and IDEXAME stay with the callers,
// as the update never moves a reading to another exam.
void PoeCampos(TConsulta& q, const TMedida* m, const QByteArray& onda)
{
    q.Param(QStringLiteral("DATAHORA")).AjustaDataHora(m->PegaDataHora());
    q.Param(QStringLiteral("PAS")).AjustaInteiro(m->PegaPAS());
    q.Param(QStringLiteral("PAD")).AjustaInteiro(m->PegaPAD());
    q.Param(QStringLiteral("MAP")).AjustaInteiro(m->PegaMAP());
    q.Param(QStringLiteral("PP")).AjustaInteiro(m->PegaPP());
    q.Param(QStringLiteral("FC")).AjustaInteiro(m->PegaFC());
    q.Param(QStringLiteral("MAM")).AjustaBool(m->PegaMAM());
    q.Param(QStringLiteral("CONSULTORIO")).AjustaBool(m->PegaConsultorio());
    q.Param(QStringLiteral("ARRITMIA")).AjustaBool(m->PegaArritmia());
    q.Param(QStringLiteral("ESTATISTICAS")).AjustaBool(m->PegaEstatisticas());
    q.Param(QStringLiteral("OBS")).AjustaTexto(m->PegaObs());
    q.Param(QStringLiteral("TIPO")).AjustaTexto(m->PegaTipo());
    q.Param(QStringLiteral("FORMADEONDA")).AjustaBytes(onda);
}

} // namespace

int TMedida::PegaTamanhoFormaDeOnda() const
{
    // The match is case-sensitive and finds the word anywhere in the text.
    if (m_obs.contains(QStringLiteral("Cancelada")) || m_obs.contains(QStringLiteral("Falha")))
        return 16;
    return 3088;
}

void TMedida::AjustaFormaDeOnda(const std::optional<QByteArray>& bytes)
{
    if (!bytes) {
        if (m_formaDeOnda) {
            m_formaDeOnda.reset();
            AjustaEstado(Modificado);
        }
        return;
    }
    // Sized before the comparison, so a buffer that differs only beyond the kept length does not
    // mark the reading as modified.
    const QByteArray nova = NoTamanho(*bytes, PegaTamanhoFormaDeOnda());
    if (!m_formaDeOnda || *m_formaDeOnda != nova) {
        m_formaDeOnda = nova;
        AjustaEstado(Modificado);
    }
}

// Both objects must be TMedida, as the casts are unchecked. The result comes from comparisons
// because a difference cut to int would be 0 for readings less than a day apart.
int ComparaMedidasPorDataHora(TObjetoPersistente* primeira, TObjetoPersistente* segunda)
{
    const TDateTime a = static_cast<TMedida*>(primeira)->PegaDataHora();
    const TDateTime b = static_cast<TMedida*>(segunda)->PegaDataHora();
    if (a == b)
        return 0;
    return a > b ? 1 : -1;
}

// Sizes the waveform again for the current status text: if 3088 bytes are held and the text then
// becomes "Falha", the first 16 are written while the object keeps them all.
QByteArray TMedidaPersistente::FormaDeOndaParaGravar() const
{
    const auto& onda = m_medida->PegaFormaDeOnda();
    return onda ? NoTamanho(*onda, m_medida->PegaTamanhoFormaDeOnda()) : QByteArray();
}

void TMedidaPersistente::ConfereValores() const
{
    entidades::ConfereTextos(QStringLiteral("MEDIDAS"),
                             {{m_medida->PegaObs(), "OBS", "Observação"}, {m_medida->PegaTipo(), "TIPO", "Tipo"}},
                             kDaMedida);
    entidades::ConfereDataHora(m_medida->PegaDataHora(), "Data e hora", kDaMedida);
}

void TMedidaPersistente::Carrega(int id)
{
    entidades::LeLinhaPorID(QStringLiteral("SELECT * FROM MEDIDAS WHERE ID = :ID"), id,
                            [this](const db::TRegistro& r) { LeMedida(m_medida, r); });
}

void TMedidaPersistente::CarregaDoDataSet(const db::TRegistro& registro)
{
    LeMedida(m_medida, registro);
}

void TMedidaPersistente::Insere()
{
    ConfereValores();
    // A reading built without an exam has a null pointer here, which the IDEXAME parameter below
    // would dereference. The exam needs its own identifier by now, since that is the value
    // written.
    if (!m_medida->PegaExame())
        throw db::EBancoDeDados(QStringLiteral("A medida não pertence a nenhum exame e não pode ser gravada."));
    const int id = PegaProximoID(QStringLiteral("MEDIDAS"));
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("INSERT INTO MEDIDAS(ID, IDEXAME, DATAHORA, PAS, PAD, MAP, PP, FC, MAM, CONSULTORIO, "
                               "ARRITMIA, ESTATISTICAS, OBS, TIPO, FORMADEONDA) \n"
                               "VALUES (:ID, :IDEXAME, :DATAHORA, :PAS, :PAD, :MAP, :PP, :FC, :MAM, :CONSULTORIO, "
                               ":ARRITMIA, :ESTATISTICAS, :OBS, :TIPO, :FORMADEONDA)"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Param(QStringLiteral("IDEXAME")).AjustaInteiro(m_medida->PegaExame()->PegaID());
    PoeCampos(q, m_medida, FormaDeOndaParaGravar());
    q.Executa();
    // Set only after the statement has run, so a failed insert does not leave the object with the
    // identifier of a row that was never written.
    AjustaID(id);
}

void TMedidaPersistente::Atualiza(int id)
{
    ConfereValores();
    TConsulta q(pDataModule->pSQLConnection,
                QStringLiteral("UPDATE MEDIDAS SET DATAHORA=:DATAHORA, PAS=:PAS, PAD=:PAD, MAP=:MAP, PP=:PP, FC=:fc, "
                               "MAM=:MAM, CONSULTORIO=:CONSULTORIO, ARRITMIA=:ARRITMIA, ESTATISTICAS=:ESTATISTICAS, "
                               "OBS=:OBS, TIPO=:TIPO, FORMADEONDA=:FORMADEONDA \n"
                               "WHERE ID=:ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    PoeCampos(q, m_medida, FormaDeOndaParaGravar());
    entidades::ConfereLinhaAtualizada(q.Executa(), QStringLiteral("A medida"));
}

void TMedidaPersistente::Exclui(int id)
{
    entidades::ExecutaPorID(QStringLiteral("DELETE FROM MEDIDAS \nWHERE ID=:ID"), id);
}
