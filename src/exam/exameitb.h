#pragma once
// The ankle-brachial index exam (kind "ITB"): systolic pressures at both
// arms and ankles typed by the doctor, and the index of each side.
#include "exam/examecomum.h"
#include "store/propriedade.h"

class TExameITB;

class TExameITBPersistente : public TExame {
public:
    explicit TExameITBPersistente(TExameITB* exame) : m_exameITB(exame) {}

protected:
    // One row of EXAMESITB, no children; each operation in one transaction.
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

    TExameITB* m_exameITB;
};

class TExameITB : public TExameComum<TExameITBPersistente> {
public:
    // Side values of ITBSELECIONADO and TIPORESULTADO.
    enum : int { LadoNaoEscolhido = -1, LadoDireito = 0, LadoEsquerdo = 1 };

    TExameITB();

    QString PegaValorVariavel(const QString& marcador) override;
    void MontaListaVariaveis() override;

    PROPRIEDADE(int, ITBSelecionado, m_itbSelecionado)
    // 0: posterior tibial and pedal pressures per side; other: one ankle pressure per side.
    PROPRIEDADE(int, MetodoMedida, m_metodoMedida)
    PROPRIEDADE(int, PASBraquialDireita, m_pasBraquialDireita)
    PROPRIEDADE(int, PASBraquialEsquerda, m_pasBraquialEsquerda)
    PROPRIEDADE(int, PASTibialDireita, m_pasTibialDireita)
    PROPRIEDADE(int, PASTibialEsquerda, m_pasTibialEsquerda)
    PROPRIEDADE(int, PASPediosaDireita, m_pasPediosaDireita)
    PROPRIEDADE(int, PASPediosaEsquerda, m_pasPediosaEsquerda)
    PROPRIEDADE(int, PASTornozeloDireito, m_pasTornozeloDireito)
    PROPRIEDADE(int, PASTornozeloEsquerdo, m_pasTornozeloEsquerdo)
    PROPRIEDADE(int, TipoResultado, m_tipoResultado)

    float PegaITBDireito() const { return m_itbDireito; }
    float PegaITBEsquerdo() const { return m_itbEsquerdo; }
    // Stored only when the change shows in two decimals ("##.##").
    void AjustaITBDireito(float v) { AjustaIndice(m_itbDireito, v); }
    void AjustaITBEsquerdo(float v) { AjustaIndice(m_itbEsquerdo, v); }

    // Both indices from the pressures; a new exam (no side chosen yet)
    // chooses the side with the lower index, the left one on a tie. Without
    // a brachial pressure both indices are 0 and no side is chosen.
    void CalculaITB();

private:
    void AjustaIndice(float& campo, float v);

    int m_itbSelecionado = LadoNaoEscolhido;
    int m_metodoMedida = 0;
    int m_pasBraquialDireita = 0, m_pasBraquialEsquerda = 0;
    int m_pasTibialDireita = 0, m_pasTibialEsquerda = 0;
    int m_pasPediosaDireita = 0, m_pasPediosaEsquerda = 0;
    int m_pasTornozeloDireito = 0, m_pasTornozeloEsquerdo = 0;
    int m_tipoResultado = LadoDireito;
    float m_itbDireito = 0, m_itbEsquerdo = 0;
};
