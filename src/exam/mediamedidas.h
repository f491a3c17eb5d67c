/*
 * Splits a period's statistics between a base class that moves them to and from a database row and
 * a derived class that holds and computes them. A new result takes its definition from Inicializa
 * or AjustaPeloPeriodo, receives the readings one at a time, and is finished by the percentage and
 * load calculations. A stored result arrives through the property setters instead. Both routes end
 * in the same members, which the row writer reads through the getters.
 */
#pragma once
// Statistics of one period of an ambulatory or home exam: its definition
// (window, type, limits) and what its readings give (means, extremes with
// their times, counts and loads against the limits, distribution by bands).
#include "platform/datahora.h"
#include "store/limites.h"
#include "store/persistencia.h"
#include "store/propriedade.h"
#include "store/tipoperiodo.h"

#include <QString>
#include <array>

class TExameMRPA;
class TMedida;
class TPeriodo;

// Serves only as the base of TMediaMedidas: Le and GravaLinha cast this to that class without a
// check, so deriving another class from it would be undefined behaviour.
class TMediaMedidasPersistente : public TObjetoPersistente {
public:
    explicit TMediaMedidasPersistente(TExameMRPA* exame) : m_exame(exame) {}
    TExameMRPA* PegaExame() const { return m_exame; }

protected:
    // Rows are children of the exam row: they run in the exam's transaction.
    void Carrega(int id) override;
    // Takes a row the caller has already fetched and runs no query of its own.
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    // Draws a new identifier and stores it in this object before the row is written.
    void Insere() override;
    // Throws if the row no longer exists.
    void Atualiza(int id) override;
    void Exclui(int id) override;
    // The exam's identifier must be set before Insere, which writes it as IDEXAME; a null pointer
    // is written as 0.
    TExameMRPA* m_exame;

private:
    // The id matters for an update only; an insert uses the identifier it draws.
    void GravaLinha(bool insere, int id);
    // doDataSet changes only the point at which interval and beep are read, not the values
    // obtained.
    void Le(const db::TRegistro& r, bool doDataSet);
};

class TMediaMedidas : public TMediaMedidasPersistente {
public:
    // The band functions cap their result at 10, the last index, so this size and those caps must
    // change together.
    static constexpr int kFaixas = 11;
    using TFaixas = std::array<float, kFaixas>;

    explicit TMediaMedidas(TExameMRPA* exame);

    void Inicializa(const QString& nome, const QString& horaInicial, const QString& horaFinal,
                    const TLimites& limites, int intervalo, int tipoPeriodo, bool bip);
    // Copies the values out of the period, so later changes to it do not reach this object.
    void AjustaPeloPeriodo(const TPeriodo& periodo);
    // Does not mark the object as modified; the callers that need that do it themselves.
    void Zera(bool comNome);
    // Type and limits must already be set: a reading is classified once, on arrival, and is not
    // judged again if they change.
    void AdicionaMedida(const TMedida& medida);
    // Call once per set of readings, since it overwrites the band counts with percentages.
    void CalculaPercentuaisPorFaixas();
    // Call after the last reading, or the loads describe only the readings added before it.
    void CalculaCargas();

