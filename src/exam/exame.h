#pragma once
// Base of every exam kind. The controllers, the report, the report text and
// the integration work with an exam through this interface only.
#include "platform/datahora.h"
#include "store/persistencia.h"
#include "store/tipoexame.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TPaciente;
class TUsuario;

class TExame : public TObjetoPersistente {
public:
    TExame() = default;

    virtual TDateTime PegaDataExame() const { return 0; }
    virtual void AjustaDataExame(TDateTime) {}
    virtual TDateTime PegaDataFinalExame() const { return 0; }
    virtual void AjustaDataFinalExame(TDateTime) {}
    virtual QString PegaIndicacao() const { return {}; }
    virtual void AjustaIndicacao(const QString&) {}
    virtual QString PegaMedicamentosEmUso() const { return {}; }
    virtual void AjustaMedicamentosEmUso(const QString&) {}
    virtual QString PegaObsPaciente() const { return {}; }
    virtual void AjustaObsPaciente(const QString&) {}
    virtual QString PegaObsExame() const { return {}; }
    virtual void AjustaObsExame(const QString&) {}
    virtual QString PegaMedicoSolicitante() const { return {}; }
    virtual void AjustaMedicoSolicitante(const QString&) {}
    virtual QString PegaConvenio() const { return {}; }
    virtual void AjustaConvenio(const QString&) {}
    virtual float PegaPeso() const { return 0; }
    virtual void AjustaPeso(float) {}
    virtual float PegaAltura() const { return 0; }
    virtual void AjustaAltura(float) {}
    virtual float PegaIMC() const { return 0; }
    virtual void AjustaIMC(float) {}
    virtual TUsuario* PegaResponsavel() const { return nullptr; }
    virtual void AjustaResponsavel(TUsuario*) {}
    virtual int PegaTipoExame() const { return 0; }
    virtual void AjustaTipoExame(int) {}
    // The report text (rich text bytes).
    virtual QByteArray PegaLaudo() const { return {}; }
    virtual void AjustaLaudo(const QByteArray&) {}
    virtual const QStringList* PegaListaVariaveis() const { return nullptr; }
    virtual QString PegaValorVariavel(const QString& /*marcador*/) { return {}; }
    virtual void MontaListaVariaveis() {}
    // Whole years at the exam date; raises when the exam has no patient.
    virtual int PegaIdadePaciente() const;
    virtual int PegaIdIntegrador() const { return m_idIntegrador; }

    void AjustaIdIntegrador(int id) { Muda(m_idIntegrador, id); }
    int PegaIdPaciente() const { return m_idPaciente; }
    void AjustaIdPaciente(int id) { Muda(m_idPaciente, id); }
    TPaciente* PegaPaciente() const { return m_paciente; }
    void AjustaPaciente(TPaciente* paciente) { m_paciente = paciente; }

    // Set by a load that failed part way: the object holds part of a stored
    // exam (its identifier, some values, some children) and a save would
    // write a copy or half of it, so every save is refused.
    bool PegaCargaIncompleta() const { return m_cargaIncompleta; }
    void AjustaCargaIncompleta(bool incompleta) { m_cargaIncompleta = incompleta; }

private:
    bool m_cargaIncompleta = false;
    int m_idIntegrador = 0;
    int m_idPaciente = 0;
    TPaciente* m_paciente = nullptr;
};

// Age in whole years on 'data' of someone born on 'nascimento'; a birthday
// on the date counts as completed.
int CalculaIdade(TDateTime nascimento, TDateTime data);
