/*
 * Holds the common exam values in memory and overrides the do-nothing accessors of TExame with
 * working ones. It sits between the storage class and the concrete exam, so storage code reaches
 * these values through the virtual accessors. The final exam date is not overridden and keeps the
 * base's behaviour.
 */
#pragma once
// The values every exam kind keeps behind the accessors of TExame, for the
// kinds whose own data is a handful of typed values and results (ankle-
// brachial index, renal function). 'Base' is the kind's storage class.
#include "exam/exame.h"

template <typename Base>
class TExameComum : public Base {
public:
    // 'Entidade' is the concrete exam passing its own address while still under construction, so
    // Base may keep the pointer but must not use the object yet.
    template <typename Entidade>
    TExameComum(Entidade* entidade, int tipoExame) : Base(entidade), m_tipoExame(tipoExame)
    {
    }

    TDateTime PegaDataExame() const override { return m_dataExame; }
    // Setters go through Muda instead of assigning directly; 'this->' is required because Muda
    // comes from a base that depends on the template parameter.
    void AjustaDataExame(TDateTime t) override { this->Muda(m_dataExame, t); }
    QString PegaIndicacao() const override { return m_indicacao; }
    void AjustaIndicacao(const QString& v) override { this->Muda(m_indicacao, v); }
    QString PegaMedicamentosEmUso() const override { return m_medicamentos; }
    void AjustaMedicamentosEmUso(const QString& v) override { this->Muda(m_medicamentos, v); }
    QString PegaObsPaciente() const override { return m_obsPaciente; }
    void AjustaObsPaciente(const QString& v) override { this->Muda(m_obsPaciente, v); }
    QString PegaObsExame() const override { return m_obsExame; }
    void AjustaObsExame(const QString& v) override { this->Muda(m_obsExame, v); }
    QString PegaMedicoSolicitante() const override { return m_medicoSolicitante; }
    void AjustaMedicoSolicitante(const QString& v) override { this->Muda(m_medicoSolicitante, v); }
    QString PegaConvenio() const override { return m_convenio; }
    void AjustaConvenio(const QString& v) override { this->Muda(m_convenio, v); }
    float PegaPeso() const override { return m_peso; }
    void AjustaPeso(float v) override { this->Muda(m_peso, v); }
    float PegaAltura() const override { return m_altura; }
    void AjustaAltura(float v) override { this->Muda(m_altura, v); }
    // A stored value: changing weight or height does not recompute it.
    float PegaIMC() const override { return m_imc; }
    void AjustaIMC(float v) override { this->Muda(m_imc, v); }
    TUsuario* PegaResponsavel() const override { return m_responsavel; }
    void AjustaResponsavel(TUsuario* u) override { this->Muda(m_responsavel, u); }
    int PegaTipoExame() const override { return m_tipoExame; }
    void AjustaTipoExame(int v) override { this->Muda(m_tipoExame, v); }
    QByteArray PegaLaudo() const override { return m_laudo; }
    // Always marks the exam modified, even with the same bytes.
    void AjustaLaudo(const QByteArray& laudo) override
    {
        m_laudo = laudo;
        this->AjustaEstado(TObjetoPersistente::Modificado);
    }
    // Never null here, but empty until MontaListaVariaveis has run. The pointer is to a member, so
    // it lasts only as long as the exam.
    const QStringList* PegaListaVariaveis() const override { return &m_variaveis; }

protected:
    // Protected because each kind fills it in its own MontaListaVariaveis.
    QStringList m_variaveis;

private:
    TDateTime m_dataExame = 0;
    QString m_indicacao, m_medicamentos, m_obsPaciente, m_obsExame, m_medicoSolicitante, m_convenio;
    float m_peso = 0, m_altura = 0, m_imc = 0;
    // Not owned: this class never deletes the user.
    TUsuario* m_responsavel = nullptr;
    // Has no default because the constructor always sets it.
    int m_tipoExame;
    QByteArray m_laudo;
};