    // Each line provides a Pega and an Ajusta method of the given name, which the row code calls.
    // The six limit properties reach into m_limites, so AjustaLimites replaces what they return
    // all at once.
    PROPRIEDADE(QString, Nome, m_nome)
    PROPRIEDADE(QString, HoraInicial, m_horaInicial)
    PROPRIEDADE(QString, HoraFinal, m_horaFinal)
    PROPRIEDADE(bool, Bip, m_bip)
    PROPRIEDADE(int, Intervalo, m_intervalo)
    PROPRIEDADE(int, TipoPeriodo, m_tipoPeriodo)
    PROPRIEDADE(TLimites, Limites, m_limites)
    PROPRIEDADE(int, MaiorLimitePAS, m_limites.maiorPAS)
    PROPRIEDADE(int, MenorLimitePAS, m_limites.menorPAS)
    PROPRIEDADE(int, MaiorLimitePAD, m_limites.maiorPAD)
    PROPRIEDADE(int, MenorLimitePAD, m_limites.menorPAD)
    PROPRIEDADE(int, MaiorLimiteFC, m_limites.maiorFC)
    PROPRIEDADE(int, MenorLimiteFC, m_limites.menorFC)
    PROPRIEDADE(int, MaiorPAS, m_maiorPAS)
    PROPRIEDADE(int, MenorPAS, m_menorPAS)
    PROPRIEDADE(int, MaiorPAD, m_maiorPAD)
    PROPRIEDADE(int, MenorPAD, m_menorPAD)
    PROPRIEDADE(int, MaiorFC, m_maiorFC)
    PROPRIEDADE(int, MenorFC, m_menorFC)
    PROPRIEDADE(int, MaiorMAP, m_maiorMAP)
    PROPRIEDADE(int, MenorMAP, m_menorMAP)
    PROPRIEDADE(TDateTime, HoraMaiorPAS, m_horaMaiorPAS)
    PROPRIEDADE(TDateTime, HoraMenorPAS, m_horaMenorPAS)
    PROPRIEDADE(TDateTime, HoraMaiorPAD, m_horaMaiorPAD)
    PROPRIEDADE(TDateTime, HoraMenorPAD, m_horaMenorPAD)
    PROPRIEDADE(TDateTime, HoraMaiorFC, m_horaMaiorFC)
    PROPRIEDADE(TDateTime, HoraMenorFC, m_horaMenorFC)
    PROPRIEDADE(TDateTime, HoraMaiorMAP, m_horaMaiorMAP)
    PROPRIEDADE(TDateTime, HoraMenorMAP, m_horaMenorMAP)
    PROPRIEDADE(int, MediaPASAlta, m_mediaPASAlta)
    PROPRIEDADE(int, MediaPADAlta, m_mediaPADAlta)
    PROPRIEDADE(int, MediaFCAlta, m_mediaFCAlta)
    PROPRIEDADE(int, MediaPASBaixa, m_mediaPASBaixa)
    PROPRIEDADE(int, MediaPADBaixa, m_mediaPADBaixa)
    PROPRIEDADE(int, MediaFCBaixa, m_mediaFCBaixa)
    PROPRIEDADE(int, NroDeMedidasConsultorio, m_nroConsultorio)
    PROPRIEDADE(int, NroDeMedidasArritmia, m_nroArritmia)
    PROPRIEDADE(int, NroDeMedidasMAM, m_nroMAM)
    PROPRIEDADE(int, NroDeMedidasPASNormal, m_nroPASNormal)
    PROPRIEDADE(int, NroDeMedidasPASAlta, m_nroPASAlta)
    PROPRIEDADE(int, NroDeMedidasPASBaixa, m_nroPASBaixa)
    PROPRIEDADE(int, NroDeMedidasPADNormal, m_nroPADNormal)
    PROPRIEDADE(int, NroDeMedidasPADAlta, m_nroPADAlta)
    PROPRIEDADE(int, NroDeMedidasPADBaixa, m_nroPADBaixa)
    PROPRIEDADE(int, NroDeMedidasFCNormal, m_nroFCNormal)
    PROPRIEDADE(int, NroDeMedidasFCAlta, m_nroFCAlta)
    PROPRIEDADE(int, NroDeMedidasFCBaixa, m_nroFCBaixa)
    PROPRIEDADE(float, CargaPAS, m_cargaPAS)
    PROPRIEDADE(float, CargaPAD, m_cargaPAD)
    PROPRIEDADE(float, CargaFC, m_cargaFC)
    PROPRIEDADE(float, CargaPASAlta, m_cargaPASAlta)
    PROPRIEDADE(float, CargaPADAlta, m_cargaPADAlta)
    PROPRIEDADE(float, CargaFCAlta, m_cargaFCAlta)
    PROPRIEDADE(float, CargaPASBaixa, m_cargaPASBaixa)
    PROPRIEDADE(float, CargaPADBaixa, m_cargaPADBaixa)
    PROPRIEDADE(float, CargaFCBaixa, m_cargaFCBaixa)

