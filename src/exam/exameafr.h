#pragma once
// The renal-function exam (kind "AFR"): serum creatinine and albumin, and
// the filtration estimates made from them (MDRD with its stage, Cockcroft-
// Gault, Sanaka).
#include "exam/examecomum.h"
#include "store/propriedade.h"

class TExameAFR;

class TExameAFRPersistente : public TExame {
public:
    explicit TExameAFRPersistente(TExameAFR* exame) : m_exameAFR(exame) {}

protected:
    // One row of EXAMESAFR, no children; each operation in one transaction.
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

    TExameAFR* m_exameAFR;
};

class TExameAFR : public TExameComum<TExameAFRPersistente> {
public:
    // Race: -1 not answered, 0 without the race factor, other values with it.
    enum : int { RacaNaoInformada = -1 };

    TExameAFR();

    QString PegaValorVariavel(const QString& marcador) override;
    void MontaListaVariaveis() override;

    PROPRIEDADE(int, Raca, m_raca)
    PROPRIEDADE(int, ClassificacaoMDRD, m_classificacaoMDRD)
    PROPRIEDADE(float, Creatinina, m_creatinina)
    PROPRIEDADE(float, Albumina, m_albumina)
    PROPRIEDADE(float, ResultadoCockroft, m_resultadoCockroft)
    PROPRIEDADE(float, ResultadoMDRD, m_resultadoMDRD)
    PROPRIEDADE(float, ResultadoSanaka, m_resultadoSanaka)

    // The three estimates and the MDRD stage from creatinine, albumin, weight
    // and the patient's age and sex. Where a formula has no value (creatinine
    // 0 or less; for MDRD also an age of 0 or less) its result is 0, and an
    // MDRD of 0 has stage 0.
    void CalculaRFG();

    // Stage of chronic kidney disease (1 to 5) of an MDRD rate, taken to one
    // decimal first; 0 for a rate of 0 or less (none computed).
    static int ClassificaMDRD(double mdrd);

private:
    int m_raca = RacaNaoInformada;
    int m_classificacaoMDRD = 0;
    float m_creatinina = 0, m_albumina = 0;
    float m_resultadoCockroft = 0, m_resultadoMDRD = 0, m_resultadoSanaka = 0;
};
