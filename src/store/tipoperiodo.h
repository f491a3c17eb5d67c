#pragma once
// A period type (table TIPOSPERIODOS): awake or sleep, with the six normal
// limits used for every period of that type.
#include "store/limites.h"
#include "store/persistencia.h"
#include "store/propriedade.h"

#include <QString>

class TTipoPeriodo;

class TTipoPeriodoPersistente : public TObjetoPersistente {
public:
    explicit TTipoPeriodoPersistente(TTipoPeriodo* tipo) : m_tipoPeriodo(tipo) {}

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    void LeTipoPeriodo(const db::TRegistro& r);
    void PoeCampos(db::TConsulta& q) const;
    TTipoPeriodo* m_tipoPeriodo;
};

class TTipoPeriodo : public TTipoPeriodoPersistente {
public:
    // TIPO of a period type; an exam's total period has none.
    enum { SemTipo = -1, Vigilia = 0, Sono = 1 };

    TTipoPeriodo() : TTipoPeriodoPersistente(this) {}

    QString PegaNome() const { return m_nome; }
    void AjustaNome(const QString& v) { Muda(m_nome, v); }
    int PegaTipo() const { return m_tipo; }
    void AjustaTipo(int v) { Muda(m_tipo, v); }
    PROPRIEDADE(TLimites, Limites, m_limites)
    PROPRIEDADE(int, LimiteMaiorPAS, m_limites.maiorPAS)
    PROPRIEDADE(int, LimiteMenorPAS, m_limites.menorPAS)
    PROPRIEDADE(int, LimiteMaiorPAD, m_limites.maiorPAD)
    PROPRIEDADE(int, LimiteMenorPAD, m_limites.menorPAD)
    PROPRIEDADE(int, LimiteMaiorFC, m_limites.maiorFC)
    PROPRIEDADE(int, LimiteMenorFC, m_limites.menorFC)

private:
    QString m_nome;
    int m_tipo = Vigilia;
    TLimites m_limites;
};
