#pragma once
// A named clock interval of the day (table PERIODOS) with its recorder
// settings and its period type. "hh:mm" texts; an end before the start is
// a period that crosses midnight.
#include "store/persistencia.h"

#include <QString>

class TPeriodo;
class TTipoPeriodo;

class TPeriodoPersistente : public TObjetoPersistente {
public:
    explicit TPeriodoPersistente(TPeriodo* periodo) : m_periodo(periodo) {}

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    void LePeriodo(const db::TRegistro& r);
    void PoeCampos(db::TConsulta& q) const;
    TPeriodo* m_periodo;
};

class TPeriodo : public TPeriodoPersistente {
public:
    TPeriodo() : TPeriodoPersistente(this) {}

    QString PegaNome() const { return m_nome; }
    void AjustaNome(const QString& v) { Muda(m_nome, v); }
    QString PegaHoraInicial() const { return m_horaInicial; }
    void AjustaHoraInicial(const QString& v) { Muda(m_horaInicial, v); }
    QString PegaHoraFinal() const { return m_horaFinal; }
    void AjustaHoraFinal(const QString& v) { Muda(m_horaFinal, v); }
    // Minutes between two recorder readings (-1: description not found).
    int PegaIntervalo() const { return m_intervalo; }
    void AjustaIntervalo(int v) { Muda(m_intervalo, v); }
    bool PegaBip() const { return m_bip; }
    void AjustaBip(bool v) { Muda(m_bip, v); }

    // The type: one of the settings object's list, not owned; may be null.
    TTipoPeriodo* PegaTipoPeriodo() const { return m_tipoPeriodo; }
    void AjustaTipoPeriodo(TTipoPeriodo* tipo) { Muda(m_tipoPeriodo, tipo); }
    // Sets the type to the settings object's type with this identifier
    // (none when absent).
    void AjustaIdTipoPeriodo(int id);
    int PegaIdTipoPeriodo() const { return m_idTipoPeriodo; }

private:
    QString m_nome;
    QString m_horaInicial;
    QString m_horaFinal;
    int m_idTipoPeriodo = 0;
    int m_intervalo = 0;
    bool m_bip = false;
    TTipoPeriodo* m_tipoPeriodo = nullptr;
};