    int PegaMediaPAS() const { return m_mediaPAS; }
    int PegaMediaPAD() const { return m_mediaPAD; }
    int PegaMediaFC() const { return m_mediaFC; }
    int PegaMediaMAP() const { return m_mediaMAP; }
    // While readings are added this follows the PAS and PAD means as their difference.
    int PegaMediaPP() const { return m_mediaPP; }
    // A stored mean also restores its sum (mean × readings).
    void AjustaMediaPAS(int v);
    void AjustaMediaPAD(int v);
    void AjustaMediaFC(int v);
    void AjustaMediaMAP(int v);
    void AjustaMediaPP(int v);
    int PegaNroDeMedidas() const { return m_nroDeMedidas; }
    // Stored without comparing; 0 clears the statistics.
    void AjustaNroDeMedidas(int v);

    const TFaixas& PegaPASPorFaixas() const { return m_pasPorFaixas; }
    const TFaixas& PegaPADPorFaixas() const { return m_padPorFaixas; }
    const TFaixas& PegaFCPorFaixas() const { return m_fcPorFaixas; }
    // 44 bytes: 11 little-endian 32-bit floats (shorter input reads as zeros).
    void CarregaPASPorFaixas(const QByteArray& dados);
    void CarregaPADPorFaixas(const QByteArray& dados);
    void CarregaFCPorFaixas(const QByteArray& dados);
    // Inverse of the three band loaders above; static, because it needs nothing but the array.
    static QByteArray FaixasParaBytes(const TFaixas& faixas);

    // Band of a value (-1 below the first band).
    static int FaixaPAS(int v);
    static int FaixaPAD(int v);
    // Unlike the other two, its first band is wider than the rest.
    static int FaixaFC(int v);

private:
    // media and soma refer to a matching pair of members, so a caller must not mix the mean of one
    // quantity with the sum of another.
    void AjustaMedia(int& media, int& soma, int v);
    void CarregaFaixas(TFaixas& faixas, const QByteArray& dados);

    QString m_nome, m_horaInicial, m_horaFinal;
    bool m_bip = false;
    int m_intervalo = 0;
    // The default is a real type, so readings are compared with the limits unless SemTipo is set.
    int m_tipoPeriodo = TTipoPeriodo::Vigilia;
    TLimites m_limites;
    // Same starting values as in Zera; the two places have to agree.
    int m_maiorPAS = 0, m_menorPAS = 300, m_maiorPAD = 0, m_menorPAD = 300;
    int m_maiorFC = 0, m_menorFC = 300, m_maiorMAP = 0, m_menorMAP = 300;
    TDateTime m_horaMaiorPAS = 0, m_horaMenorPAS = 0, m_horaMaiorPAD = 0, m_horaMenorPAD = 0;
    TDateTime m_horaMaiorFC = 0, m_horaMenorFC = 0, m_horaMaiorMAP = 0, m_horaMenorMAP = 0;
    // The sums have no column of their own. After a load they are only as exact as the rounded
    // mean times the count.
    int m_somaPAS = 0, m_somaFC = 0, m_somaPAD = 0, m_somaMAP = 0, m_somaPP = 0;
    int m_mediaPAS = 0, m_mediaPAD = 0, m_mediaFC = 0, m_mediaMAP = 0, m_mediaPP = 0;
    int m_mediaPASAlta = 0, m_mediaPADAlta = 0, m_mediaFCAlta = 0;
    int m_mediaPASBaixa = 0, m_mediaPADBaixa = 0, m_mediaFCBaixa = 0;
    int m_nroDeMedidas = 0, m_nroConsultorio = 0;
    // If a type is set before the first reading, normal, high and low add up to m_nroDeMedidas;
    // the same holds for the PAD and FC groups.
    int m_nroPASNormal = 0, m_nroPASAlta = 0, m_nroPASBaixa = 0;
    int m_nroPADNormal = 0, m_nroPADAlta = 0, m_nroPADBaixa = 0;
    int m_nroFCNormal = 0, m_nroFCAlta = 0, m_nroFCBaixa = 0;
    int m_nroArritmia = 0, m_nroMAM = 0;
    // Percentages from 0 to 100, not fractions.
    float m_cargaPAS = 0, m_cargaPAD = 0, m_cargaFC = 0;
    float m_cargaPASAlta = 0, m_cargaPADAlta = 0, m_cargaFCAlta = 0;
    float m_cargaPASBaixa = 0, m_cargaPADBaixa = 0, m_cargaFCBaixa = 0;
    // Floats, because the same array holds counts first and percentages later.
    TFaixas m_fcPorFaixas{}, m_pasPorFaixas{}, m_padPorFaixas{};
};
