#pragma once
// A period type (table TIPOSPERIODOS): awake or sleep, with the six normal
// limits used for every period of that type.
#include "store/persistencia.h"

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
    enum { Vigilia = 0, Sono = 1 };

    TTipoPeriodo() : TTipoPeriodoPersistente(this) {}

    QString PegaNome() const { return m_nome; }
    void AjustaNome(const QString& v) { Muda(m_nome, v); }
    int PegaTipo() const { return m_tipo; }
    void AjustaTipo(int v) { Muda(m_tipo, v); }
    int PegaLimiteMaiorPAS() const { return m_limiteMaiorPAS; }
    void AjustaLimiteMaiorPAS(int v) { Muda(m_limiteMaiorPAS, v); }
    int PegaLimiteMenorPAS() const { return m_limiteMenorPAS; }
    void AjustaLimiteMenorPAS(int v) { Muda(m_limiteMenorPAS, v); }
    int PegaLimiteMaiorPAD() const { return m_limiteMaiorPAD; }
    void AjustaLimiteMaiorPAD(int v) { Muda(m_limiteMaiorPAD, v); }
    int PegaLimiteMenorPAD() const { return m_limiteMenorPAD; }
    void AjustaLimiteMenorPAD(int v) { Muda(m_limiteMenorPAD, v); }
    int PegaLimiteMaiorFC() const { return m_limiteMaiorFC; }
    void AjustaLimiteMaiorFC(int v) { Muda(m_limiteMaiorFC, v); }
    int PegaLimiteMenorFC() const { return m_limiteMenorFC; }
    void AjustaLimiteMenorFC(int v) { Muda(m_limiteMenorFC, v); }

private:
    QString m_nome;
    int m_tipo = 0;
    int m_limiteMaiorPAS = 0;
    int m_limiteMenorPAS = 0;
    int m_limiteMaiorPAD = 0;
    int m_limiteMenorPAD = 0;
    int m_limiteMaiorFC = 0;
    int m_limiteMenorFC = 0;
};
