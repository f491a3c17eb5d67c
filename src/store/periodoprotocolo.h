#pragma once
// One period of a protocol (table PROTOCOLOSPERIODOS): the link between a
// protocol and a period of the library. Owned by its protocol.
#include "store/persistencia.h"

class TPeriodoProtocolo;
class TPeriodo;
class TProtocoloMRPA;

class TPeriodoProtocoloPersistente : public TObjetoPersistente {
public:
    explicit TPeriodoProtocoloPersistente(TPeriodoProtocolo* periodoProtocolo) : m_periodoProtocolo(periodoProtocolo) {}

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    void LePeriodoProtocolo(const db::TRegistro& r);
    void PoeCampos(db::TConsulta& q) const;
    TPeriodoProtocolo* m_periodoProtocolo;
};

class TPeriodoProtocolo : public TPeriodoProtocoloPersistente {
public:
    TPeriodoProtocolo() : TPeriodoProtocoloPersistente(this) {}

    // The linked period and protocol (not owned; may be null).
    TPeriodo* PegaPeriodo() const { return m_periodo; }
    void AjustaPeriodo(TPeriodo* periodo) { Muda(m_periodo, periodo); }
    TProtocoloMRPA* PegaProtocolo() const { return m_protocolo; }
    void AjustaProtocolo(TProtocoloMRPA* protocolo) { Muda(m_protocolo, protocolo); }
    // Set by identifier, through the settings object's lists.
    void AjustaIdPeriodo(int id);
    void AjustaIdProtocolo(int id);
    int PegaIdPeriodo() const { return m_idPeriodo; }
    int PegaIdProtocolo() const { return m_idProtocolo; }

private:
    int m_idPeriodo = 0;
    int m_idProtocolo = 0;
    TPeriodo* m_periodo = nullptr;
    TProtocoloMRPA* m_protocolo = nullptr;
};
