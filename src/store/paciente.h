#pragma once
// The patient record (table PACIENTES). A patient may not be stored twice
// with the same name, birth date and sex; deleting one deletes its exams.
#include "store/persistencia.h"

#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

class TPaciente;

// A patient with the same name, sex and birth date is already stored. On
// insert the refused patient carries that row's identifier, so the caller
// can turn the save into an update of it.
class EPacienteExistente : public std::runtime_error {
public:
    EPacienteExistente();
};

class TPacientePersistente : public TObjetoPersistente {
public:
    explicit TPacientePersistente(TPaciente* paciente) : m_paciente(paciente) {}

    // How the exams of one table ("EXAMES", "EXAMESITB", "EXAMESAFR") are
    // deleted, each with its child rows. The exam storage lives in a higher
    // library and registers these at start; a patient whose exams no one can
    // delete is not deleted.
    using TExclusaoDeExames = std::function<void(const QList<int>& ids)>;
    static void RegistraExclusaoDeExames(const QString& tabela, TExclusaoDeExames exclusao);
    // The values as the database takes them (code page, widths, dates);
    // raises with the first that it would refuse. Every save checks them.
    void ConfereValores() const;

protected:
    void Carrega(int id) override;
    void CarregaDoDataSet(const db::TRegistro& registro) override;
    void Insere() override;
    void Atualiza(int id) override;
    void Exclui(int id) override;

private:
    // Identifier of the first stored row with this patient's name, birth
    // date and sex, or 0.
    int ProcuraDuplicado(const QString& sql, const QString& paramData) const;
    TPaciente* m_paciente;
};

class TPaciente : public TPacientePersistente {
public:
    TPaciente() : TPacientePersistente(this) {}

    QString PegaNome() const { return m_nome; }
    void AjustaNome(const QString& v) { Muda(m_nome, v); }
    QString PegaProntuario() const { return m_prontuario; }
    void AjustaProntuario(const QString& v) { Muda(m_prontuario, v); }
    QString PegaObservacoes() const { return m_observacoes; }
    void AjustaObservacoes(const QString& v) { Muda(m_observacoes, v); }
    TDateTime PegaDataNascimento() const { return m_dataNascimento; }
    void AjustaDataNascimento(TDateTime v) { Muda(m_dataNascimento, v); }
    QString PegaSexo() const { return m_sexo; }
    void AjustaSexo(const QString& v) { Muda(m_sexo, v); }
    QString PegaRG() const { return m_rg; }
    void AjustaRG(const QString& v) { Muda(m_rg, v); }
    QString PegaCPF() const { return m_cpf; }
    void AjustaCPF(const QString& v) { Muda(m_cpf, v); }
    QString PegaEndereco() const { return m_endereco; }
    void AjustaEndereco(const QString& v) { Muda(m_endereco, v); }
    QString PegaCidade() const { return m_cidade; }
    void AjustaCidade(const QString& v) { Muda(m_cidade, v); }
    QString PegaUF() const { return m_uf; }
    void AjustaUF(const QString& v) { Muda(m_uf, v); }
    QString PegaCEP() const { return m_cep; }
    void AjustaCEP(const QString& v) { Muda(m_cep, v); }
    QString PegaFoneTrab() const { return m_foneTrab; }
    void AjustaFoneTrab(const QString& v) { Muda(m_foneTrab, v); }
    QString PegaFoneResidencia() const { return m_foneResidencia; }
    void AjustaFoneResidencia(const QString& v) { Muda(m_foneResidencia, v); }

private:
    QString m_nome;
    QString m_prontuario;
    QString m_observacoes;
    TDateTime m_dataNascimento = 0;
    QString m_sexo;
    QString m_rg;
    QString m_cpf;
    QString m_endereco;
    QString m_cidade;
    QString m_uf;
    QString m_cep;
    QString m_foneTrab;
    QString m_foneResidencia;
};
